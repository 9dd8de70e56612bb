/*
 * Converts between numbers and texts under one set of rules. scanInt reads a leading decimal or
 * hexadecimal integer once, keeping both its wrapped low 32 bits and a capped magnitude, so
 * parseInt can wrap while readInt can refuse out-of-range values. parseFloat finds the longest
 * decimal number itself and hands only that span to strtod; numberToString prints integral values
 * as plain digits and others as the shortest round-trip text.
 */
#include "runtime/Numbers.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace rt {

int toInt(double value) {
    if (!std::isfinite(value)) return 0;
    double t = std::trunc(value);
    // Below about 9.2e18 the value fits int64 exactly, and narrowing to uint32 keeps its low 32
    // bits: 4294967297.9 truncates to 4294967297 and gives 1, while -1.9 gives -1.
    if (std::fabs(t) < 9.2e18) {
        return static_cast<int>(static_cast<std::uint32_t>(static_cast<std::int64_t>(t)));
    }
    // Beyond 64 bits: the low 32 bits of the exact integer.
    double m = std::fmod(t, 4294967296.0);
    // fmod keeps the dividend's sign, so a negative remainder is moved into [0, 2^32).
    if (m < 0) m += 4294967296.0;
    return static_cast<int>(static_cast<std::uint32_t>(m));
}

namespace {
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

namespace {
// The leading integer of a text by parseInt's rules: its low 32 bits, and its magnitude up to a little beyond 32 bits.
struct ScannedInt {
    bool digits = false;
    bool negative = false;
    std::uint32_t low = 0;
    std::uint64_t magnitude = 0;  // stops growing once far beyond any 32-bit value
};

ScannedInt scanInt(std::string_view text) {
    constexpr std::uint64_t FAR_BEYOND = std::uint64_t{1} << 40;
    ScannedInt out;
    std::size_t i = 0, n = text.size();
    while (i < n && isBlank(text[i])) ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) out.negative = text[i++] == '-';
    // Hex needs a hex digit after the prefix, so "0x" or "0xg" reads as the decimal 0 and stops at
    // the x.
    const bool hex = i + 2 < n && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
                     hexDigit(text[i + 2]) >= 0;
    const unsigned base = hex ? 16u : 10u;
    for (i += hex ? 2 : 0; i < n; ++i) {
        const int digit = hex ? hexDigit(text[i]) : (text[i] >= '0' && text[i] <= '9' ? text[i] - '0' : -1);
        if (digit < 0) break;
        out.digits = true;
        // Unsigned 32-bit arithmetic wraps, giving the low 32 bits of a number of any length.
        out.low = out.low * base + static_cast<unsigned>(digit);
        // Once the magnitude reaches 2^40 it stops growing, staying above every 32-bit limit
        // without overflowing.
        if (out.magnitude < FAR_BEYOND) out.magnitude = out.magnitude * base + static_cast<unsigned>(digit);
    }
    return out;
}
}  // namespace

std::optional<int> parseInt(std::string_view text) {
    const ScannedInt scanned = scanInt(text);
    if (!scanned.digits) return std::nullopt;
    // Negating in unsigned arithmetic wraps: "-5" gives 5, then 4294967291, read as -5;
    // "4294967297" gives 1.
    return static_cast<int>(scanned.negative ? 0u - scanned.low : scanned.low);
}

IntReading readInt(std::string_view text, int& value) {
    const ScannedInt scanned = scanInt(text);
    if (!scanned.digits) return IntReading::none;
    // A negative number may reach 2^31: "-2147483648" fits, "2147483648" is out of range.
    const std::uint64_t limit = scanned.negative ? std::uint64_t{1} << 31 : (std::uint64_t{1} << 31) - 1;
    if (scanned.magnitude > limit) return IntReading::outOfRange;
    value = static_cast<int>(scanned.negative ? 0u - scanned.low : scanned.low);
    return IntReading::number;
}

double parseFloat(const std::string& text) {
    std::size_t i = 0, n = text.size();
    while (i < n && isBlank(text[i])) ++i;
    std::size_t start = i;
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t mantissa = 0;
    while (i < n && text[i] >= '0' && text[i] <= '9') ++i, ++mantissa;
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && text[i] >= '0' && text[i] <= '9') ++i, ++mantissa;
    }
    // mantissa counts digits on both sides of the point, so "." or "-" alone gives NaN, while ".5"
    // and "5." are numbers.
    if (mantissa == 0) return std::nan("");
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < n && (text[j] == '+' || text[j] == '-')) ++j;
        // An exponent is taken only with at least one digit, so "1e" and "1e+" read as 1.
        if (j < n && text[j] >= '0' && text[j] <= '9') {
            while (j < n && text[j] >= '0' && text[j] <= '9') ++j;
            i = j;
        }
    }
    std::string number = text.substr(start, i - start);
    // strtod sees only the scanned span, so forms it would otherwise accept, such as inf or
    // hexadecimal, are never read.
    return std::strtod(number.c_str(), nullptr);
}

std::string numberToString(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == std::trunc(value) && std::fabs(value) < 1e21) {
        char buf[32];
        // Integral values under 1e21 print all their digits with no exponent; the comparison with
        // zero turns -0 into 0.
        std::snprintf(buf, sizeof buf, "%.0f", value == 0 ? 0.0 : value);
        return buf;
    }
    char buf[64];
    // to_chars with no format gives the shortest text that reads back the same, e.g. 0.1 as "0.1".
    auto result = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, result.ptr);
}

std::string formatG10(double value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.10g", value);
    return buf;
}

}  // namespace rt
