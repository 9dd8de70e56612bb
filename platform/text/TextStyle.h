#pragma once
#include <cstdint>
#include <memory>

#include "platform/text/FaceMetrics.h"
#include "platform/text/FontFace.h"

namespace native {

class TextFormat;

// A complete TextFormat resolved for drawing: the face it names, its whole pixel size and its colour.
struct TextStyle {
    enum class Align { Left, Right, Center, Justify };

    std::shared_ptr<FontFace> face;  // null when no font can be read: nothing is drawn
    int pixelSize = 12;
    std::uint32_t rgb = 0;  // 0xRRGGBB
    bool bold = false;
    bool italic = false;
    bool underline = false;
    Align align = Align::Left;

    // From a format whose members are all present.
    static TextStyle of(const TextFormat& complete);

    // Whole-pixel advance of a character; a tab is four spaces wide.
    int advance(char32_t codePoint) const;
    FaceMetrics metrics() const;
    const Glyph* glyph(char32_t codePoint) const;
};

}  // namespace native
