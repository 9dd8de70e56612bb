/*
 * Tests GxCamera on its own and inside real frames. CameraTest builds a bare 320 x 240 camera at
 * zoom 1 and steps it with GxG::elapsed fixed at 0.25, saving and restoring the engine globals it
 * touches. Its cases cover construction geometry, colour multipliers, follow styles and dead
 * zones, lerp, bounds, rounding, the flash, fade and shake effects, copyFrom, and how draw batches
 * are grouped and pooled. The CameraScene cases check batches and pixels after whole frames.
 */
#include "engine/GxCamera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "GxCameraScene.h"
#include "engine/GxG.h"
#include "engine/GxObject.h"
#include "engine/GxSprite.h"
#include "engine/system/layer/Atlas.h"
#include "engine/system/layer/TileSheetData.h"
#include "platform/display/Tilesheet.h"
#include "runtime/ClassInfo.h"
#include "runtime/Reflect.h"

namespace {

// A bare 320 x 240 camera at zoom 1, stepped with a chosen frame time.
struct CameraTest : ::testing::Test {
    GxCameraPtr camera;
    // Member initialisers run before SetUp changes these globals, so they capture the values
    // TearDown puts back.
    double savedElapsed = GxG::elapsed;
    double savedSeed = GxG::globalSeed;
    bool savedPaused = GxG::paused;
    GxRectPtr savedWorld = GxG::worldBounds;

    void SetUp() override {
        GxG::paused = false;
        // At 0.25 s per update, a one-second effect moves by a quarter each step.
        GxG::elapsed = 0.25;
        camera = std::make_shared<GxCamera>(0, 0, 320, 240, 1);
    }
    void TearDown() override {
        GxG::elapsed = savedElapsed;
        GxG::globalSeed = savedSeed;
        GxG::paused = savedPaused;
        GxG::worldBounds = savedWorld;
        Atlas::clearAtlasCache();
        TileSheetData::clear();
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) camera->update();
    }
};

TEST_F(CameraTest, ConstructionPlacesTheContainerAboutTheViewCentre) {
    auto zoomed = std::make_shared<GxCamera>(10, 20, 100, 50, 2);
    // The offsets are half the view times zoom (100 x 2 / 2 = 100 and 50 x 2 / 2 = 50). They place
    // the container at the view centre, (10 + 100, 20 + 50), while the canvas and effects layer
    // sit back by half the unzoomed size, -50 and -25.
    EXPECT_EQ(zoomed->_flashOffsetX, 100);
    EXPECT_EQ(zoomed->_flashOffsetY, 50);
    EXPECT_EQ(zoomed->getContainerSprite()->x, 110);
    EXPECT_EQ(zoomed->getContainerSprite()->y, 70);
    EXPECT_EQ(zoomed->getScale()->x, 2);
    EXPECT_EQ(zoomed->_canvas->x, -50);
    EXPECT_EQ(zoomed->_canvas->get_scrollRect()->width, 100);
    EXPECT_EQ(zoomed->_effectsLayer->y, -25);

    // A width of 0 is ignored. A width of 60 redoes the offsets: 60 x 2 / 2 = 60, with the effects
    // layer at -30.
    zoomed->set_width(0);
    EXPECT_EQ(zoomed->get_width(), 100);
    zoomed->set_width(60);
    EXPECT_EQ(zoomed->_canvas->get_scrollRect()->width, 60);
    EXPECT_EQ(zoomed->_flashOffsetX, 60);
    EXPECT_EQ(zoomed->_effectsLayer->x, -30);

    const double saved = GxCamera::defaultZoom;
    GxCamera::defaultZoom = 3;
    // Without a zoom argument the camera takes defaultZoom, which is static and so restored right
    // after.
    EXPECT_EQ(std::make_shared<GxCamera>(0, 0, 10, 10)->get_zoom(), 3);
    GxCamera::defaultZoom = saved;

    // Alpha is clamped to 1, and the angle turns the container sprite.
    camera->set_alpha(1.5);
    EXPECT_EQ(camera->get_alpha(), 1);
    camera->set_angle(30);
    EXPECT_EQ(camera->getContainerSprite()->rotation, 30);
}

