/*
 * Blends a straight source pixel onto a destination in any mode, sending transparent sources,
 * normal mode and opaque add to the inline fast paths.
 */
#include "platform/pixels/Blend.h"

#include <algorithm>

namespace native::blend {

namespace {

int mixChannel(int s, int d, BlendMode mode) {
    switch (mode) {
        case BlendMode::ADD: return std::min(255, s + d);
        // Rounded 0..255 product: 255 times 255 gives 255, and 128 times 128 gives 64.
        case BlendMode::MULTIPLY: return (s * d + 127) / 255;
        case BlendMode::SCREEN: return s + d - (s * d + 127) / 255;
        case BlendMode::SUBTRACT: return std::max(0, d - s);
        case BlendMode::NORMAL: break;
    }
    return s;
}

}  // namespace

std::uint32_t general(std::uint32_t d, std::uint32_t s, BlendMode mode, bool destOpaque) {
    std::uint32_t sa = s >> 24;
    if (sa == 0) return d;
    if (mode == BlendMode::NORMAL) return destOpaque ? overOpaque(d, s, sa) : overStraight(d, s);
    if (mode == BlendMode::ADD && destOpaque) return addOpaque(d, s, sa);
    // The mode's colour counts as much as the destination is there; where it is not, the source shows as it is.
    int da = destOpaque ? 255 : static_cast<int>(d >> 24);
    // The mixed colour keeps the source alpha, which the final source-over then applies.
    std::uint32_t mixed = s & 0xFF000000u;
    for (int shift = 0; shift <= 16; shift += 8) {
        int sc = static_cast<int>((s >> shift) & 0xFF), dc = static_cast<int>((d >> shift) & 0xFF);
        int m = mixChannel(sc, dc, mode);
        // With da 0 this is sc and with da 255 it is m; at da 128, m 200, sc 100: (25600 + 12700 +
        // 127) / 255 = 150.
        int c = (m * da + sc * (255 - da) + 127) / 255;
        mixed |= static_cast<std::uint32_t>(c) << shift;
    }
    return destOpaque ? overOpaque(d, mixed, sa) : overStraight(d, mixed);
}

}  // namespace native::blend
