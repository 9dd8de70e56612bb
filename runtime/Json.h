#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "runtime/Dynamic.h"

namespace rt {

// Text serialisation of values: objects become anonymous objects (keys in file order; a repeated key keeps its first
// place and its last value), integral numbers within 32 bits become ints, other numbers doubles.
class Json {
public:
    // Arrays and objects nested deeper than this are refused as malformed.
    static constexpr int MAX_DEPTH = 512;
    // The longest text parsed: its values take up to some forty times its size once built.
    static constexpr std::size_t MAX_TEXT_BYTES = 4u << 20;

    // Builds the values straight from the text, in time and memory in proportion to it. Throws rt::Exception for
    // malformed text, including text nested deeper than MAX_DEPTH, and for text longer than MAX_TEXT_BYTES.
    static Dynamic parse(std::string_view text);
    // Null, booleans, numbers, texts, arrays and anonymous objects; other values (objects, functions, classes)
    // are written as null. Non-finite numbers are written as null; bytes of a text that are not valid UTF-8 are
    // written as U+FFFD. Throws rt::Exception for values nested deeper than MAX_DEPTH (or holding themselves).
    static std::string stringify(const Dynamic& value);
};

}  // namespace rt
