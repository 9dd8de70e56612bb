#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace rt {

// Number to 32-bit integer: truncates toward zero and keeps the low 32 bits (values beyond the range wrap).
// NaN and the infinities give 0.
int toInt(double value);

// Text to integer: leading blanks skipped, optional sign, then decimal digits or "0x" and hexadecimal digits.
// Nothing when no digit is read; values beyond 32 bits wrap.
std::optional<int> parseInt(std::string_view text);

// Text to integer by parseInt's rules, without wrapping: whether a number was read and whether it fits 32 bits;
// `value` is set only for a number that fits.
enum class IntReading { number, none, outOfRange };
IntReading readInt(std::string_view text, int& value);

// Text to number: leading blanks skipped, then the longest decimal number (sign, point, exponent). NaN when none.
double parseFloat(const std::string& text);

// The one text form of a number: integral values without a fraction ("3", "-0" as "0"), otherwise the shortest
// text that reads back to the same value; "NaN", "Infinity", "-Infinity".
std::string numberToString(double value);

// printf's "%.10g".
std::string formatG10(double value);

}  // namespace rt
