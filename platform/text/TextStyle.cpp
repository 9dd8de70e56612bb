/*
 * Resolves a TextFormat into a TextStyle, then answers advance, metrics and glyph queries through
 * the style's FontFace for its pixel size, bold and italic.
 */
#include "platform/text/TextStyle.h"

#include "platform/text/Font.h"
#include "platform/text/TextFormat.h"
#include "platform/text/TextFormatAlign.h"

namespace native {

TextStyle TextStyle::of(const TextFormat& f) {
    TextStyle s;
    s.face = Font::_faceFor(f.font.value_or(""));
    s.pixelSize = FontFace::pixelSizeOf(f.size.value_or(TextFormat::DEFAULT_SIZE));
    // Only the low 24 bits are kept, so the painter can put its own alpha in the top byte.
    s.rgb = static_cast<std::uint32_t>(f.color.value_or(TextFormat::DEFAULT_COLOR)) & 0xFFFFFFu;
    s.bold = f.bold.value_or(false);
    s.italic = f.italic.value_or(false);
    s.underline = f.underline.value_or(false);
    const std::string align = f.align.value_or(TextFormatAlign::LEFT);
    // Any align text other than right, center or justify gives Left.
    s.align = align == TextFormatAlign::RIGHT    ? Align::Right
              : align == TextFormatAlign::CENTER  ? Align::Center
              : align == TextFormatAlign::JUSTIFY ? Align::Justify
                                                  : Align::Left;
    return s;
}

int TextStyle::advance(char32_t codePoint) const {
    if (!face) return 0;
    // Example: a space advance of 5 gives a tab 20 pixels wide.
    if (codePoint == U'\t') return 4 * face->glyph(U' ', pixelSize, bold, italic).advance;
    return face->glyph(codePoint, pixelSize, bold, italic).advance;
}

FaceMetrics TextStyle::metrics() const {
    if (face) return face->metrics(pixelSize);
    // With no face, only ascent is set, to the pixel size.
    FaceMetrics m;
    m.ascent = pixelSize;
    return m;
}

const Glyph* TextStyle::glyph(char32_t codePoint) const {
    return face ? &face->glyph(codePoint, pixelSize, bold, italic) : nullptr;
}

}  // namespace native
