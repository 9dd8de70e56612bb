/*
 * Tables of inputs are checked against the runtime's number conversions: toInt, parseInt, readInt,
 * parseFloat, numberToString and formatG10. Each check prints its input when it fails.
 */
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "runtime/Numbers.h"

namespace {

struct ToIntCase {
    double in;
    int out;
};

// toInt truncates toward zero and keeps the low 32 bits as a signed int. NaN and both infinities
// give 0, and -0.5 truncates to 0.
TEST(Numbers, ToIntTruncatesAndWraps) {
    const double inf = std::numeric_limits<double>::infinity();
    const ToIntCase cases[] = {
        {3.9, 3},
        {-3.9, -3},
        {2147483648.0, -2147483648},          // 2^31 wraps to the lowest int
        {-2147483649.0, 2147483647},          // -2^31 - 1 wraps to the highest
        {4294967301.0, 5},                    // 2^32 + 5 keeps the low 32 bits
        {1e20, 1661992960},                   // beyond 64 bits: the low 32 bits of the exact integer
        {std::nan(""), 0},
        {inf, 0},
        {-inf, 0},
        {-0.5, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(rt::toInt(c.in), c.out) << c.in;
}

// parseInt skips leading spaces and accepts a sign and a 0x prefix. It stops at the first
// non-digit and wraps like toInt, so 4294967297 = 2^32 + 1 gives 1. With no digits it gives
// nullopt, but "0x" alone gives 0.
TEST(Numbers, ParseIntReadsDecimalAndHexadecimal) {
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"0x1F", 31}, {"12abc", 12}, {"abc", std::nullopt}, {"-7", -7}, {" 3", 3},
        {"", std::nullopt}, {"-", std::nullopt}, {"0x", 0}, {"4294967297", 1}, {"-0x10", -16},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(rt::parseInt(text), expected) << text;
}

// readInt reads the same syntax as parseInt. Instead of wrapping a value that does not fit in an
// int, it reports outOfRange. The lowest int is written as -2147483647 - 1 because the literal
// 2147483648 does not fit in an int.
TEST(Numbers, ReadIntRefusesWhatDoesNotFitInsteadOfWrapping) {
    using R = rt::IntReading;
    const struct {
        const char* text;
        R reading;
        int value;
    } cases[] = {
        {"2147483647", R::number, 2147483647},   {"-2147483648", R::number, -2147483647 - 1},
        {"0x7fffffff", R::number, 2147483647},   {"-0x80000000", R::number, -2147483647 - 1},
        {" 12k", R::number, 12},                 {"0x", R::number, 0},
        {"2147483648", R::outOfRange, 0},        {"-2147483649", R::outOfRange, 0},
        {"99999999999", R::outOfRange, 0},       {"0x100000000", R::outOfRange, 0},
        {"123456789012345678901234567890", R::outOfRange, 0},
        {"abc", R::none, 0},                     {"-", R::none, 0},
    };
    for (const auto& c : cases) {
        // value starts at 0 for each case, and every outOfRange or none case expects it to still
        // be 0 afterwards.
        int value = 0;
        EXPECT_EQ(rt::readInt(c.text, value), c.reading) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

// Only characters inside the view count, even when the text behind it goes on.
TEST(Numbers, ParseIntReadsNoFurtherThanItsView) {
    // Cells are read in place from a longer text: nothing past the view's end may count.
    const std::string text = "0x1F9,7";
    const std::pair<std::string_view, std::optional<int>> cases[] = {
        {std::string_view(text).substr(0, 2), 0},             // "0x": the hexadecimal digits are out of view
        {std::string_view(text).substr(0, 3), 1},             // "0x1", not 0x1F9
        {std::string_view(text).substr(1, 1), std::nullopt},  // "x"
        {std::string_view(text).substr(6), 7},
    };
    for (const auto& [view, expected] : cases) EXPECT_EQ(rt::parseInt(view), expected) << view;
}

// Text after the number is ignored. In "7e" the exponent has no digits, so it reads as 7. "inf" is
// not read as infinity and gives NaN, as "abc" does.
TEST(Numbers, ParseFloatReadsTheLeadingNumber) {
    EXPECT_DOUBLE_EQ(rt::parseFloat(" 1.5e3px"), 1500.0);
    EXPECT_DOUBLE_EQ(rt::parseFloat("-.25"), -0.25);
    EXPECT_DOUBLE_EQ(rt::parseFloat("7e"), 7.0);
    EXPECT_TRUE(std::isnan(rt::parseFloat("abc")));
    EXPECT_TRUE(std::isnan(rt::parseFloat("inf")));
}

// numberToString writes the shortest form that reads back the same value. Integral values such as
// 123456789012 have no point or exponent, and -0.0 is written as "0". formatG10 keeps ten
// significant digits and drops trailing zeros.
TEST(Numbers, NumberToStringIsShortestAndPlainForIntegers) {
    const std::pair<double, const char*> cases[] = {
        {3.0, "3"}, {-0.0, "0"}, {0.1, "0.1"}, {1.0 / 3.0, "0.3333333333333333"}, {-2.5, "-2.5"},
        {123456789012.0, "123456789012"}, {std::nan(""), "NaN"},
        {std::numeric_limits<double>::infinity(), "Infinity"}, {-std::numeric_limits<double>::infinity(), "-Infinity"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(rt::numberToString(value), text);
    EXPECT_EQ(rt::formatG10(0.1234567891234), "0.1234567891");
    EXPECT_EQ(rt::formatG10(0.5), "0.5");
}

}  // namespace
