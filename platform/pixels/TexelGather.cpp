/*
 * Fetches nearest-neighbour texels for a run of pixels whose 16.16 coordinates step linearly.
 * general reads from a clamped 2D area and row reads from a single row. Each first tries an AVX2
 * gather loop, compiled through function target attributes and run only when cpuHasAvx2 is set and
 * the coordinates fit 32-bit lanes. It then advances the coordinates by the count done and
 * finishes with the scalar clampIndex loop, so both paths pick the same texels.
 */
#include "platform/pixels/TexelGather.h"

#include <cstddef>

#include "platform/pixels/CpuFeatures.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
// Set only for 64-bit x86 with GCC-style attributes, which let single functions here use AVX2
// without building the whole file for it.
#define QUILBO_GATHER_AVX2 1
#endif

namespace native {

namespace {

#if defined(QUILBO_GATHER_AVX2)
// Whether u, u + du, ..., u + (n - 1) du all fit 32 bits: then 32-bit lanes that wrap give the same values, and
// their arithmetic shift the same indices. Checked at both ends (the values are linear in the step), with room for
// the step itself.
bool fits32(std::int64_t u, std::int64_t du, int n) {
    // A bound of 2^30 on the start, the end and the step leaves each value at least 2^30 away from
    // the int32 limits.
    constexpr std::int64_t LIMIT = std::int64_t(1) << 30;
    if (du <= -LIMIT || du >= LIMIT) return false;
    // Computed in 64 bits: with du below 2^30 and n an int, the product stays far below the int64
    // limit.
    const std::int64_t last = u + du * (n - 1);
    return u > -LIMIT && u < LIMIT && last > -LIMIT && last < LIMIT;
}

__attribute__((target("avx2"))) __m256i lanes(std::int64_t u, std::int64_t du) {
    // Truncation loses nothing here, since fits32 has already bounded u and du.
    const int u0 = static_cast<int>(u), d = static_cast<int>(du);
    // Lane k holds u + k * du; e.g. u = 0x18000 and du = 0x8000 give 1.5, 2.0, 2.5, ... in 16.16.
    return _mm256_add_epi32(_mm256_set1_epi32(u0), _mm256_mullo_epi32(_mm256_set1_epi32(d),
                                                                       _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7)));
}

__attribute__((target("avx2"))) __m256i clamped(__m256i f, __m256i lo, __m256i hi) {
    // The arithmetic shift keeps the sign, so -0x8000 gives index -1 (then clamped to lo), as
    // clampIndex does with its 64-bit shift.
    return _mm256_min_epi32(_mm256_max_epi32(_mm256_srai_epi32(f, 16), lo), hi);
}

// Eight texels at a time; returns how many it did (a multiple of eight).
__attribute__((target("avx2"))) int generalAvx2(const std::uint32_t* pixels, int stride, const PixelRect& area,
                                                std::int64_t u, std::int64_t du, std::int64_t v, std::int64_t dv,
                                                int n, std::uint32_t* out) {
    __m256i uu = lanes(u, du), vv = lanes(v, dv);
    // du * 8 may not fit an int; the truncated step still adds correctly in wrapping 32-bit lanes,
    // and fits32 keeps every value actually used in range.
    const __m256i du8 = _mm256_set1_epi32(static_cast<int>(du * 8)), dv8 = _mm256_set1_epi32(static_cast<int>(dv * 8));
    const __m256i ulo = _mm256_set1_epi32(area.x0), uhi = _mm256_set1_epi32(area.x1 - 1);
    const __m256i vlo = _mm256_set1_epi32(area.y0), vhi = _mm256_set1_epi32(area.y1 - 1);
    const __m256i rowStep = _mm256_set1_epi32(stride);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        // Pixel offset = row * stride + column; the gather's scale of 4 turns it into a byte
        // offset. The lastTexel check keeps the largest offset below 2^31.
        const __m256i at = _mm256_add_epi32(_mm256_mullo_epi32(clamped(vv, vlo, vhi), rowStep), clamped(uu, ulo, uhi));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i),
                            _mm256_i32gather_epi32(reinterpret_cast<const int*>(pixels), at, 4));
        // Moves each lane eight pixels along the run.
        uu = _mm256_add_epi32(uu, du8);
        vv = _mm256_add_epi32(vv, dv8);
    }
    return i;
}

__attribute__((target("avx2"))) int rowAvx2(const std::uint32_t* row, int lo, int hi, std::int64_t u,
                                            std::int64_t du, int n, std::uint32_t* out) {
    __m256i uu = lanes(u, du);
    const __m256i du8 = _mm256_set1_epi32(static_cast<int>(du * 8));
    // Despite the names, these bound the column index u within the row.
    const __m256i vlo = _mm256_set1_epi32(lo), vhi = _mm256_set1_epi32(hi);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i),
                            _mm256_i32gather_epi32(reinterpret_cast<const int*>(row), clamped(uu, vlo, vhi), 4));
        uu = _mm256_add_epi32(uu, du8);
    }
    return i;
}
#endif

}  // namespace

void TexelGather::general(const std::uint32_t* pixels, int stride, const PixelRect& area, std::int64_t u,
                          std::int64_t du, std::int64_t v, std::int64_t dv, int n, std::uint32_t* out) {
    int i = 0;
#if defined(QUILBO_GATHER_AVX2)
    // Offsets into the picture must fit 32 bits as well.
    const std::int64_t lastTexel = std::int64_t(area.y1 - 1) * stride + (area.x1 - 1);
    // Each condition must hold: the CPU has AVX2, there is at least one block of eight, the
    // offsets fit, and both coordinate runs fit 32 bits.
    if (cpuHasAvx2 && n >= 8 && lastTexel < (std::int64_t(1) << 31) && fits32(u, du, n) && fits32(v, dv, n)) {
        i = generalAvx2(pixels, stride, area, u, du, v, dv, n, out);
        // The scalar loop resumes at the first pixel the gather loop left undone.
        u += du * i;
        v += dv * i;
    }
#endif
    // The area's x1 and y1 are exclusive, so the inclusive clamp limits are one less.
    const int ulo = area.x0, uhi = area.x1 - 1, vlo = area.y0, vhi = area.y1 - 1;
    for (; i < n; ++i, u += du, v += dv)
        out[i] = pixels[static_cast<std::ptrdiff_t>(clampIndex(v, vlo, vhi)) * stride + clampIndex(u, ulo, uhi)];
}

void TexelGather::row(const std::uint32_t* row, int lo, int hi, std::int64_t u, std::int64_t du, int n,
                      std::uint32_t* out) {
    int i = 0;
#if defined(QUILBO_GATHER_AVX2)
    // No offset check is needed here: indices are clamped into [lo, hi], which are ints.
    if (cpuHasAvx2 && n >= 8 && fits32(u, du, n)) {
        i = rowAvx2(row, lo, hi, u, du, n, out);
        u += du * i;
    }
#endif
    // Also finishes the whole run when the AVX2 path was skipped.
    for (; i < n; ++i, u += du) out[i] = row[clampIndex(u, lo, hi)];
}

}  // namespace native
