#pragma once
#include <functional>
#include <string>

namespace native {

// The platform's messages about bad input and failures (a missing image, a refused size): one line each on
// standard error, kept apart from the application's trace lines on standard output. Tests may capture them.
class Warnings {
public:
    using Sink = std::function<void(const std::string& message)>;

    static void emit(const std::string& message);
    // Replaces where messages go; an empty sink restores standard error. Returns the old sink.
    static Sink setSink(Sink sink);

private:
    inline static Sink _sink;
};

}  // namespace native