TEST_F(CameraTest, ColourMultipliersMaskEachChannel) {
    // Never set: the white 0xFFFFFFFF is negative, so the camera counts as coloured with multipliers of 1.
    EXPECT_TRUE(camera->isColored());
    EXPECT_EQ(camera->red, 1);
    EXPECT_EQ(camera->green, 1);
    EXPECT_EQ(camera->blue, 1);

    camera->set_color(static_cast<int>(0xFF336699u));
    // Each multiplier is its channel over 255.
    EXPECT_DOUBLE_EQ(camera->red, 0x33 / 255.0);
    EXPECT_DOUBLE_EQ(camera->green, 0x66 / 255.0);
    EXPECT_DOUBLE_EQ(camera->blue, 0x99 / 255.0);
    EXPECT_TRUE(camera->isColored());

    camera->set_color(0xFFFFFF);
    EXPECT_FALSE(camera->isColored());
    EXPECT_EQ(camera->red, 1);
}

struct FollowCase {
    const char* name;
    int style;
    double zoneX, zoneY, zoneW, zoneH;
    double scrollX, scrollY;
};

class FollowStyles : public CameraTest, public ::testing::WithParamInterface<FollowCase> {};

// A 16 x 16 target at (400, 300) followed by the 320 x 240 view, one update.
TEST_P(FollowStyles, DeadZoneAndFirstScroll) {
    const FollowCase& c = GetParam();
    auto target = std::make_shared<GxObject>(400, 300, 16, 16);
    camera->follow(target, c.style);
    // A negative zone width marks the style expected to leave deadzone null.
    if (c.zoneW < 0) {
        EXPECT_EQ(camera->deadzone, nullptr);
    } else {
        ASSERT_TRUE(camera->deadzone);
        EXPECT_DOUBLE_EQ(camera->deadzone->x, c.zoneX);
        EXPECT_DOUBLE_EQ(camera->deadzone->y, c.zoneY);
        EXPECT_DOUBLE_EQ(camera->deadzone->width, c.zoneW);
        EXPECT_DOUBLE_EQ(camera->deadzone->height, c.zoneH);
    }
    // The first update scrolls just enough to bring the target inside the zone. For topDown the
    // zone's right edge is 120 + 80 = 200 and the target's is 416, so scroll x = 216.
    camera->update();
    EXPECT_DOUBLE_EQ(camera->scroll->x, c.scrollX);
    EXPECT_DOUBLE_EQ(camera->scroll->y, c.scrollY);
}

// Zones for the 16 x 16 target in a 320 x 240 view. lockOn centres the target's size and raises it
// by a quarter of its height: (240 - 16) / 2 - 4 = 108. platformer is 320 / 8 wide and 240 / 3
// high, raised by a quarter of that: 80 - 20 = 60. topDown and topDownTight are squares of a
// quarter and an eighth of 320. With no zone the view centres on the target: 408 - 160 = 248.
INSTANTIATE_TEST_SUITE_P(
    Camera, FollowStyles,
    ::testing::Values(FollowCase{"lockOn", GxCamera::STYLE_LOCKON, 152, 108, 16, 16, 248, 192},
                      FollowCase{"platformer", GxCamera::STYLE_PLATFORMER, 140, 60, 40, 80, 236, 176},
                      FollowCase{"topDown", GxCamera::STYLE_TOPDOWN, 120, 80, 80, 80, 216, 156},
                      FollowCase{"topDownTight", GxCamera::STYLE_TOPDOWN_TIGHT, 140, 100, 40, 40, 236, 176},
                      FollowCase{"screenByScreen", GxCamera::STYLE_SCREEN_BY_SCREEN, 0, 0, 320, 240, 320, 240},
                      FollowCase{"noDeadZone", GxCamera::STYLE_NO_DEAD_ZONE, 0, 0, -1, -1, 248, 188}),
    [](const ::testing::TestParamInfo<FollowCase>& info) { return std::string(info.param.name); });

TEST_F(CameraTest, TargetMovingInsideTheDeadZoneDoesNotScroll) {
    auto target = std::make_shared<GxObject>(400, 300, 16, 16);
    camera->follow(target, GxCamera::STYLE_TOPDOWN);
    // Scroll 216 puts the zone at 336 to 416 in the world. The target at 370 spans 370 to 386 and
    // stays inside, while at 330 it pulls scroll to 210.
    camera->update();
    ASSERT_EQ(camera->scroll->x, 216);
    target->x = 370;  // still inside the 80-pixel zone
    camera->update();
    EXPECT_EQ(camera->scroll->x, 216);
    target->x = 330;  // past its left edge by 6
    camera->update();
    EXPECT_EQ(camera->scroll->x, 210);
}

