#pragma once
#include <cstdint>

#include "platform/pixels/BlendMode.h"
#include "platform/pixels/ColorOp.h"

// Pixel arithmetic shared by the raster loops. Pixels are straight 0xAARRGGBB.
namespace native::blend {

// 0..255 alpha to a 0..256 weight, so that 255 gives exactly the source and 0 exactly the destination.
inline std::uint32_t weight(std::uint32_t a) { return a + (a >> 7); }

// Source-over onto an opaque destination; sa is the source alpha (0..255), s's own alpha is ignored.
inline std::uint32_t overOpaque(std::uint32_t d, std::uint32_t s, std::uint32_t sa) {
    std::uint32_t w = weight(sa), iw = 256 - w;
    std::uint32_t rb = (((s & 0xFF00FFu) * w + (d & 0xFF00FFu) * iw + 0x800080u) >> 8) & 0xFF00FFu;
    std::uint32_t g = (((s & 0x00FF00u) * w + (d & 0x00FF00u) * iw + 0x008000u) >> 8) & 0x00FF00u;
    return 0xFF000000u | rb | g;
}

// Additive onto an opaque destination: d + s * sa, clamped.
inline std::uint32_t addOpaque(std::uint32_t d, std::uint32_t s, std::uint32_t sa) {
    std::uint32_t w = weight(sa);
    std::uint32_t r = ((d >> 16) & 0xFF) + ((((s >> 16) & 0xFF) * w + 128) >> 8);
    std::uint32_t g = ((d >> 8) & 0xFF) + ((((s >> 8) & 0xFF) * w + 128) >> 8);
    std::uint32_t b = (d & 0xFF) + (((s & 0xFF) * w + 128) >> 8);
    r = r > 255 ? 255 : r;
    g = g > 255 ? 255 : g;
    b = b > 255 ? 255 : b;
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

// Source-over of straight colours onto a destination that may be transparent.
inline std::uint32_t overStraight(std::uint32_t d, std::uint32_t s) {
    std::uint32_t sa = s >> 24;
    if (sa == 255) return s;
    if (sa == 0) return d;
    std::uint32_t da = d >> 24;
    if (da == 0) return s;
    std::uint32_t dw = da * (255 - sa);  // destination weight, in 255^2 units
    std::uint32_t sw = sa * 255;
    std::uint32_t den = sw + dw;         // = outA * 255
    std::uint32_t outA = (den + 127) / 255;
    auto mix = [&](int shift) {
        std::uint32_t sc = (s >> shift) & 0xFF, dc = (d >> shift) & 0xFF;
        return (sc * sw + dc * dw + den / 2) / den;
    };
    return (outA << 24) | (mix(16) << 16) | (mix(8) << 8) | mix(0);
}

// Any blend mode, any destination: the colour the mode makes of (source, destination) is laid over the destination
// with the source's alpha. Slower; for the less common cases.
std::uint32_t general(std::uint32_t d, std::uint32_t s, BlendMode mode, bool destOpaque);

// A straight texel through a colour op of the given kind: returns the colour with its new alpha.
template <ColorOp::Kind K>
inline std::uint32_t colour(std::uint32_t t, const ColorOp& op) {
    if constexpr (K == ColorOp::ALPHA) {
        std::uint32_t a = ((t >> 24) * static_cast<std::uint32_t>(op.am) + 128) >> 8;
        return (a << 24) | (t & 0xFFFFFFu);
    } else if constexpr (K == ColorOp::TINT) {
        std::uint32_t a = ((t >> 24) * static_cast<std::uint32_t>(op.am) + 128) >> 8;
        std::uint32_t r = (((t >> 16) & 0xFF) * static_cast<std::uint32_t>(op.rm) + 128) >> 8;
        std::uint32_t g = (((t >> 8) & 0xFF) * static_cast<std::uint32_t>(op.gm) + 128) >> 8;
        std::uint32_t b = ((t & 0xFF) * static_cast<std::uint32_t>(op.bm) + 128) >> 8;
        return (a << 24) | (r << 16) | (g << 8) | b;
    } else {
        return op.apply(t);
    }
}

}  // namespace native::blend
