#pragma once
#include <cstdint>
#include <vector>

namespace native {

// One rasterised character: an 8-bit coverage bitmap placed relative to the pen on the baseline.
struct Glyph {
    int width = 0;
    int height = 0;
    // Offset of the bitmap's top-left corner from the pen: right by left, up by top.
    int left = 0;
    int top = 0;
    // How far the pen moves after the character, in whole pixels.
    int advance = 0;
    // width * height values, 0 (empty) to 255 (covered), row by row.
    std::vector<std::uint8_t> coverage;
};

}  // namespace native