TEST_F(CameraTest, LockOnOffsetWidensTheZone) {
    auto target = std::make_shared<GxObject>(400, 300, 16, 16);
    // The offset adds 4 to the zone width and 8 to its height, giving 20 x 24, and the vertical
    // placement uses the new height.
    camera->follow(target, GxCamera::STYLE_LOCKON, std::make_shared<GxPoint>(4, 8));
    EXPECT_DOUBLE_EQ(camera->deadzone->width, 20);
    EXPECT_DOUBLE_EQ(camera->deadzone->y, (240 - 24) * 0.5 - 24 * 0.25);
}

TEST_F(CameraTest, LerpOfOneMovesHalfWayWhateverTheFrameTime) {
    for (double elapsed : {0.016, 0.05}) {
        GxG::elapsed = elapsed;
        // Both scroll and its target are reset so each frame time starts from 0.
        camera->scroll->make(0, 0);
        camera->_scrollTarget->make(0, 0);
        camera->follow(std::make_shared<GxObject>(400, 300, 16, 16), GxCamera::STYLE_LOCKON, nullptr, 1);
        // Lerp 1 halves the gap to the lock-on scroll of 248 on each update whatever elapsed is:
        // 124, then 124 + 62 = 186.
        camera->update();
        EXPECT_DOUBLE_EQ(camera->scroll->x, 124) << elapsed;
        camera->update();
        EXPECT_DOUBLE_EQ(camera->scroll->x, 186) << elapsed;
    }
    // No time passing: the scroll stays instead of becoming NaN.
    GxG::elapsed = 0;
    camera->update();
    EXPECT_DOUBLE_EQ(camera->scroll->x, 186);
}

TEST_F(CameraTest, ScreenByScreenStepsOneViewAndBoundsApplyAfter) {
    auto target = std::make_shared<GxObject>(330, 10, 8, 8);
    camera->follow(target, GxCamera::STYLE_SCREEN_BY_SCREEN);
    camera->update();
    // The target at 330 lies in the second view, so one update steps scroll by a whole width to
    // 320.
    EXPECT_EQ(camera->scroll->x, 320);
    target->x = 1000;  // several views away: still one view per update
    camera->update();
    EXPECT_EQ(camera->scroll->x, 640);
    // setBounds clamps at once: the furthest scroll within 800 is 800 - 320 = 480.
    camera->setBounds(0, 0, 800, 240);
    EXPECT_EQ(camera->scroll->x, 480);
}

TEST_F(CameraTest, BoundsNarrowerThanTheViewEndAtTheRightEdge) {
    camera->scroll->make(50, 50);
    // The bounds are smaller than the view, so the view's right and bottom edges meet those of the
    // bounds: 100 - 320 = -220 and 100 - 240 = -140. The true argument also copies the bounds into
    // GxG::worldBounds.
    camera->setBounds(0, 0, 100, 100, true);
    EXPECT_EQ(camera->scroll->x, -220);
    EXPECT_EQ(camera->scroll->y, -140);
    ASSERT_TRUE(GxG::worldBounds);
    EXPECT_EQ(GxG::worldBounds->width, 100);
}

TEST_F(CameraTest, ScrollIsRoundedDownToHundredths) {
    camera->scroll->make(12.345, -0.001);
    // Rounding goes down, not toward zero, so -0.001 becomes -0.01.
    camera->update();
    EXPECT_DOUBLE_EQ(camera->scroll->x, 12.34);
    EXPECT_DOUBLE_EQ(camera->scroll->y, -0.01);
}

TEST_F(CameraTest, PausedGameLeavesCamerasAlone) {
    GxG::paused = true;
    camera->scroll->make(1.234, 0);
    camera->flash();
    // While paused, update neither rounds the scroll nor fades the flash.
    camera->update();
    EXPECT_EQ(camera->scroll->x, 1.234);
    EXPECT_EQ(camera->_fxFlashAlpha, 1);
}

