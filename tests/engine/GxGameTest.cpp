/*
 * Tests GxGame's main loop on the headless platform. It covers construction values, the fixed-step
 * accumulator that decides how many 16 ms steps each frame runs, and stopping on focus loss. It
 * also covers state switches and resets deferred to the next step, the rate setters, the volume
 * tray, and the order of plugins, state and global tweener. TracedState appends entries such as
 * "A.update" to a shared trace, and OtherTracedState appears there under the label B. The tests
 * count or compare those entries. Pending reset and switch requests are private, so the fixture
 * reads them by field name through reflection.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "HeadlessGame.h"
#include "TestObjects.h"
#include "engine/Assets.h"
#include "engine/GxAssets.h"
#include "engine/GxG.h"
#include "engine/GxGame.h"
#include "engine/GxRect.h"
#include "platform/Headless.h"
#include "platform/Lib.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "platform/text/Font.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"
#include "platform/text/TextFormatAlign.h"
#include "runtime/Exception.h"
#include "runtime/Reflect.h"

namespace {

// The headless game (step 16 ms, cap 32 ms, 17 ms frames) on the traced test state.
struct GameFixture : enginetest::HeadlessGame {
    // Counts how many times an exact entry such as "A.update" appears in the shared trace.
    static int count(const std::string& entry) {
        return static_cast<int>(std::count(TracedState::trace.begin(), TracedState::trace.end(), entry));
    }
    // The pending requests, read by name as the debugger's watch window would.
    bool requestedReset() const { return rt::Reflect::field(rt::Dynamic(game), "_requestedReset").asBool(); }
    // After create this equals the running state, which the loop treats as no switch.
    GxStatePtr requestedState() const {
        return rt::Reflect::field(rt::Dynamic(game), "_requestedState").as<GxState>();
    }
    void dispatch(const char* type) { stage->dispatchEvent(std::make_shared<native::Event>(type)); }
};

// The accumulator starts at 16, one full step, and the first state is already created before any
// frame runs.
TEST_F(GameFixture, ConstructionAndCreate) {
    EXPECT_EQ(GxG::_game, game.get());
    EXPECT_EQ(game->_step, 16);
    EXPECT_EQ(game->_stepSeconds, 0.016);
    EXPECT_EQ(game->_maxAccumulation, 32);
    EXPECT_EQ(game->_accumulator, 16);
    EXPECT_EQ(stage->get_frameRate(), 60);
    // The first state is made and created inside create, not by the first step.
    EXPECT_EQ(TracedState::trace, (std::vector<std::string>{"A.create"}));
    EXPECT_FALSE(requestedReset());
    EXPECT_EQ(GxG::get_state(), game->_state);
    EXPECT_EQ(requestedState(), game->_state);
    EXPECT_EQ(GxG::timeScale, 1);
}

// Starting at 16, a 17 ms frame makes 33, which is capped at 32. One step takes 16 off, leaving
// 16, which is not above the step. So every frame runs exactly one step and the accumulator
// returns to 16. GxG::elapsed is the step in seconds, not the 17 ms frame.
TEST_F(GameFixture, EachFrameOf17MsRunsExactlyOneStepAndOneDraw) {
    native::Headless::runFrames(10);
    EXPECT_EQ(count("A.update"), 10);
    EXPECT_EQ(count("A.draw"), 10);
    EXPECT_EQ(game->_accumulator, 16);
    EXPECT_EQ(game->_elapsedMS, 17);
    EXPECT_DOUBLE_EQ(GxG::elapsed, 0.016);
}

// The accumulator before the frame, the frame length in ms, the steps expected and the accumulator
// left afterwards.
struct FrameCase {
    int accumulator;
    int frameMs;
    int steps;
    int left;
};

class GameFrames : public GameFixture, public ::testing::WithParamInterface<FrameCase> {};

// Whatever number of steps runs, zero included, a frame draws exactly once.
TEST_P(GameFrames, AccumulatorIsCappedAndComparedStrictly) {
    const FrameCase& c = GetParam();
    game->_accumulator = c.accumulator;
    native::Headless::setFramePeriod(c.frameMs);
    native::Headless::runFrames(1);
    EXPECT_EQ(count("A.update"), c.steps);
    EXPECT_EQ(game->_accumulator, c.left);
    EXPECT_EQ(count("A.draw"), 1);
}

// Each step needs more than 16 ms accumulated and removes 16. After a 5000 ms stall the sum is
// capped at 32, so one step runs and 16 is left.
INSTANTIATE_TEST_SUITE_P(Table, GameFrames,
                         ::testing::Values(FrameCase{16, 10, 1, 10},   // 26 > 16
                                           FrameCase{0, 16, 0, 16},    // 16 is not > 16
                                           FrameCase{0, 17, 1, 1},     //
                                           FrameCase{16, 33, 1, 16},   // 49 capped at 32
                                           FrameCase{16, 5000, 1, 16}  // a stall: slow down, no catch-up
                                           ));

// Losing focus shows the focus overlay, drops the stage to 10 frames a second and stops both steps
// and draws. Regaining focus hides the overlay and restores 60, and the next frame runs one step
// and one draw.
TEST_F(GameFixture, LosingFocusStopsStepsAndDrawsUntilItReturns) {
    dispatch(native::Event::DEACTIVATE);
    EXPECT_TRUE(game->_lostFocus);
    EXPECT_TRUE(game->_focus->visible);
    EXPECT_EQ(stage->get_frameRate(), 10);
    EXPECT_EQ(TracedState::trace.back(), "A.focusLost");

    native::Headless::runFrames(5);
    EXPECT_EQ(count("A.update"), 0);
    EXPECT_EQ(count("A.draw"), 0);

    dispatch(native::Event::ACTIVATE);
    EXPECT_FALSE(game->_lostFocus);
    EXPECT_FALSE(game->_focus->visible);
    EXPECT_EQ(stage->get_frameRate(), 60);
    EXPECT_EQ(TracedState::trace.back(), "A.focus");
    native::Headless::runFrames(1);
    EXPECT_EQ(count("A.update"), 1);
    EXPECT_EQ(count("A.draw"), 1);
}

// The switch asked for in A's second update waits for the next step. So A is still drawn once
// more, then destroyed before B is created.
TEST_F(GameFixture, ASwitchRequestedInAStepTakesEffectAtTheStartOfTheNext) {
    TracedState::onUpdate = [](TracedState& s) {
        if (s.label() == "A" && s.updates == 2) GxG::switchState(std::make_shared<OtherTracedState>());
    };
    native::Headless::runFrames(3);
    EXPECT_EQ(TracedState::trace,
              (std::vector<std::string>{"A.create", "A.update", "A.draw", "A.update", "A.draw", "A.destroy",
                                        "B.create", "B.update", "B.draw"}));
}

// Of two requests only the last is acted on, so B is created once. Asking for the already running
// state neither destroys nor recreates it.
TEST_F(GameFixture, TwoRequestsSwitchOnceToTheLastAndTheRunningStateIsNoSwitch) {
    auto last = std::make_shared<OtherTracedState>();
    GxG::switchState(std::make_shared<OtherTracedState>());
    GxG::switchState(last);
    native::Headless::runFrames(1);
    EXPECT_EQ(count("B.create"), 1);
    EXPECT_EQ(game->_state, last);

    GxG::switchState(last);
    native::Headless::runFrames(1);
    EXPECT_EQ(count("B.create"), 1);
    EXPECT_EQ(count("B.destroy"), 0);
}

// A null state would be destroyed into nothing: the request is refused and the pending one kept.
TEST_F(GameFixture, SwitchingToNullIsRefused) {
    auto pending = std::make_shared<OtherTracedState>();
    GxG::switchState(pending);
    EXPECT_THROW(GxG::switchState(nullptr), rt::Exception);
    EXPECT_EQ(requestedState(), pending);
    native::Headless::runFrames(1);
    EXPECT_EQ(game->_state, pending);
}

// A reset asked for after a switch in the same update wins. A is destroyed and a fresh A is
// created instead of B. The time scale, level, world bounds and divisions return to their
// defaults.
TEST_F(GameFixture, AResetRunsBeforeTheSwitchAndRestartsTheInitialState) {
    auto first = game->_state;
    GxG::timeScale = 3;
    GxG::level = 7;
    TracedState::onUpdate = [](TracedState& s) {
        if (s.updates == 1 && s.label() == "A") {
            GxG::switchState(std::make_shared<OtherTracedState>());
            GxG::resetGame();
        }
    };
    native::Headless::runFrames(2);
    EXPECT_EQ(TracedState::trace,
              (std::vector<std::string>{"A.create", "A.update", "A.draw", "A.destroy", "A.create", "A.update",
                                        "A.draw"}));
    EXPECT_NE(game->_state, first);
    EXPECT_EQ(GxG::timeScale, 1);
    EXPECT_EQ(GxG::level, 0);
    ASSERT_NE(GxG::worldBounds, nullptr);
    EXPECT_EQ(GxG::worldBounds->x, -10);
    EXPECT_EQ(GxG::worldBounds->width, 660);
    EXPECT_EQ(GxG::worldBounds->height, 500);
    EXPECT_EQ(GxG::worldDivisions, 6);
}

// resetState only requests a new object of the running state's class; the running object stays
// until the next step.
TEST_F(GameFixture, ResetStateMakesANewInstanceOfTheRunningClass) {
    GxG::switchState(std::make_shared<OtherTracedState>());
    native::Headless::runFrames(1);
    auto running = game->_state;
    GxG::resetState();
    EXPECT_NE(requestedState(), running);
    EXPECT_NE(std::dynamic_pointer_cast<OtherTracedState>(requestedState()), nullptr);
}

// The update and display rates to set, then the step, cap and update framerate expected from them.
struct RateCase {
    int update;
    int display;
    int step;
    int maxAccumulation;
    int framerate;
};

class GameRates : public GameFixture, public ::testing::WithParamInterface<RateCase> {};

// get_framerate reports 1000 divided by the whole-ms step: 60 gives a 16 ms step and reports 62,
// and -30 gives 33 and reports 30.
TEST_P(GameRates, RateSettersComputeStepAndCap) {
    const RateCase& c = GetParam();
    GxG::set_framerate(c.update);
    GxG::set_flashFramerate(c.display);
    EXPECT_EQ(game->_step, c.step);
    EXPECT_DOUBLE_EQ(game->_stepSeconds, c.step / 1000.0);
    EXPECT_EQ(game->_maxAccumulation, c.maxAccumulation);
    EXPECT_EQ(GxG::get_framerate(), c.framerate);
    EXPECT_EQ(GxG::get_flashFramerate(), std::abs(c.display));
}

INSTANTIATE_TEST_SUITE_P(Table, GameRates,
                         ::testing::Values(RateCase{60, 60, 16, 32, 62}, RateCase{60, 30, 16, 65, 62},
                                           RateCase{-30, -60, 33, 33, 30},  // absolute values; cap raised to step
                                           RateCase{5000, 60, 1, 32, 1000}  // a step of at least 1 ms
                                           ));

// A zero rate throws and leaves the 16 ms step in place.
TEST_F(GameFixture, ARateOfZeroIsRefused) {
    EXPECT_THROW(GxG::set_framerate(0), rt::Exception);
    EXPECT_EQ(game->_step, 16);
}

// The label is child 1, after the background, and uses the default font asset at size 8, white and
// centred.
TEST_F(GameFixture, SoundTrayShowsVolumeCentredUnderTheBars) {
    // The background, the label, then the ten bars.
    ASSERT_EQ(game->_soundTray->get_numChildren(), 12);
    auto label = std::dynamic_pointer_cast<native::TextField>(game->_soundTray->getChildAt(1));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->get_text(), "VOLUME");
    EXPECT_EQ(label->x, 0);
    EXPECT_EQ(label->y, 16);
    EXPECT_EQ(label->get_width(), 80);
    EXPECT_EQ(label->get_height(), 30);
    EXPECT_TRUE(label->multiline);
    EXPECT_TRUE(label->get_wordWrap());
    EXPECT_FALSE(label->selectable);
    auto format = label->get_defaultTextFormat();
    auto font = Assets::getFont(GxAssets::defaultFont);
    ASSERT_TRUE(font);
    EXPECT_EQ(format->font, font->fontName);
    EXPECT_EQ(format->size, 8);
    EXPECT_EQ(format->color, 0xFFFFFF);
    EXPECT_EQ(format->align, native::TextFormatAlign::CENTER);

    // Drawn: white text below the bars' baseline, centred on the tray.
    game->showSoundTray(true);
    auto canvas = std::make_shared<native::BitmapData>(80, 50, true, 0);
    canvas->draw(game->_soundTray);
    int white = 0;
    double sumX = 0;
    for (int y = 15; y < 50; ++y)
        for (int x = 0; x < 80; ++x)
            if (((canvas->getPixel32(x, y) >> 16) & 0xFF) > 128) ++white, sumX += x;
    ASSERT_GT(white, 20);
    // The mean x of the white pixels must lie within 4 of 40, the middle of the 80-pixel-wide
    // tray.
    EXPECT_NEAR(sumX / white, 40, 4);
}

TEST_F(GameFixture, SoundTrayLightsBarsThenSlidesAwayAfterASecond) {
    struct BarCase {
        double volume;
        bool mute;
        int lit;
    };
    // A volume of 0.45 lights 5 bars and 0.44 lights 4, so the boundary falls halfway between
    // bars. Mute lights none even at full volume.
    for (const BarCase& c : {BarCase{0.45, false, 5}, BarCase{0.44, false, 4}, BarCase{1, true, 0}}) {
        GxG::volume = c.volume;
        GxG::mute = c.mute;
        game->showSoundTray(true);
        int lit = 0;
        for (const auto& bar : game->_soundTrayBars) lit += bar->alpha == 1 ? 1 : 0;
        EXPECT_EQ(lit, c.lit) << c.volume;
    }
    GxG::mute = false;
    EXPECT_TRUE(game->_soundTray->visible);
    EXPECT_EQ(game->_soundTray->y, 0);

    native::Headless::runFrames(58);  // 986 ms: still shown
    EXPECT_EQ(game->_soundTray->y, 0);
    dispatch(native::Event::DEACTIVATE);  // the tray keeps moving while focus is lost
    int frames = 0;
    while (game->_updateSoundTray && frames < 100) frames += native::Headless::runFrames(1);
    EXPECT_FALSE(game->_updateSoundTray);
    EXPECT_FALSE(game->_soundTray->visible);
    EXPECT_LE(game->_soundTray->y, -game->_soundTray->get_height());
    EXPECT_LE(frames, 10);
}

TEST_F(GameFixture, PluginsAndTheGlobalTweenerRunAfterTheState) {
    std::vector<std::string>& trace = TracedState::trace;
    auto plugin = std::make_shared<Thing>();
    plugin->name = "plugin";
    plugin->trace = &trace;
    GxG::plugins.push_back(plugin);
    auto tween = std::make_shared<FakeTween>();
    tween->name = "tweener";
    tween->trace = &trace;
    GxG::tweener->addTween(tween, true);
    // The setup entries are cleared so that only one frame's order is compared: plugins update
    // before the state, the tweener runs after it, and plugins draw after the state draws.
    trace.clear();

    native::Headless::runFrames(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"plugin.update", "A.update", "tweener.tween", "A.draw",
                                               "plugin.draw"}));
}

}  // namespace
