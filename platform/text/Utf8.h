#pragma once
#include <string>
#include <string_view>

namespace native {

// Conversions between UTF-8 text and code points. Bytes that are not valid UTF-8 each become U+FFFD, so no input
// is dropped silently or read past its end.
class Utf8 {
public:
    static std::u32string decode(std::string_view text);
    static std::string encode(std::u32string_view text);

private:
    static void append(std::string& out, char32_t codePoint);
};

}  // namespace native
