#pragma once
#include <cstdint>

#include "platform/pixels/BlendMode.h"
#include "platform/pixels/ColorOp.h"

namespace native {

// SpanBlend's eight-pixel blocks. Its file is built for AVX2: SpanBlend calls it only once the CPU was found to
// have AVX2.
class SpanBlendAvx2 {
public:
    // Blends whole blocks of eight from the start of the run; returns how many pixels it did.
    template <BlendMode M, ColorOp::Kind K>
    static int run(std::uint32_t* out, const std::uint32_t* src, int n, const ColorOp& op);
};

}  // namespace native