TEST_F(CameraTest, FlashFadesOutAndCallsBackOnce) {
    int calls = 0;
    // With duration 1 at 0.25 per step, alpha is 0.75 after one step and 0 after four, when the
    // callback runs once.
    camera->flash(static_cast<int>(0xFFFF0000u), 1, [&] { ++calls; });
    steps(1);
    EXPECT_DOUBLE_EQ(camera->_fxFlashAlpha, 0.75);
    camera->flash(0, 5);  // running: ignored without Force
    EXPECT_EQ(camera->_fxFlashDuration, 1);
    steps(3);
    EXPECT_EQ(calls, 1);
    steps(2);
    EXPECT_EQ(calls, 1);

    // The earlier flash has ended, so this one starts. The forced one then replaces it, and its
    // 0.5 s duration halves alpha in one step.
    camera->flash(0, 1, nullptr, false);
    camera->flash(0x00FF00, 0.5, nullptr, true);
    EXPECT_EQ(camera->_fxFlashColor, 0x00FF00);
    steps(1);
    EXPECT_DOUBLE_EQ(camera->_fxFlashAlpha, 0.5);
}

TEST_F(CameraTest, FadeRunsToItsEndAndStaysShown) {
    int calls = 0;
    // With duration 0.5, alpha reaches 0.5 after one step and 1 after two, when the callback
    // fires.
    camera->fade(static_cast<int>(0xFF000000u), 0.5, false, [&] { ++calls; });
    EXPECT_GT(camera->_fxFadeAlpha, 0);
    steps(1);
    EXPECT_NEAR(camera->_fxFadeAlpha, 0.5, 1e-12);
    camera->fade(0, 9);  // running: ignored
    EXPECT_EQ(camera->_fxFadeDuration, 0.5);
    steps(1);
    EXPECT_EQ(camera->_fxFadeAlpha, 1);
    EXPECT_EQ(calls, 1);
    steps(3);
    EXPECT_EQ(camera->_fxFadeAlpha, 1);  // a fade to the colour keeps covering the view
    EXPECT_EQ(calls, 1);

    // A forced fade-in of duration 1 starts at 0.999999 and reaches 0 after four quarter steps,
    // calling back once.
    camera->fade(0, 1, true, [&] { ++calls; }, true);
    EXPECT_DOUBLE_EQ(camera->_fxFadeAlpha, 0.999999);
    steps(4);
    EXPECT_EQ(camera->_fxFadeAlpha, 0);
    EXPECT_EQ(calls, 2);

    camera->fade(0, 0, false, [&] { ++calls; });  // no duration: done on the next update
    steps(1);
    EXPECT_EQ(camera->_fxFadeAlpha, 1);
    EXPECT_EQ(calls, 3);
    camera->stopFX();
    EXPECT_EQ(camera->_fxFadeAlpha, 0);
}

TEST_F(CameraTest, ShakeDrawsItsOffsetsFromTheEngineGenerator) {
    camera->set_zoom(2);
    int calls = 0;
    camera->shake(0.05, 0.5, [&] { ++calls; });
    // Resetting the seed before drawing two numbers and again before stepping makes the update
    // draw the same two values, so the expected offsets can be computed here.
    GxG::globalSeed = 0.5;
    const double rx = GxG::random();
    const double ry = GxG::random();
    GxG::globalSeed = 0.5;
    steps(1);
    EXPECT_DOUBLE_EQ(camera->_fxShakeOffset->x, (rx * 0.05 * 320 * 2 - 0.05 * 320) * 2);
    EXPECT_DOUBLE_EQ(camera->_fxShakeOffset->y, (ry * 0.05 * 240 * 2 - 0.05 * 240) * 2);
    EXPECT_EQ(calls, 0);

    camera->shake(0.5, 9, nullptr, false);  // a shake with a non-zero offset is not interrupted without Force
    EXPECT_EQ(camera->_fxShakeIntensity, 0.05);
    // The 0.5 s duration ends on the second step: the offsets return to 0 and the callback runs.
    steps(1);
    EXPECT_EQ(camera->_fxShakeOffset->x, 0);
    EXPECT_EQ(camera->_fxShakeOffset->y, 0);
    EXPECT_EQ(calls, 1);

    camera->shake(0.1, 1, nullptr, false, GxCamera::SHAKE_HORIZONTAL_ONLY);  // offset (0, 0): starts
    EXPECT_EQ(camera->_fxShakeIntensity, 0.1);
    steps(1);
    EXPECT_NE(camera->_fxShakeOffset->x, 0);
    EXPECT_EQ(camera->_fxShakeOffset->y, 0);
}

