/*
 * Drives the debugger's toolbar (VCR) and its visual-debug toggle (Vis) in a headless game the way
 * a user would. Each test moves the pointer, presses and releases at stage coordinates computed
 * from the toolbar's layout, and advances frames so the buttons see the pointer. The fixture runs
 * one frame before raising the overlay. Every helper click costs exactly one frame, and the step
 * and runtime counts below depend on that. Game steps are measured by counting entries in the
 * traced state's shared log, not by reading the loop's own counters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/HeadlessGame.h"
#include "engine/system/GxDebugger.h"
#include "engine/system/debug/VCR.h"
#include "engine/system/debug/Vis.h"
#include "engine/system/input/GxMouse.h"
#include "engine/system/replay/GxReplay.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/text/TextField.h"
#include "platform/ui/Mouse.h"

namespace {

// A request field of the game object, read by name.
rt::Dynamic priv(const std::shared_ptr<GxGame>& game, const char* name) {
    // Reads through rt::Reflect by name, for members such as _recordingRequested that the tests do
    // not reach directly.
    return rt::Reflect::field(rt::Dynamic(game), name);
}

class VCRTest : public enginetest::HeadlessGame {
protected:
    void SetUp() override {
        HeadlessGame::SetUp();
        frames(1);  // the toolbar hooks to the stage's pointer events on its first frame
        show(true);
    }
    VCR& vcr() { return *game->_debugger->vcr; }
    Vis& vis() { return *game->_debugger->vis; }
    // Sets both the debugger's own visibility and the game's _debuggerUp flag; the tests always
    // change the two together.
    void show(bool up) {
        game->_debugger->visible = up;
        game->_debuggerUp = up;
    }
    // The centre of a button on the stage.
    int cx(const native::Bitmap& b) const { return static_cast<int>(game->_debugger->vcr->x + b.x + 5); }
    int cy() const { return static_cast<int>(game->_debugger->vcr->y + 5); }
    // Press at one place and release at another, in one frame.
    void press(int x1, int x2) {
        moveTo(x1, cy());
        button(true, x1, cy());
        moveTo(x2, cy());
        button(false, x2, cy());
        frames(1);
    }
    void click(const native::Bitmap& b) { press(cx(b), cx(b)); }
    // Each step of the traced state logs "A.update", so the difference between two calls is the
    // number of steps the game ran in between.
    static int steps() {
        return static_cast<int>(std::count(TracedState::trace.begin(), TracedState::trace.end(), "A.update"));
    }
};

// The six buttons sit 18 apart (0, 18, ..., 90). Record-on and stop share the record slot at 18,
// and play shares the pause slot at 72.
TEST_F(VCRTest, TheToolbarIsCentredInTheTitleBarWithItsButtonsInARow) {
    const native::Bitmap* row[] = {vcr()._open.get(), vcr()._recordOff.get(), vcr()._gx.get(),
                                   vcr()._restart.get(), vcr()._pause.get(), vcr()._step.get()};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(row[i]->x, 18 * i) << i;
    for (const native::Bitmap* shared : {vcr()._recordOn.get(), vcr()._stop.get()}) {
        EXPECT_EQ(shared->x, 18);
        EXPECT_FALSE(shared->visible);
    }
    EXPECT_EQ(vcr()._play->x, 72);
    EXPECT_FALSE(vcr()._play->visible);
    // The hidden time display is as wide as the row and right of it, which makes the toolbar 202 wide.
    EXPECT_EQ(vcr()._runtimeDisplay->x, 101);
    EXPECT_EQ(vcr()._runtimeDisplay->get_width(), 101);
    EXPECT_FALSE(vcr()._runtimeDisplay->visible);
    // (640 - 101) * 0.5 = 269.5: half of the 202 width is what gets centred in the 640-wide stage.
    EXPECT_EQ(vcr().x, (640 - 202 * 0.5) * 0.5);
    EXPECT_EQ(vcr().y, 2);
    // The toggle is 11 wide and sits 4 from the right edge: 640 - 15 = 625.
    EXPECT_EQ(vis().x, 640 - 11 - 4);
    EXPECT_EQ(vis().y, 2);
}

// The press at x 630 falls on the visual-debug toggle, which starts at 625, so all three controls
// are tried while hidden.
TEST_F(VCRTest, TheHiddenOverlaysButtonsDoNothing) {
    show(false);
    click(*vcr()._recordOff);
    click(*vcr()._pause);
    moveTo(630, 7);
    button(true, 630, 7);
    button(false, 630, 7);
    frames(1);
    EXPECT_FALSE(priv(game, "_recordingRequested").asBool() || game->_recording);
    EXPECT_FALSE(vcr().paused);
    EXPECT_FALSE(GxG::visualDebug);
    // A press made while hidden does not act on a release once shown.
    moveTo(cx(*vcr()._pause), cy());
    button(true, cx(*vcr()._pause), cy());
    frames(1);
    show(true);
    button(false, cx(*vcr()._pause), cy());
    frames(1);
    EXPECT_FALSE(vcr().paused);
}

// While recording, the other controls are dimmed to 0.35 and pause and step do nothing. The
// runtime counts the three frames of the record, pause and step clicks.
TEST_F(VCRTest, RecordStartsARecordingThatOnlyTheRecordButtonStops) {
    click(*vcr()._recordOff);
    EXPECT_TRUE(game->_recording);
    EXPECT_TRUE(vcr()._recordOn->visible);
    EXPECT_FALSE(vcr()._recordOff->visible);
    for (const native::Bitmap* b : {vcr()._open.get(), vcr()._restart.get(), vcr()._pause.get(), vcr()._step.get()})
        EXPECT_EQ(b->alpha, 0.35);
    EXPECT_EQ(vcr()._recordOn->alpha, 1);

    click(*vcr()._pause);
    click(*vcr()._step);
    EXPECT_FALSE(vcr().paused);
    EXPECT_FALSE(vcr().stepRequested);
    EXPECT_EQ(vcr()._runtime, 3 * game->_step);
    EXPECT_TRUE(vcr()._runtimeDisplay->visible);
    EXPECT_EQ(vcr()._runtimeDisplay->get_text(), "0:00.00");

    click(*vcr()._recordOff);
    EXPECT_FALSE(game->_recording);
    EXPECT_TRUE(vcr()._recordOff->visible);
    EXPECT_FALSE(vcr()._recordOn->visible);
}

// Pausing shows the system cursor and holds the loop; step then runs one step within its click's
// frame.
TEST_F(VCRTest, PauseHoldsTheLoopAndStepRunsExactlyOneStep) {
    click(*vcr()._pause);
    EXPECT_TRUE(vcr().paused);
    EXPECT_TRUE(vcr()._play->visible);
    EXPECT_TRUE(native::Mouse::_isShown());
    const int before = steps();
    frames(3);
    EXPECT_EQ(steps(), before);

    click(*vcr()._step);
    EXPECT_EQ(steps(), before + 1);
    EXPECT_FALSE(vcr().stepRequested);
    frames(3);
    EXPECT_EQ(steps(), before + 1);

    click(*vcr()._play);
    EXPECT_FALSE(vcr().paused);
    EXPECT_FALSE(native::Mouse::_isShown());
    frames(2);
    // The play click's own frame plus frames(2) run three steps, on top of the one from step:
    // before + 4.
    EXPECT_EQ(steps(), before + 4);
}

// Step on a running game runs its one step in the click's frame and leaves the game paused with
// play showing.
TEST_F(VCRTest, StepWhileRunningPausesAfterOneStep) {
    const int before = steps();
    click(*vcr()._step);
    EXPECT_TRUE(vcr().paused);
    EXPECT_TRUE(vcr()._play->visible);
    EXPECT_EQ(steps(), before + 1);
    frames(2);
    EXPECT_EQ(steps(), before + 1);
}

TEST_F(VCRTest, PauseAndPlayLeaveAShownSystemCursorAlone) {
    GxG::mouse->set_systemCursor(true);
    click(*vcr()._pause);
    click(*vcr()._play);
    EXPECT_TRUE(native::Mouse::_isShown());
}

// Record on a paused game unpauses it first, so the pause button, not play, is shown.
TEST_F(VCRTest, RecordWhilePausedResumesFirst) {
    click(*vcr()._pause);
    click(*vcr()._recordOff);
    EXPECT_FALSE(vcr().paused);
    EXPECT_TRUE(vcr()._pause->visible);
    EXPECT_TRUE(game->_recording);
}

TEST_F(VCRTest, RestartReplaysTheRecordingAndTheRecordButtonStopsIt) {
    click(*vcr()._recordOff);
    // A key-down with code 65 is injected while recording so the replay holds frames to play back.
    native::Headless::inject(stage, std::make_shared<native::KeyboardEvent>(native::KeyboardEvent::KEY_DOWN, true,
                                                                             false, 0, 65));
    frames(3);
    click(*vcr()._recordOff);
    ASSERT_GT(game->_replay->frameCount, 0);

    click(*vcr()._restart);
    EXPECT_TRUE(game->_replaying);
    EXPECT_TRUE(vcr()._stop->visible);
    click(*vcr()._stop);
    EXPECT_FALSE(game->_replaying);
    EXPECT_TRUE(vcr()._recordOff->visible);
}

// Press on pause and release on step, then the reverse: neither button acts, and both pressing
// flags end cleared.
TEST_F(VCRTest, PressingOneButtonAndReleasingOnAnotherDoesNothing) {
    press(cx(*vcr()._pause), cx(*vcr()._step));
    press(cx(*vcr()._step), cx(*vcr()._pause));
    EXPECT_FALSE(vcr().paused);
    EXPECT_FALSE(vcr()._pressingPause || vcr()._pressingStep);
}

TEST_F(VCRTest, APointerOnAButtonsEdgeIsOverIt) {
    const double left = vcr().x + vcr()._pause->x;
    // Both left and left + 11 count as over, so the hit area spans 12 pixels including both edges;
    // one pixel further left does not.
    for (double x : {left, left + 11}) {
        stage->setMousePosition(x, 5);
        EXPECT_TRUE(vcr().checkOver());
        EXPECT_TRUE(vcr()._overPause) << x;
    }
    stage->setMousePosition(left - 1, 5);
    vcr().checkOver();
    EXPECT_FALSE(vcr()._overPause);
    // 0.8 is the pause button's alpha when the pointer is not over it.
    EXPECT_EQ(vcr()._pause->alpha, 0.8);
}

TEST_F(VCRTest, TheRunningTimeShowsMinutesAndWholeSeconds) {
    // 75400 comes out as 1 minute 15 seconds, and the hundredths show 00 rather than 40, so only
    // whole seconds are displayed.
    vcr().updateRuntime(75400);
    EXPECT_EQ(vcr()._runtimeDisplay->get_text(), "1:15.00");
}

// Alphas: 0.6 when hovered and off, 1 on right after the click, 0.9 on and not hovered, 0.5 off
// and not hovered. The second toggle moves away before its frame, so 0.5 is read with no hovered
// frame between.
TEST_F(VCRTest, TheToggleFlipsVisualDebugAndShowsItInItsAlpha) {
    const int x = static_cast<int>(vis().x + 5);
    moveTo(x, 7);
    frames(1);
    EXPECT_EQ(vis()._bounds->alpha, 0.6);
    button(true, x, 7);
    button(false, x, 7);
    frames(1);
    EXPECT_TRUE(GxG::visualDebug);
    EXPECT_EQ(vis()._bounds->alpha, 1);
    moveTo(300, 300);
    frames(1);
    EXPECT_EQ(vis()._bounds->alpha, 0.9);
    moveTo(x, 7);
    button(true, x, 7);
    button(false, x, 7);
    moveTo(300, 300);
    frames(1);
    EXPECT_FALSE(GxG::visualDebug);
    EXPECT_EQ(vis()._bounds->alpha, 0.5);
}

TEST_F(VCRTest, DestroyedButtonsIgnoreThePointer) {
    // Copies of the toolbar and toggle pointers keep both objects alive, so their fields can still
    // be checked after the debugger is destroyed.
    auto toolbar = game->_debugger->vcr;
    auto toggle = game->_debugger->vis;
    game->_debugger->destroy();
    EXPECT_EQ(toolbar->_open, nullptr);
    EXPECT_EQ(toggle->_bounds, nullptr);
    moveTo(400, 7);
    button(true, 400, 7);
    button(false, 400, 7);
    frames(1);
    EXPECT_FALSE(GxG::visualDebug);
    GxG::stopReplay();  // no toolbar to tell, no crash
}

}  // namespace
