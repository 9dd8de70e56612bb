#pragma once
#include <string>

#include "runtime/Dynamic.h"

namespace rt {

// Text serialisation of values: objects become anonymous objects (keys in file order), integral numbers within
// 32 bits become ints, other numbers doubles.
class Json {
public:
    // Throws rt::Exception for malformed text.
    static Dynamic parse(const std::string& text);
    // Null, booleans, numbers, texts, arrays and anonymous objects; other values (objects, functions, classes)
    // are written as null. Non-finite numbers are written as null.
    static std::string stringify(const Dynamic& value);
};

}  // namespace rt
