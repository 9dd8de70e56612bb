#pragma once
#include <stdlib.h>

#include <optional>
#include <string>
#include <utility>

namespace fixtures {

// Sets an environment variable (or unsets it, given no value) for the object's lifetime, then restores it; programs
// started meanwhile inherit it.
class EnvironmentVariable {
public:
    EnvironmentVariable(std::string name, const std::optional<std::string>& value) : _name(std::move(name)) {
        if (const char* old = std::getenv(_name.c_str())) _old = old;
        set(value);
    }
    ~EnvironmentVariable() { set(_old); }
    EnvironmentVariable(const EnvironmentVariable&) = delete;
    EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

private:
    void set(const std::optional<std::string>& value) const {
        if (value)
            ::setenv(_name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(_name.c_str());
    }

    std::string _name;
    std::optional<std::string> _old;
};

}  // namespace fixtures
