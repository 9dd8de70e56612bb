#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "platform/pixels/TexelGather.h"

namespace {

using native::PixelRect;
using native::TexelGather;

// A picture whose every texel is its own index, so a wrong fetch shows.
struct Picture {
    int width = 37, height = 23;
    std::vector<std::uint32_t> pixels;
    Picture() {
        for (int i = 0; i < width * height; ++i) pixels.push_back(static_cast<std::uint32_t>(i) * 2654435761u);
    }
};

// Steps and starts of the runs: inside the area, across its edges (clamped), backwards, steep, and so far out that
// the coordinates no longer fit 32 bits.
struct GatherRun {
    std::int64_t u, du, v, dv;
    int n;
};

std::vector<GatherRun> runs() {
    const std::int64_t one = 65536;
    std::vector<GatherRun> list = {
        {3 * one + 100, one / 3, 4 * one, one / 7, 60},       // inside, magnified and turned
        {-5 * one, one * 2, 30 * one, -one, 41},              // from left of the area, upwards out of it
        {40 * one, -one - 17, -3 * one, one / 2, 64},         // backwards from the right, from above
        {7 * one, 0, 9 * one, 0, 9},                          // a constant texel
        {-(std::int64_t(1) << 33), one << 12, one, 1, 80},    // far beyond 32 bits: the one-texel path
        {(std::int64_t(1) << 30) - one, one, 0, 0, 20},       // leaves the 32-bit range during the run
        {one * 10, -(one << 14), one, one << 13, 33},         // steps of many texels
        {0, one, 0, one, 7},                                  // shorter than one group
    };
    std::mt19937_64 rng(5);
    std::uniform_int_distribution<std::int64_t> at(-50 * one, 80 * one), step(-4 * one, 4 * one);
    std::uniform_int_distribution<int> length(1, 300);
    for (int i = 0; i < 200; ++i) list.push_back({at(rng), step(rng), at(rng), step(rng), length(rng)});
    return list;
}

// Eight at a time must fetch exactly what the one-texel formula fetches, for a whole picture and for part of one.
TEST(TexelGather, FetchesWhatTheOneTexelFormulaFetches) {
    const Picture picture;
    for (const PixelRect& area : {PixelRect{0, 0, picture.width, picture.height}, PixelRect{5, 3, 20, 11}}) {
        for (const GatherRun& r : runs()) {
            std::vector<std::uint32_t> out(r.n), row(r.n);
            TexelGather::general(picture.pixels.data(), picture.width, area, r.u, r.du, r.v, r.dv, r.n, out.data());
            const std::uint32_t* firstRow = picture.pixels.data() + area.y0 * picture.width;
            TexelGather::row(firstRow, area.x0, area.x1 - 1, r.u, r.du, r.n, row.data());
            std::int64_t u = r.u, v = r.v;
            for (int i = 0; i < r.n; ++i, u += r.du, v += r.dv) {
                const int x = TexelGather::clampIndex(u, area.x0, area.x1 - 1);
                const int y = TexelGather::clampIndex(v, area.y0, area.y1 - 1);
                ASSERT_EQ(out[i], picture.pixels[y * picture.width + x]) << "texel " << i << " of a run from " << r.u;
                ASSERT_EQ(row[i], firstRow[x]) << "texel " << i << " of a row run from " << r.u;
            }
        }
    }
}

}  // namespace
