/*
 * Checks that a frame drawn in bands on several render threads matches, pixel for pixel, the same
 * frame drawn on one thread. This is tested both for a busy tile scene and for a set of
 * whole-stage first fills. It also checks that the thread pool runs each task once and passes on a
 * task's exception. Each test fixes the thread count with RenderThreads::setCount, takes a frame,
 * then changes the count and compares, so the count must be set before each frame it governs.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <random>
#include <stdexcept>

#include "platform/display/Bitmap.h"
#include "platform/display/Graphics.h"
#include "platform/display/Tilesheet.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "platform/pixels/RenderThreads.h"
#include "support/HeadlessFixture.h"

namespace {

using native::BitmapData;
using native::RenderThreads;
using native::Tilesheet;

class RenderThreadsTest : public platformtest::HeadlessTest {
protected:
    void SetUp() override {
        width = 640;  // large enough to be drawn in bands
        height = 480;
        background = 0x203040;
        HeadlessTest::SetUp();
    }
    void TearDown() override {
        // Puts the count back to 0 after every fixture test, so a count set by one test does not
        // carry into the next.
        RenderThreads::setCount(0);
        HeadlessTest::TearDown();
    }

    // Thousands of soft-edged tiles, overlapping and crossing band edges: plain, tinted, rotated, smoothed and
    // additive, plus a filled and stroked shape and a multiplied bitmap on top.
    void buildScene() {
        // A fixed seed gives the same scene on every run, so the one-thread and banded frames draw
        // identical input.
        std::mt19937 rng(7);
        std::uniform_real_distribution<double> unit(0, 1);
        auto atlas = std::make_shared<BitmapData>(64, 64, true, 0);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                // Distance from the pixel to the nearest edge of its 16 x 16 cell; for example x =
                // 17, y = 20 gives min(1, 14, 4, 11) = 1.
                int edge = std::min({x % 16, 15 - x % 16, y % 16, 15 - y % 16});
                // Alpha rises 60 per pixel from the cell edge and is capped at 255: edge 0 gives
                // 0, 1 gives 60, 4 gives 240, 5 or more give 255. The low 24 bits are a random
                // colour.
                atlas->setPixel32(x, y, (std::min(255, edge * 60) << 24) | static_cast<int>(rng() & 0xFFFFFF));
            }
        auto sheet = std::make_shared<Tilesheet>(atlas);
        native::Point centre(8, 8);
        // Tile i takes the cell at column i % 4 and row i / 4, so tile 6 is at (32, 16); each tile
        // turns about its own middle (8, 8).
        for (int i = 0; i < 16; ++i) sheet->addTileRect(native::Rectangle((i % 4) * 16, (i / 4) * 16, 16, 16), &centre);

        // With these flags each tile takes 11 numbers: x, y, tile index, a 2 x 2 matrix, red,
        // green, blue and alpha, which is the layout pushed below.
        const int flags = Tilesheet::TILE_TRANS_2x2 | Tilesheet::TILE_RGB | Tilesheet::TILE_ALPHA;
        for (int batch = 0; batch < 4; ++batch) {
            std::vector<double> data;
            for (int i = 0; i < 1500; ++i) {
                // Batch 0 is unturned, so it tests scaling alone; the other batches turn through
                // up to 6.3 radians. Scale runs from 0.5 to 2.5.
                double angle = batch == 0 ? 0 : unit(rng) * 6.3, scale = 0.5 + 2 * unit(rng);
                double cs = std::cos(angle) * scale, sn = std::sin(angle) * scale;
                // The matrix is a rotation times the scale. Tint channels run 0 to 1, and tile
                // alpha runs 0.2 to 1 so no tile vanishes.
                data.insert(data.end(), {unit(rng) * width, unit(rng) * height, double(rng() % 16), cs, -sn, sn, cs,
                                         unit(rng), unit(rng), unit(rng), 0.2 + 0.8 * unit(rng)});
            }
            auto layer = std::make_shared<native::Sprite>();
            layer->alpha = 0.9;
            root()->addChild(layer);
            // Batch 2 alone is smoothed, and batch 3 alone is additive, so each kind is drawn by a
            // separate layer.
            sheet->drawTiles(layer->get_graphics(), data, batch == 2, flags | (batch == 3 ? Tilesheet::TILE_BLEND_ADD : 0));
        }

        auto shape = std::make_shared<native::Sprite>();
        shape->rotation = 17;
        auto g = shape->get_graphics();
        g->lineStyle(3, 0xFF8000, 0.7);
        g->beginFill(0x00FF80, 0.5);
        g->drawRect(50, 20, 400, 380);
        g->endFill();
        root()->addChild(shape);

        auto pattern = std::make_shared<BitmapData>(200, 300, true, 0x80FFC040);
        auto overlay = std::make_shared<native::Bitmap>(pattern);
        // Fractional positions put the overlay's edges between pixel centres, inside the bands.
        overlay->x = 300.5;
        overlay->y = 90.25;
        overlay->blendMode = native::BlendMode::MULTIPLY;
        root()->addChild(overlay);
    }
};

// The one-thread frame is cloned so it stays as the reference while later frames are drawn. Counts
// of 2, 3 and 8 give differently sized bands.
TEST_F(RenderThreadsTest, BandedFrameEqualsTheOneThreadFramePixelForPixel) {
    buildScene();
    RenderThreads::setCount(1);
    auto single = frameAfterOneFrame()->clone();
    for (int threads : {2, 3, 8}) {
        RenderThreads::setCount(threads);
        // Confirms the count took effect, so a pass cannot come from a count that was ignored.
        ASSERT_EQ(RenderThreads::count(), threads);
        auto banded = frameAfterOneFrame();
        int differing = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) differing += banded->getPixel32(x, y) != single->getPixel32(x, y);
        // Counts differing pixels instead of stopping at the first one, and names the thread count
        // that failed.
        EXPECT_EQ(differing, 0) << threads << " threads";
    }
}

// Not a fixture test, so it resets the pool itself at the end.
TEST(RenderThreads, RunsEveryTaskOnceAndPassesOnAJobsException) {
    RenderThreads::setCount(4);
    // Atomic counters, since tasks may run at the same time on different threads. 37 is not a
    // multiple of 4, so the threads get uneven shares.
    std::vector<std::atomic<int>> runs(37);
    RenderThreads::run(37, [&](int i) { ++runs[static_cast<std::size_t>(i)]; });
    for (const auto& r : runs) EXPECT_EQ(r.load(), 1);

    // One task of eight throws; run must rethrow it to the caller.
    EXPECT_THROW(RenderThreads::run(8, [](int i) { if (i == 5) throw std::runtime_error("job failed"); }),
                 std::runtime_error);
    std::atomic<int> after{0};
    RenderThreads::run(3, [&](int) { ++after; });
    EXPECT_EQ(after.load(), 3);  // the pool still works after a failed batch
    RenderThreads::stop();
    RenderThreads::setCount(0);
}

}  // namespace

namespace {

// A first drawing over the whole stage. Only an opaque, normally blended rectangle along the axes that reaches every
// pixel's centre may stand in for the stage's colour; each other case must let that colour show where it shows when
// drawn on one thread.
struct Backdrop {
    // Also gives the test its name, through the name generator of the instantiation below.
    const char* name;
    // Rectangle corners in stage pixels; the width and height passed to drawRect are x1 - x0 and
    // y1 - y0.
    double x0, y0, x1, y1;
    // Colour with alpha in the top byte, split into colour and alpha when the fill begins.
    int argb;
    double rotation = 0, alpha = 1;
    native::BlendMode blend = native::BlendMode::NORMAL;
    bool twice = false;  // the rectangle drawn twice: by the even-odd rule, a hole of all of it
};

class FirstFillTest : public RenderThreadsTest, public ::testing::WithParamInterface<Backdrop> {};

TEST_P(FirstFillTest, BandedFrameEqualsTheOneThreadFrame) {
    const Backdrop& b = GetParam();
    auto sprite = std::make_shared<native::Sprite>();
    sprite->rotation = b.rotation;
    sprite->alpha = b.alpha;
    sprite->blendMode = b.blend;
    auto g = sprite->get_graphics();
    // For example 0x80102030 gives colour 0x102030 and alpha 128 / 255, about 0.502.
    g->beginFill(b.argb & 0xFFFFFF, (b.argb >> 24 & 0xFF) / 255.0);
    for (int n = 0; n < (b.twice ? 2 : 1); ++n) g->drawRect(b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0);
    g->endFill();
    root()->addChild(sprite);
    // A half-red square at (100, 100), drawn over the backdrop, so a backdrop that wrongly
    // replaces the stage would still be caught by its blending.
    auto marker = std::make_shared<native::Sprite>();  // drawn after it: must still show
    marker->get_graphics()->beginFill(0xFF0000, 0.5);
    marker->get_graphics()->drawRect(100, 100, 20, 20);
    marker->get_graphics()->endFill();
    root()->addChild(marker);

    // Three threads split the 480 rows into bands whose edges need not line up with the backdrop's
    // edges.
    RenderThreads::setCount(1);
    auto single = frameAfterOneFrame()->clone();
    RenderThreads::setCount(3);
    auto banded = frameAfterOneFrame();
    int differing = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) differing += banded->getPixel32(x, y) != single->getPixel32(x, y);
    EXPECT_EQ(differing, 0);
}

// The first case covers the stage exactly, and the second overshoots it. Every other case falls
// short on one count: alpha below full, ending before the last column's centre at 639.5, an edge
// at a half pixel, a turn, sprite alpha, a non-normal blend, or a hole. The int casts are needed
// because colours with the top bit set are unsigned literals beyond int's range.
INSTANTIATE_TEST_SUITE_P(
    Backdrops, FirstFillTest,
    ::testing::Values(Backdrop{"OpaqueCovering", 0, 0, 640, 480, int(0xFF102030)},
                      Backdrop{"OpaqueBeyondTheStage", -10, -5, 700, 500, int(0xFF102030)},
                      Backdrop{"Translucent", 0, 0, 640, 480, int(0x80102030)},
                      Backdrop{"ShortOfTheRightEdge", 0, 0, 639.4, 480, int(0xFF102030)},
                      Backdrop{"ShortOfTheBottomEdge", 0, 0, 640, 479.5, int(0xFF102030)},
                      Backdrop{"FromHalfAPixelIn", 0.5, 0.5, 640, 480, int(0xFF102030)},
                      Backdrop{"Turned", -1, -1, 641, 481, int(0xFF102030), 0.5},
                      Backdrop{"HalfVisible", 0, 0, 640, 480, int(0xFF102030), 0, 0.5},
                      Backdrop{"Multiplied", 0, 0, 640, 480, int(0xFF808080), 0, 1, native::BlendMode::MULTIPLY},
                      Backdrop{"DrawnTwice", 0, 0, 640, 480, int(0xFF102030), 0, 1, native::BlendMode::NORMAL, true}),
    [](const ::testing::TestParamInfo<Backdrop>& info) { return std::string(info.param.name); });

}  // namespace
