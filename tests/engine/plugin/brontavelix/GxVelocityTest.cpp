/*
 * Checks GxVelocity's helpers that measure distance and angle from a sprite to a point, another
 * sprite, the mouse or a touch, and that aim a sprite's velocity or acceleration toward them.
 * Sprites are mostly built with an 8 x 8 graphic, so the reference point sits 4 pixels in from x
 * and y. Case tables cover every quadrant, truncation of integer results and time-limited moves. A
 * parameterised InputFixture suite repeats the pointer variants with a scrolled camera at two
 * scroll factors, and a reflection test calls the statics by name, relying on default arguments.
 */
#include "engine/plugin/brontavelix/GxVelocity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../../system/input/InputFixture.h"
#include "engine/GxCamera.h"
#include "engine/GxG.h"
#include "engine/system/input/GxMouse.h"
#include "runtime/ClassInfo.h"
#include "runtime/Numbers.h"
#include "runtime/Reflect.h"

namespace {

constexpr double PI = 3.141592653589793;

// A sprite with an 8 x 8 frame (origin at its centre) whose reference point is (rx, ry).
GxSpritePtr spriteAt(double rx, double ry) {
    auto sprite = std::make_shared<GxSprite>();
    sprite->makeGraphic(8, 8);
    // Half the 8-pixel frame is subtracted so the reference point lands on (rx, ry); for example,
    // spriteAt(20, 30) puts the sprite at (16, 26).
    sprite->x = rx - 4;
    sprite->y = ry - 4;
    return sprite;
}

class GxVelocityTest : public ::testing::Test {
protected:
    void SetUp() override { GxG::clearBitmapCache(); }
};

struct AimCase {
    const char* name;
    double dx, dy;  // target minus reference point
    // Distances are whole numbers with the fraction dropped, so the 3.9 offset counts as 3 while
    // its angle stays 0.
    int distance;
    double degrees;
};

// Angles follow the standard arc tangent: 0 points right, y grows downwards, straight up is -90.
const AimCase AIM_CASES[] = {
    {"right", 10, 0, 10, 0},
    {"below", 0, 10, 10, 90},
    {"left", -10, 0, 10, 180},
    {"above", 0, -10, 10, -90},
    {"lower right", 3, 4, 5, 53.13010235415598},
    {"lower left", -3, 4, 5, 126.86989764584402},
    {"upper left", -3, -4, 5, -126.86989764584402},
    {"upper right", 3, -4, 5, -53.13010235415598},
    {"truncated", 3.9, 0, 3, 0},
    {"on the spot", 0, 0, 0, 0},
};

TEST_F(GxVelocityTest, DistancesAndAnglesInEveryQuadrant) {
    for (const AimCase& c : AIM_CASES) {
        SCOPED_TRACE(c.name);
        auto a = spriteAt(20, 30);
        // b's reference point sits on the target, so the sprite-to-sprite and sprite-to-point
        // results must agree.
        auto b = spriteAt(20 + c.dx, 30 + c.dy);
        auto target = std::make_shared<GxPoint>(20 + c.dx, 30 + c.dy);
        EXPECT_EQ(GxVelocity::distanceToPoint(a, target), c.distance);
        EXPECT_EQ(GxVelocity::distanceBetween(a, b), c.distance);
        EXPECT_NEAR(GxVelocity::angleBetweenPoint(a, target, true), c.degrees, 1e-9);
        // The radian form must equal the degree result times pi over 180.
        EXPECT_NEAR(GxVelocity::angleBetweenPoint(a, target), c.degrees * PI / 180, 1e-12);
        EXPECT_NEAR(GxVelocity::angleBetween(a, b, true), c.degrees, 1e-9);
    }
}

TEST_F(GxVelocityTest, TheReferencePointIsTheRotationOrigin) {
    auto a = std::make_shared<GxSprite>(0, 0);
    a->makeGraphic(8, 8);
    // With origin (0, 0) the reference point is the sprite's own position, exactly 10 from (0,
    // -10).
    a->origin->make(0, 0);
    auto target = std::make_shared<GxPoint>(0, -10);
    EXPECT_EQ(GxVelocity::distanceToPoint(a, target), 10);
    a->origin->make(4, 4);
    EXPECT_EQ(GxVelocity::distanceToPoint(a, target), 14);  // sqrt(16 + 196) = 14.56
}

struct AngleVelocityCase {
    int angle, speed;
    double vx, vy;
};

TEST_F(GxVelocityTest, VelocityFromAngleTruncatesTheProductTowardZero) {
    // Products are truncated toward zero, so 45 degrees at 100 gives 70.7, kept as 70. At 120
    // degrees the computed cosine lies just above -0.5, so 10 times it truncates to -4, while 210
    // degrees keeps -5.
    for (const AngleVelocityCase& c : {AngleVelocityCase{0, 100, 100, 0}, AngleVelocityCase{90, 100, 0, 100},
                                       AngleVelocityCase{45, 100, 70, 70}, AngleVelocityCase{135, 100, -70, 70},
                                       AngleVelocityCase{180, 100, -100, 0}, AngleVelocityCase{-90, 100, 0, -100},
                                       AngleVelocityCase{-45, 100, 70, -70}, AngleVelocityCase{120, 10, -4, 8},
                                       AngleVelocityCase{210, 10, -8, -5}}) {
        SCOPED_TRACE(c.angle);
        GxPointPtr v = GxVelocity::velocityFromAngle(c.angle, c.speed);
        EXPECT_EQ(v->x, c.vx);
        EXPECT_EQ(v->y, c.vy);
    }
}

TEST_F(GxVelocityTest, VelocityFromFacing) {
    struct Case {
        int facing;
        double vx, vy;
    };
    auto sprite = spriteAt(0, 0);
    // NONE and WALL are not directions, and both fall back to moving right at the given speed.
    for (const Case& c : {Case{GxObject::LEFT, -50, 0}, Case{GxObject::RIGHT, 50, 0}, Case{GxObject::UP, 0, -50},
                          Case{GxObject::DOWN, 0, 50}, Case{GxObject::NONE, 50, 0}, Case{GxObject::WALL, 50, 0}}) {
        SCOPED_TRACE(c.facing);
        sprite->set_facing(c.facing);
        GxPointPtr v = GxVelocity::velocityFromFacing(sprite, 50);
        EXPECT_EQ(v->x, c.vx);
        EXPECT_EQ(v->y, c.vy);
    }
}

struct MoveCase {
    const char* name;
    double dx, dy;
    int speed, maxTime;
    double vx, vy;
};

TEST_F(GxVelocityTest, MoveTowardsSetsOnlyTheVelocity) {
    const double d = std::sqrt(0.5);
    // With a time, the speed becomes distance over time: 100 pixels in 500 ms is 200 per second,
    // and 100 in 3000 ms is 33.3, kept as 33. A negative time is ignored. A zero distance heads
    // right at the speed when no time is given, but stands still when one is.
    for (const MoveCase& c : {MoveCase{"default speed up", 0, -40, 60, 0, 0, -60},
                              MoveCase{"diagonal", 30, 30, 100, 0, 100 * d, 100 * d},
                              MoveCase{"half a second", 100, 0, 60, 500, 200, 0},
                              MoveCase{"three seconds", 0, 100, 60, 3000, 0, 33},
                              MoveCase{"negative time ignored", -10, 0, 80, -5, -80, 0},
                              MoveCase{"on the spot moves right", 0, 0, 60, 0, 60, 0},
                              MoveCase{"on the spot with a time stands", 0, 0, 60, 500, 0, 0}}) {
        SCOPED_TRACE(c.name);
        auto source = spriteAt(50, 50);
        // Acceleration and maximum velocity get distinct values so the checks below prove that
        // both moves leave them untouched.
        source->acceleration->make(1, 2);
        source->maxVelocity->make(3, 4);
        auto dest = spriteAt(50 + c.dx, 50 + c.dy);
        GxVelocity::moveTowardsPoint(source, std::make_shared<GxPoint>(50 + c.dx, 50 + c.dy), c.speed, c.maxTime);
        EXPECT_NEAR(source->velocity->x, c.vx, 1e-9);
        EXPECT_NEAR(source->velocity->y, c.vy, 1e-9);
        // The velocity is reset before the object form so its check cannot pass on the point
        // form's result.
        source->velocity->make(7, 7);
        GxVelocity::moveTowardsObject(source, dest, c.speed, c.maxTime);
        EXPECT_NEAR(source->velocity->x, c.vx, 1e-9);
        EXPECT_NEAR(source->velocity->y, c.vy, 1e-9);
        EXPECT_EQ(source->acceleration->x, 1);
        EXPECT_EQ(source->acceleration->y, 2);
        EXPECT_EQ(source->maxVelocity->x, 3);
        EXPECT_EQ(source->maxVelocity->y, 4);
    }
}

TEST_F(GxVelocityTest, AccelerateTowardsStopsAimsTheAccelerationAndCaps) {
    auto source = spriteAt(0, 0);
    // The destination's reference point is at (-30, 30), 135 degrees away. Cosine and sine times
    // 100 are -70.7 and 70.7, truncated to -70 and 70.
    auto dest = spriteAt(-30, 30);
    for (int call = 0; call < 2; ++call) {
        source->velocity->make(5, 5);  // already moving: every call stops it again
        GxVelocity::accelerateTowardsObject(source, dest, 100, 200, 300);
        EXPECT_EQ(source->velocity->x, 0);
        EXPECT_EQ(source->velocity->y, 0);
        EXPECT_EQ(source->acceleration->x, -70);
        EXPECT_EQ(source->acceleration->y, 70);
        EXPECT_EQ(source->maxVelocity->x, 200);
        EXPECT_EQ(source->maxVelocity->y, 300);
    }
    // Straight up, the horizontal part is a tiny product of cos(-90 degrees) and truncates to 0.
    GxVelocity::accelerateTowardsPoint(source, std::make_shared<GxPoint>(0, -10), 40, 1, 2);
    EXPECT_EQ(source->acceleration->x, 0);
    EXPECT_EQ(source->acceleration->y, -40);
    EXPECT_EQ(source->maxVelocity->x, 1);
    EXPECT_EQ(source->maxVelocity->y, 2);
}

TEST_F(GxVelocityTest, OperationsAreReachableByName) {
    const rt::Dynamic cls(rt::Type::resolveClass("engine.plugin.brontavelix.GxVelocity"));
    auto source = spriteAt(0, 0);
    auto target = std::make_shared<GxPoint>(0, 25);
    // Reflective calls pass arguments as rt::Dynamic values and read the integer result back.
    EXPECT_EQ(rt::Reflect::callMethod(cls, "distanceToPoint", {rt::Dynamic(source), rt::Dynamic(target)}).asInt(),
              25);
    // A move without a speed uses the default 60.
    rt::Reflect::callMethod(cls, "moveTowardsPoint", {rt::Dynamic(source), rt::Dynamic(target)});
    EXPECT_NEAR(source->velocity->y, 60, 1e-9);
    // The speed of 10 is overridden by the time: 25 pixels in 250 ms is 100 per second.
    rt::Reflect::callMethod(cls, "moveTowardsPoint",
                            {rt::Dynamic(source), rt::Dynamic(target), rt::Dynamic(10), rt::Dynamic(250)});
    EXPECT_NEAR(source->velocity->y, 100, 1e-9);
}

}  // namespace

