/*
 * Instantiates SpanBlocks with 256-bit AVX2 wrappers, so blocks of eight pixels are blended by the
 * same loop as the SSE2 path. The returned count is a multiple of eight and tells SpanBlend::run
 * where the next stage starts. Only the ALPHA and TINT kinds are emitted, in both blend modes.
 */
#include "platform/pixels/SpanBlendAvx2.h"

// Built with AVX2 enabled where the build knows how (QUILBO_SPAN_AVX2); nothing else lives here, so no code of this
// file runs before SpanBlend has checked the CPU.
#if defined(QUILBO_SPAN_AVX2)
#include <immintrin.h>

#include "platform/pixels/SpanBlocks.h"

namespace native {
namespace {

// AVX2 lanes for SpanBlocks: one 256-bit register holds eight 32-bit pixels, or four pixels'
// sixteen 16-bit channels after unpacking.
struct Avx2Lanes {
    using Vec = __m256i;
    static constexpr int width = 8;

    static Vec zero() { return _mm256_setzero_si256(); }
    static Vec set32(int v) { return _mm256_set1_epi32(v); }
    static Vec set16(short v) { return _mm256_set1_epi16(v); }
    static Vec pixelPattern(short b, short g, short r, short a) {
        return _mm256_setr_epi16(b, g, r, a, b, g, r, a, b, g, r, a, b, g, r, a);
    }
    static Vec load(const std::uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const Vec*>(p)); }
    static void store(std::uint32_t* p, Vec v) { _mm256_storeu_si256(reinterpret_cast<Vec*>(p), v); }
    // movemask returns the 32 byte sign bits as an int, so all bits set reads as -1, meaning all
    // eight pixels matched.
    static bool allEqual32(Vec a, Vec b) { return _mm256_movemask_epi8(_mm256_cmpeq_epi32(a, b)) == -1; }
    static Vec bitAnd(Vec a, Vec b) { return _mm256_and_si256(a, b); }
    static Vec bitOr(Vec a, Vec b) { return _mm256_or_si256(a, b); }
    // AVX2 unpacks work inside each 128-bit half, so lo widens pixels 0-1 and 4-5 and hi widens
    // 2-3 and 6-7; pack16 also works per half, which puts the pixels back in their original order.
    static Vec unpackLo8(Vec a, Vec b) { return _mm256_unpacklo_epi8(a, b); }
    static Vec unpackHi8(Vec a, Vec b) { return _mm256_unpackhi_epi8(a, b); }
    static Vec mul16(Vec a, Vec b) { return _mm256_mullo_epi16(a, b); }
    static Vec add16(Vec a, Vec b) { return _mm256_add_epi16(a, b); }
    static Vec sub16(Vec a, Vec b) { return _mm256_sub_epi16(a, b); }
    template <int N> static Vec shiftRight16(Vec a) { return _mm256_srli_epi16(a, N); }
    // The shuffles also stay within each 128-bit half, so each alpha is copied only across its own
    // pixel's lanes.
    static Vec broadcastAlpha(Vec a) { return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(a, 0xFF), 0xFF); }
    static Vec pack16(Vec lo, Vec hi) { return _mm256_packus_epi16(lo, hi); }
    static Vec addSaturate8(Vec a, Vec b) { return _mm256_adds_epu8(a, b); }
};

}  // namespace

template <BlendMode M, ColorOp::Kind K>
int SpanBlendAvx2::run(std::uint32_t* out, const std::uint32_t* src, int n, const ColorOp& op) {
    // A thin wrapper, so that the AVX2 code is emitted only in this file.
    return SpanBlocks<Avx2Lanes>::run<M, K>(out, src, n, op);
}

// There is no FULL instantiation; SpanBlend::run never sends that kind to the vector blocks.
template int SpanBlendAvx2::run<BlendMode::NORMAL, ColorOp::ALPHA>(std::uint32_t*, const std::uint32_t*, int,
                                                                   const ColorOp&);
template int SpanBlendAvx2::run<BlendMode::NORMAL, ColorOp::TINT>(std::uint32_t*, const std::uint32_t*, int,
                                                                  const ColorOp&);
template int SpanBlendAvx2::run<BlendMode::ADD, ColorOp::ALPHA>(std::uint32_t*, const std::uint32_t*, int,
                                                                const ColorOp&);
template int SpanBlendAvx2::run<BlendMode::ADD, ColorOp::TINT>(std::uint32_t*, const std::uint32_t*, int,
                                                               const ColorOp&);

}  // namespace native
#endif
