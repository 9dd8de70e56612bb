/*
 * Exercises one game object's per-step motion, contact flags, flicker, health, reflection access,
 * overlap checks, camera-relative placement and path following, by building objects directly and
 * comparing them with hand-computed numbers. The fixture pins the global step length at 0.016 s so
 * every expectation can be worked out from fixed values. It also puts the previous value back
 * after each test. Derived fixtures add a camera scrolled to (10, 20) or a three-node path stepped
 * at 0.02 s. Each step runs preUpdate, update and postUpdate in that order, as the engine would.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/GxCamera.h"
#include "engine/GxG.h"
#include "engine/GxGroup.h"
#include "engine/GxObject.h"
#include "engine/GxPath.h"
#include "runtime/Reflect.h"

namespace {

// Holds GxG::elapsed at 0.016 s so velocities, timers and path progress advance by a known amount,
// and restores the old value so other suites see their own step length.
class GxObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedElapsed = GxG::elapsed;
        GxG::elapsed = 0.016;
    }
    void TearDown() override { GxG::elapsed = savedElapsed; }

    // Runs the three phases in order; preUpdate takes the last position, so after a full step last
    // still holds the point the object started from.
    static void step(GxObject& o) {
        o.preUpdate();
        o.update();
        o.postUpdate();
    }

    double savedElapsed = 0;
};

// A fresh object has last equal to its position, ANY collisions and therefore solid, a 10000
// velocity cap, and a scroll factor, mass and health of 1.
TEST_F(GxObjectTest, NewObjectDefaults) {
    auto o = std::make_shared<GxObject>(1, 2, 3, 4);
    EXPECT_EQ(o->last->x, 1);
    EXPECT_EQ(o->last->y, 2);
    EXPECT_EQ(o->maxVelocity->x, 10000);
    EXPECT_EQ(o->scrollFactor->y, 1);
    EXPECT_EQ(o->allowCollisions, GxObject::ANY);
    EXPECT_TRUE(o->get_solid());
    EXPECT_FALSE(o->get_flickering());
    EXPECT_EQ(o->mass, 1);
    EXPECT_EQ(o->health, 1);
    EXPECT_EQ(o->toString(), "GxObject");
}

// One row drives both axes: x gets the values as given, y gets velocity and acceleration negated,
// so a sign slip on either axis shows up.
struct MotionCase {
    const char* name;
    double velocity, acceleration, drag, maxVelocity;
    double newVelocity, moved;  // after one step of 0.016 s
};

class GxObjectMotion : public GxObjectTest, public ::testing::WithParamInterface<MotionCase> {};

// The position advances with the mean of the old and the new velocity, on both axes alike.
TEST_P(GxObjectMotion, OneStepMatchesTheHandComputedValues) {
    const MotionCase& c = GetParam();
    auto o = std::make_shared<GxObject>(10, 20, 8, 8);
    // Drag and maxVelocity stay positive on both axes because they act as magnitudes.
    o->velocity->make(c.velocity, -c.velocity);
    o->acceleration->make(c.acceleration, -c.acceleration);
    o->drag->make(c.drag, c.drag);
    o->maxVelocity->make(c.maxVelocity, c.maxVelocity);
    step(*o);
    EXPECT_NEAR(o->velocity->x, c.newVelocity, 1e-12);
    EXPECT_NEAR(o->x - 10, c.moved, 1e-12);
    EXPECT_NEAR(o->velocity->y, -c.newVelocity, 1e-12);
    EXPECT_NEAR(o->y - 20, -c.moved, 1e-12);
    // last was taken before the move, so it still holds the starting point.
    EXPECT_EQ(o->last->x, 10);
    EXPECT_EQ(o->last->y, 20);
}

// Worked values at 0.016 s: acceleration 100 gives 1.6 and a move of (0 + 1.6) / 2 x 0.016; drag
// 50 removes 0.8, so 10 becomes 9.2 but 0.5 stops at 0 rather than going negative; while
// accelerating drag is ignored, so 10 - 1.6 = 8.4; 1000 x 0.016 = 16 is clipped to the cap of 5; a
// cap of 0 lets 20000 through unchanged.
INSTANTIATE_TEST_SUITE_P(
    GxObject, GxObjectMotion,
    ::testing::Values(MotionCase{"AccelerationFromRest", 0, 100, 0, 10000, 1.6, 0.8 * 0.016},
                      MotionCase{"DragStopsASlowObject", 0.5, 0, 50, 10000, 0, 0.25 * 0.016},
                      MotionCase{"DragSlowsAFastObject", 10, 0, 50, 10000, 9.2, 9.6 * 0.016},
                      MotionCase{"DragIgnoredWhileAccelerating", 10, -100, 5000, 10000, 8.4, 9.2 * 0.016},
                      MotionCase{"CappedByMaxVelocity", 0, 1000, 0, 5, 5, 2.5 * 0.016},
                      MotionCase{"ZeroMaxMeansNoCap", 20000, 0, 0, 0, 20000, 20000 * 0.016},
                      MotionCase{"ConstantVelocity", 3, 0, 0, 10000, 3, 3 * 0.016}),
    [](const ::testing::TestParamInfo<MotionCase>& info) { return std::string(info.param.name); });

TEST_F(GxObjectTest, AngularMotionUsesTheSameRule) {
    auto o = std::make_shared<GxObject>();
    // 90 x 0.016 = 1.44 per step would overshoot maxAngular 1, which is what makes the cap
    // visible.
    o->angularAcceleration = 90;
    o->maxAngular = 1;
    step(*o);
    // New angular velocity 1 (capped); the angle moves by the mean 0.5 times the step.
    EXPECT_DOUBLE_EQ(o->angularVelocity, 1);
    EXPECT_DOUBLE_EQ(o->angle, 0.5 * 0.016);
}

TEST_F(GxObjectTest, ObjectsThatDoNotMoveKeepTheirPlace) {
    auto o = std::make_shared<GxObject>(5, 5);
    o->velocity->make(100, 100);
    // With moves off, a step changes neither the position nor the velocity; the velocity is not
    // cleared either.
    o->moves = false;
    step(*o);
    EXPECT_EQ(o->x, 5);
    EXPECT_EQ(o->velocity->x, 100);
}

TEST_F(GxObjectTest, TouchingMovesToWasTouchingAtTheEndOfAStep) {
    auto o = std::make_shared<GxObject>();
    // justTouched holds only while the flag is in touching and not yet in wasTouching, as the
    // checks after the step show.
    o->touching = GxObject::FLOOR;
    EXPECT_TRUE(o->justTouched(GxObject::FLOOR));
    EXPECT_TRUE(o->isTouching(GxObject::DOWN));
    EXPECT_FALSE(o->isTouching(GxObject::WALL));
    step(*o);
    EXPECT_EQ(o->touching, GxObject::NONE);
    EXPECT_EQ(o->wasTouching, GxObject::FLOOR);
    // Set again after the rollover, it is a continuing contact: still touching, no longer just
    // touched.
    o->touching = GxObject::FLOOR;  // still on the floor in the next step
    EXPECT_FALSE(o->justTouched(GxObject::FLOOR));
    EXPECT_TRUE(o->isTouching(GxObject::FLOOR));
}

TEST_F(GxObjectTest, FlickerCountsDownAndStops) {
    auto o = std::make_shared<GxObject>();
    // 0.04 s at 0.016 per step: two steps leave 0.04 - 0.032 = 0.008, and the third would go below
    // zero, so flickering ends, the timer is set to 0 and _flicker is cleared.
    o->flicker(0.04);
    o->_flicker = true;  // as a sprite's draw would toggle it
    step(*o);
    step(*o);
    EXPECT_TRUE(o->get_flickering());
    EXPECT_NEAR(o->_flickerTimer, 0.008, 1e-12);
    step(*o);
    EXPECT_FALSE(o->get_flickering());
    EXPECT_EQ(o->_flickerTimer, 0);
    EXPECT_FALSE(o->_flicker);
}

TEST_F(GxObjectTest, EndlessFlickerLastsUntilFlickerZero) {
    auto o = std::make_shared<GxObject>();
    // A negative duration never counts down; only flicker(0) ends it, and that clears _flicker at
    // once, without waiting for a step.
    o->flicker(-1);
    o->_flicker = true;
    for (int i = 0; i < 100; i++) step(*o);
    EXPECT_TRUE(o->get_flickering());
    EXPECT_TRUE(o->_flicker);
    o->flicker(0);
    EXPECT_FALSE(o->get_flickering());
    EXPECT_FALSE(o->_flicker);
}

TEST_F(GxObjectTest, HurtToExactlyZeroKills) {
    auto o = std::make_shared<GxObject>();
    // 3 - 2 leaves 1 and the object alive; the next hurt lands on exactly 0, which is enough to
    // clear both alive and exists.
    o->health = 3;
    o->hurt(2);
    EXPECT_TRUE(o->alive);
    o->hurt(1);
    EXPECT_EQ(o->health, 0);
    EXPECT_FALSE(o->alive);
    EXPECT_FALSE(o->exists);
}

TEST_F(GxObjectTest, ResetRevivesAndPlacesButKeepsAcceleration) {
    auto o = std::make_shared<GxObject>(1, 1);
    o->kill();
    o->velocity->make(5, 5);
    o->acceleration->make(7, 0);
    o->touching = o->wasTouching = GxObject::ANY;
    // Keeps the last point itself so the identity check below proves reset writes into the
    // existing point; velocity and both touching fields are cleared while acceleration survives.
    GxPointPtr last = o->last;
    o->reset(30, 40);
    EXPECT_TRUE(o->exists && o->alive);
    EXPECT_EQ(o->x, 30);
    EXPECT_EQ(o->last, last);
    EXPECT_EQ(last->y, 40);
    EXPECT_EQ(o->velocity->x, 0);
    EXPECT_EQ(o->acceleration->x, 7);
    EXPECT_EQ(o->touching | o->wasTouching, GxObject::NONE);
}

TEST_F(GxObjectTest, SolidIsWrittenByName) {
    auto o = std::make_shared<GxObject>();
    // Writing solid false by name clears allowCollisions to NONE; reading solid follows
    // allowCollisions, so a single LEFT bit already makes the object solid.
    rt::Reflect::setProperty(rt::Dynamic(o), "solid", rt::Dynamic(false));
    EXPECT_EQ(o->allowCollisions, GxObject::NONE);
    EXPECT_FALSE(rt::Reflect::field(rt::Dynamic(o), "solid").asBool());
    o->allowCollisions = GxObject::LEFT;
    EXPECT_TRUE(o->get_solid());
    rt::Reflect::setField(rt::Dynamic(o), "x", rt::Dynamic(12.5));
    EXPECT_EQ(o->x, 12.5);
    // Reading velocity by name gives the object's own point, not a copy.
    EXPECT_EQ(rt::Reflect::field(rt::Dynamic(o), "velocity").as<GxPoint>(), o->velocity);
}

TEST_F(GxObjectTest, MidpointFillsTheGivenPointOrANewOne) {
    auto o = std::make_shared<GxObject>(10, 20, 4, 6);
    auto p = std::make_shared<GxPoint>();
    // A given point is filled and returned: (10 + 4 / 2, 20 + 6 / 2) = (12, 23); without one, a
    // new point gets the same values.
    EXPECT_EQ(o->getMidpoint(p), p);
    EXPECT_EQ(p->x, 12);
    EXPECT_EQ(p->y, 23);
    EXPECT_EQ(o->getMidpoint()->y, 23);
}

TEST_F(GxObjectTest, WorldOverlapsAreStrict) {
    // Boxes that only share an edge do not overlap: a spans 0..10 and touching starts at 10.
    // Shifted to x 1, a spans 1..11 and reaches into touching; shifted to (-1, -1) it ends at 9,
    // exactly where overlapping begins. Points on the right edge (x 10) or the top edge (y 0)
    // count as outside.
    auto a = std::make_shared<GxObject>(0, 0, 10, 10);
    auto touching = std::make_shared<GxObject>(10, 0, 10, 10);
    auto overlapping = std::make_shared<GxObject>(9, 9, 10, 10);
    EXPECT_FALSE(a->overlaps(touching));
    EXPECT_TRUE(a->overlaps(overlapping));
    EXPECT_TRUE(a->overlapsAt(1, 0, touching));
    EXPECT_FALSE(a->overlapsAt(-1, -1, overlapping));
    EXPECT_FALSE(a->overlapsPoint(std::make_shared<GxPoint>(10, 5)));
    EXPECT_FALSE(a->overlapsPoint(std::make_shared<GxPoint>(5, 0)));
    EXPECT_TRUE(a->overlapsPoint(std::make_shared<GxPoint>(5, 5)));
    EXPECT_FALSE(a->overlaps(std::make_shared<GxBasic>()));  // nothing positioned, nothing to overlap
}

TEST_F(GxObjectTest, GroupOverlapsSkipMembersThatDoNotExist) {
    // far spans 100..105 and near 5..10, so only near meets a where a stands; once near no longer
    // exists it is skipped, and only placing a at (97, 97), spanning 97..107, reaches far.
    auto a = std::make_shared<GxObject>(0, 0, 10, 10);
    auto group = std::make_shared<GxGroup>();
    auto far = std::make_shared<GxObject>(100, 100, 5, 5);
    auto near = std::make_shared<GxObject>(5, 5, 5, 5);
    group->add(far);
    group->add(near);
    EXPECT_TRUE(a->overlaps(group));
    EXPECT_TRUE(a->overlapsAt(0, 0, group));
    near->exists = false;
    EXPECT_FALSE(a->overlaps(group));
    EXPECT_TRUE(a->overlapsAt(97, 97, group));
}

TEST_F(GxObjectTest, DebugColourIsFixedAtTheFirstDebugDraw) {
    // The colour is chosen on the first debug draw: no collisions gives BLUE, immovable gives
    // GREEN, and a colour set through onBoundingBoxColorSet is kept; later flag changes do not
    // repaint it, and a null camera is enough to fix it.
    auto o = std::make_shared<GxObject>();
    o->allowCollisions = GxObject::NONE;
    o->drawDebug(nullptr);
    EXPECT_EQ(o->debugBoundingBoxColor, GxG::BLUE);
    o->allowCollisions = GxObject::ANY;
    o->drawDebug(nullptr);
    EXPECT_EQ(o->debugBoundingBoxColor, GxG::BLUE);

    auto wall = std::make_shared<GxObject>();
    wall->immovable = true;
    wall->drawDebug(nullptr);
    EXPECT_EQ(wall->debugBoundingBoxColor, GxG::GREEN);

    auto chosen = std::make_shared<GxObject>();
    chosen->onBoundingBoxColorSet(0x123456);
    chosen->drawDebug(nullptr);
    EXPECT_EQ(chosen->debugBoundingBoxColor, 0x123456);
}

TEST_F(GxObjectTest, DestroyDropsPointsAndThePath) {
    // The path gets a node so its list exists before destroy; afterwards the object's points, its
    // path reference and the path's node list are all null.
    auto o = std::make_shared<GxObject>();
    auto path = std::make_shared<GxPath>();
    path->nodes->push_back(std::make_shared<GxPoint>(1, 1));
    o->followPath(path);
    o->destroy();
    EXPECT_EQ(o->velocity, nullptr);
    EXPECT_EQ(o->last, nullptr);
    EXPECT_EQ(o->path, nullptr);
    EXPECT_EQ(path->nodes, nullptr);
}

// A 100x80 camera scrolled to (10, 20).
class GxObjectCamera : public GxObjectTest {
protected:
    // Every object here is placed on screen at its world position minus the scroll (10, 20) times
    // its scrollFactor.
    void SetUp() override {
        GxObjectTest::SetUp();
        camera = std::make_shared<GxCamera>(0, 0, 100, 80, 1);
        camera->scroll->make(10, 20);
    }
    GxCameraPtr camera;
};

TEST_F(GxObjectCamera, ScreenPositionFollowsTheScrollByTheScrollFactor) {
    auto o = std::make_shared<GxObject>(50, 50, 4, 4);
    o->scrollFactor->make(0.5, 0);
    // x = 50 - 10 x 0.5 = 45 and y = 50 - 20 x 0 = 50; a supplied point is filled and returned.
    GxPointPtr p = o->getScreenXY(nullptr, camera);
    EXPECT_EQ(p->x, 45);
    EXPECT_EQ(p->y, 50);
    auto into = std::make_shared<GxPoint>();
    EXPECT_EQ(o->getScreenXY(into, camera), into);
}

TEST_F(GxObjectCamera, OnScreenIsStrictOnEveryEdge) {
    struct Case {
        double x, y;
        bool onScreen;
    };
    // Screen position = world - (10, 20); the box is 4x4, the view 100x80.
    for (const Case& c : {Case{50, 50, true}, Case{6, 50, false}, Case{7, 50, true}, Case{110, 50, false},
                          Case{109.5, 50, true}, Case{50, 16, false}, Case{50, 100, false}, Case{50, 99.9, true}}) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        // A 4-wide box at x 6 lands at -4..0 on screen and only meets the left edge, so it is off;
        // at 7 it reaches 1 and is on. At x 110 it starts on the right edge at 100, at 109.5 just
        // inside. Vertically, 16 gives -4..0 and 100 gives 80..84, both off, while 99.9 starts at
        // 79.9.
        auto o = std::make_shared<GxObject>(c.x, c.y, 4, 4);
        EXPECT_EQ(o->onScreen(camera), c.onScreen);
        EXPECT_EQ(o->onScreenObject(camera), c.onScreen);
    }
}

TEST_F(GxObjectCamera, DrawCountsVisibleCamerasWhereTheObjectIsOnScreen) {
    auto hidden = std::make_shared<GxCamera>(0, 0, 100, 80, 1);
    hidden->visible = false;
    auto elsewhere = std::make_shared<GxCamera>(0, 0, 100, 80, 1);
    elsewhere->scroll->make(1000, 1000);
    auto o = std::make_shared<GxObject>(50, 50, 4, 4);
    // camera is listed twice and counts twice; hidden is skipped as invisible, and elsewhere,
    // scrolled to (1000, 1000), does not see the object, so the count rises by 2. _VISIBLECOUNT is
    // global, so only the difference is checked.
    o->cameras = std::make_shared<GxCameraList>(GxCameraList{camera, hidden, elsewhere, camera});
    const int before = GxBasic::_VISIBLECOUNT;
    o->draw();
    EXPECT_EQ(GxBasic::_VISIBLECOUNT - before, 2);
}

TEST_F(GxObjectCamera, ScreenSpaceOverlaps) {
    auto a = std::make_shared<GxObject>(50, 50, 10, 10);
    auto fixed = std::make_shared<GxObject>(45, 35, 10, 10);  // drawn where it stands, whatever the scroll
    fixed->scrollFactor->make(0, 0);
    // In the world a spans y 50..60 and fixed 35..45, so they miss; on screen a moves to (40, 30)
    // while fixed stays at (45, 35), overlapping by 5 on each axis. overlapsAt 50, 50 gives the
    // same, while 25 puts a at 15..25 on screen, short of fixed's 45.
    EXPECT_FALSE(a->overlaps(fixed));
    EXPECT_TRUE(a->overlaps(fixed, true, camera));  // a appears at (40, 30)
    EXPECT_TRUE(a->overlapsAt(50, 50, fixed, true, camera));
    EXPECT_FALSE(a->overlapsAt(25, 50, fixed, true, camera));

    // A screen point is moved by the scroll alone: (45, 55) on screen is (55, 75) in the world.
    auto parallax = std::make_shared<GxObject>(50, 50, 10, 10);
    parallax->scrollFactor->make(0.5, 0.5);  // appears at (45, 40)
    // On screen (58, 62) becomes (48, 42), inside the parallax box at 45..55 by 40..50; in world
    // terms y 62 lies outside 50..60. (55, 62) becomes (45, 42), on the left edge, so it misses.
    EXPECT_TRUE(parallax->overlapsPoint(std::make_shared<GxPoint>(58, 62), true, camera));
    EXPECT_FALSE(parallax->overlapsPoint(std::make_shared<GxPoint>(58, 62)));
    EXPECT_FALSE(parallax->overlapsPoint(std::make_shared<GxPoint>(55, 62), true, camera));
}

TEST_F(GxObjectCamera, DebugOutlineGoesToTheEffectsLayer) {
    auto o = std::make_shared<GxObject>(50, 50, 10, 6);
    o->drawDebug(camera);
    native::Rectangle drawn;
    // Expected at (50 - 10, 50 - 20) = (40, 30) with the object's 10 x 6 size; a movable solid
    // object gets RED.
    ASSERT_TRUE(camera->_effectsLayer->get_graphics()->_bounds(drawn));
    EXPECT_NEAR(drawn.x, 40, 1);
    EXPECT_NEAR(drawn.y, 30, 1);
    EXPECT_NEAR(drawn.width, 10, 2);
    EXPECT_NEAR(drawn.height, 6, 2);
    EXPECT_EQ(o->debugBoundingBoxColor, GxG::RED);
}

// Path following: a 2x2 box on the path (10,10) -> (110,10) -> (110,60) at 100 units per second, 0.02 s per step.
class GxObjectPath : public GxObjectTest {
protected:
    void SetUp() override {
        GxObjectTest::SetUp();
        GxG::elapsed = 0.02;
        // A 2 x 2 box at (9, 9) has its centre on the first node, and 0.02 s at speed 100 is 2
        // units per step.
        object = std::make_shared<GxObject>(9, 9, 2, 2);
        path = std::make_shared<GxPath>();
        for (auto [x, y] : {std::pair{10.0, 10.0}, {110.0, 10.0}, {110.0, 60.0}})
            path->nodes->push_back(std::make_shared<GxPoint>(x, y));
    }

    // Steps until the path ends or the limit is reached; returns the node indices in the order they were taken up.
    std::vector<int> follow(int steps) {
        // Starts with the current index so the first node counts as taken up; only changes are
        // appended, and the loop ends as soon as pathSpeed drops to 0.
        std::vector<int> indices{object->_pathNodeIndex};
        for (int i = 0; i < steps && object->pathSpeed != 0; i++) {
            step(*object);
            if (object->_pathNodeIndex != indices.back()) indices.push_back(object->_pathNodeIndex);
        }
        return indices;
    }

    void expectCentreAt(double x, double y) {
        GxPointPtr centre = object->getMidpoint();
        EXPECT_NEAR(centre->x, x, 1e-9);
        EXPECT_NEAR(centre->y, y, 1e-9);
    }

    GxObjectPtr object;
    GxPathPtr path;
};

TEST_F(GxObjectPath, ForwardStopsOnTheLastNodeAndKeepsThePath) {
    // Headings run clockwise from up: a rightward leg is 90, down-right 135 and down 180.
    object->followPath(path, 100, GxObject::PATH_FORWARD, true);
    EXPECT_EQ(follow(1000), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(object->pathSpeed, 0);
    EXPECT_EQ(object->velocity->x, 0);
    EXPECT_EQ(object->velocity->y, 0);
    EXPECT_EQ(object->path, path);
    EXPECT_EQ(object->angle, 180);  // turned to the last heading, down
    expectCentreAt(110, 60);
}

TEST_F(GxObjectPath, BackwardStartsAtTheLastNodeAndStopsOnTheFirst) {
    // Centre (110, 60) sits on the last node, where a backward run starts.
    object->x = 109;
    object->y = 59;
    object->followPath(path, 100, GxObject::PATH_BACKWARD);
    EXPECT_EQ(follow(1000), (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(object->pathSpeed, 0);
    expectCentreAt(10, 10);
}

TEST_F(GxObjectPath, LoopForwardStartsAgainAtTheFirstNode) {
    object->followPath(path, 100, GxObject::PATH_LOOP_FORWARD);
    // 400 steps of 2 units allow at least seven index changes; the speed stays at 100 because a
    // loop never ends.
    const std::vector<int> indices = follow(400);
    ASSERT_GE(indices.size(), 7u);
    EXPECT_EQ(std::vector<int>(indices.begin(), indices.begin() + 7), (std::vector<int>{0, 1, 2, 0, 1, 2, 0}));
    EXPECT_EQ(object->pathSpeed, 100);
}

TEST_F(GxObjectPath, LoopBackwardStartsAgainAtTheLastNode) {
    object->x = 109;
    object->y = 59;
    object->followPath(path, 100, GxObject::PATH_LOOP_BACKWARD);
    const std::vector<int> indices = follow(400);
    ASSERT_GE(indices.size(), 7u);
    EXPECT_EQ(std::vector<int>(indices.begin(), indices.begin() + 7), (std::vector<int>{2, 1, 0, 2, 1, 0, 2}));
}

TEST_F(GxObjectPath, YoyoGoesBackAndForth) {
    // Yoyo turns around at each end node instead of jumping back: 2 is followed by 1, and 0 by 1.
    object->followPath(path, 100, GxObject::PATH_YOYO);
    const std::vector<int> indices = follow(400);
    ASSERT_GE(indices.size(), 7u);
    EXPECT_EQ(std::vector<int>(indices.begin(), indices.begin() + 7), (std::vector<int>{0, 1, 2, 1, 0, 1, 2}));
}

TEST_F(GxObjectPath, YoyoOnOneNodeStaysThere) {
    // With a single node the index stays at 0 and following never ends, so the speed stays at 100.
    path->nodes->resize(1);
    object->followPath(path, 100, GxObject::PATH_YOYO);
    for (int i = 0; i < 20; i++) {
        step(*object);
        ASSERT_EQ(object->_pathNodeIndex, 0);
    }
    EXPECT_EQ(object->pathSpeed, 100);
}

TEST_F(GxObjectPath, BackwardWithAnAxisFlagEndsAtTheLastNode) {
    // Such a mode starts at the first node going forward; it used to run past the last one.
    for (int mode : {GxObject::PATH_BACKWARD, GxObject::PATH_LOOP_BACKWARD}) {
        SCOPED_TRACE(mode);
        // Moving node 2 to (160, 10) puts every node on y 10, so horizontal-only travel can reach
        // all of them; the object is put back at (9, 9) because the first pass leaves it at the
        // end. Both backward modes with the flag start at node 0, go forward and stop on node 2
        // with speed 0, the looping one included.
        path->nodes->at(2)->make(160, 10);
        object->x = 9;
        object->y = 9;
        object->followPath(path, 100, mode | GxObject::PATH_HORIZONTAL_ONLY);
        EXPECT_EQ(follow(1000), (std::vector<int>{0, 1, 2}));
        EXPECT_EQ(object->pathSpeed, 0);
        EXPECT_EQ(object->_pathNodeIndex, 2);
        expectCentreAt(160, 10);
    }
}

TEST_F(GxObjectPath, AxisFlagsMoveOnOneAxisOnly) {
    object->y = 49;  // centre 40 units below the path's first leg
    // Only x follows the path: velocity 100 along x, y unchanged, and pathAngle 90 for the
    // rightward leg.
    object->followPath(path, 100, GxObject::PATH_FORWARD | GxObject::PATH_HORIZONTAL_ONLY);
    step(*object);
    EXPECT_EQ(object->velocity->x, 100);
    EXPECT_EQ(object->y, 49);  // the snap onto the first node keeps y
    EXPECT_EQ(object->pathAngle, 90);
}

TEST_F(GxObjectPath, AnEmptySlotInTheNodeListEndsThePath) {
    (*path->nodes)[1] = nullptr;
    object->followPath(path);
    step(*object);
    EXPECT_EQ(object->pathSpeed, 0);
    expectCentreAt(10, 10);
}

TEST_F(GxObjectPath, AnEmptyPathChangesNothing) {
    auto empty = std::make_shared<GxPath>();
    // A path with no nodes is not taken up, and a null path likewise leaves path null.
    object->followPath(empty, 50);
    EXPECT_EQ(object->path, nullptr);
    EXPECT_EQ(object->pathSpeed, 0);
    object->followPath(nullptr);
    EXPECT_EQ(object->path, nullptr);
}

TEST_F(GxObjectPath, StoppingKeepsThePathUnlessAskedToDestroyIt) {
    // A negative speed is stored as its magnitude, 70. Stopping zeroes the velocity but keeps the
    // path, so setting pathSpeed again resumes along the rightward first leg at 70;
    // stopFollowingPath(true) also drops the path and its nodes.
    object->followPath(path, -70);
    EXPECT_EQ(object->pathSpeed, 70);
    step(*object);
    object->stopFollowingPath();
    EXPECT_EQ(object->path, path);
    EXPECT_EQ(object->velocity->x, 0);
    object->pathSpeed = 70;  // resumes
    step(*object);
    EXPECT_EQ(object->velocity->x, 70);
    object->stopFollowingPath(true);
    EXPECT_EQ(object->path, nullptr);
    EXPECT_EQ(path->nodes, nullptr);
}

TEST_F(GxObjectPath, DiagonalLegsSteerWithTheApproximateHeading) {
    // From (10, 10) to (60, 60) the heading is 135, and 100 split evenly gives about 70.71 per
    // axis; the 0.2 tolerance accepts an approximate split.
    path->nodes->at(1)->make(60, 60);
    object->followPath(path, 100);
    step(*object);
    EXPECT_NEAR(object->pathAngle, 135, 1e-6);
    EXPECT_NEAR(object->velocity->x, 70.71, 0.2);
    EXPECT_NEAR(object->velocity->y, 70.71, 0.2);
}

}  // namespace
