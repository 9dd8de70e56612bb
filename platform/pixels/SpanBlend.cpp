#include "platform/pixels/SpanBlend.h"

#include "platform/pixels/Blend.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define QUILBO_SPAN_AVX2 1
#endif

namespace native {

#if defined(QUILBO_SPAN_AVX2)
namespace {

const bool hasAvx2 = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}();

// Eight pixels at a time, the same arithmetic as the four-pixel loop below lane for lane; returns how many pixels
// it did (a multiple of eight).
template <BlendMode M, ColorOp::Kind K>
__attribute__((target("avx2"))) int runAvx2(std::uint32_t* out, const std::uint32_t* src, int n, const ColorOp& op) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i alphaMask = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    const __m256i half = _mm256_set1_epi16(128);
    const __m256i full = _mm256_set1_epi16(256);
    const short bm = static_cast<short>(op.bm), gm = static_cast<short>(op.gm), rm = static_cast<short>(op.rm),
                am = static_cast<short>(op.am);
    const __m256i mul = _mm256_setr_epi16(bm, gm, rm, am, bm, gm, rm, am, bm, gm, rm, am, bm, gm, rm, am);
    const bool opaqueStores = M == BlendMode::NORMAL && K == ColorOp::ALPHA && op.am == 256;
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        const __m256i sa = _mm256_and_si256(s, alphaMask);
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(sa, zero)) == -1) continue;
        if (opaqueStores && _mm256_movemask_epi8(_mm256_cmpeq_epi32(sa, alphaMask)) == -1) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), s);
            continue;
        }
        __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out + i));
        __m256i slo = _mm256_unpacklo_epi8(s, zero), shi = _mm256_unpackhi_epi8(s, zero);
        slo = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(slo, mul), half), 8);
        shi = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(shi, mul), half), 8);
        __m256i wlo = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(slo, 0xFF), 0xFF);
        __m256i whi = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(shi, 0xFF), 0xFF);
        wlo = _mm256_add_epi16(wlo, _mm256_srli_epi16(wlo, 7));
        whi = _mm256_add_epi16(whi, _mm256_srli_epi16(whi, 7));
        __m256i result;
        if constexpr (M == BlendMode::ADD) {
            __m256i lo = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(slo, wlo), half), 8);
            __m256i hi = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(shi, whi), half), 8);
            result = _mm256_adds_epu8(d, _mm256_packus_epi16(lo, hi));
        } else {
            __m256i dlo = _mm256_unpacklo_epi8(d, zero), dhi = _mm256_unpackhi_epi8(d, zero);
            __m256i lo = _mm256_srli_epi16(
                _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(slo, wlo),
                                                  _mm256_mullo_epi16(dlo, _mm256_sub_epi16(full, wlo))),
                                 half),
                8);
            __m256i hi = _mm256_srli_epi16(
                _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(shi, whi),
                                                  _mm256_mullo_epi16(dhi, _mm256_sub_epi16(full, whi))),
                                 half),
                8);
            result = _mm256_packus_epi16(lo, hi);
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_or_si256(result, alphaMask));
    }
    return i;
}

}  // namespace
#endif

template <BlendMode M, ColorOp::Kind K>
void SpanBlend::run(std::uint32_t* out, const std::uint32_t* src, int n, const ColorOp& op) {
    int i = 0;
#if defined(QUILBO_SPAN_AVX2)
    if constexpr (K != ColorOp::FULL) {
        if (hasAvx2 && n >= 8) i = runAvx2<M, K>(out, src, n, op);
    }
#endif
#if defined(__SSE2__)
    if constexpr (K != ColorOp::FULL) {
        const __m128i zero = _mm_setzero_si128();
        const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
        const __m128i half = _mm_set1_epi16(128);
        const __m128i full = _mm_set1_epi16(256);
        // Per 16-bit lane, in memory order of a pixel's bytes: blue, green, red, alpha.
        const __m128i mul = _mm_setr_epi16(static_cast<short>(op.bm), static_cast<short>(op.gm),
                                           static_cast<short>(op.rm), static_cast<short>(op.am),
                                           static_cast<short>(op.bm), static_cast<short>(op.gm),
                                           static_cast<short>(op.rm), static_cast<short>(op.am));
        // Normal blending with the alpha untouched: an opaque texel replaces the pixel, so four of them are a store.
        const bool opaqueStores = M == BlendMode::NORMAL && K == ColorOp::ALPHA && op.am == 256;
        for (; i + 4 <= n; i += 4) {
            __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
            const __m128i sa = _mm_and_si128(s, alphaMask);
            // Four clear texels change nothing.
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(sa, zero)) == 0xFFFF) continue;
            if (opaqueStores && _mm_movemask_epi8(_mm_cmpeq_epi32(sa, alphaMask)) == 0xFFFF) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), s);
                continue;
            }
            __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
            __m128i slo = _mm_unpacklo_epi8(s, zero), shi = _mm_unpackhi_epi8(s, zero);
            slo = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(slo, mul), half), 8);
            shi = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(shi, mul), half), 8);
            __m128i wlo = _mm_shufflehi_epi16(_mm_shufflelo_epi16(slo, 0xFF), 0xFF);
            __m128i whi = _mm_shufflehi_epi16(_mm_shufflelo_epi16(shi, 0xFF), 0xFF);
            wlo = _mm_add_epi16(wlo, _mm_srli_epi16(wlo, 7));
            whi = _mm_add_epi16(whi, _mm_srli_epi16(whi, 7));
            __m128i result;
            if constexpr (M == BlendMode::ADD) {
                __m128i lo = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(slo, wlo), half), 8);
                __m128i hi = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(shi, whi), half), 8);
                result = _mm_adds_epu8(d, _mm_packus_epi16(lo, hi));
            } else {
                __m128i dlo = _mm_unpacklo_epi8(d, zero), dhi = _mm_unpackhi_epi8(d, zero);
                __m128i lo = _mm_srli_epi16(
                    _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(slo, wlo), _mm_mullo_epi16(dlo, _mm_sub_epi16(full, wlo))),
                                  half),
                    8);
                __m128i hi = _mm_srli_epi16(
                    _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(shi, whi), _mm_mullo_epi16(dhi, _mm_sub_epi16(full, whi))),
                                  half),
                    8);
                result = _mm_packus_epi16(lo, hi);
            }
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_or_si128(result, alphaMask));
        }
    }
#endif
    for (; i < n; ++i) {
        std::uint32_t c = blend::colour<K>(src[i], op);
        out[i] = M == BlendMode::ADD ? blend::addOpaque(out[i], c, c >> 24) : blend::overOpaque(out[i], c, c >> 24);
    }
}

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
