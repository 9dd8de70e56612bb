/*
 * Checks the touch manager through InputFixture. Fingers are begun, moved and ended by id,
 * frames() runs the game, and onStep hooks record what each step sees. Active touches sit in
 * touches and are found by finger id through _touchesCache. A lifted touch reads -1, then 0, and
 * is then moved to _inactiveTouches to be reused for the next finger. Touches share the
 * button-style codes (2 just pressed, 1 held, -1 just released) and carry screen and world
 * positions derived from the game object's offset and the camera.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "InputFixture.h"
#include "engine/GxCamera.h"
#include "platform/ui/Multitouch.h"

namespace {

using inputtest::InputFixture;

// What a step saw of the touches: "id:code@x,y" for each active touch in order.
std::vector<std::string> seen(const GxTouchManager& manager) {
    std::vector<std::string> out;
    // Positions are cast to int, so fractional coordinates are truncated in the string.
    for (const GxTouchPtr& t : manager.touches)
        out.push_back(std::to_string(t->get_touchPointID()) + ":" + std::to_string(t->_current) + "@" +
                      std::to_string(static_cast<int>(t->x)) + "," + std::to_string(static_cast<int>(t->y)));
    return out;
}

// Ids of a touch list in order, used to compare the justStarted and justReleased results.
std::vector<int> ids(const GxTouchManager::TouchList& touches) {
    std::vector<int> out;
    for (const GxTouchPtr& t : *touches) out.push_back(t->get_touchPointID());
    return out;
}

// The manager must have set touch-point input mode and start with no touches.
TEST_F(InputFixture, TheTouchManagerAsksForTouchPoints) {
    EXPECT_EQ(native::Multitouch::inputMode, native::MultitouchInputMode::TOUCH_POINT);
    EXPECT_TRUE(GxG::supportsTouchEvents);
    EXPECT_TRUE(GxG::touchManager->touches.empty());
    EXPECT_EQ(GxG::touchManager->getFirstTouch(), nullptr);
}

// Two fingers down together, the first moving, the second lifting: each step sees the codes and positions of that
// moment; the lifted finger reads -1, then 0, and is retired the step after.
TEST_F(InputFixture, TwoFingersBeginMoveAndEnd) {
    GxTouchManager& manager = *GxG::touchManager;
    std::vector<std::vector<std::string>> steps;
    std::vector<std::vector<int>> started, released;
    onStep([&] {
        steps.push_back(seen(manager));
        started.push_back(ids(manager.justStartedTouches()));
        released.push_back(ids(manager.justReleasedTouches()));
    });

    touchBegin(7, 100, 50);
    touchBegin(3, 300, 200);
    frames();
    touchMove(7, 120, 60);
    touchMove(9, 10, 10);  // no such finger: ignored
    frames();
    touchEnd(3, 300, 200);
    touchEnd(9, 10, 10);
    frames(3);

    const std::vector<std::vector<std::string>> expected = {
        {"7:2@100,50", "3:2@300,200"},
        {"7:1@120,60", "3:1@300,200"},
        {"7:1@120,60", "3:-1@300,200"},
        {"7:1@120,60", "3:0@300,200"},
        {"7:1@120,60"},
    };
    EXPECT_EQ(steps, expected);
    EXPECT_EQ(started, (std::vector<std::vector<int>>{{7, 3}, {}, {}, {}, {}}));
    EXPECT_EQ(released, (std::vector<std::vector<int>>{{}, {}, {3}, {}, {}}));
    // Finger 7 is the only active touch left. Finger 3's touch object sits in the inactive pool
    // and is gone from the id cache.
    EXPECT_EQ(manager.getFirstTouch()->get_touchPointID(), 7);
    EXPECT_EQ(manager._inactiveTouches.size(), 1u);
    EXPECT_EQ(manager._touchesCache.count(3), 0u);
}

// After retirement, the same object is handed to the next finger with the new id, a just-pressed
// code and the new position, which empties the pool.
TEST_F(InputFixture, ARetiredTouchIsReusedForTheNextFinger) {
    GxTouchManager& manager = *GxG::touchManager;
    touchBegin(1, 10, 10);
    frames();
    GxTouchPtr first = manager.touches.at(0);
    touchEnd(1, 10, 10);
    frames(3);
    ASSERT_TRUE(manager.touches.empty());

    touchBegin(5, 200, 100);
    frames();
    ASSERT_EQ(manager.touches.size(), 1u);
    EXPECT_EQ(manager.touches[0], first);
    EXPECT_EQ(first->get_touchPointID(), 5);
    EXPECT_TRUE(first->justPressed());
    EXPECT_EQ(first->x, 200);
    EXPECT_EQ(first->y, 100);
    EXPECT_TRUE(manager._inactiveTouches.empty());
}

// Events of finger 4 for each frame, and the code each step should see.
struct TouchEventsCase {
    const char* name;
    std::vector<std::vector<char>> frames;  // per frame: 'b' begin, 'e' end of finger 4
    std::vector<int> codes;                 // its code as each step sees it (99: no touch listed)
    bool everPressed;
};

class TouchEventsBetweenSteps : public InputFixture, public ::testing::WithParamInterface<TouchEventsCase> {};

TEST_P(TouchEventsBetweenSteps, FollowTheSharedTransitions) {
    std::vector<int> codes;
    bool everPressed = false;
    onStep([&] {
        GxTouchPtr t = GxG::touchManager->getFirstTouch();
        codes.push_back(t ? t->_current : 99);
        everPressed = everPressed || (t && t->pressed());
    });
    for (const auto& frame : GetParam().frames) {
        for (char c : frame) c == 'b' ? touchBegin(4, 50, 50) : touchEnd(4, 50, 50);
        frames();
    }
    EXPECT_EQ(codes, GetParam().codes);
    EXPECT_EQ(everPressed, GetParam().everPressed);
}

// Begin and end in one frame give -1 and never count as pressed. Two begins in one frame already
// read 1 at the first step. End and begin again in one frame restart at 2. A normal hold runs 2,
// 1, -1, 0, after which the touch is gone.
INSTANTIATE_TEST_SUITE_P(
    Table, TouchEventsBetweenSteps,
    ::testing::Values(TouchEventsCase{"BeginAndEndInOneFrame", {{'b', 'e'}, {}, {}}, {-1, 0, 99}, false},
                      TouchEventsCase{"SecondBeginWhileNew", {{'b', 'b'}, {}}, {1, 1}, true},
                      TouchEventsCase{"BeginAgainAfterLift", {{'b', 'e', 'b'}, {}}, {2, 1}, true},
                      TouchEventsCase{"HeldThenLifted", {{'b'}, {}, {'e'}, {}, {}}, {2, 1, -1, 0, 99}, true}),
    [](const ::testing::TestParamInfo<TouchEventsCase>& info) { return std::string(info.param.name); });

// Positions are taken relative to the game object and follow the main camera's zoom and scroll; other cameras are
// asked for explicitly.
TEST_F(InputFixture, TouchPositionsFollowTheGameObjectAndTheCamera) {
    // Game x 20 turns touch x 130 into global 110. Then x adds scroll 100 to screen 44, giving
    // 144, and y adds -30 to screen 26, giving -4. The world position keeps fractions.
    game->x = 20;
    auto camera = std::make_shared<GxCamera>(10, 0, 200, 200, 2.25);
    GxG::resetCameras(camera);
    camera->scroll->x = 100;
    camera->scroll->y = -30;
    touchBegin(2, 130, 60);
    frames();
    GxTouch& touch = *GxG::touchManager->touches.at(0);
    EXPECT_EQ(touch._globalScreenPosition->x, 110);
    EXPECT_EQ(touch.screenX, 44);  // floor((110 - 10) / 2.25)
    EXPECT_EQ(touch.screenY, 26);  // floor(60 / 2.25)
    EXPECT_EQ(touch.x, 144);
    EXPECT_EQ(touch.y, -4);
    auto world = touch.getWorldPosition();
    EXPECT_DOUBLE_EQ(world->x, 100 / 2.25 + 100);
    EXPECT_DOUBLE_EQ(world->y, 60 / 2.25 - 30);

    auto other = std::make_shared<GxCamera>(0, 0, 100, 100, 1);
    auto given = std::make_shared<GxPoint>();
    // A camera at the origin with zoom 1 gives the global position unchanged and fills the point
    // it is given.
    EXPECT_EQ(touch.getScreenPosition(other, given), given);
    EXPECT_DOUBLE_EQ(given->x, 110);
    EXPECT_DOUBLE_EQ(given->y, 60);

    touchMove(2, 40, 240);
    frames();
    EXPECT_EQ(touch.screenX, 4);   // floor(10 / 2.25)
    EXPECT_EQ(touch.screenY, 106);  // floor(240 / 2.25)
}

// A list passed in is cleared and refilled, not appended to: three nulls become just finger 1,
// then nothing for the released call.
TEST_F(InputFixture, JustStartedTouchesRefillsAGivenList) {
    GxTouchManager& manager = *GxG::touchManager;
    touchBegin(1, 10, 10);
    frames();
    auto list = std::make_shared<std::vector<GxTouchPtr>>(3, nullptr);
    EXPECT_EQ(manager.justStartedTouches(list), list);
    EXPECT_EQ(ids(list), std::vector<int>{1});
    EXPECT_EQ(manager.justReleasedTouches(list), list);
    EXPECT_TRUE(list->empty());
}

// Losing the focus or switching state retires every touch; later events of those fingers are ignored.
TEST_F(InputFixture, FocusLossAndStateSwitchRetireTheTouches) {
    GxTouchManager& manager = *GxG::touchManager;
    touchBegin(1, 10, 10);
    touchBegin(2, 20, 20);
    frames();
    native::Headless::injectFocus(false);
    frames();
    EXPECT_TRUE(manager.touches.empty());
    EXPECT_TRUE(manager._touchesCache.empty());
    // Retired touches keep their ids in order, and their codes are reset to 0.
    ASSERT_EQ(manager._inactiveTouches.size(), 2u);
    EXPECT_EQ(manager._inactiveTouches[0]->get_touchPointID(), 1);
    EXPECT_EQ(manager._inactiveTouches[0]->_current, 0);
    native::Headless::injectFocus(true);
    // Finger 1's end after the focus returns finds no touch and adds none.
    touchEnd(1, 10, 10);
    frames();
    EXPECT_TRUE(manager.touches.empty());

    touchBegin(3, 30, 30);
    frames();
    ASSERT_EQ(manager.touches.size(), 1u);
    // Switching state retires touches the same way a focus loss does.
    GxG::switchState(std::make_shared<OtherTracedState>());
    frames();
    EXPECT_TRUE(manager.touches.empty());
}

}  // namespace
