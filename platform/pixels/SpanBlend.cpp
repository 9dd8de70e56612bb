#include "platform/pixels/SpanBlend.h"

#include "platform/pixels/Blend.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace native {

template <BlendMode M, ColorOp::Kind K>
void SpanBlend::run(std::uint32_t* out, const std::uint32_t* src, int n, const ColorOp& op) {
    int i = 0;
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
        for (; i + 4 <= n; i += 4) {
            __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
            // Four clear texels change nothing.
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, alphaMask), zero)) == 0xFFFF) continue;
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
