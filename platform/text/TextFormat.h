#pragma once
#include <memory>
#include <optional>
#include <string>

#include "runtime/Object.h"

namespace native {

// Character and paragraph formatting of text. Every member may be missing: a format applied to text changes only
// the members it has, and a missing member of a field's default format takes the platform's default.
class TextFormat : public rt::Object {
public:
    // The platform's defaults for missing members.
    static constexpr double DEFAULT_SIZE = 12;
    static constexpr int DEFAULT_COLOR = 0x000000;

    explicit TextFormat(std::optional<std::string> font = std::nullopt, std::optional<double> size = std::nullopt,
                        std::optional<int> color = std::nullopt, std::optional<bool> bold = std::nullopt,
                        std::optional<bool> italic = std::nullopt, std::optional<bool> underline = std::nullopt,
                        std::optional<std::string> url = std::nullopt,
                        std::optional<std::string> target = std::nullopt,
                        std::optional<std::string> align = std::nullopt)
        : font(std::move(font)), size(size), color(color), bold(bold), italic(italic), underline(underline),
          url(std::move(url)), target(std::move(target)), align(std::move(align)) {}

    // A registered font name (see Font) or a font file path; the default font when missing or unknown.
    std::optional<std::string> font;
    // In pixels.
    std::optional<double> size;
    // 0xRRGGBB; only the low 24 bits are drawn.
    std::optional<int> color;
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<bool> underline;
    // Kept with the text for the caller; nothing opens it.
    std::optional<std::string> url;
    std::optional<std::string> target;
    // One of TextFormatAlign's values; any other text reads as left.
    std::optional<std::string> align;

    std::shared_ptr<TextFormat> clone() const { return std::make_shared<TextFormat>(*this); }
    // This format with every member that `other` has taken from it.
    TextFormat mergedWith(const TextFormat& other) const;
    // This format with every missing member filled with the platform's default.
    TextFormat completed() const;
};

using TextFormatPtr = std::shared_ptr<TextFormat>;

}  // namespace native