TEST_F(CameraTest, DrawFxMovesTheContainerByTheShakeAndStopFxPutsItBack) {
    camera->shake(0.05, 1);
    steps(1);
    const double restX = camera->getContainerSprite()->x;
    // drawFX adds the current shake offset to the container's rest position. stopFX restores 160,
    // the view centre of 320 x 1 / 2.
    camera->drawFX();
    EXPECT_DOUBLE_EQ(camera->getContainerSprite()->x, restX + camera->_fxShakeOffset->x);
    camera->stopFX();
    EXPECT_EQ(camera->getContainerSprite()->x, 160);
}

TEST_F(CameraTest, CopyFromTakesBoundsTargetAndDeadZone) {
    auto other = std::make_shared<GxCamera>(0, 0, 100, 100, 1);
    other->setBounds(1, 2, 3, 4);
    other->follow(std::make_shared<GxObject>(0, 0, 10, 10), GxCamera::STYLE_TOPDOWN, nullptr, 0.5);
    // copyFrom returns the camera itself. The bounds get a new rectangle with the same values,
    // while the target object is shared.
    EXPECT_EQ(camera->copyFrom(other), camera);
    EXPECT_EQ(camera->bounds->height, 4);
    EXPECT_NE(camera->bounds, other->bounds);
    EXPECT_EQ(camera->target, other->target);
    EXPECT_EQ(camera->deadzone->width, other->deadzone->width);
    EXPECT_EQ(camera->followLerp, 0);  // neither style nor lerp are copied
}

// Draw batches.
TEST_F(CameraTest, NewBatchWheneverTheKeyDiffersFromTheLastOne) {
    AtlasPtr a = Atlas::create("a", 4, 4);
    AtlasPtr b = Atlas::create("b", 4, 4);
    // A batch's key is its atlas, colour flag and blend mode. The current, last batch is reused
    // only while the key matches it.
    const DrawStackItemPtr first = camera->getDrawStackItem(a, true, 0);
    EXPECT_EQ(first, camera->_headOfDrawStack);
    EXPECT_EQ(camera->getDrawStackItem(a, true, 0), first);
    const DrawStackItemPtr second = camera->getDrawStackItem(b, true, 0);
    EXPECT_NE(second, first);
    // The same key as the first batch: a third batch, the first is not reused.
    const DrawStackItemPtr third = camera->getDrawStackItem(a, true, 0);
    EXPECT_NE(third, first);
    EXPECT_NE(camera->getDrawStackItem(a, false, 0), third);                                 // colour flag
    EXPECT_EQ(camera->getDrawStackItem(a, false, native::Tilesheet::TILE_BLEND_ADD)->blending, 0x10000);  // blend
    int count = 0;
    for (DrawStackItem* item = camera->_headOfDrawStack.get(); item; item = item->next.get()) ++count;
    // Five batches: a, b, a again, a uncoloured, and a uncoloured with add blending.
    EXPECT_EQ(count, 5);

    // Emptying returns all but the head to the pool, whose batches the next frame takes again.
    camera->clearDrawStack();
    EXPECT_EQ(camera->_headOfDrawStack->next, nullptr);
    // The head stays and becomes current again, marked uninitialised. The others wait in the
    // static _storageHead pool.
    EXPECT_EQ(camera->_currentStackItem, first);
    EXPECT_FALSE(first->initialized);
    ASSERT_TRUE(GxCamera::_storageHead);
    // The head takes a again, so the next key, b, takes the pool's first batch, reset to b with
    // position 0.
    camera->getDrawStackItem(a, true, 0);
    const DrawStackItemPtr pooled = GxCamera::_storageHead;
    EXPECT_EQ(camera->getDrawStackItem(b, true, 0), pooled);
    EXPECT_EQ(pooled->atlas, b);
    EXPECT_EQ(pooled->position, 0);
}

// Batches of a real frame.
using CameraSceneTest = CameraScene;

