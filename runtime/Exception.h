#pragma once
#include <stdexcept>
#include <string>

namespace rt {

// A thrown message text: the engine reports misuse by throwing one, and what() is the message itself.
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace rt
