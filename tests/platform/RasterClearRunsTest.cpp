#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "platform/pixels/Raster.h"

namespace {

using native::BlendMode;
using native::ColorOp;
using native::Matrix;
using native::PixelRect;
using native::PixelSurface;
using native::Raster;

// A picture with rows wholly clear, rows clear in the middle, clear at either end and with no clear texel; clear
// texels still carry colour, so that a draw which wrongly lets them show is seen.
struct Picture {
    static constexpr int width = 23, height = 12;
    std::vector<std::uint32_t> pixels;
    std::vector<Raster::ClearRun> runs = std::vector<Raster::ClearRun>(height);
    Picture() {
        std::mt19937 rng(3);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                bool clear = y % 4 == 1 || (y % 4 == 2 && x > 4 && x < 17) || (y % 4 == 3 && (x < 6 || x > 20));
                std::uint32_t alpha = clear ? 0 : 1 + rng() % 255;
                pixels.push_back((alpha << 24) | (rng() & 0xFFFFFFu));
            }
        Raster::findClearRuns(pixels.data(), width, height, runs.data());
    }
};

struct Draw {
    Matrix matrix;
    ColorOp op;
    BlendMode mode;
    PixelRect area;
};

ColorOp alphaOffset(int ao) {
    ColorOp op;
    op.am = 128;
    op.ao = ao;
    op.classify();
    return op;
}

ColorOp tint() {
    ColorOp op;
    op.rm = 200;
    op.am = 230;
    op.classify();
    return op;
}

std::vector<Draw> draws() {
    const PixelRect whole{0, 0, Picture::width, Picture::height}, part{3, 1, 19, 11};
    std::vector<Draw> list = {
        {Matrix(4.5, 0, 0, 4.5, 0.25, 1.5), ColorOp(), BlendMode::NORMAL, whole},      // stretched
        {Matrix(-3.3, 0, 0, 2.7, 90.6, -4.2), ColorOp(), BlendMode::NORMAL, whole},    // mirrored, off the top
        {Matrix(2.5, 0, 0, -3, -6.7, 40.3), tint(), BlendMode::ADD, part},             // flipped, additive, a part
        {Matrix(3, 0, 0, 3, 2, 2), alphaOffset(40), BlendMode::NORMAL, whole},         // clear texels show
        {Matrix(7.25, 0, 0, 1.5, -20.5, 3), alphaOffset(90), BlendMode::ADD, part},    // ... added
        {Matrix(3, 0, 0, 3, 2, 2), alphaOffset(-30), BlendMode::NORMAL, whole},        // a negative offset
        {Matrix(1.37, 0, 0, 5.1, 3.3, 0.7), ColorOp(), BlendMode::ADD, part},
        // Whole scales and offsets: run ends fall exactly on pixel edges.
        {Matrix(4, 0, 0, 4, 0, 0), ColorOp(), BlendMode::NORMAL, whole},
        {Matrix(-2, 0, 0, 2, 46, 0), ColorOp(), BlendMode::NORMAL, whole},
        {Matrix(-4, 0, 0, 4, 100, 3), ColorOp(), BlendMode::NORMAL, part},
        {Matrix(0.5, 0, 0, 2, 1, 1), ColorOp(), BlendMode::NORMAL, whole},
    };
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> scale(-8, 8), at(-40, 90);
    for (int i = 0; i < 150; ++i) {
        double sx = scale(rng), sy = scale(rng);
        if (sx == 0 || sy == 0) continue;
        list.push_back({Matrix(sx, 0, 0, sy, at(rng), at(rng)), i % 3 ? ColorOp() : tint(),
                        i % 2 ? BlendMode::ADD : BlendMode::NORMAL, i % 4 ? whole : part});
    }
    return list;
}

// Passing over clear runs must leave every pixel as drawing them does: normal and additive, through plain and
// tinted ops, and, where an alpha offset makes clear texels show, by drawing them after all.
TEST(RasterClearRuns, DrawsExactlyWhatDrawingEveryTexelDraws) {
    const Picture picture;
    constexpr int W = 120, H = 70;
    for (const Draw& d : draws()) {
        for (bool smooth : {false, true}) {
            std::vector<std::uint32_t> with(W * H), without(W * H);
            for (int i = 0; i < W * H; ++i) with[i] = without[i] = 0xFF000000u | (i * 40503u & 0xFFFFFFu);
            const PixelRect clip{0, 0, W, H};
            Raster::Texture plain{picture.pixels.data(), Picture::width, d.area, nullptr};
            Raster::Texture skipping = plain;
            skipping.clearRuns = picture.runs.data();
            Raster::texturedQuad(PixelSurface{without.data(), W, H, W, true}, clip, plain, d.matrix, d.op, d.mode,
                                 smooth);
            Raster::texturedQuad(PixelSurface{with.data(), W, H, W, true}, clip, skipping, d.matrix, d.op, d.mode,
                                 smooth);
            ASSERT_EQ(with, without) << "matrix " << d.matrix.a << " " << d.matrix.d << " " << d.matrix.tx << " "
                                     << d.matrix.ty << " smooth " << smooth;
        }
    }
}

// The widest clear run of each row, the row's whole width when all of it is clear.
TEST(RasterClearRuns, FindsTheWidestClearRunOfEachRow) {
    const std::uint32_t o = 0x01000000u, c = 0x00FFFFFFu;
    const std::vector<std::uint32_t> pixels = {
        c, c, c, c, c,  // all clear
        o, c, c, o, c,  // the wider of two
        o, o, o, o, o,  // none
        c, o, c, c, c,  // at the end
    };
    std::vector<Raster::ClearRun> runs(4);
    Raster::findClearRuns(pixels.data(), 5, 4, runs.data());
    const int expected[4][2] = {{0, 5}, {1, 3}, {0, 0}, {2, 5}};
    for (int y = 0; y < 4; ++y) {
        EXPECT_EQ(runs[y].x0, expected[y][0]) << "row " << y;
        EXPECT_EQ(runs[y].x1, expected[y][1]) << "row " << y;
    }
}

}  // namespace
