#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/GxCamera.h"
#include "engine/GxG.h"
#include "engine/GxSprite.h"
#include "platform/display/BitmapData.h"
#include "platform/filters/BitmapFilter.h"

namespace {

constexpr int OPAQUE_RED = static_cast<int>(0xFFFF0000u);
constexpr int OPAQUE_BLUE = static_cast<int>(0xFF0000FFu);
constexpr int HALF_GREEN = static_cast<int>(0x8000FF00u);

// Paints every pixel it is given in one colour.
class PaintFilter : public native::BitmapFilter {
public:
    explicit PaintFilter(int Color) : color(Color) {}
    void apply(const native::BitmapData& source, native::BitmapData& destination, int destX,
               int destY) const override {
        for (int y = 0; y < source.get_height(); y++)
            for (int x = 0; x < source.get_width(); x++) destination.setPixel32(destX + x, destY + y, color);
    }
    std::shared_ptr<native::BitmapFilter> clone() const override { return std::make_shared<PaintFilter>(color); }
    int color;
};

class GxSpritePixelsTest : public ::testing::Test {
protected:
    void SetUp() override { GxG::clearBitmapCache(); }
    void TearDown() override { GxG::clearBitmapCache(); }

    // A sprite of two 4 x 4 frames: frame 0 opaque red with a transparent hole at (1, 1), frame 1 transparent but
    // for one half-transparent green pixel at (2, 2). Loaded as a strip, with Reverse when asked.
    static std::shared_ptr<GxSprite> holedSprite(double x, double y, bool reverse = false) {
        auto strip = std::make_shared<native::BitmapData>(8, 4, true, 0);
        for (int row = 0; row < 4; row++)
            for (int column = 0; column < 4; column++) strip->setPixel32(column, row, OPAQUE_RED);
        strip->setPixel32(1, 1, 0);
        strip->setPixel32(6, 2, HALF_GREEN);
        auto sprite = std::make_shared<GxSprite>(x, y);
        sprite->loadGraphic(rt::Dynamic(strip), true, reverse, 0, 0, false,
                            std::string(reverse ? "holedReversed" : "holed"));
        return sprite;
    }

    static bool hits(GxSprite& sprite, double px, double py, const std::shared_ptr<GxCamera>& camera,
                     int mask = 0xFF) {
        return sprite.pixelsOverlapPoint(std::make_shared<GxPoint>(px, py), mask, camera);
    }