namespace {

using inputtest::InputFixture;

struct MouseAimCase {
    const char* name;
    double scrollFactor;
    double degrees;  // from the sprite's screen position (100 - 50 x factor, 100) to the pointer at (50, 60)
};

class GxVelocityMouse : public InputFixture, public ::testing::WithParamInterface<MouseAimCase> {};

// The pointer variants of the helpers: the mouse, or a touch at the same screen position.
struct Pointer {
    const char* name;
    std::function<int(const GxSpritePtr&)> distance;
    std::function<double(const GxSpritePtr&)> degrees;
    std::function<void(const GxSpritePtr&, int speed, int maxTime)> move;
    std::function<void(const GxSpritePtr&, int speed, int xMax, int yMax)> accelerate;
};

// The angle starts at the screen position (scroll applied, no origin); the distance at the reference point.
TEST_P(GxVelocityMouse, AngleFromTheScreenPositionDistanceFromTheReferencePoint) {
    const MouseAimCase& c = GetParam();
    // Scrolling the camera 50 to the right makes the sprite's screen position depend on its scroll
    // factor, which the two parameter cases vary.
    GxG::camera->scroll->make(50, 0);
    GxG::mouse->show();
    moveTo(50, 60);
    frames();
    // The fixture must have put the pointer at screen (50, 60) before any aim is measured.
    ASSERT_EQ(GxG::mouse->screenX, 50);
    ASSERT_EQ(GxG::mouse->screenY, 60);
    auto touch = std::make_shared<GxTouch>();
    touch->screenX = 50;
    touch->screenY = 60;
    const Pointer pointers[] = {
        {"mouse", &GxVelocity::distanceToMouse, [](const GxSpritePtr& s) { return GxVelocity::angleBetweenMouse(s, true); },
         [](const GxSpritePtr& s, int speed, int maxTime) { GxVelocity::moveTowardsMouse(s, speed, maxTime); },
         &GxVelocity::accelerateTowardsMouse},
        {"touch", [&](const GxSpritePtr& s) { return GxVelocity::distanceToTouch(s, touch); },
         [&](const GxSpritePtr& s) { return GxVelocity::angleBetweenTouch(s, touch, true); },
         [&](const GxSpritePtr& s, int speed, int maxTime) { GxVelocity::moveTowardsTouch(s, touch, speed, maxTime); },
         [&](const GxSpritePtr& s, int speed, int xMax, int yMax) {
             GxVelocity::accelerateTowardsTouch(s, touch, speed, xMax, yMax);
         }},
    };
    for (const Pointer& p : pointers) {
        SCOPED_TRACE(p.name);
        // With scroll factor 1 the sprite's screen position is (50, 100), straight below the
        // pointer, giving -90. With factor 0 it stays at (100, 100), giving -141.34.
        auto sprite = std::make_shared<GxSprite>(100, 100);
        sprite->makeGraphic(8, 8);  // reference point (104, 104)
        sprite->scrollFactor->make(c.scrollFactor, c.scrollFactor);

        EXPECT_EQ(p.distance(sprite), 69);  // sqrt(54 x 54 + 44 x 44) = 69.66
        EXPECT_NEAR(p.degrees(sprite), c.degrees, 1e-9);
        const double a = c.degrees * PI / 180;
        // Without a time the velocity is 60 along the measured angle, so the move and the angle
        // check must agree.
        p.move(sprite, 60, 0);
        EXPECT_NEAR(sprite->velocity->x, std::cos(a) * 60, 1e-9);
        EXPECT_NEAR(sprite->velocity->y, std::sin(a) * 60, 1e-9);
        p.move(sprite, 60, 1000);  // 69 pixels in a second
        EXPECT_NEAR(sprite->velocity->x, std::cos(a) * 69, 1e-9);
        EXPECT_NEAR(sprite->velocity->y, std::sin(a) * 69, 1e-9);
        // Accelerating stops the sprite, sets the acceleration along the same angle with
        // truncation, and sets the per-axis maximums.
        p.accelerate(sprite, 100, 10, 20);
        EXPECT_EQ(sprite->velocity->x, 0);
        EXPECT_EQ(sprite->acceleration->x, rt::toInt(std::cos(a) * 100));
        EXPECT_EQ(sprite->acceleration->y, rt::toInt(std::sin(a) * 100));
        EXPECT_EQ(sprite->maxVelocity->y, 20);
    }
}

// The name generator turns each case's name into the suffix of its test name.
INSTANTIATE_TEST_SUITE_P(Scroll, GxVelocityMouse,
                         ::testing::Values(MouseAimCase{"Scrolling", 1, -90},
                                           MouseAimCase{"FixedOnScreen", 0, -141.34019174590992}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
