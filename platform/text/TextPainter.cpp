/*
 * Draws a TextLayout into a BitmapData's 32-bit pixel buffer. paint walks the layout's lines from
 * firstLine and shifts each one up by that line's top, so firstLine lands at originY. For each
 * character it first fills the underline as a solid rectangle and then blends the glyph's coverage
 * in the style's colour. paintCaret draws a single solid one-pixel column. Both limit every write
 * to the intersection of clip and the bitmap, then call _touch on the target.
 */
#include "platform/text/TextPainter.h"

#include <algorithm>
#include <cmath>

#include "platform/display/BitmapData.h"
#include "platform/pixels/Blend.h"
#include "platform/text/TextLayout.h"

namespace native {

namespace {

// Replaces, without blending, every pixel of area that lies inside both clip and the bitmap; the
// row stride is the bitmap width.
void fill(BitmapData& target, const PixelRect& area, const PixelRect& clip, std::uint32_t rgb) {
    const PixelRect r = area.intersect(clip).intersect({0, 0, target.get_width(), target.get_height()});
    std::uint32_t* pixels = target._data();
    // Returns before indexing when nothing is left to fill or the bitmap has no pixel storage.
    if (r.empty() || !pixels) return;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) {
            std::uint32_t& p = pixels[static_cast<std::size_t>(y) * target.get_width() + x];
            p = 0xFF000000u | rgb;
        }
}

}  // namespace

void TextPainter::paint(BitmapData& target, const TextLayout& layout, int firstLine, int originX, int originY,
                        const PixelRect& clip) {
    std::uint32_t* pixels = target._data();
    // Every glyph write below is limited to this rectangle, which keeps row and column indexes
    // inside the buffer.
    const PixelRect area = clip.intersect({0, 0, target.get_width(), target.get_height()});
    if (!pixels || area.empty()) return;
    const int stride = target.get_width();
    const auto& lines = layout.lines();
    const std::u32string& text = layout.text();
    // An out-of-range firstLine, including any value for a layout with no lines, draws nothing.
    if (firstLine < 0 || firstLine >= static_cast<int>(lines.size())) return;
    // Example: if firstLine's top is 120 and originY is 10, that line draws at y 10 and a
    // following line with top 140 draws at y 30.
    const int scrollTop = lines[firstLine].top;
    for (int li = firstLine; li < static_cast<int>(lines.size()); ++li) {
        const TextLayout::Line& line = lines[li];
        const int top = originY + line.top - scrollTop;
        // The first line that starts at or below the clip's bottom ends the loop; the lines after
        // it are not looked at.
        if (top >= area.y1) break;
        // A line wholly above the clip is skipped, but the loop goes on to the lines below it.
        if (top + line.height() <= area.y0) continue;
        const int baseline = top + line.ascent;
        for (int i = line.begin; i < line.end; ++i) {
            const TextStyle& style = layout.styleAt(i);
            // charX is fractional; the pen position is rounded to a whole pixel.
            const int penX = originX + static_cast<int>(std::lround(layout.charX(i)));
            if (style.underline) {
                const FaceMetrics m = style.metrics();
                // The underline runs from this character's pen x to the next one's, so
                // neighbouring underlined characters join into one unbroken line.
                const int nextX = originX + static_cast<int>(std::lround(layout.charX(i + 1)));
                const int underTop = baseline + m.underlineOffset;
                fill(target, {penX, underTop, nextX, underTop + m.underlineThickness}, area, style.rgb);
            }
            const Glyph* g = style.glyph(text[i]);
            // With no face or an empty bitmap, only the underline (if any) is drawn for this
            // character.
            if (!g || g->coverage.empty()) continue;
            // The glyph box starts g->left right of the pen and g->top above the baseline; for
            // example, baseline 50 and top 9 put its first row at y 41.
            const int gx = penX + g->left;
            const int gy = baseline - g->top;
            const int x0 = std::max(gx, area.x0), x1 = std::min(gx + g->width, area.x1);
            const int y0 = std::max(gy, area.y0), y1 = std::min(gy + g->height, area.y1);
            for (int y = y0; y < y1; ++y) {
                // Coverage is stored row by row, width bytes per row; the glyph's own row is y -
                // gy.
                const std::uint8_t* cov = g->coverage.data() + static_cast<std::size_t>(y - gy) * g->width;
                std::uint32_t* row = pixels + static_cast<std::size_t>(y) * stride;
                for (int x = x0; x < x1; ++x) {
                    const std::uint32_t a = cov[x - gx];
                    // The coverage byte becomes the alpha of the style colour; zero coverage
                    // leaves the pixel as it was.
                    if (a) row[x] = blend::overStraight(row[x], (a << 24) | style.rgb);
                }
            }
        }
    }
    target._touch();
}

void TextPainter::paintCaret(BitmapData& target, const TextLayout& layout, int index, int firstLine, int originX,
                             int originY, const PixelRect& clip) {
    const auto& lines = layout.lines();
    const int n = static_cast<int>(layout.text().size());
    if (firstLine < 0 || firstLine >= static_cast<int>(lines.size())) return;
    // index may equal the text length, which places the caret after the last character.
    index = std::clamp(index, 0, n);
    const TextLayout::Line& line = lines[layout.lineOfChar(index)];
    const int top = originY + line.top - lines[firstLine].top;
    const int x = originX + static_cast<int>(std::lround(layout.charX(index)));
    // The colour comes from the character at the caret, or from the last character when the caret
    // is at the end; empty text uses the layout's default style.
    const std::uint32_t rgb = n == 0 ? layout.defaultStyle().rgb : layout.styleAt(std::min(index, n - 1)).rgb;
    fill(target, {x, top, x + 1, top + line.height()}, clip, rgb);
    target._touch();
}

}  // namespace native
