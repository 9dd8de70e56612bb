/*
 * Covers the joystick manager and its joysticks. Pads appear when plugged in or on their first
 * button or axis event, and buttons go through the same state codes as keys. Axes, hats and balls
 * are filtered by a dead zone, and focus loss or a state switch resets everything. Events are
 * injected through fixture helpers or through padEvent, which builds a joystick event with exact
 * values, and each frame() delivers them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "InputFixture.h"
#include "engine/system/input/XBOX_BUTTON_IDS.h"

namespace {

using inputtest::InputFixture;

// A joystick event with exact values, as the stage receives it.
void padEvent(const std::shared_ptr<native::Stage>& stage, const char* type, int pad, double x, double y,
              std::vector<double> axis = {}) {
    // The axis list is moved in after construction; when it is empty, the event carries no axis
    // values.
    auto e = std::make_shared<native::JoystickEvent>(type, false, false, pad, 0, x, y);
    e->axis = std::move(axis);
    native::Headless::inject(stage, e);
}

// A pad plugged in while the game runs: it is known from then on, its A button goes through the shared codes step by
// step, and unplugging it while a button is held lets nothing read held afterwards.
TEST_F(InputFixture, AGamePadPluggedInWhileRunningDrivesItsButtons) {
    GxJoystickManager& manager = *GxG::joystickManager;
    frames(3);
    EXPECT_EQ(manager.getNumActiveJoysticks(), 0);
    padPlugged(4);
    frames();
    ASSERT_EQ(manager.getNumActiveJoysticks(), 1);
    // at(4) uses the id the pad was plugged in with, not its position among active pads.
    GxJoystickPtr pad = manager.joysticks.at(4);
    EXPECT_EQ(pad->id, 4);

    std::vector<int> codes;
    onStep([&] {
        const GxJoystick& p = *pad;
        const int a = XBOX_BUTTON_IDS::A_BUTTON;
        // Folds the three reads into one code, as keys use: 2 just pressed, 1 held, -1 just
        // released, 0 idle.
        codes.push_back(p.justPressed(a) ? 2 : p.justReleased(a) ? -1 : p.pressed(a) ? 1 : 0);
    });
    padButton(4, XBOX_BUTTON_IDS::A_BUTTON, true);
    frames(2);
    padButton(4, XBOX_BUTTON_IDS::A_BUTTON, false);
    frames(2);
    padButton(4, XBOX_BUTTON_IDS::A_BUTTON, true);
    padButton(4, XBOX_BUTTON_IDS::A_BUTTON, false);
    frames(2);
    // A press followed by two frames gives 2, 1; the release gives -1, 0. A press and release in
    // one frame gives -1, 0, so that press is never seen as new.
    EXPECT_EQ(codes, (std::vector<int>{2, 1, -1, 0, -1, 0}));

    padButton(4, XBOX_BUTTON_IDS::START_BUTTON, true);
    // 32767, the largest raw value, reads as 1.
    padAxis(4, XBOX_BUTTON_IDS::LEFT_ANALOGUE_X, 32767);
    frames();
    ASSERT_TRUE(pad->pressed(XBOX_BUTTON_IDS::START_BUTTON));
    EXPECT_DOUBLE_EQ(pad->getAxis(XBOX_BUTTON_IDS::LEFT_ANALOGUE_X), 1);
    // Unplugging while Start is held leaves it not pressed and the pad with no input, even through
    // the pointer kept here.
    padPlugged(4, false);
    frames();
    EXPECT_EQ(manager.getNumActiveJoysticks(), 0);
    EXPECT_FALSE(pad->pressed(XBOX_BUTTON_IDS::START_BUTTON));
    EXPECT_FALSE(pad->anyInput());

    // A pad plugged in and pressed in the same frame sees the press as new.
    padPlugged(5);
    padButton(5, XBOX_BUTTON_IDS::B_BUTTON, true);
    frames();
    ASSERT_EQ(manager.getNumActiveJoysticks(), 1);
    EXPECT_TRUE(manager.joystick(5)->justPressed(XBOX_BUTTON_IDS::B_BUTTON));
}

// A button or axis event from a pad that never announced itself makes its joystick.
TEST_F(InputFixture, TheFirstEventOfAPadMakesItsJoystick) {
    padButton(2, 3, true);
    // -32768 on axis 1 reads as -1, and the axis list grows to two entries, with 0 filling index
    // 0.
    padAxis(9, 1, -32768);
    frames();
    GxJoystickManager& manager = *GxG::joystickManager;
    EXPECT_EQ(manager.getNumActiveJoysticks(), 2);
    EXPECT_TRUE(manager.joystick(2)->justPressed(3));
    EXPECT_EQ(manager.joystick(9)->axis, (std::vector<double>{0, -1}));
    EXPECT_EQ(manager.joystick(9)->getAxis(XBOX_BUTTON_IDS::LEFT_ANALOGUE_Y), -1);
}

struct AxisCase {
    const char* name;
    std::vector<double> axis;
    int index;
    double expected;
};

class AxisDeadZone : public InputFixture, public ::testing::WithParamInterface<AxisCase> {};

TEST_P(AxisDeadZone, ValuesMustExceedTheDeadZone) {
    padEvent(stage, native::JoystickEvent::AXIS_MOVE, 1, 0, 0, GetParam().axis);
    frames();
    EXPECT_DOUBLE_EQ(GxG::joystickManager->joystick(1)->getAxis(GetParam().index), GetParam().expected);
}

// The default dead zone is 0.15. A value equal to it reads 0, 0.16 passes unchanged, and an index
// outside the list reads 0.
INSTANTIATE_TEST_SUITE_P(Table, AxisDeadZone,
                         ::testing::Values(AxisCase{"AtTheDeadZone", {0.15}, 0, 0},
                                           AxisCase{"JustBeyond", {0.16}, 0, 0.16},
                                           AxisCase{"NegativeBeyond", {0, -0.5}, 1, -0.5},
                                           AxisCase{"NegativeWithin", {0, -0.1}, 1, 0},
                                           AxisCase{"IndexPastTheEnd", {0.9, 0.9}, 2, 0},
                                           AxisCase{"NegativeIndex", {0.9}, -1, 0}),
                         [](const ::testing::TestParamInfo<AxisCase>& info) { return std::string(info.param.name); });

struct HatCase {
    const char* name;
    double x, y;
    double hatX, hatY;
};

class HatDeadZone : public InputFixture, public ::testing::WithParamInterface<HatCase> {};

// Hat and ball moves strictly within the dead zone are cleared; the dead zone itself is kept.
TEST_P(HatDeadZone, OnlyValuesStrictlyWithinAreCleared) {
    const HatCase& c = GetParam();
    padEvent(stage, native::JoystickEvent::HAT_MOVE, 1, c.x, c.y);
    padEvent(stage, native::JoystickEvent::BALL_MOVE, 1, c.x, c.y);
    frames();
    const GxJoystick& pad = *GxG::joystickManager->joystick(1);
    EXPECT_DOUBLE_EQ(pad.hat->x, c.hatX);
    EXPECT_DOUBLE_EQ(pad.hat->y, c.hatY);
    EXPECT_DOUBLE_EQ(pad.ball->x, c.hatX);
    EXPECT_DOUBLE_EQ(pad.ball->y, c.hatY);
}

// Unlike axes, where 0.15 reads 0, a hat or ball value of exactly 0.15 is kept.
INSTANTIATE_TEST_SUITE_P(Table, HatDeadZone,
                         ::testing::Values(HatCase{"Within", 0.1, -0.1, 0, 0},
                                           HatCase{"Beyond", -0.2, 0.5, -0.2, 0.5},
                                           HatCase{"AtTheDeadZone", 0.15, -0.15, 0.15, -0.15}),
                         [](const ::testing::TestParamInfo<HatCase>& info) { return std::string(info.param.name); });

TEST_F(InputFixture, PadHatPositionsComeAsUnitSteps) {
    // SDL_HAT_LEFTUP gives -1 on both hat axes; centring brings x back to 0 and leaves no input.
    padHat(0, SDL_HAT_LEFTUP);
    frames();
    const GxJoystick& pad = *GxG::joystickManager->joystick(0);
    EXPECT_EQ(pad.hat->x, -1);
    EXPECT_EQ(pad.hat->y, -1);
    padHat(0, SDL_HAT_CENTERED);
    frames();
    EXPECT_EQ(pad.hat->x, 0);
    EXPECT_FALSE(pad.anyInput());
}

// set_deadZone returns the new value and updates joysticks already made. joystick(n) makes a
// joystick on first read, so joystick(1) here is new and gets 0.3.
TEST_F(InputFixture, TheManagersDeadZoneReachesEveryJoystick) {
    GxJoystickManager& manager = *GxG::joystickManager;
    GxJoystickPtr before = manager.joystick(0);
    EXPECT_DOUBLE_EQ(before->deadZone, 0.15);
    EXPECT_DOUBLE_EQ(manager.set_deadZone(0.3), 0.3);
    EXPECT_DOUBLE_EQ(before->deadZone, 0.3);
    EXPECT_DOUBLE_EQ(manager.joystick(1)->deadZone, 0.3);
    manager.set_deadZone(0);
    EXPECT_DOUBLE_EQ(before->deadZone, 0);
    EXPECT_DOUBLE_EQ(manager.joystick(1)->deadZone, 0);
    EXPECT_DOUBLE_EQ(manager.joystick(2)->deadZone, 0.15);  // 0 means the default for joysticks to come
}

// pressed, justPressed and justReleased leave the button map empty. Only getButton adds an entry,
// and it returns the same one on a second call.
TEST_F(InputFixture, ReadingAButtonThatNeverMovedMakesNothing) {
    GxJoystick& pad = *GxG::joystickManager->joystick(0);
    EXPECT_FALSE(pad.pressed(6));
    EXPECT_FALSE(pad.justPressed(6));
    EXPECT_FALSE(pad.justReleased(6));
    EXPECT_TRUE(pad.buttons.empty());
    EXPECT_EQ(pad.getButton(6), pad.getButton(6));
    EXPECT_EQ(pad.buttons.size(), 1u);
}

// Any input counts raw axis values, within the dead zone too.
TEST_F(InputFixture, AnyInputSeesTheSecondAxisWithinTheDeadZone) {
    padEvent(stage, native::JoystickEvent::AXIS_MOVE, 0, 0, 0, {0, 0.05});
    frames();
    const GxJoystick& pad = *GxG::joystickManager->joystick(0);
    EXPECT_TRUE(pad.anyInput());
    EXPECT_FALSE(pad.anyButton());
}

// Losing the focus or switching state releases every button and centres axes, hat and ball.
TEST_F(InputFixture, FocusLossAndStateSwitchResetTheJoysticks) {
    const GxJoystick& pad = *GxG::joystickManager->joystick(0);
    auto press = [&] {
        padButton(0, 1, true);
        padAxis(0, 0, 20000);
        padHat(0, SDL_HAT_RIGHT);
        padEvent(stage, native::JoystickEvent::BALL_MOVE, 0, 3, 4);
        frames();
        ASSERT_TRUE(pad.anyButton());
    };
    auto expectReset = [&] {
        EXPECT_FALSE(pad.anyInput());
        EXPECT_EQ(pad.buttons.at(1)->last, 0);
        // After the reset the axis list holds a single 0: the axis set to 20000 is centred, and
        // the button's last state is cleared as well.
        EXPECT_EQ(pad.axis, std::vector<double>{0});
    };
    press();
    native::Headless::injectFocus(false);
    frames();
    expectReset();
    native::Headless::injectFocus(true);
    press();
    GxG::switchState(std::make_shared<OtherTracedState>());
    frames();
    expectReset();
}

}  // namespace
