#pragma once
#include <cstdint>

#include "platform/pixels/PixelRect.h"

namespace native {

// Fetches the texels under a run of n target pixels for nearest sampling, the hot loop of every scaled or turned
// quad. Texel coordinates are 16.16 fixed point, stepping by (du, dv) per pixel; each is clamped into the area.
// Eight texels at a time with AVX2 where the CPU has it and the run's coordinates fit 32 bits; the results equal the
// one-texel formula for every pixel.
class TexelGather {
public:
    // Texel (u >> 16, v >> 16), both clamped into `area`, of the picture with `stride` pixels per row.
    static void general(const std::uint32_t* pixels, int stride, const PixelRect& area, std::int64_t u,
                        std::int64_t du, std::int64_t v, std::int64_t dv, int n, std::uint32_t* out);
    // Texel u >> 16, clamped into [lo, hi], of one row.
    static void row(const std::uint32_t* row, int lo, int hi, std::int64_t u, std::int64_t du, int n,
                    std::uint32_t* out);

    // The one-texel formula: u >> 16 clamped into [lo, hi].
    static int clampIndex(std::int64_t f, int lo, int hi) {
        int i = static_cast<int>(f >> 16);
        return i < lo ? lo : (i > hi ? hi : i);
    }
};

}  // namespace native
