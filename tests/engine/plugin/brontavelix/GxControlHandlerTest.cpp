#include "engine/plugin/brontavelix/GxControlHandler.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../system/input/InputFixture.h"
#include "engine/GxG.h"
#include "engine/GxGame.h"
#include "engine/plugin/brontavelix/GxControl.h"
#include "platform/ui/Keyboard.h"
#include "runtime/Exception.h"

namespace {

using inputtest::InputFixture;
using native::Keyboard;
using H = GxControlHandler;

// A 16 x 16 sprite at (100, 100) in the running state, driven by the control plug-in. Every frame runs one 16 ms
// step, then the plug-in's draw sets the sprite's motion for the next step.
class GxControlHandlerGame : public InputFixture {
protected:
    void SetUp() override {
        InputFixture::SetUp();
        GxControl::clear();
        GxG::addPlugin(std::make_shared<GxControl>());
        sprite = std::make_shared<GxSprite>(100, 100);
        sprite->makeGraphic(16, 16);
        GxG::get_state()->add(sprite);
    }
    void TearDown() override {
        GxControl::clear();
        GxControl::player1 = GxControl::player2 = nullptr;
        sprite = nullptr;
        InputFixture::TearDown();
    }
    void hold(std::initializer_list<int> keyCodes, bool down = true) {
        for (int code : keyCodes) key(down, code);
    }

