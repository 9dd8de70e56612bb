#pragma once
#include "platform/pixels/PixelRect.h"

namespace native {

class BitmapData;
class TextLayout;

// Draws laid-out text into a bitmap: anti-aliased glyphs blended in each character's colour, underlines and the
// caret. Lines are drawn from firstLine (the scroll position) down, with that line's top at originY and the text
// area's left edge at originX; nothing outside clip is touched.
class TextPainter {
public:
    static void paint(BitmapData& target, const TextLayout& layout, int firstLine, int originX, int originY,
                      const PixelRect& clip);
    // A one-pixel caret before character `index`, as tall as its line, in the colour of the text there.
    static void paintCaret(BitmapData& target, const TextLayout& layout, int index, int firstLine, int originX,
                           int originY, const PixelRect& clip);
};

}  // namespace native