TEST_F(CameraSceneTest, SpritesOfAlternatingAtlasesOpenNewBatches) {
    std::vector<GxSpritePtr> sprites;
    start([&](SceneState& s) {
        auto red = std::make_shared<native::BitmapData>(4, 4, true, static_cast<int>(RED));
        auto green = std::make_shared<native::BitmapData>(4, 4, true, static_cast<int>(GREEN));
        for (const auto& [bitmap, x] : {std::pair{red, 0}, {red, 10}, {green, 20}, {red, 30}}) {
            auto sprite = std::make_shared<GxSprite>(x, 0, rt::Dynamic(bitmap));
            s.add(sprite);
            sprites.push_back(sprite);
        }
    });
    frame();
    const GxCameraPtr& camera = GxG::camera;
    std::vector<int> positions;
    for (DrawStackItem* item = camera->_headOfDrawStack.get(); item; item = item->next.get())
        positions.push_back(item->position);
    // A camera whose colour was never set counts as coloured: 11 numbers per quad.
    EXPECT_EQ(positions, (std::vector<int>{22, 11, 11}));
    // Red, red, green, red: the two reds in a row share a batch (2 x 11 = 22) and the last red
    // opens a third, with one platform draw per batch.
    EXPECT_EQ(TileSheetData::_DRAWCALLS, 3);
    EXPECT_EQ(pixel(31, 1), RED);
    EXPECT_EQ(pixel(21, 1), GREEN);

    // Fewer quads next frame: the array is cut to this frame's records before drawing.
    for (int i = 1; i < 4; ++i) sprites[i]->kill();
    camera->set_color(0xFFFFFF);  // no longer coloured: 8 numbers per quad
    frame();
    EXPECT_EQ(camera->_headOfDrawStack->position, 8);
    EXPECT_EQ(camera->_headOfDrawStack->drawData.size(), 8u);
    EXPECT_FALSE(camera->_headOfDrawStack->colored);
    EXPECT_EQ(camera->_headOfDrawStack->next, nullptr);
    EXPECT_EQ(TileSheetData::_DRAWCALLS, 1);
    EXPECT_EQ(pixel(1, 1), RED);

    sprites[0]->kill();
    frame();
    EXPECT_EQ(TileSheetData::_DRAWCALLS, 0);  // nothing drawn, no platform call
}

TEST_F(CameraSceneTest, TintedSpriteBetweenPlainOnesSplitsTheBatch) {
    start([&](SceneState& s) {
        GxG::camera->set_color(0xFFFFFF);
        auto white = std::make_shared<native::BitmapData>(4, 4, true, static_cast<int>(WHITE));
        for (int i = 0; i < 3; ++i) {
            auto sprite = std::make_shared<GxSprite>(i * 10, 0, rt::Dynamic(white));
            if (i == 1) sprite->set_color(0x0000FF);
            s.add(sprite);
        }
    });
    frame();
    std::vector<int> positions;
    for (DrawStackItem* item = GxG::camera->_headOfDrawStack.get(); item; item = item->next.get())
        positions.push_back(item->position);
    // The camera is uncoloured, so the tinted middle sprite forms its own coloured 11-value batch
    // between two 8-value ones.
    EXPECT_EQ(positions, (std::vector<int>{8, 11, 8}));
    EXPECT_EQ(pixel(1, 1), WHITE);
    EXPECT_EQ(pixel(11, 1), BLUE);
}

TEST_F(CameraSceneTest, FlashStrengthFollowsTheColoursTopByte) {
    start([](SceneState&) {});
    frame();
    GxG::camera->flash(0x00FF0000, 100);  // top byte 0 counts as full strength
    frame();
    EXPECT_EQ(pixel(5, 5) & 0xFFFFFFu, 0xFF0000u);
    // A top byte of 0x80 gives roughly half strength, so the red channel ends near 128.
    GxG::camera->flash(static_cast<int>(0x80FF0000u), 100, nullptr, true);
    frame();
    EXPECT_NEAR(static_cast<int>((pixel(5, 5) >> 16) & 0xFF), 128, 2);
    GxG::camera->stopFX();
    GxG::camera->fog = 1;
    frame();
    EXPECT_EQ(pixel(5, 5), WHITE);
}

TEST_F(CameraSceneTest, LeadPushesTheScrollAheadOfAMovingSprite) {
    GxSpritePtr runner;
    start([&](SceneState& s) {
        runner = std::make_shared<GxSprite>(200, 50, rt::Dynamic(quadrants()));
        s.add(runner);
    });
    const GxCameraPtr camera = GxG::camera;
    camera->follow(runner, GxCamera::STYLE_LOCKON);
    // followAdjust(2, 0) adds twice the sprite's horizontal movement since the last update to the
    // scroll.
    camera->followAdjust(2, 0);
    camera->update();
    // A 160 x 120 view locked on an 8 x 8 sprite: zone (76, 54, 8, 8).
    EXPECT_EQ(camera->scroll->x, 124);
    // Moving 10 pixels gives the lock-on scroll 210 - 76 = 134, plus a lead of 10 x 2.
    runner->x = 210;
    camera->update();
    EXPECT_EQ(camera->scroll->x, 134 + 10 * 2);
}

}  // namespace
