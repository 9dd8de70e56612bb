#include <gtest/gtest.h>

#include <memory>

#include "engine/GxObject.h"

namespace {

constexpr int L = GxObject::LEFT;
constexpr int R = GxObject::RIGHT;
constexpr int U = GxObject::UP;
constexpr int D = GxObject::DOWN;
constexpr int ANY = GxObject::ANY;

// An object's state before a separation: its last position (taken in preUpdate) and its position after the step.
struct Body {
    double lastX, lastY, x, y;
    double w = 10, h = 10;
    double vx = 0, vy = 0;
    double mass = 1, elasticity = 0;
    bool immovable = false;
    int allow = ANY;
};

struct After {
    double x, y, vx, vy;
    int touching;
};

enum class Axis { X, Y, Both };

struct SeparationCase {
    const char* name;
    Axis axis;
    Body a, b;
    bool separated;
    After afterA, afterB;
};

std::shared_ptr<GxObject> make(const Body& body) {
    auto o = std::make_shared<GxObject>(body.x, body.y, body.w, body.h);
    o->last->x = body.lastX;
    o->last->y = body.lastY;
    o->velocity->x = body.vx;
    o->velocity->y = body.vy;
    o->mass = body.mass;
    o->elasticity = body.elasticity;
    o->immovable = body.immovable;
    o->allowCollisions = body.allow;
    return o;
}

class GxObjectSeparation : public ::testing::TestWithParam<SeparationCase> {};

TEST_P(GxObjectSeparation, MatchesTheHandComputedResult) {
    const SeparationCase& c = GetParam();
    auto a = make(c.a);
    auto b = make(c.b);
    bool separated = false;
    switch (c.axis) {
        case Axis::X: separated = GxObject::separateX(a, b); break;
        case Axis::Y: separated = GxObject::separateY(a, b); break;
        case Axis::Both: separated = GxObject::separate(a, b); break;
    }
    EXPECT_EQ(separated, c.separated);
    for (auto [o, e, label] : {std::tuple{a.get(), c.afterA, "A"}, std::tuple{b.get(), c.afterB, "B"}}) {
        SCOPED_TRACE(label);
        EXPECT_DOUBLE_EQ(o->x, e.x);
        EXPECT_DOUBLE_EQ(o->y, e.y);
        EXPECT_DOUBLE_EQ(o->velocity->x, e.vx);
        EXPECT_DOUBLE_EQ(o->velocity->y, e.vy);
        EXPECT_EQ(o->touching, e.touching);
    }
}

// Boxes are 10 x 10 unless stated. The maximum overlap is |d1| + |d2| + 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, GxObjectSeparation,
    ::testing::Values(
        // A moves right by 5 into a resting B: overlap 3 (max 9), each moves back 1.5; equal masses and
        // elasticity 0 leave both at the average of the exchanged speeds, (0 + 100) / 2.
        SeparationCase{"IntoRestingObject", Axis::Both,
                       {0, 0, 5, 0, 10, 10, 100, 0}, {12, 0, 12, 0, 10, 10, 0, 0},
                       true, {3.5, 0, 50, 0, R}, {13.5, 0, 50, 0, L}},
        // The same with elasticity 1 on both: the speeds are swapped.
        SeparationCase{"ElasticSwap", Axis::X,
                       {0, 0, 5, 0, 10, 10, 100, 0, 1, 1}, {12, 0, 12, 0, 10, 10, 0, 0, 1, 1},
                       true, {3.5, 0, 0, 0, R}, {13.5, 0, 100, 0, L}},
        // Into an immovable wall: A takes the whole overlap; speed = wall's 0 - 100 x elasticity.
        SeparationCase{"IntoImmovableWall", Axis::X,
                       {0, 0, 5, 0, 10, 10, 100, 0, 1, 0.5}, {12, 0, 12, 0, 10, 10, 0, 0, 1, 0, true},
                       true, {2, 0, -50, 0, R}, {12, 0, 0, 0, L}},
        // Both moving, masses 1 and 4: na = -sqrt(100^2 x 4) = -200, nb = sqrt(100^2 / 4) = 50, average -75.
        SeparationCase{"BothMovingInelastic", Axis::X,
                       {0, 0, 5, 0, 10, 10, 100, 0, 1, 0}, {17, 0, 12, 0, 10, 10, -100, 0, 4, 0},
                       true, {3.5, 0, -75, 0, R}, {13.5, 0, -75, 0, L}},
        SeparationCase{"BothMovingElastic", Axis::X,
                       {0, 0, 5, 0, 10, 10, 100, 0, 1, 1}, {17, 0, 12, 0, 10, 10, -100, 0, 4, 1},
                       true, {3.5, 0, -200, 0, R}, {13.5, 0, 50, 0, L}},
        // B falls by 5 onto an immovable A: overlap -2, B is moved up by 2 and takes A's vertical speed.
        SeparationCase{"FallingOntoImmovable", Axis::Y,
                       {0, 20, 0, 20, 10, 10, 0, 0, 1, 0, true}, {0, 7, 0, 12, 10, 10, 0, 50},
                       true, {0, 20, 0, 0, U}, {0, 10, 0, 0, D}},
        // The same A moving right by 3 (a platform): B, landing on it, rides along by 3.
        SeparationCase{"CarriedByPlatform", Axis::Y,
                       {0, 20, 3, 20, 10, 10, 0, 0, 1, 0, true}, {1, 7, 1, 12, 10, 10, 0, 50},
                       true, {3, 20, 0, 0, U}, {4, 10, 0, 0, D}},
        // Overlap 9.5 with deltas 5 and 0 exceeds 9: left unresolved, no contact recorded.
        SeparationCase{"TooDeep", Axis::X,
                       {0, 0, 5, 0, 10, 10, 100, 0}, {5.5, 0, 5.5, 0, 10, 10, 0, 0},
                       false, {5, 0, 100, 0, 0}, {5.5, 0, 0, 0, 0}},
        // Equal deltas: moving together, never separated on that axis.
        SeparationCase{"MovingTogether", Axis::Both,
                       {0, 0, 5, 0, 10, 10, 100, 0}, {3, 0, 8, 0, 10, 10, 100, 0},
                       false, {5, 0, 100, 0, 0}, {8, 0, 100, 0, 0}},
        // B lacks LEFT: A passes into it from the left...
        SeparationCase{"OneWayFromTheLeft", Axis::X,
                       {0, 0, 5, 0, 10, 10, 100, 0}, {12, 0, 12, 0, 10, 10, 0, 0, 1, 0, false, R | U | D},
                       false, {5, 0, 100, 0, 0}, {12, 0, 0, 0, 0}},
        // ...but not from the right: overlap -3, split in half.
        SeparationCase{"OneWayFromTheRight", Axis::X,
                       {17, 0, 12, 0, 10, 10, -100, 0}, {5, 0, 5, 0, 10, 10, 0, 0, 1, 0, false, R | U | D},
                       true, {13.5, 0, -50, 0, L}, {3.5, 0, -50, 0, R}},
        // Diagonally onto a top-left corner: at its previous height A is still above B, so x is not resolved;
        // y is (overlap 3) and the whole separation counts.
        SeparationCase{"DiagonalOntoTheTop", Axis::Both,
                       {0, -12, 5, -7, 10, 10, 100, 100}, {13, 0, 13, 0, 10, 10, 0, 0, 1, 0, true},
                       true, {5, -10, 100, 0, D}, {13, 0, 0, 0, U}},
        // Both immovable: never separated.
        SeparationCase{"BothImmovable", Axis::Both,
                       {0, 0, 5, 0, 10, 10, 100, 0, 1, 0, true}, {12, 0, 12, 0, 10, 10, 0, 0, 1, 0, true},
                       false, {5, 0, 100, 0, 0}, {12, 0, 0, 0, 0}},
        // The swept boxes meet but the objects end exactly edge to edge: no push, the contact stays recorded.
        SeparationCase{"EdgeToEdgeKeepsContact", Axis::X,
                       {1, 0, 0, 0, 10, 10, -10, 0}, {20, 0, 10, 0, 10, 10, -100, 0},
                       false, {0, 0, -10, 0, R}, {10, 0, -100, 0, L}}),
    [](const ::testing::TestParamInfo<SeparationCase>& info) { return std::string(info.param.name); });

TEST(GxObjectSeparationFlags, TouchingAccumulatesOverSeparations) {
    // A resting object hit from the left and from above in one step carries both contacts.
    auto floor = make({0, 0, 0, 0, 10, 10, 0, 0, 1, 0, true});
    auto fromLeft = make({-14, 0, -9, 0, 10, 10, 100, 0});
    auto fromAbove = make({0, -14, 0, -9, 10, 10, 0, 100});
    EXPECT_TRUE(GxObject::separate(fromLeft, floor));
    EXPECT_TRUE(GxObject::separate(fromAbove, floor));
    EXPECT_EQ(floor->touching, L | U);
    EXPECT_TRUE(fromLeft->isTouching(R));
    EXPECT_TRUE(fromAbove->isTouching(D));
}

}  // namespace
