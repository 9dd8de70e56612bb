/*
 * Checks the mouse through InputFixture. Pointer moves, button events and wheel events are
 * injected, frames() runs the game, and onStep or afterEvents hooks sample the mouse while a frame
 * runs. The button state is one code, _current, read here as 2 just pressed, 1 held, -1 just
 * released, 0 up, and -2 pressed and released within one step; pressed, justPressed and
 * justReleased derive from it. Position tracking, the cursor image and the system pointer depend
 * on show and hide, while replays, an overlay holding the pointer and the watch window each divert
 * button and wheel events.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InputFixture.h"
#include "engine/GxAssets.h"
#include "engine/GxCamera.h"
#include "engine/GxRect.h"
#include "engine/plugin/brontavelix/GxMath.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Sprite.h"
#include "platform/ui/Mouse.h"
#include "runtime/ClassInfo.h"
#include "runtime/Numbers.h"

namespace {

using inputtest::InputFixture;

// A cursor given as a class: made without arguments.
class CursorSprite : public native::Sprite {};

}  // namespace

// Registers CursorSprite with the runtime under a name, so load can resolve it from a class value
// and construct it.
RT_CLASS(CursorSprite, native::Sprite, "tests.CursorSprite") {}

namespace {

// One camera and pointer setup, with the expected floored screen position and the unrounded view
// position.
struct PositionCase {
    const char* name;
    double cameraX, cameraY, zoom, scrollX, scrollY;
    int pointerX, pointerY;
    int screenX, screenY;      // floored, main camera
    double viewX, viewY;       // getScreenPosition, unrounded
};

class MousePositions : public InputFixture, public ::testing::WithParamInterface<PositionCase> {};

// Screen coordinates are the pointer minus the camera offset, divided by zoom and floored. x and y
// add the scroll to the floored value, while getScreenPosition and getWorldPosition keep the
// fractions. getWorldPosition fills and returns the point it is given.
TEST_P(MousePositions, ScreenAndWorldPositionFollowTheCamera) {
    const PositionCase& c = GetParam();
    // The camera position is converted with rt::toInt; the camera is 200 by 200.
    auto camera = std::make_shared<GxCamera>(rt::toInt(c.cameraX), rt::toInt(c.cameraY), 200, 200, c.zoom);
    GxG::resetCameras(camera);
    camera->scroll->x = c.scrollX;
    camera->scroll->y = c.scrollY;
    GxMouse& mouse = *GxG::mouse;
    mouse.show();
    moveTo(c.pointerX, c.pointerY);
    frames();

    EXPECT_EQ(mouse.screenX, c.screenX);
    EXPECT_EQ(mouse.screenY, c.screenY);
    EXPECT_EQ(mouse.x, c.screenX + c.scrollX);
    EXPECT_EQ(mouse.y, c.screenY + c.scrollY);
    auto view = mouse.getScreenPosition();
    EXPECT_DOUBLE_EQ(view->x, c.viewX);
    EXPECT_DOUBLE_EQ(view->y, c.viewY);
    auto given = std::make_shared<GxPoint>();
    EXPECT_EQ(mouse.getWorldPosition(camera, given), given);
    EXPECT_DOUBLE_EQ(given->x, c.viewX + c.scrollX);
    EXPECT_DOUBLE_EQ(given->y, c.viewY + c.scrollY);
}

// ZoomedAndScrolled: 100 / 2.25 = 44.4, floored to 44, and 50 / 2.25 = 22.2, floored to 22.
// OffsetCamera: (50 - 10) / 2 = 20 and (60 - 20) / 2 = 20. FlooredOnScreenOnly: 5 / 2 = 2.5 shows
// as 2 on screen, while the world position keeps 2.5 plus the scroll.
INSTANTIATE_TEST_SUITE_P(
    Table, MousePositions,
    ::testing::Values(PositionCase{"ZoomedAndScrolled", 0, 0, 2.25, 100, 50, 100, 50, 44, 22, 100 / 2.25, 50 / 2.25},
                      PositionCase{"OffsetCamera", 10, 20, 2, 0, 0, 50, 60, 20, 20, 20, 20},
                      PositionCase{"FlooredOnScreenOnly", 0, 0, 2, -7, 3, 5, 5, 2, 2, 2.5, 2.5}),
    [](const ::testing::TestParamInfo<PositionCase>& info) { return std::string(info.param.name); });

// While hidden, the mouse keeps its last position and ignores moves. Show takes up the pointer
// position already reached on the next frame, and the cursor container moves with it.
TEST_F(InputFixture, PositionOnlyFollowsThePointerWhileTheCursorIsShown) {
    GxMouse& mouse = *GxG::mouse;
    moveTo(40, 30);
    frames();
    EXPECT_EQ(mouse.screenX, 0);
    EXPECT_EQ(mouse._globalScreenPosition->x, 0);

    mouse.show();
    frames();
    EXPECT_EQ(mouse.screenX, 40);
    EXPECT_EQ(mouse.screenY, 30);
    EXPECT_EQ(mouse._cursorContainer->x, 40);  // the cursor image follows the pointer
    EXPECT_EQ(mouse._cursorContainer->y, 30);

    mouse.hide();
    moveTo(90, 90);
    frames();
    EXPECT_EQ(mouse.screenX, 40);
}

// With zoom 2 and scroll x 100, pointer 21,21 gives screen 10.5, floored to 10, and world 110. The
// point at 10 counts as inside a 10-wide rect from 0, so the far edge is included. The first
// argument picks world (true) or screen (false) coordinates.
TEST_F(InputFixture, MouseInRectangleUsesFlooredWorldOrScreenPosition) {
    auto camera = std::make_shared<GxCamera>(0, 0, 200, 200, 2);
    GxG::resetCameras(camera);
    camera->scroll->x = 100;
    GxG::mouse->show();
    moveTo(21, 21);  // screen (10, 10), world (110, 10)
    frames();
    const auto screenRect = std::make_shared<GxRect>(0, 0, 10, 10);
    const auto worldRect = std::make_shared<GxRect>(100, 0, 10, 10);
    EXPECT_TRUE(GxMath::mouseInGxRect(false, screenRect));
    EXPECT_FALSE(GxMath::mouseInGxRect(true, screenRect));
    EXPECT_TRUE(GxMath::mouseInGxRect(true, worldRect));
    EXPECT_FALSE(GxMath::mouseInGxRect(false, worldRect));
}

// A wheel value lasts exactly one step: 3 is seen, then 0 in the next step, then -1.
TEST_F(InputFixture, WheelIsSeenByOneStepAndClearedAfterIt) {
    std::vector<int> seen;
    onStep([&] { seen.push_back(GxG::mouse->wheel); });
    wheel(3);
    frames(2);
    wheel(-1);
    frames();
    EXPECT_EQ(seen, (std::vector<int>{3, 0, -1}));
    EXPECT_EQ(GxG::mouse->wheel, 0);
}

// Events fed before one frame, and the button code that frame's step should then see.
struct ButtonFrame {
    std::string events;  // 'D' down, 'U' up
    int code;
};

struct ButtonCase {
    const char* name;
    bool shown;
    std::vector<ButtonFrame> frames;
};

class ButtonTransitions : public InputFixture, public ::testing::WithParamInterface<ButtonCase> {};

// Each step also checks the three queries against _current: pressed for positive codes,
// justPressed for 2, justReleased for -1.
TEST_P(ButtonTransitions, CodeSeenByEachStep) {
    const ButtonCase& c = GetParam();
    if (c.shown) GxG::mouse->show();
    std::vector<int> seen;
    onStep([&] {
        const GxMouse& m = *GxG::mouse;
        seen.push_back(m._current);
        EXPECT_EQ(m.pressed(), m._current > 0);
        EXPECT_EQ(m.justPressed(), m._current == 2);
        EXPECT_EQ(m.justReleased(), m._current == -1);
    });
    std::vector<int> want;
    for (const ButtonFrame& f : c.frames) {
        // 'D' feeds a down event and any other character an up event.
        for (char e : f.events) button(e == 'D');
        frames();
        want.push_back(f.code);
    }
    EXPECT_EQ(seen, want);
}

// Down and up in one frame read -1, then 0. Down, up, down read as a fresh press of 2.
INSTANTIATE_TEST_SUITE_P(
    Table, ButtonTransitions,
    ::testing::Values(ButtonCase{"HeldThenReleased", true, {{"D", 2}, {"", 1}, {"U", -1}, {"", 0}}},
                      ButtonCase{"ClickWithinOneStep", true, {{"DU", -1}, {"", 0}}},
                      ButtonCase{"DownUpDown", true, {{"DUD", 2}, {"", 1}}},
                      // Hidden cursor: nothing ages the code, so a click stays just pressed.
                      ButtonCase{"NotShownYet", false, {{"D", 2}, {"", 2}, {"U", -1}, {"", -1}}}),
    [](const ::testing::TestParamInfo<ButtonCase>& info) { return std::string(info.param.name); });

// Without show, the press stays just pressed across frames; only resetInput clears it, along with
// _last.
TEST_F(InputFixture, ClickBeforeTheFirstShowStaysJustPressedUntilAReset) {
    button(true);
    frames(3);
    EXPECT_TRUE(GxG::mouse->justPressed());
    GxG::resetInput();
    EXPECT_FALSE(GxG::mouse->justPressed());
    EXPECT_EQ(GxG::mouse->_last, 0);
}

// A playback sample with button -2 is a press and release inside one step. A live up event leaves
// it at -2 for one frame, then it decays to 0.
TEST_F(InputFixture, PressAndReleaseWithinOneStepFromAReplay) {
    GxMouse& mouse = *GxG::mouse;
    mouse.show();
    mouse.playback(std::make_shared<MouseRecord>(12, 14, -2, 0));
    EXPECT_TRUE(mouse.justPressed());
    EXPECT_TRUE(mouse.justReleased());
    EXPECT_FALSE(mouse.pressed());
    button(false);  // an up event leaves it
    frames();
    EXPECT_EQ(mouse._current, -2);
    frames();
    EXPECT_EQ(mouse._current, 0);
}

// record gives a sample only when the position moved, the button code is not 0, or the wheel
// differs from the previous step. So press, hold and release each give one, while idle steps give
// none.
TEST_F(InputFixture, RecordGivesASampleWhileMovingPressedOrWheeling) {
    GxMouse& mouse = *GxG::mouse;
    mouse.show();
    std::vector<std::string> samples;
    onStep([&] {
        auto r = GxG::mouse->record();
        samples.push_back(r ? std::to_string(r->x) + "," + std::to_string(r->y) + "," + std::to_string(r->button) +
                                  "," + std::to_string(r->wheel)
                            : "none");
    });
    frames();            // idle
    moveTo(30, 40);
    frames();            // moved
    frames();            // idle
    button(true, 30, 40);
    frames(2);           // pressed, held: a sample each step though the pointer is still
    button(false, 30, 40);
    frames(2);           // released, then idle
    wheel(2);
    frames();            // wheeled
    frames();            // the wheel went back to 0: a change again
    frames();
    EXPECT_EQ(samples, (std::vector<std::string>{"none", "30,40,0,0", "none", "30,40,2,0", "30,40,1,0",
                                                 "30,40,-1,0", "none", "30,40,0,2", "30,40,0,0", "none"}));
}

// playback restores the button code, wheel and position and moves the cursor, but leaves _last as
// it was.
TEST_F(InputFixture, PlaybackPutsTheSampleBackAndPlacesTheCursor) {
    GxMouse& mouse = *GxG::mouse;
    mouse.show();
    mouse._last = 2;
    mouse.playback(std::make_shared<MouseRecord>(33, 44, 1, -3));
    EXPECT_EQ(mouse._current, 1);
    EXPECT_EQ(mouse._last, 2);
    EXPECT_EQ(mouse.wheel, -3);
    EXPECT_EQ(mouse.screenX, 33);
    EXPECT_EQ(mouse.y, 44);
    EXPECT_EQ(mouse._cursorContainer->x, 33);
    mouse.playback(nullptr);  // a step without a sample changes nothing
    EXPECT_EQ(mouse._current, 1);
}

// The cursor container is the game's input container, with mouse events off, and starts empty and
// hidden. show with no graphic loads the default cursor at scale 1 with no offset, ignoring the
// given numbers; with a bitmap it applies scale and offsets. A later plain show keeps the custom
// cursor. unload reverts to the default while shown and removes the cursor while hidden.
TEST_F(InputFixture, ShowLoadsTheDefaultCursorOnceAndKeepsACustomOne) {
    GxMouse& mouse = *GxG::mouse;
    const auto container = mouse._cursorContainer;
    EXPECT_EQ(container, game->_inputContainer);
    EXPECT_FALSE(container->mouseEnabled);
    EXPECT_FALSE(container->mouseChildren);
    EXPECT_FALSE(mouse.get_visible());
    EXPECT_EQ(container->get_numChildren(), 0);

    const auto defaultImage = GxAssets::getBitmapData(GxAssets::imgDefaultCursor);
    ASSERT_TRUE(defaultImage);
    auto bitmapOf = [&] { return std::dynamic_pointer_cast<native::Bitmap>(mouse._cursor); };

    mouse.show(rt::Dynamic(), 3, 4, 5);  // no graphic: the default, at scale 1 and no offset
    EXPECT_TRUE(mouse.get_visible());
    EXPECT_TRUE(container->visible);
    ASSERT_TRUE(bitmapOf());
    EXPECT_EQ(bitmapOf()->bitmapData, defaultImage);
    EXPECT_EQ(mouse._cursor->scaleX, 1);
    EXPECT_EQ(mouse._cursor->x, 0);

    const auto custom = std::make_shared<native::BitmapData>(4, 4, true, 0);
    mouse.show(custom, 2, -3, -4);
    ASSERT_TRUE(bitmapOf());
    EXPECT_EQ(bitmapOf()->bitmapData, custom);
    EXPECT_EQ(mouse._cursor->scaleX, 2);
    EXPECT_EQ(mouse._cursor->scaleY, 2);
    EXPECT_EQ(mouse._cursor->x, -3);
    EXPECT_EQ(mouse._cursor->y, -4);
    EXPECT_EQ(container->get_numChildren(), 1);

    mouse.show();
    EXPECT_EQ(bitmapOf()->bitmapData, custom);

    mouse.unload();  // shown: back to the default cursor
    EXPECT_EQ(bitmapOf()->bitmapData, defaultImage);
    EXPECT_EQ(container->get_numChildren(), 1);

    mouse.hide();
    EXPECT_FALSE(mouse.get_visible());
    EXPECT_FALSE(container->visible);
    mouse.unload();  // hidden: no cursor at all
    EXPECT_FALSE(mouse._cursor);
    EXPECT_EQ(container->get_numChildren(), 0);
}

// load accepts a registered class, constructed with no arguments, or an asset path resolved
// through GxAssets. A value like the number 5 falls back to the default cursor. Each load replaces
// the previous child, so the container holds one.
TEST_F(InputFixture, LoadTakesAClassABitmapAnAssetIdOrFallsBackToTheDefault) {
    GxMouse& mouse = *GxG::mouse;
    mouse.load(rt::Dynamic(rt::Type::resolveClass("tests.CursorSprite")));
    EXPECT_TRUE(std::dynamic_pointer_cast<CursorSprite>(mouse._cursor));

    mouse.load("assets/cursor.png", 2);
    auto bitmap = std::dynamic_pointer_cast<native::Bitmap>(mouse._cursor);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->bitmapData, GxAssets::getBitmapData("assets/cursor.png"));

    mouse.load(rt::Dynamic(5));
    bitmap = std::dynamic_pointer_cast<native::Bitmap>(mouse._cursor);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->bitmapData, GxAssets::getBitmapData(GxAssets::imgDefaultCursor));
    EXPECT_EQ(mouse._cursorContainer->get_numChildren(), 1);
}

// The system pointer is hidden by default and shown while the focus is away. Regaining focus hides
// it again and resets the button code. With set_systemCursor(true) it stays shown across a focus
// round trip.
TEST_F(InputFixture, SystemPointerHiddenUnlessAskedForOrTheFocusIsAway) {
    GxMouse& mouse = *GxG::mouse;
    EXPECT_FALSE(native::Mouse::_isShown());
    native::Headless::injectFocus(false);
    frames();
    EXPECT_TRUE(native::Mouse::_isShown());
    mouse._current = 2;
    native::Headless::injectFocus(true);
    frames();
    EXPECT_FALSE(native::Mouse::_isShown());
    EXPECT_EQ(mouse._current, 0);  // regaining the focus resets the button

    mouse.set_systemCursor(true);
    EXPECT_TRUE(native::Mouse::_isShown());
    native::Headless::injectFocus(false);
    native::Headless::injectFocus(true);
    frames();
    EXPECT_TRUE(native::Mouse::_isShown());
}

// While the debugger is up and holds the pointer, presses and the wheel go to the overlay. A press
// made while the pointer was outside stays at 2, because its release was taken by the overlay.
TEST_F(InputFixture, AnOverlayWithThePointerTakesButtonAndWheel) {
    GxMouse& mouse = *GxG::mouse;
    std::vector<int> wheels;
    onStep([&] { wheels.push_back(GxG::mouse->wheel); });
    game->_debuggerUp = true;
    game->hasMouse = true;
    button(true);
    wheel(1);
    frames();
    EXPECT_EQ(mouse._current, 0);
    EXPECT_EQ(wheels, std::vector<int>{0});
    game->hasMouse = false;
    button(true);
    frames();
    game->hasMouse = true;
    button(false);
    frames();
    EXPECT_EQ(mouse._current, 2);  // the release went to the overlay
}

// While the watch window edits, a press submits the edit once and is still applied to the mouse.
TEST_F(InputFixture, APressWhileTheWatchWindowEditsSubmitsTheEditAndCounts) {
    game->_debuggerUp = true;
    game->watchEditing = true;
    button(true);
    frames();
    EXPECT_EQ(game->submits, 1);
    EXPECT_TRUE(GxG::mouse->pressed());
}

// Names that cancel a replay, and whether a mouse press should end it.
struct MouseCancelCase {
    const char* name;
    std::vector<std::string> cancelKeys;
    bool cancels;
};

class MouseReplayCancel : public InputFixture, public ::testing::WithParamInterface<MouseCancelCase> {};

// A press cancels when MOUSE or ANY is listed, and in every case it is kept from _current.
TEST_P(MouseReplayCancel, PressEndsThePlaybackWhenMouseOrAnyIsListed) {
    const MouseCancelCase& c = GetParam();
    startEmptyReplay();
    game->_replayCancelKeys = c.cancelKeys;
    int called = 0;
    game->_replayCallback = [&] { ++called; };
    button(true);
    frames();
    EXPECT_EQ(called, c.cancels ? 1 : 0);
    EXPECT_EQ(GxG::mouse->_current, 0);  // the press is never applied
}

INSTANTIATE_TEST_SUITE_P(Table, MouseReplayCancel,
                         ::testing::Values(MouseCancelCase{"Mouse", {"A", "MOUSE"}, true},
                                           MouseCancelCase{"Any", {"ANY"}, true},
                                           MouseCancelCase{"KeysOnly", {"A", "SPACE"}, false}),
                         [](const ::testing::TestParamInfo<MouseCancelCase>& info) {
                             return std::string(info.param.name);
                         });

// During a replay, up and wheel events are dropped, so the press from before playback reads 2 and
// the wheel 0 in every afterEvents sample.
TEST_F(InputFixture, ReleaseAndWheelAreIgnoredDuringAReplay) {
    button(true);
    frames();
    startEmptyReplay();
    std::vector<int> currents, wheels;
    afterEvents([&] {
        currents.push_back(GxG::mouse->_current);
        wheels.push_back(GxG::mouse->wheel);
    });
    button(false);
    wheel(4);
    frames();
    EXPECT_EQ(currents, (std::vector<int>{2, 2}));
    EXPECT_EQ(wheels, (std::vector<int>{0, 0}));
}

}  // namespace
