/*
 * Sprites are built inside a camera scene fixture: start() receives a lambda that adds sprites to
 * the SceneState, frame() renders, and pixel() reads the resulting screen colour. Drawing tests
 * therefore follow the order start, frame, then probe pixels. Other tests read sprite fields right
 * after start: frames, tiles, appearance flags, on-screen and point checks, and rotated sheets.
 * The quad graphic is 8 x 8 and split into quarters: red top left, green top right, blue bottom
 * left, yellow bottom right. The probes in the first test show this layout.
 */
#include "engine/GxSprite.h"

#include <gtest/gtest.h>

#include <vector>

#include "GxCameraScene.h"
#include "engine/GxCamera.h"
#include "engine/GxG.h"
#include "engine/system/layer/Atlas.h"
#include "engine/system/layer/GxSpriteFrames.h"
#include "platform/display/Tilesheet.h"
#include "platform/geom/Rectangle.h"
#include "runtime/Exception.h"

namespace {

// A screen position and the colour the rendered frame must show there.
struct Probe {
    int x, y;
    std::uint32_t color;
};

// Uses EXPECT rather than ASSERT so that every mismatching probe is reported, each labelled with
// `what` and its coordinates.
void expectPixels(const CameraScene& scene, const char* what, const std::vector<Probe>& probes) {
    for (const Probe& p : probes)
        EXPECT_EQ(scene.pixel(p.x, p.y), p.color) << what << " at (" << p.x << ", " << p.y << ")";
}

// The sprite made last by a scene, kept for checks after the frame.
template <class T = GxSprite>
std::shared_ptr<T> addTo(SceneState& state, const std::shared_ptr<T>& sprite) {
    // Adding the sprite to the state is what makes the scene draw it. The same pointer is returned
    // so callers can keep configuring it in one expression.
    state.add(sprite);
    return sprite;
}

GxSpritePtr quadSprite(SceneState& state, double x, double y) {
    auto sprite = addTo(state, std::make_shared<GxSprite>(x, y));
    // Non-animated, and cached under the key "quad", so every quad sprite shares one 8 x 8
    // graphic.
    sprite->loadGraphic(rt::Dynamic(quadrants()), false, false, 0, 0, false, std::string("quad"));
    return sprite;
}

GxSpritePtr whiteSprite(SceneState& state, double x, double y) {
    auto sprite = addTo(state, std::make_shared<GxSprite>(x, y));
    // Plain white, so a tint shows up unchanged as the drawn colour.
    sprite->makeGraphic(4, 4, static_cast<int>(CameraScene::WHITE));
    return sprite;
}

using SpriteScene = CameraScene;

TEST_F(SpriteScene, PositionOriginRotationAndFlipLandOnTheirPixels) {
    start([](SceneState& s) {
        quadSprite(s, 10, 10);
        // The red top-left quarter turns to the top right, so it lands at (36, 11) inside the
        // frame spanning 30..37.
        quadSprite(s, 30, 10)->angle = 90;  // about the frame's centre
        auto corner = quadSprite(s, 60, 10);
        corner->setOriginToCorner();
        // Turned about the corner at (60, 10), the frame swings left to x 52..59, which puts red
        // at 59 and leaves 61 black.
        corner->angle = 90;  // about the top-left corner
        quadSprite(s, 80, 14)->setOriginToCorner();  // unrotated: the frame's centre lands on the origin
        auto mirrored = addTo(s, std::make_shared<GxSprite>(100, 10));
        // The third argument loads a reversed copy, so facing left can mirror this sprite.
        mirrored->loadGraphic(rt::Dynamic(quadrants()), false, true, 0, 0, false, std::string("quad"));
        mirrored->set_facing(GxObject::LEFT);
        quadSprite(s, 120, 10)->set_facing(GxObject::LEFT);  // not loaded reversed: not mirrored
    });
    frame();
    expectPixels(*this, "plain", {{10, 10, RED}, {17, 10, GREEN}, {10, 17, BLUE}, {17, 17, YELLOW},
                                  {9, 10, BLACK}, {18, 10, BLACK}, {10, 18, BLACK}});
    // Turning clockwise: top left goes to top right, top right to bottom right.
    expectPixels(*this, "rotated", {{36, 11, RED}, {36, 16, GREEN}, {31, 16, YELLOW}, {31, 11, BLUE}});
    expectPixels(*this, "rotated about corner", {{59, 11, RED}, {54, 11, BLUE}, {59, 16, GREEN}, {61, 11, BLACK}});
    // The frame spans x 76..83 and y 10..17, which is (80, 14) less half of its 8 pixels.
    expectPixels(*this, "origin at corner", {{76, 10, RED}, {83, 17, YELLOW}, {84, 14, BLACK}});
    // Mirrored, the red quarter moves to the right half, ending at 107.
    expectPixels(*this, "mirrored", {{107, 10, RED}, {100, 10, GREEN}, {107, 17, BLUE}});
    expectPixels(*this, "facing left only", {{120, 10, RED}, {127, 10, GREEN}});
}

TEST_F(SpriteScene, TintAlphaAndAdditiveBlend) {
    start([](SceneState& s) {
        // White multiplied by the tint gives the tint itself.
        whiteSprite(s, 10, 40)->set_color(0x00FF00);
        whiteSprite(s, 20, 40)->set_color(static_cast<int>(0xFF808080u));  // bits above 24 are dropped
        whiteSprite(s, 30, 40)->set_alpha(0.5);
        whiteSprite(s, 40, 40)->set_color(0xFF0000);
        auto added = whiteSprite(s, 42, 40);
        added->set_color(0x00FF00);
        added->set_blend(native::BlendMode::ADD);
        whiteSprite(s, 60, 40)->set_color(0xFF0000);
        whiteSprite(s, 62, 40)->set_color(0x00FF00);
    });
    frame();
    EXPECT_EQ(pixel(11, 41), GREEN);
    // With the top byte dropped, the tint is 0x808080, and white times that gives opaque mid grey.
    EXPECT_EQ(pixel(21, 41), 0xFF808080u);
    const std::uint32_t half = pixel(31, 41);
    // Half alpha over the black clear colour gives about 128 in each channel.
    EXPECT_NEAR(static_cast<int>(half & 0xFF), 128, 1);
    // All three channels are equal, so the pixel is grey.
    EXPECT_EQ(half & 0xFFFFFFu, (half & 0xFF) * 0x010101u);
    // The red sprite covers 40..43 and the additive green covers 42..45. Their overlap at 42 adds
    // up to yellow, and 45 lies past the red.
    expectPixels(*this, "additive", {{40, 41, RED}, {42, 41, YELLOW}, {45, 41, GREEN}});
    // With normal blending, the later green sprite simply covers the red where they overlap.
    expectPixels(*this, "normal", {{60, 41, RED}, {62, 41, GREEN}});
}

TEST_F(SpriteScene, TintedCameraTintsEverySprite) {
    start([](SceneState& s) {
        GxG::camera->set_color(0xFF0000);
        whiteSprite(s, 10, 10);
        // The camera tint multiplies each sprite colour: yellow 0xFFFF00 times red leaves red.
        whiteSprite(s, 20, 10)->set_color(0xFFFF00);
    });
    frame();
    EXPECT_EQ(pixel(11, 11), RED);
    EXPECT_EQ(pixel(21, 11), RED);  // yellow times red
}

TEST_F(SpriteScene, MissingImageDrawsNothingAndDoesNotCrash) {
    GxSpritePtr missing;
    start([&](SceneState& s) {
        whiteSprite(s, 0, 0)->set_color(0x0000FF);
        // A path that loads nothing leaves a 1-pixel-wide frame and draws nothing.
        missing = addTo(s, std::make_shared<GxSprite>(10, 10, rt::Dynamic("assets/no-such-image.png")));
        addTo(s, std::make_shared<GxSprite>(20, 10))->loadGraphic(rt::Dynamic("assets/none.png"), true, false, 16, 16);
    });
    // Two frames are run so the missing graphics are drawn more than once.
    ASSERT_NO_THROW(frame(2));
    EXPECT_EQ(missing->frameWidth, 1);
    EXPECT_EQ(pixel(10, 10), BLACK);
    EXPECT_EQ(pixel(20, 10), BLACK);
    // Blue at (1, 1) shows that drawing went on past the missing images.
    EXPECT_EQ(pixel(1, 1), BLUE);  // the frame was drawn
}

TEST_F(SpriteScene, ZoomOf225OnA1920x1080Stage) {
    // The expected _flashOffsetX of 960.75 below is half of 854 × 2.25 = 1921.5.
    start([](SceneState& s) { quadSprite(s, 100, 100); }, 1920, 1080, 2.25, 854, 480);
    frame();
    ASSERT_EQ(GxG::cameras->size(), 1u);
    EXPECT_EQ(GxG::camera->get_zoom(), 2.25);
    EXPECT_DOUBLE_EQ(GxG::camera->_flashOffsetX, 960.75);
    // World (100, 100) lands at (225, 225); each texel covers 2.25 pixels.
    expectPixels(*this, "zoomed", {{226, 226, RED}, {238, 226, GREEN}, {226, 238, BLUE}, {242, 242, YELLOW},
                                   {223, 230, BLACK}, {244, 230, BLACK}});
    // The view covers the whole stage.
    EXPECT_EQ(pixel(1919, 1079), BLACK);
}

TEST_F(SpriteScene, ScrolledCameraAndScrollFactor) {
    start([](SceneState& s) {
        GxG::camera->scroll->make(5, 0);
        quadSprite(s, 20, 20);
        quadSprite(s, 40, 20)->scrollFactor->make(0, 0);
    });
    frame();
    // The scroll of 5 moves the sprite at 20 to screen x 15. The sprite with scroll factor 0 stays
    // at 40.
    EXPECT_EQ(pixel(15, 20), RED);
    EXPECT_EQ(pixel(40, 20), RED);
}

TEST_F(SpriteScene, VisualDebugOutlinesEachDrawnSprite) {
    start([](SceneState& s) {
        GxG::visualDebug = true;
        whiteSprite(s, 20, 20);
    });
    frame();
    // Turned off after one frame, so the next frame draws no outline and later tests start without
    // it.
    GxG::visualDebug = false;
    // The outline (half-transparent red for a movable object) runs along the sprite's box: a one-pixel line on the
    // box's right edge x = 24 fills the column just right of the sprite's last one.
    const std::uint32_t edge = pixel(24, 21);
    EXPECT_NE(edge, BLACK);
    EXPECT_GT((edge >> 16) & 0xFF, (edge >> 8) & 0xFF);
    EXPECT_EQ(pixel(21, 21), WHITE);
    frame();
    EXPECT_EQ(pixel(24, 21), BLACK);  // the effects layer is cleared every frame
}

// Sprite state without rendering: frames, properties and the on-screen and point tests.
TEST_F(SpriteScene, FramesOfASpacedStripFollowTheirTiles) {
    GxSpritePtr strip;
    start([&](SceneState& s) {
        // A 32 x 8 strip of four 8 x 8 frames. Frame f has blue value (f + 1) × 0x40, so frame 2
        // is 0xC0.
        auto bitmap = std::make_shared<native::BitmapData>(32, 8, true, 0);
        for (int f = 0; f < 4; ++f)
            bitmap->fillRect(native::Rectangle(f * 8, 0, 8, 8), static_cast<int>(0xFF000000u | (f + 1) * 0x40));
        strip = addTo(s, std::make_shared<GxSprite>(10, 10));
        strip->loadGraphic(rt::Dynamic(bitmap), true, false, 0, 0, false, std::string("strip"));
    });
    EXPECT_EQ(strip->frames, 4);
    EXPECT_EQ(strip->frameWidth, 8);
    // Four frames × (8 + 1) columns = 36.
    EXPECT_EQ(strip->get_pixels()->get_width(), 36);  // one transparent column after every frame
    ASSERT_TRUE(strip->_framesData);
    ASSERT_EQ(strip->_framesData->frameIDs.size(), 4u);
    const native::Tilesheet::Tile* tile =
        strip->get_atlas()->_tileSheetData->tileSheet->_tile(strip->_framesData->frameIDs[2]);
    ASSERT_TRUE(tile);
    // Frame 2 starts 2 × (8 + 1) = 18 pixels into the node.
    EXPECT_EQ(tile->x, strip->_node->get_x() + 18);

    strip->set_frame(2);
    EXPECT_EQ(strip->_frameID, strip->_framesData->frameIDs[2]);
    EXPECT_TRUE(strip->dirty);
    strip->set_frame(-1);  // the remainder keeps the sign: no such frame, tile 0
    EXPECT_EQ(strip->get_frame(), -1);
    EXPECT_EQ(strip->_frameID, 0);
    // 6 % 4 = 2.
    strip->set_frame(6);
    EXPECT_EQ(strip->get_frame(), 2);

    // drawFrame copies the current frame, 2 after set_frame(6), into framePixels, so its pixels
    // carry blue 0xC0.
    strip->drawFrame();
    ASSERT_TRUE(strip->framePixels);
    EXPECT_EQ(strip->framePixels->getPixel32(3, 3), static_cast<int>(0xFF0000C0u));
    frame();
    // Rendering the frame clears the dirty flag set by set_frame.
    EXPECT_EQ(pixel(12, 12), 0xFF0000C0u);
    EXPECT_FALSE(strip->dirty);
}

TEST_F(SpriteScene, AppearanceProperties) {
    GxSpritePtr sprite;
    start([&](SceneState& s) { sprite = whiteSprite(s, 0, 0); });
    // Alpha is clamped to the range 0..1.
    EXPECT_EQ(sprite->set_alpha(1.5), 1);
    EXPECT_EQ(sprite->get_alpha(), 1);
    EXPECT_EQ(sprite->set_alpha(-2), 0);

    EXPECT_FALSE(sprite->isColored());
    // The top byte is dropped. Each channel is stored as its byte divided by 255.
    EXPECT_EQ(sprite->set_color(static_cast<int>(0xFF336699u)), 0x336699);
    EXPECT_TRUE(sprite->isColored());
    EXPECT_DOUBLE_EQ(sprite->_red, 0x33 / 255.0);
    EXPECT_DOUBLE_EQ(sprite->_blue, 0x99 / 255.0);

    EXPECT_TRUE(sprite->simpleRenderSprite());
    sprite->angle = 10;
    EXPECT_FALSE(sprite->simpleRenderSprite());
    // With a baked rotation set, the angle of 10 counts as simple again, while a negative scale
    // does not.
    sprite->bakedRotation = 22.5;
    EXPECT_TRUE(sprite->simpleRenderSprite());
    sprite->scale->x = -1;
    EXPECT_FALSE(sprite->simpleRenderSprite());

    sprite->set_blend(native::BlendMode::ADD);
    // ADD maps to the tile blend flag; MULTIPLY maps to no flag at all.
    EXPECT_EQ(sprite->_blendInt, native::Tilesheet::TILE_BLEND_ADD);
    sprite->set_blend(native::BlendMode::MULTIPLY);
    EXPECT_EQ(sprite->_blendInt, 0);
}

TEST_F(SpriteScene, AValueThatIsNoGraphicIsRefusedClearly) {
    GxSpritePtr sprite;
    start([&](SceneState& s) { sprite = whiteSprite(s, 0, 0); });
    // An integer is neither a bitmap nor a path, so loadGraphic throws and leaves the old 4 x 4
    // graphic in place.
    EXPECT_THROW(sprite->loadGraphic(rt::Dynamic(42)), rt::Exception);
    EXPECT_EQ(sprite->frameWidth, 4);  // the graphic it had is kept
}

TEST_F(SpriteScene, SpacedSheetCountsItsFrames) {
    GxSpritePtr sprite;
    start([&](SceneState& s) {
        sprite = addTo(s, std::make_shared<GxSprite>());
        // A 99 x 33 bitmap already spaced for 32 x 32 frames holds three of them.
        sprite->set_pixels(std::make_shared<native::BitmapData>(99, 33, true, 0));
        sprite->frameWidth = sprite->frameHeight = 32;
        sprite->resetHelpers();
    });
    EXPECT_EQ(sprite->frames, 3);
    // The origin is half the 32-pixel frame.
    EXPECT_EQ(sprite->origin->x, 16);
}

TEST_F(SpriteScene, OnScreenTestsSimpleAndRotatedSprites) {
    GxSpritePtr sprite;
    start([&](SceneState& s) { sprite = quadSprite(s, 0, 0); });
    struct Case {
        double x, scale;
        bool onScreen;
    } cases[] = {{-8, 1, false}, {-7, 1, true}, {159, 1, true}, {160, 1, false},
                 // Scaled: a square of max scale x max frame size around the frame's centre.
                 {-20, 2, false}, {-19, 2, true}};
    for (const Case& c : cases) {
        sprite->x = c.x;
        sprite->scale->make(c.scale, c.scale);
        EXPECT_EQ(sprite->onScreen(), c.onScreen) << c.x << " at scale " << c.scale;
    }
}

TEST_F(SpriteScene, ScaledSpriteGrowsItsPointTestBox) {
    GxSpritePtr sprite;
    start([&](SceneState& s) { sprite = quadSprite(s, 10, 10); });
    sprite->scale->make(2, 2);
    // At scale 2 the box is 16 wide around the frame centre (14, 14), covering 6..22. So 7 is
    // inside and 5.5 is not.
    EXPECT_TRUE(sprite->overlapsPoint(std::make_shared<GxPoint>(7, 7)));
    EXPECT_FALSE(sprite->overlapsPoint(std::make_shared<GxPoint>(5.5, 10)));
    GxG::camera->scroll->make(10, 0);
    // The true argument reads the point in screen space, taking the camera scroll of 10 into
    // account.
    EXPECT_TRUE(sprite->overlapsPoint(std::make_shared<GxPoint>(7, 7), true));
}

TEST_F(SpriteScene, RotatedGraphicIsBakedIntoASpacedSheet) {
    GxSpritePtr sprite;
    start([&](SceneState& s) {
        sprite = addTo(s, std::make_shared<GxSprite>());
        // A bitmap given without a cache key yields nullptr. Four rotations make steps of 90
        // degrees.
        EXPECT_EQ(sprite->loadRotatedGraphic(rt::Dynamic(quadrants()), 4), nullptr);  // a bitmap needs a key
        sprite->loadRotatedGraphic(rt::Dynamic(quadrants()), 4, -1, false, false, std::string("turned"));
    });
    EXPECT_EQ(sprite->bakedRotation, 90);
    EXPECT_EQ(sprite->frames, 4);
    EXPECT_EQ(sprite->frameWidth, 8);
    const native::BitmapDataPtr sheet = sprite->get_pixels();
    // The sheet is two cells wide: 2 × (8 + 1) = 18.
    EXPECT_EQ(sheet->get_width(), 18);
    EXPECT_EQ(sheet->getPixel32(1, 1), static_cast<int>(RED));   // cell 0: unturned
    // Cell 1 spans x 9..16. A clockwise quarter turn sends red to the top right (16) and blue to
    // the top left (10).
    EXPECT_EQ(sheet->getPixel32(16, 1), static_cast<int>(RED));  // cell 1: a quarter turn clockwise
    EXPECT_EQ(sheet->getPixel32(10, 1), static_cast<int>(BLUE));
}

}  // namespace
