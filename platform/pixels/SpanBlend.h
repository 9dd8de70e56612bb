#pragma once
#include <cstdint>

#include "platform/pixels/BlendMode.h"
#include "platform/pixels/ColorOp.h"

namespace native {

// Blends a run of n straight texels through a colour op onto an opaque destination run, normal or additive.
// Eight pixels at a time where the CPU has AVX2, else four with SSE2 where available; the results equal
// blend::overOpaque / blend::addOpaque of blend::colour for every pixel.
class SpanBlend {
public:
    template <BlendMode M, ColorOp::Kind K>
    static void run(std::uint32_t* out, const std::uint32_t* src, int n, const ColorOp& op);
};

}  // namespace native