    std::shared_ptr<GxCamera> camera = std::make_shared<GxCamera>(0, 0, 100, 100, 1);
};

TEST_F(GxSpritePixelsTest, PixelTestSeesTheTransparentHoles) {
    auto sprite = holedSprite(10, 20);
    ASSERT_EQ(sprite->frameWidth, 4);
    struct Case {
        double px, py;
        int mask;
        bool hit;
    };
    for (const Case& c : {Case{10.5, 20.5, 0xFF, true},    // opaque corner
                          Case{11.5, 21.5, 0xFF, false},   // the hole
                          Case{12.9, 23.9, 0xFF, true},    // last pixel of the frame
                          Case{9.9, 20.5, 0xFF, false},    // left of the sprite
                          Case{14.0, 20.5, 0xFF, false},   // far edge: samples the transparent spacing column
                          Case{14.0, 20.5, 0, true},       // ...which a mask of 0 accepts
                          Case{14.1, 20.5, 0, false},      // beyond the far edge: not sampled at all
                          Case{11.5, 21.5, 0, true}}) {    // the hole's alpha 0 passes a mask of 0
        EXPECT_EQ(hits(*sprite, c.px, c.py, camera, c.mask), c.hit) << c.px << ", " << c.py << " mask " << c.mask;
    }

    // Frame 1 lies after the spacing column; its one pixel is half transparent.
    sprite->set_frame(1);
    EXPECT_FALSE(hits(*sprite, 10.5, 20.5, camera));
    EXPECT_FALSE(hits(*sprite, 12.5, 22.5, camera));
    EXPECT_TRUE(hits(*sprite, 12.5, 22.5, camera, 0x80));
}

TEST_F(GxSpritePixelsTest, PixelTestFollowsScrollOffsetAndMirroring) {
    auto sprite = holedSprite(10, 20);
    camera->scroll->x = 5;
    // With scroll factor 1 the point and the sprite move together.
    EXPECT_FALSE(hits(*sprite, 11.5, 21.5, camera));
    EXPECT_TRUE(hits(*sprite, 10.5, 20.5, camera));
    // A fixed sprite stays on the screen: the point is moved by the scroll alone.
    sprite->scrollFactor->x = 0;
    EXPECT_FALSE(hits(*sprite, 16.5, 21.5, camera));
    EXPECT_TRUE(hits(*sprite, 15.5, 20.5, camera));
    // The offset shifts the graphic.
    camera->scroll->x = 0;
    sprite->scrollFactor->x = 1;
    sprite->offset->x = 2;
    EXPECT_FALSE(hits(*sprite, 9.5, 21.5, camera));

    // A reversed graphic facing left reads the frame mirrored: the hole appears at column 2.
    auto reversed = holedSprite(10, 20, true);
    EXPECT_FALSE(hits(*reversed, 11.5, 21.5, camera));
    reversed->set_facing(GxObject::LEFT);
    EXPECT_TRUE(hits(*reversed, 11.5, 21.5, camera));
    EXPECT_FALSE(hits(*reversed, 12.5, 21.5, camera));
}

TEST_F(GxSpritePixelsTest, PixelTestWithoutACameraIsFalse) {
    auto sprite = holedSprite(10, 20);
    const auto saved = GxG::camera;
    GxG::camera = nullptr;
    EXPECT_FALSE(sprite->pixelsOverlapPoint(std::make_shared<GxPoint>(10.5, 20.5)));
    GxG::camera = saved;
}

TEST_F(GxSpritePixelsTest, FillAndReplaceColorChangeTheSharedGraphic) {
    auto sprite = std::make_shared<GxSprite>();
    sprite->makeGraphic(3, 2, OPAQUE_RED);
    auto sharing = std::make_shared<GxSprite>();
    sharing->makeGraphic(3, 2, OPAQUE_RED);
    ASSERT_EQ(sprite->get_pixels(), sharing->get_pixels());

    sprite->get_pixels()->setPixel32(1, 0, OPAQUE_BLUE);
    sprite->get_pixels()->setPixel32(0, 1, OPAQUE_BLUE);
    sprite->dirty = false;
    EXPECT_EQ(sprite->replaceColor(OPAQUE_BLUE, HALF_GREEN), std::nullopt);
    EXPECT_TRUE(sprite->dirty);
    EXPECT_EQ(sharing->get_pixels()->getPixel32(1, 0), HALF_GREEN);

    // Positions row by row, left to right.
    const auto positions = sprite->replaceColor(OPAQUE_RED, OPAQUE_BLUE, true);
    ASSERT_TRUE(positions);
    std::vector<std::pair<double, double>> where;
    for (const auto& p : *positions) where.emplace_back(p->x, p->y);
    EXPECT_EQ(where, (std::vector<std::pair<double, double>>{{0, 0}, {2, 0}, {1, 1}, {2, 1}}));
    EXPECT_TRUE(sprite->replaceColor(OPAQUE_RED, 0, true)->empty());

    sprite->dirty = false;
    sprite->fill(0);
    EXPECT_TRUE(sprite->dirty);
    EXPECT_EQ(sprite->_calculatedPixelsIndex, -1);
    EXPECT_EQ(sharing->get_pixels()->getPixel32(2, 1), 0);
}

TEST_F(GxSpritePixelsTest, ATransparentLineColourDrawsOpaque) {
    auto sprite = std::make_shared<GxSprite>();
    sprite->makeGraphic(10, 10, 0);
    sprite->drawLine(0, 5, 10, 5, 0x0000FF, 2);  // no alpha bits
    EXPECT_EQ(static_cast<unsigned>(sprite->get_pixels()->getPixel32(5, 5)), 0xFF0000FFu);
    EXPECT_EQ(sprite->get_pixels()->getPixel32(5, 1), 0);
    EXPECT_TRUE(sprite->dirty);
}

TEST_F(GxSpritePixelsTest, StampMergesTheBrushFrameAtThePosition) {
    auto canvas = std::make_shared<GxSprite>();
    canvas->makeGraphic(10, 10, OPAQUE_BLUE, true);
    auto brush = holedSprite(0, 0);
    canvas->stamp(brush, 3, 2);
    auto pixels = canvas->get_pixels();
    EXPECT_EQ(pixels->getPixel32(3, 2), OPAQUE_RED);
    EXPECT_EQ(pixels->getPixel32(4, 3), OPAQUE_BLUE);  // the brush's hole lets the canvas show through
    EXPECT_EQ(pixels->getPixel32(6, 5), OPAQUE_RED);
    EXPECT_EQ(pixels->getPixel32(7, 5), OPAQUE_BLUE);
    EXPECT_EQ(canvas->_flashRect2->width, 10);  // back to the whole bitmap

    // A scaled brush goes through a matrix: doubled about its centre, its 4 x 4 frame covers 8 x 8.
    auto scaled = std::make_shared<GxSprite>();
    scaled->makeGraphic(16, 16, 0, true);
    brush->scale->x = brush->scale->y = 2;
    scaled->stamp(brush, 4, 4);
    EXPECT_EQ(scaled->get_pixels()->getPixel32(2, 2), OPAQUE_RED);
    EXPECT_EQ(scaled->get_pixels()->getPixel32(9, 9), OPAQUE_RED);
    EXPECT_EQ(scaled->get_pixels()->getPixel32(1, 1), 0);
    EXPECT_EQ(scaled->get_pixels()->getPixel32(10, 10), 0);
}

TEST_F(GxSpritePixelsTest, ClippingGetsABitmapOfItsOwn) {
    // Another sprite already shows the shared transparent 8 x 8 graphic.
    auto other = std::make_shared<GxSprite>();
    other->makeGraphic(8, 8, 0);
    auto sprite = std::make_shared<GxSprite>(20, 30);
    sprite->makeGraphic(4, 4, OPAQUE_RED);

    sprite->setClipping(8, 8);
    EXPECT_NE(sprite->get_pixels(), other->get_pixels());
    EXPECT_EQ(other->get_pixels()->getPixel32(3, 3), 0);
    EXPECT_EQ(sprite->frameWidth, 8);
    EXPECT_DOUBLE_EQ(sprite->x, 18);
    EXPECT_DOUBLE_EQ(sprite->y, 28);
    // The old graphic sits centred in the new one.
    EXPECT_EQ(sprite->get_pixels()->getPixel32(1, 1), 0);
    EXPECT_EQ(sprite->get_pixels()->getPixel32(2, 2), OPAQUE_RED);
    EXPECT_EQ(sprite->get_pixels()->getPixel32(5, 5), OPAQUE_RED);
    EXPECT_EQ(sprite->get_pixels()->getPixel32(6, 6), 0);

    // A second sprite clipped to the same size gets yet another bitmap.
    auto second = std::make_shared<GxSprite>();
    second->makeGraphic(2, 2, OPAQUE_BLUE);
    second->setClipping(8, 8);
    EXPECT_NE(second->get_pixels(), sprite->get_pixels());
    EXPECT_EQ(sprite->get_pixels()->getPixel32(3, 3), OPAQUE_RED);
}

TEST_F(GxSpritePixelsTest, KeptFiltersPaintTheFrameAndGoAway) {
    auto sprite = holedSprite(0, 0);
    auto paint = std::make_shared<PaintFilter>(OPAQUE_BLUE);
    sprite->addFilter(paint);
    ASSERT_EQ(sprite->filters.size(), 1u);
    ASSERT_TRUE(sprite->framePixels);
    EXPECT_EQ(sprite->framePixels->getPixel32(1, 1), OPAQUE_BLUE);
    EXPECT_EQ(sprite->get_pixels()->getPixel32(0, 0), OPAQUE_RED);  // the graphic itself is untouched

    sprite->removeFilter(nullptr);
    sprite->removeFilter(std::make_shared<PaintFilter>(0));  // not kept: nothing happens
    EXPECT_EQ(sprite->filters.size(), 1u);
    sprite->removeFilter(paint);
    EXPECT_TRUE(sprite->filters.empty());

    sprite->addFilter(paint);
    sprite->addFilter(std::make_shared<PaintFilter>(HALF_GREEN));
    sprite->removeAllFilters();
    EXPECT_TRUE(sprite->filters.empty());
    EXPECT_EQ(sprite->_calculatedPixelsIndex, -1);
}

TEST_F(GxSpritePixelsTest, AFilterAppliedToThePixelsIsNotKept) {
    auto sprite = holedSprite(0, 0);
    sprite->addFilter(std::make_shared<PaintFilter>(OPAQUE_BLUE), nullptr, true);
    EXPECT_TRUE(sprite->filters.empty());
    EXPECT_EQ(sprite->get_pixels()->getPixel32(1, 1), OPAQUE_BLUE);  // frame 0 painted
    EXPECT_EQ(sprite->get_pixels()->getPixel32(7, 2), HALF_GREEN);   // frame 1 (after the spacing) not
}

TEST_F(GxSpritePixelsTest, AFilterWithASizeIncreaseClipsFirst) {
    auto sprite = std::make_shared<GxSprite>(10, 10);
    sprite->makeGraphic(4, 4, OPAQUE_RED);
    sprite->addFilter(std::make_shared<PaintFilter>(OPAQUE_BLUE), std::make_shared<GxPoint>(4.9, 2));
    EXPECT_EQ(sprite->frameWidth, 8);
    EXPECT_EQ(sprite->frameHeight, 6);
    EXPECT_DOUBLE_EQ(sprite->x, 8);
    EXPECT_DOUBLE_EQ(sprite->y, 9);
    EXPECT_EQ(sprite->filters.size(), 1u);
}

}  // namespace
