/*
 * Blends a run of source texels onto an opaque destination run using the widest vector path
 * compiled in. AVX2 blocks of eight run first when the CPU reports AVX2, then SSE2 blocks of four
 * take what is left, then a scalar loop finishes the tail. Each vector stage returns how many
 * pixels it finished, so the next stage starts at that offset. The FULL colour kind skips both
 * vector stages and is done entirely by the scalar loop.
 */
#include "platform/pixels/SpanBlend.h"

#include "platform/pixels/Blend.h"
#include "platform/pixels/CpuFeatures.h"

#if defined(__SSE2__)
#include <emmintrin.h>

#include "platform/pixels/SpanBlocks.h"
#endif
#if defined(QUILBO_SPAN_AVX2)
#include "platform/pixels/SpanBlendAvx2.h"
#endif

namespace native {
namespace {

#if defined(__SSE2__)
// SSE2 lanes for SpanBlocks: one 128-bit register holds four 32-bit pixels, or two pixels' eight
// 16-bit channels after unpacking bytes against zero.
struct Sse2Lanes {
    using Vec = __m128i;
    static constexpr int width = 4;

    static Vec zero() { return _mm_setzero_si128(); }
    static Vec set32(int v) { return _mm_set1_epi32(v); }
    static Vec set16(short v) { return _mm_set1_epi16(v); }
    // Two pixels' worth of per-channel multipliers, laid out to line up with the channels that
    // unpackLo8/unpackHi8 widen from the pixel bytes.
    static Vec pixelPattern(short b, short g, short r, short a) { return _mm_setr_epi16(b, g, r, a, b, g, r, a); }
    static Vec load(const std::uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const Vec*>(p)); }
    static void store(std::uint32_t* p, Vec v) { _mm_storeu_si128(reinterpret_cast<Vec*>(p), v); }
    // cmpeq sets each equal 32-bit lane to all ones; movemask gathers the 16 byte sign bits, so
    // 0xFFFF means all four pixels matched.
    static bool allEqual32(Vec a, Vec b) { return _mm_movemask_epi8(_mm_cmpeq_epi32(a, b)) == 0xFFFF; }
    static Vec bitAnd(Vec a, Vec b) { return _mm_and_si128(a, b); }
    static Vec bitOr(Vec a, Vec b) { return _mm_or_si128(a, b); }
    static Vec unpackLo8(Vec a, Vec b) { return _mm_unpacklo_epi8(a, b); }
    static Vec unpackHi8(Vec a, Vec b) { return _mm_unpackhi_epi8(a, b); }
    static Vec mul16(Vec a, Vec b) { return _mm_mullo_epi16(a, b); }
    static Vec add16(Vec a, Vec b) { return _mm_add_epi16(a, b); }
    static Vec sub16(Vec a, Vec b) { return _mm_sub_epi16(a, b); }
    template <int N> static Vec shiftRight16(Vec a) { return _mm_srli_epi16(a, N); }
    // 0xFF picks word 3 of each 64-bit half, the alpha of each widened pixel, and copies it into
    // all four of that pixel's lanes.
    static Vec broadcastAlpha(Vec a) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(a, 0xFF), 0xFF); }
    // Unsigned saturation clamps each 16-bit lane into 0..255 while narrowing back to bytes.
    static Vec pack16(Vec lo, Vec hi) { return _mm_packus_epi16(lo, hi); }
    // Byte-wise add clamped at 255, so additive channels never wrap around.
    static Vec addSaturate8(Vec a, Vec b) { return _mm_adds_epu8(a, b); }
};
#endif

}  // namespace

template <BlendMode M, ColorOp::Kind K>
void SpanBlend::run(std::uint32_t* out, const std::uint32_t* src, int n, const ColorOp& op) {
    // Pixels finished so far; each stage below starts here.
    int i = 0;
    // Only ALPHA and TINT have vector blocks, and SpanBlendAvx2 is instantiated for only those
    // two, so FULL must stay out of this branch.
    if constexpr (K != ColorOp::FULL) {
#if defined(QUILBO_SPAN_AVX2)
        // n >= 8 guarantees at least one whole block; the AVX2 stage returns a multiple of eight,
        // e.g. n = 21 gives i = 16.
        if (cpuHasAvx2 && n >= 8) i = SpanBlendAvx2::run<M, K>(out, src, n, op);
#endif
#if defined(__SSE2__)
        // Adds to i because the AVX2 stage may already have run: with n = 21 and i = 16 it does
        // four more, leaving i = 20 and one pixel for the scalar loop.
        i += SpanBlocks<Sse2Lanes>::run<M, K>(out + i, src + i, n - i, op);
#endif
    }
    // The pixels left over from the blocks, and every pixel of a full colour transform.
    for (; i < n; ++i) {
        // The colour op's resulting alpha, c >> 24, is the weight of the blend.
        std::uint32_t c = blend::colour<K>(src[i], op);
        out[i] = M == BlendMode::ADD ? blend::addOpaque(out[i], c, c >> 24) : blend::overOpaque(out[i], c, c >> 24);
    }
}

// Only these six mode and kind pairs are emitted, so only they can be linked from other files.
template void SpanBlend::run<BlendMode::NORMAL, ColorOp::ALPHA>(std::uint32_t*, const std::uint32_t*, int,
                                                                const ColorOp&);
template void SpanBlend::run<BlendMode::NORMAL, ColorOp::TINT>(std::uint32_t*, const std::uint32_t*, int,
                                                               const ColorOp&);
template void SpanBlend::run<BlendMode::NORMAL, ColorOp::FULL>(std::uint32_t*, const std::uint32_t*, int,
                                                               const ColorOp&);
template void SpanBlend::run<BlendMode::ADD, ColorOp::ALPHA>(std::uint32_t*, const std::uint32_t*, int,
                                                             const ColorOp&);
template void SpanBlend::run<BlendMode::ADD, ColorOp::TINT>(std::uint32_t*, const std::uint32_t*, int,
                                                            const ColorOp&);
template void SpanBlend::run<BlendMode::ADD, ColorOp::FULL>(std::uint32_t*, const std::uint32_t*, int,
                                                            const ColorOp&);

}  // namespace native
