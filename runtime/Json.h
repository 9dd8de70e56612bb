#pragma once
#include <string>

#include "runtime/Dynamic.h"

namespace rt {

// Text serialisation of values: objects become anonymous objects (keys in file order), integral numbers within
// 32 bits become ints, other numbers doubles.
class Json {
public:
    // Arrays and objects nested deeper than this are refused as malformed.
    static constexpr int MAX_DEPTH = 512;

    // Throws rt::Exception for malformed text, including text nested deeper than MAX_DEPTH.
    static Dynamic parse(const std::string& text);
    // Null, booleans, numbers, texts, arrays and anonymous objects; other values (objects, functions, classes)
    // are written as null. Non-finite numbers are written as null; bytes of a text that are not valid UTF-8 are
    // written as U+FFFD.
    static std::string stringify(const Dynamic& value);
};

}  // namespace rt
