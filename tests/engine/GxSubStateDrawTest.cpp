/*
 * Checks that a sub-state's background colour covers the whole screen of a headless 160x120 game.
 * The fixture builds the platform and a game that starts in the traced state, paints every camera
 * opaque white, and tears these down in reverse order. pixel() runs one frame before it reads the
 * frame buffer, so each read shows every change made before it.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "TestObjects.h"
#include "engine/GxCamera.h"
#include "engine/GxG.h"
#include "engine/GxGame.h"
#include "platform/Headless.h"
#include "platform/Lib.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "runtime/Reflect.h"

namespace {

// A 160x120 headless game whose cameras are filled white; a sub-state with a half-transparent black background
// must darken the whole of every camera, whatever its scroll.
struct SubStateDraw : ::testing::Test {
    std::shared_ptr<GxGame> game;

    void SetUp() override {
        // The trace belongs to the class, not to one state, so it is emptied to keep an earlier
        // test's entries out of this one.
        TracedState::trace.clear();
        native::Headless::create(160, 120, 60);
        native::Headless::setFramePeriod(17);
        game = std::make_shared<GxGame>(160, 120, rt::Type::resolveClass("tests.TracedState"), 1, 60, 60);
        native::Lib::get_stage()->addChild(game);
        // This opaque white is the baseline that the first expectation reads and that the
        // sub-state's background darkens.
        GxG::set_bgColor(static_cast<int>(0xFFFFFFFFu));
    }
    void TearDown() override {
        native::Lib::get_stage()->removeChild(game);
        game.reset();
        native::Lib::reset();
    }
    // Each call runs a frame, so consecutive reads each move the game on by one frame.
    static std::uint32_t pixel(int x, int y) {
        native::Headless::runFrames(1);
        return static_cast<std::uint32_t>(native::Headless::frameBuffer()->getPixel32(x, y));
    }
};

TEST_F(SubStateDraw, BackgroundCoversEveryCameraWhateverItsScroll) {
    EXPECT_EQ(pixel(80, 60), 0xFFFFFFFFu);
    auto sub = std::make_shared<CountingSubState>();
    sub->set_bgColor(static_cast<int>(0x80000000u));
    game->_state->setSubState(sub);

    for (auto [x, y] : {std::pair{0, 0}, std::pair{80, 60}, std::pair{159, 119}}) {
        const std::uint32_t p = pixel(x, y);
        // Black at alpha 0x80 over white leaves each channel near 255 * (1 - 128/255) = 127, which
        // is 0x7F; the check allows one step for rounding.
        EXPECT_NEAR(static_cast<int>(p & 0xFF), 0x7F, 1) << x << "," << y;
        // Blue equals red, so the darkening is grey and not tinted.
        EXPECT_EQ(p & 0xFF, (p >> 16) & 0xFF);
    }
    const std::uint32_t before = pixel(80, 60);
    // A scroll far off in both directions must not move the background, so both corners still read
    // the value the centre had.
    GxG::camera->scroll->x = 500;
    GxG::camera->scroll->y = -300;
    EXPECT_EQ(pixel(0, 0), before);
    EXPECT_EQ(pixel(159, 119), before);

    // Recolouring the sub-state shows the colour set last.
    sub->set_bgColor(static_cast<int>(0xFF0000FFu));
    EXPECT_EQ(pixel(80, 60), 0xFF0000FFu);
}

}  // namespace
