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
    if (std::fabs(t) < 9.2e18) {
        return static_cast<int>(static_cast<std::uint32_t>(static_cast<std::int64_t>(t)));
    }
    // Beyond 64 bits: the low 32 bits of the exact integer.
    double m = std::fmod(t, 4294967296.0);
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

std::optional<int> parseInt(std::string_view text) {
    std::size_t i = 0, n = text.size();
    while (i < n && isBlank(text[i])) ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    std::uint32_t value = 0;
    bool digits = false;
    if (i + 1 < n && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') && i + 2 < n &&
        hexDigit(text[i + 2]) >= 0) {
        for (i += 2; i < n && hexDigit(text[i]) >= 0; ++i, digits = true) value = value * 16u + hexDigit(text[i]);
    } else {
        for (; i < n && text[i] >= '0' && text[i] <= '9'; ++i, digits = true) value = value * 10u + (text[i] - '0');
    }
    if (!digits) return std::nullopt;
    if (negative) value = 0u - value;
    return static_cast<int>(value);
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
    if (mantissa == 0) return std::nan("");
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < n && (text[j] == '+' || text[j] == '-')) ++j;
        if (j < n && text[j] >= '0' && text[j] <= '9') {
            while (j < n && text[j] >= '0' && text[j] <= '9') ++j;
            i = j;
        }
    }
    std::string number = text.substr(start, i - start);
    return std::strtod(number.c_str(), nullptr);
}

std::string numberToString(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == std::trunc(value) && std::fabs(value) < 1e21) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.0f", value == 0 ? 0.0 : value);
        return buf;
    }
    char buf[64];
    auto result = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, result.ptr);
}

std::string formatG10(double value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.10g", value);
    return buf;
}

}  // namespace rt
