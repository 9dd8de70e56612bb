#pragma once
#include <functional>
#include <string>
#include <vector>

namespace rt {

// Console trace lines: "File.cpp:LINE: text", written to standard output and flushed at once.
class Trace {
public:
    using Sink = std::function<void(const std::string& line)>;

    static void write(const char* file, int line, const std::string& text);
    // Replaces where lines go (tests capture them); an empty sink restores standard output. Returns the old one.
    static Sink setSink(Sink sink);
    static std::string format(const char* file, int line, const std::string& text);
};

// Captures every trace line written while it lives.
class TraceCapture {
public:
    TraceCapture();
    ~TraceCapture();
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;
    const std::vector<std::string>& lines() const { return _lines; }
    std::string text() const;

private:
    std::vector<std::string> _lines;
    Trace::Sink _previous;
};

}  // namespace rt

#define RT_TRACE(text) ::rt::Trace::write(__FILE__, __LINE__, (text))