    GxSpritePtr sprite;
};

struct PresetCase {
    const char* name;
    void (H::*preset)(bool, bool, bool, bool);
    int up, down, left, right;
};

// Holding all four keys moves up and left (up wins over down, left over right); with only down and right held
// the sprite turns. 125 pixels per second is 2 pixels per step. (The numpad keys have no key code on this
// keyboard, so their preset is checked by its names below.)
TEST_F(GxControlHandlerGame, EveryKeyPresetMovesTheSprite) {
    const PresetCase cases[] = {
        {"cursor", &H::setCursorControl, Keyboard::UP, Keyboard::DOWN, Keyboard::LEFT, Keyboard::RIGHT},
        {"WASD", &H::setWASDControl, 'W', 'S', 'A', 'D'},
        {"ESDF", &H::setESDFControl, 'E', 'D', 'S', 'F'},
        {"IJKL", &H::setIJKLControl, 'I', 'K', 'J', 'L'},
        {"HJKL", &H::setHJKLControl, 'K', 'J', 'H', 'L'},
        {"ZQSD", &H::setZQSDControl, 'Z', 'S', 'Q', 'D'},
        {"Dvorak", &H::setDvorakSimplifiedControl, Keyboard::COMMA, 'O', 'A', 'E'},
    };
    for (const PresetCase& c : cases) {
        SCOPED_TRACE(c.name);
        GxControl::clear();
        sprite->x = sprite->y = 100;
        auto handler = GxControl::create(sprite, H::MOVEMENT_INSTANT, H::STOPPING_INSTANT);
        (handler.get()->*c.preset)(true, true, true, true);
        handler->setMovementSpeed(125, 125, 10000, 10000);
        hold({c.up, c.down, c.left, c.right});
        frames(4);  // the first frame only sets the velocity
        EXPECT_NEAR(sprite->x, 94, 1e-9);
        EXPECT_NEAR(sprite->y, 94, 1e-9);
        EXPECT_TRUE(handler->isPressedUp);
        EXPECT_FALSE(handler->isPressedDown);
        hold({c.up, c.left}, false);
        frames(3);  // one more step at the old velocity, then two down and right
        EXPECT_NEAR(sprite->x, 96, 1e-9);
        EXPECT_NEAR(sprite->y, 96, 1e-9);
        EXPECT_TRUE(handler->isPressedRight);
        hold({c.down, c.right}, false);
        frames(2);
    }
}

struct StoppingCase {
    const char* name;
    int movement, stopping;
    int speed, deceleration;
    double whileHeld, afterRelease;
};

// The right key is held for three frames (two steps of motion), then released for three more (one step at the
// held motion, then two under the stopping rule). Instant: 125 px/s is 2 px per step. Accelerating at 1250 px/s²
// the sprite covers 0.16 n² pixels in n steps and reaches 20 n px/s.
TEST_F(GxControlHandlerGame, MovementAndStoppingPresets) {
    const StoppingCase cases[] = {
        {"instant, stops at once", H::MOVEMENT_INSTANT, H::STOPPING_INSTANT, 125, 0, 4, 6},
        {"instant, decelerating still stops at once", H::MOVEMENT_INSTANT, H::STOPPING_DECELERATES, 125, 0, 4, 6},
        {"instant, never stops", H::MOVEMENT_INSTANT, H::STOPPING_NEVER, 125, 0, 4, 10},
        // Acceleration cut: coasts at 60 px/s, 0.96 px per step.
        {"accelerating, coasts", H::MOVEMENT_ACCELERATES, H::STOPPING_INSTANT, 1250, 0, 0.64, 3.36},
        // Drag of 20 px/s per step: 60 -> 40 -> 20, the means 50 and 30 give 0.8 and 0.48.
        {"accelerating, drag slows", H::MOVEMENT_ACCELERATES, H::STOPPING_DECELERATES, 1250, 1250, 0.64, 2.72},
        {"accelerating, never stops", H::MOVEMENT_ACCELERATES, H::STOPPING_NEVER, 1250, 0, 0.64, 4},
    };
    for (const StoppingCase& c : cases) {
        SCOPED_TRACE(c.name);
        GxControl::clear();
        sprite->x = 0;
        sprite->velocity->make(0, 0);
        sprite->acceleration->make(0, 0);
        auto handler = GxControl::create(sprite, c.movement, c.stopping);
        handler->setMovementSpeed(c.speed, c.speed, 10000, 10000, c.deceleration, c.deceleration);
        keyDown(Keyboard::RIGHT);
        frames(3);
        EXPECT_NEAR(sprite->x, c.whileHeld, 1e-9);
        keyUp(Keyboard::RIGHT);
        frames(3);
        EXPECT_NEAR(sprite->x, c.afterRelease, 1e-9);
        EXPECT_NEAR(sprite->y, 100, 1e-9);
    }
}

TEST_F(GxControlHandlerGame, BoundsClampTheTopLeftCorner) {
    auto handler = GxControl::create(sprite, H::MOVEMENT_INSTANT, H::STOPPING_INSTANT);
    handler->setMovementSpeed(125, 125, 10000, 10000);
    handler->setBounds(95, 0, 10, 10000);
    keyDown(Keyboard::LEFT);
    frames(6);  // 2 px per step, held at the left edge
    EXPECT_EQ(sprite->x, 95);
    keyUp(Keyboard::LEFT);
    keyDown(Keyboard::RIGHT);
    frames(10);
    EXPECT_EQ(sprite->x, 105);  // the corner stops at the right edge; the sprite reaches 16 px past it
}

TEST_F(GxControlHandlerGame, ThrustReverseAndRotation) {
    auto handler = GxControl::create(sprite, H::MOVEMENT_INSTANT, H::STOPPING_INSTANT, 1, false, false);
    handler->setThrust("", 100, "DOWN", 50);  // reverse only
    EXPECT_FALSE(handler->thrustEnabled);
    EXPECT_TRUE(handler->reverseEnabled);
    handler->setCursorControl();
    sprite->angle = 90.7;  // facing down; the angle is floored
    hold({Keyboard::DOWN, Keyboard::LEFT});
    frames(1);
    EXPECT_EQ(sprite->velocity->x, 0);  // no four-way movement while reverse is on
    EXPECT_EQ(sprite->velocity->y, -50);

    handler->setThrust("UP", 100.9);
    EXPECT_EQ(handler->thrustSpeed, 100);
    EXPECT_FALSE(handler->reverseEnabled);
    handler->setRotationSpeed(90, 45, 360, 0);
    hold({Keyboard::UP, Keyboard::RIGHT});
    frames(1);
    EXPECT_EQ(sprite->velocity->x, 0);
    EXPECT_EQ(sprite->velocity->y, 100);
    EXPECT_EQ(sprite->angularVelocity, -90);  // left and right held: anticlockwise wins
    EXPECT_EQ(sprite->maxAngular, 360);
    hold({Keyboard::LEFT, Keyboard::RIGHT, Keyboard::UP, Keyboard::DOWN}, false);
    frames(1);
    EXPECT_EQ(sprite->velocity->y, 0);
    EXPECT_EQ(sprite->angularVelocity, 0);  // nothing turns it: stopped at once
}

TEST_F(GxControlHandlerGame, VelocityCapOnThePositiveSideOnly) {
    auto handler = GxControl::create(sprite, H::MOVEMENT_INSTANT, H::STOPPING_NEVER);
    handler->setMaximumSpeed(200, 200);
    sprite->velocity->make(900, -900);
    handler->update();
    EXPECT_EQ(sprite->velocity->x, 200);
    EXPECT_EQ(sprite->velocity->y, -900);
}

struct FireCase {
    const char* name;
    double timeScale;
    std::vector<int> marks;
    std::vector<bool> fired;
};

// Held fire key, rate 250 ms: a shot when the frame mark is past the next fire time, which is the rate divided by
// the time scale after the last shot. A time scale of 0 gives an infinite gap, which the number-to-int rule makes 0.
TEST_F(GxControlHandlerGame, FireRepeatFollowsTheRateAndTheTimeScale) {
    const FireCase cases[] = {
        {"time scale 1", 1, {1000, 1100, 1250, 1251, 1400}, {true, false, false, true, false}},
        {"time scale 0.5", 0.5, {1000, 1499, 1500, 1501}, {true, false, false, true}},
        {"time scale 0", 0, {1000, 1000, 1001}, {true, false, true}},
    };
    keyDown(Keyboard::SPACE);
    frames(1);
    const double timeScale = GxG::timeScale;
    for (const FireCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto handler = std::make_shared<H>(sprite, H::MOVEMENT_INSTANT, H::STOPPING_INSTANT);
        int shots = 0;
        handler->setFireButton("SPACE", H::KEYMODE_PRESSED, 250, [&] { ++shots; });
        GxG::timeScale = c.timeScale;
        for (std::size_t i = 0; i < c.marks.size(); ++i) {
            GxGame::_mark = c.marks[i];
            const int before = shots;
            EXPECT_EQ(handler->runFire(), c.fired[i]) << "at " << c.marks[i];
            EXPECT_EQ(shots - before, c.fired[i] ? 1 : 0);
        }
    }
    GxG::timeScale = timeScale;
}

TEST_F(GxControlHandlerGame, AShotWithoutACallbackStillCounts) {
    keyDown(Keyboard::SPACE);
    frames(1);
    auto handler = std::make_shared<H>(sprite, H::MOVEMENT_INSTANT, H::STOPPING_INSTANT);
    handler->setFireButton("SPACE", H::KEYMODE_JUST_DOWN, 0, nullptr);
    GxGame::_mark = 1234;
    EXPECT_TRUE(handler->runFire());
    EXPECT_EQ(handler->lastFiredTime, 1234);
    frames(1);  // held, no longer just pressed
    EXPECT_FALSE(handler->runFire());
}

struct JumpStep {
    int mark;
    bool onFloor, keyHeld, jumps;
};

// Jump key SPACE, height 300, from the floor, repeat 20 ms, grace time 100 ms after leaving the floor.
TEST_F(GxControlHandlerGame, JumpFromTheFloorAndWithinTheGraceTime) {
    struct Case {
        const char* name;
        std::vector<JumpStep> steps;
    };
    const Case cases[] = {
        {"off a ledge: one jump in the grace time, none in the air after it",
         {{1000, true, false, false}, {1050, false, true, true}, {1080, false, true, false}}},
        {"grace time over", {{1000, true, false, false}, {1101, false, true, false}}},
        {"from the floor, then the repeat delay",
         {{1000, true, true, true}, {1010, true, true, false}, {1021, true, true, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto handler = std::make_shared<H>(sprite, H::MOVEMENT_INSTANT, H::STOPPING_INSTANT);
        int calls = 0;
        handler->setJumpButton("SPACE", H::KEYMODE_PRESSED, 300, GxObject::FLOOR, 20, 100, [&] { ++calls; });
        handler->setGravity(0, 400);
        bool held = false;
        int jumps = 0;
        for (const JumpStep& s : c.steps) {
            if (s.keyHeld != held) {
                key(s.keyHeld, Keyboard::SPACE);
                frames(1);
                held = s.keyHeld;
            }
            GxGame::_mark = s.mark;
            sprite->touching = s.onFloor ? GxObject::FLOOR : GxObject::NONE;
            sprite->velocity->y = 0;
            EXPECT_EQ(handler->runJump(), s.jumps) << "at " << s.mark;
            EXPECT_EQ(sprite->velocity->y, s.jumps ? -300 : 0);
            if (s.jumps) ++jumps;
        }
        EXPECT_EQ(calls, jumps);
        if (held) {
            keyUp(Keyboard::SPACE);
            frames(1);
        }
    }
    // Inverted gravity jumps downwards.
    auto handler = std::make_shared<H>(sprite, H::MOVEMENT_INSTANT, H::STOPPING_INSTANT);
    handler->setJumpButton("SPACE", H::KEYMODE_JUST_DOWN, 300, GxObject::CEILING);
    handler->setGravity(0, -400);
    keyDown(Keyboard::SPACE);
    frames(1);
    sprite->touching = GxObject::CEILING;
    EXPECT_TRUE(handler->runJump());
    EXPECT_EQ(sprite->velocity->y, 300);
}

TEST(GxControlHandler, SettersAndTheirLimits) {
    auto sprite = std::make_shared<GxSprite>();
    H handler(sprite, H::MOVEMENT_ACCELERATES, H::STOPPING_DECELERATES, true, false);
    EXPECT_TRUE(handler.enabled);
    EXPECT_TRUE(handler.xFacing);
    EXPECT_FALSE(handler.up);
    EXPECT_EQ(handler.upKey, "");

    handler.setStandardSpeed(200, false);
    EXPECT_EQ(sprite->drag->x, 0);
    EXPECT_EQ(handler.leftMoveSpeed, -200);
    EXPECT_EQ(sprite->maxVelocity->y, 200);
    handler.setStandardSpeed(150);
    EXPECT_EQ(sprite->drag->y, 150);
    handler.setAdvancedMovementSpeed(1, 2, 3, 4, 5, 6);
    EXPECT_EQ(handler.leftMoveSpeed, -1);
    EXPECT_EQ(handler.rightMoveSpeed, 2);
    EXPECT_EQ(handler.upMoveSpeed, -3);
    EXPECT_EQ(handler.downMoveSpeed, 4);

    handler.setNumpadControl(true, false);
    EXPECT_EQ(std::vector<std::string>({handler.upKey, handler.downKey, handler.leftKey, handler.rightKey}),
              (std::vector<std::string>{"NUMPADEIGHT", "NUMPADTWO", "NUMPADFOUR", "NUMPADSIX"}));
    EXPECT_TRUE(handler.up);
    EXPECT_FALSE(handler.down);
    handler.setCustomKeys("", "X");  // an empty key leaves its direction as it was
    EXPECT_EQ(handler.upKey, "NUMPADEIGHT");
    EXPECT_TRUE(handler.down);
    EXPECT_EQ(handler.downKey, "X");

    handler.setGravity(0, 600);
    handler.flipGravity();
    EXPECT_EQ(handler.gravityY, -600);
    EXPECT_EQ(sprite->acceleration->y, -600);
    sprite->acceleration->x = 7;
    handler.flipGravity();  // a zero component leaves its acceleration alone
    EXPECT_EQ(sprite->acceleration->x, 7);

    try {
        handler.setRotationLimits(30, 10);
        ADD_FAILURE() << "no exception";
    } catch (const rt::Exception& e) {
        EXPECT_EQ(std::string(e.what()), "GxControlHandler setRotationLimits: Invalid Minimum / Maximum angle");
    }
    EXPECT_FALSE(handler.enforceAngleLimits);
    handler.setRotationLimits(-180, 180);
    EXPECT_TRUE(handler.enforceAngleLimits);

    handler.setRotationKeys(true, true);
    EXPECT_EQ(handler.antiClockwiseKey, "UP");
    handler.setRotationKeys(true, false, "Q", "E");
    EXPECT_EQ(handler.clockwiseKey, "E");
}

}  // namespace
