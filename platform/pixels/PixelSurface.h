#pragma once
#include <cstdint>

namespace native {

// A picture the pixel code draws into: rows of 32-bit ARGB pixels (straight alpha) that it does not own. An opaque
// surface keeps every alpha at 255, so blending may skip the destination's alpha.
struct PixelSurface {
    std::uint32_t* pixels = nullptr;  // null: nothing to draw into
    int width = 0;
    int height = 0;
    int stride = 0;  // pixels from one row to the next
    bool opaque = false;
};

}  // namespace native
