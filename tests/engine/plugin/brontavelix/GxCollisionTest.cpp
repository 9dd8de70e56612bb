/*
 * Tests GxCollision on a headless platform using small hand-drawn sprites. It covers
 * pixel-by-pixel overlap of two sprites (clear pixels, alpha tolerance and camera scroll), checks
 * a single point against the frame a sprite is showing, and builds the four camera walls along
 * with the world bounds they set. Every overlap case is run in both argument orders to show the
 * check is symmetric. TearDown clears the bitmap, atlas and tile-sheet caches and resets the
 * platform, so sprites made in one test do not reach the next.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/GxCamera.h"
#include "engine/GxG.h"
#include "engine/GxGroup.h"
#include "engine/GxRect.h"
#include "engine/GxSprite.h"
#include "engine/GxTileblock.h"
#include "engine/plugin/brontavelix/GxCollision.h"
#include "engine/system/layer/Atlas.h"
#include "engine/system/layer/TileSheetData.h"
#include "platform/Headless.h"
#include "platform/Lib.h"
#include "platform/display/BitmapData.h"

namespace {

// ARGB colours: OPAQUE has alpha 0xFF, and HALF has alpha 0x80 (128).
constexpr int OPAQUE = static_cast<int>(0xFFFF0000u);
constexpr int HALF = static_cast<int>(0x80FF0000u);

class CollisionTest : public ::testing::Test {
protected:
    void SetUp() override {
        native::Headless::create(64, 64);
        native::Headless::setAssetRoot(QUILBO_SOURCE_DIR);
        GxG::clearBitmapCache();
    }
    void TearDown() override {
        GxG::clearBitmapCache();
        Atlas::clearAtlasCache();
        TileSheetData::clear();
        native::Lib::reset();
    }

    // A 4 x 4 sprite from rows of '#' (opaque), '+' (half transparent) and '.' (clear).
    static std::shared_ptr<GxSprite> sprite(double x, double y, const std::string& rows, const std::string& key) {
        auto bitmap = std::make_shared<native::BitmapData>(4, 4, true, 0);
        for (int i = 0; i < 16; ++i) {
            const char c = rows[static_cast<std::size_t>(i)];
            bitmap->setPixel32(i % 4, i / 4, c == '#' ? OPAQUE : c == '+' ? HALF : 0);
        }
        auto s = std::make_shared<GxSprite>(x, y);
        s->loadGraphic(rt::Dynamic(bitmap), false, false, 0, 0, false, key);
        return s;
    }

    // A 64 x 64 camera at the origin with zoom 1, shared by the overlap checks.
    std::shared_ptr<GxCamera> camera = std::make_shared<GxCamera>(0, 0, 64, 64, 1);
};

TEST_F(CollisionTest, PixelPerfectOverlapSeesHolesAndAlpha) {
    // A ring with a clear middle, and a single pixel (opaque, or half transparent) at its (1, 1).
    const auto ring = sprite(10, 10, "####"
                                     "#..#"
                                     "#..#"
                                     "####", "ring");
    const auto dot = sprite(0, 0, "...."
                                  ".#.."
                                  "...."
                                  "....", "dot");
    const auto faint = sprite(0, 0, "...."
                                    ".+.."
                                    "...."
                                    "....", "faint");
    struct Case {
        const char* name;
        std::shared_ptr<GxSprite> other;
        double x, y;
        int tolerance;
        bool hit;
    };
    // The dot's pixel sits at its local (1, 1). At (10, 10) it lands on (11, 11), inside the
    // ring's hole. At (9, 9) it lands on (10, 10), the ring's corner. At (12, 11) it lands on (13,
    // 12), the ring's last column. At (14, 10) the dot's box starts exactly where the ring's ends,
    // so the boxes do not overlap. The faint pixel's alpha of 128 is below a tolerance of 255 but
    // above 1.
    for (const Case& c : {Case{"dot in the hole", dot, 10, 10, 255, false},
                          Case{"dot on the ring", dot, 9, 9, 255, true},
                          Case{"dot on the far side", dot, 11, 11, 255, false},
                          Case{"dot on the ring's last column", dot, 12, 11, 255, true},
                          Case{"boxes touching at an edge", dot, 14, 10, 1, false},
                          Case{"faint pixel, full tolerance", faint, 9, 9, 255, false},
                          Case{"faint pixel, tolerance 1", faint, 9, 9, 1, true}}) {
        SCOPED_TRACE(c.name);
        c.other->x = c.x;
        c.other->y = c.y;
        EXPECT_EQ(GxCollision::pixelPerfectCheck(c.other, ring, c.tolerance, camera), c.hit);
        EXPECT_EQ(GxCollision::pixelPerfectCheck(ring, c.other, c.tolerance, camera), c.hit);
    }

    // The camera's scroll moves a sprite that scrolls against one that does not.
    dot->x = 19;
    dot->y = 9;
    EXPECT_FALSE(GxCollision::pixelPerfectCheck(dot, ring, 255, camera));
    dot->scrollFactor->x = 1;
    ring->scrollFactor->x = 0;
    camera->scroll->x = 10;
    EXPECT_TRUE(GxCollision::pixelPerfectCheck(dot, ring, 255, camera));
}

TEST_F(CollisionTest, PointCheckReadsTheShownFrame) {
    // Two 4 x 4 frames: frame 0 opaque only in its left column, frame 1 only in its top row.
    auto strip = std::make_shared<native::BitmapData>(8, 4, true, 0);
    for (int i = 0; i < 4; ++i) {
        strip->setPixel32(0, i, OPAQUE);
        strip->setPixel32(4 + i, 0, OPAQUE);
    }
    auto target = std::make_shared<GxSprite>(20, 30);
    target->loadGraphic(rt::Dynamic(strip), true, true, 4, 4, false, std::string("frames"));

    struct Case {
        const char* name;
        int frame;
        int facing;
        int px, py;
        bool hit;
    };
    // The sprite is at (20, 30), so a point's local position is (px - 20, py - 30). Facing LEFT
    // mirrors the frame, so local column 3 reads strip column 0. Local x 4 lies just past the
    // frame's width.
    for (const Case& c : {Case{"frame 0, left column", 0, GxSprite::RIGHT, 20, 32, true},
                          Case{"frame 0, second column", 0, GxSprite::RIGHT, 21, 32, false},
                          Case{"frame 0 mirrored: the right column", 0, GxSprite::LEFT, 23, 32, true},
                          Case{"frame 0 mirrored: not the left", 0, GxSprite::LEFT, 20, 32, false},
                          Case{"frame 1, top row", 1, GxSprite::RIGHT, 22, 30, true},
                          Case{"frame 1, below the top row", 1, GxSprite::RIGHT, 20, 32, false},
                          Case{"right edge reads the gap", 1, GxSprite::RIGHT, 24, 30, false},
                          Case{"outside the box", 0, GxSprite::RIGHT, 19, 32, false}}) {
        SCOPED_TRACE(c.name);
        target->set_frame(c.frame);
        target->set_facing(c.facing);
        EXPECT_EQ(GxCollision::pixelPerfectPointCheck(c.px, c.py, target), c.hit);
    }
}

TEST_F(CollisionTest, CameraWallsSurroundTheView) {
    struct Wall {
        double x, y, width, height;
    };
    struct Case {
        const char* name;
        int cameraY;
        int placement;
        Wall walls[4];
        GxRect bounds;
    };
    // The walls are ordered left, right, top, bottom. Outside: the top and bottom walls span 672
    // (640 plus 16 on each side), and the side walls fill the 448 between them. The world bounds
    // grow by 16 on every side. Inside, with the camera at y 100: the walls lie within the 640 x
    // 480 view (right at 624, bottom at 564 = 100 + 480 - 16), and the bounds equal the view.
    for (const Case& c : {Case{"outside",
                               0,
                               GxCollision::CAMERA_WALL_OUTSIDE,
                               {{-16, 16, 16, 448}, {640, 16, 16, 448}, {-16, -16, 672, 16}, {-16, 480, 672, 16}},
                               GxRect(-16, -16, 672, 512)},
                          Case{"inside, camera lower down",
                               100,
                               GxCollision::CAMERA_WALL_INSIDE,
                               {{0, 116, 16, 448}, {624, 116, 16, 448}, {0, 100, 640, 16}, {0, 564, 640, 16}},
                               GxRect(0, 100, 640, 480)}}) {
        SCOPED_TRACE(c.name);
        auto view = std::make_shared<GxCamera>(0, c.cameraY, 640, 480, 1);
        const auto group = GxCollision::createCameraWall(view, c.placement, 16, true);
        ASSERT_EQ(group->length, 4);
        for (int i = 0; i < 4; ++i) {
            const auto wall = group->memberAt<GxTileblock>(i);
            ASSERT_NE(wall, nullptr);
            EXPECT_EQ(wall->x, c.walls[i].x) << i;
            EXPECT_EQ(wall->y, c.walls[i].y) << i;
            EXPECT_EQ(wall->width, c.walls[i].width) << i;
            EXPECT_EQ(wall->height, c.walls[i].height) << i;
            // The walls are immovable and inactive, so they block other objects without being
            // updated themselves.
            EXPECT_TRUE(wall->immovable);
            EXPECT_FALSE(wall->active);
        }
        EXPECT_EQ(GxG::worldBounds->x, c.bounds.x);
        EXPECT_EQ(GxG::worldBounds->y, c.bounds.y);
        EXPECT_EQ(GxG::worldBounds->width, c.bounds.width);
        EXPECT_EQ(GxG::worldBounds->height, c.bounds.height);
    }
    // An unknown placement value gives an empty group.
    EXPECT_EQ(GxCollision::createCameraWall(camera, 7, 16)->length, 0);
}

}  // namespace
