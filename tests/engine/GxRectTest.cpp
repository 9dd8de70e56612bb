/*
 * Tests GxRect's overlap rule, its derived edges and its copy helpers. A table of rectangle pairs
 * checks each pair both ways round, showing that overlap is strict and symmetric: edges or corners
 * that only touch do not count. Other tests show that right and bottom follow x, y, width and
 * height after every change. Reflection exposes the edges as properties that can be read but not
 * written.
 */
#include <gtest/gtest.h>

#include "engine/GxRect.h"
#include "runtime/ClassInfo.h"
#include "runtime/Reflect.h"

namespace {

// Builds a shared GxRect from a position and a size.
GxRectPtr rect(double x, double y, double w, double h) { return std::make_shared<GxRect>(x, y, w, h); }

// One row of the overlap table: two rectangles as x, y, width and height, the expected answer, and
// a name that becomes the generated test's suffix.
struct OverlapCase {
    const char* name;
    double ax, ay, aw, ah;
    double bx, by, bw, bh;
    bool overlaps;
};

class GxRectOverlap : public ::testing::TestWithParam<OverlapCase> {};

// Each case runs as a.overlaps(b) and as b.overlaps(a), so a check that held only one way would
// fail.
TEST_P(GxRectOverlap, IsStrictAndSymmetric) {
    const OverlapCase& c = GetParam();
    auto a = rect(c.ax, c.ay, c.aw, c.ah);
    auto b = rect(c.bx, c.by, c.bw, c.bh);
    EXPECT_EQ(a->overlaps(b), c.overlaps);
    EXPECT_EQ(b->overlaps(a), c.overlaps);
}

// BarelyOverlapping starts b at 9.999, inside a's right edge at 10, so 0.001 of shared width still
// counts. ZeroWidthOnTheEdge has no interior at all. The final lambda turns each row's name into
// the test's parameter name.
INSTANTIATE_TEST_SUITE_P(
    GxRect, GxRectOverlap,
    ::testing::Values(OverlapCase{"Overlapping", 0, 0, 10, 10, 5, 5, 10, 10, true},
                      OverlapCase{"Inside", 0, 0, 10, 10, 2, 2, 1, 1, true},
                      OverlapCase{"SharedVerticalEdge", 0, 0, 10, 10, 10, 0, 10, 10, false},
                      OverlapCase{"SharedHorizontalEdge", 0, 0, 10, 10, 0, 10, 10, 10, false},
                      OverlapCase{"SharedCorner", 0, 0, 10, 10, 10, 10, 5, 5, false},
                      OverlapCase{"Apart", 0, 0, 10, 10, 20, 0, 5, 5, false},
                      OverlapCase{"BarelyOverlapping", 0, 0, 10, 10, 9.999, 0, 5, 5, true},
                      OverlapCase{"ZeroWidthOnTheEdge", 0, 0, 10, 10, 10, 2, 0, 3, false}),
    [](const ::testing::TestParamInfo<OverlapCase>& info) { return std::string(info.param.name); });

TEST(GxRect, AnEmptyRectangleDoesNotOverlapItself) {
    auto flat = rect(5, 5, 10, 0);
    // A height of 0 leaves no interior, so the flat rectangle does not overlap even itself, while
    // the 10 by 10 square does.
    EXPECT_FALSE(flat->overlaps(flat));
    auto square = rect(5, 5, 10, 10);
    EXPECT_TRUE(square->overlaps(square));
}

TEST(GxRect, EdgesAreComputedOnEveryRead) {
    auto r = rect(3, 4, 0, 0);
    // The fields change after construction, and the edges are worked out when read: 3 + 10 = 13
    // and 4 + 2 = 6.
    r->width = 10;
    r->height = 2;
    EXPECT_EQ(r->get_right(), 13);
    EXPECT_EQ(r->get_bottom(), 6);
    // Moving x to -1 moves right to -1 + 10 = 9 and leaves width as it was.
    r->x = -1;
    EXPECT_EQ(r->get_left(), -1);
    EXPECT_EQ(r->get_right(), 9);
    EXPECT_EQ(r->get_top(), 4);
}

TEST(GxRect, MakeAndCopyReturnTheDocumentedRectangle) {
    auto r = rect(1, 2, 3, 4);
    EXPECT_EQ(r->make(), r);
    EXPECT_EQ(r->width, 0);

    auto source = rect(1, 2, 3, 4);
    auto target = rect(0, 0, 0, 0);
    EXPECT_EQ(source->copyTo(target), target);
    EXPECT_EQ(target->height, 4);
    EXPECT_EQ(r->copyFrom(source), r);
    EXPECT_EQ(r->x, 1);
    EXPECT_EQ(r->width, 3);

    auto flash = std::make_shared<native::Rectangle>();
    EXPECT_EQ(source->copyToFlash(flash), flash);
    EXPECT_EQ(flash->width, 3);
    flash->setTo(9, 8, 7, 6);
    EXPECT_EQ(r->copyFromFlash(flash), r);
    // After copyFromFlash of (9, 8, 7, 6), bottom is y + height = 8 + 6 = 14.
    EXPECT_EQ(r->get_bottom(), 14);
}

TEST(GxRect, IsMadeByNameAndItsEdgesAreReadOnlyProperties) {
    // Only three arguments are given, so height starts at 0.
    auto r = std::dynamic_pointer_cast<GxRect>(
        rt::Type::createInstance(rt::Type::resolveClass("engine.GxRect"), {rt::Dynamic(1), rt::Dynamic(2), rt::Dynamic(3)}));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->height, 0);
    rt::Reflect::setField(rt::Dynamic(r), "height", rt::Dynamic(5));
    // Once height is set by name, bottom reads 2 + 5 = 7 and right reads 1 + 3 = 4. Writing right
    // throws, because the edge can only be read.
    EXPECT_EQ(rt::Reflect::field(rt::Dynamic(r), "bottom").asNumber(), 7);
    EXPECT_EQ(rt::Reflect::field(rt::Dynamic(r), "right").asNumber(), 4);
    EXPECT_ANY_THROW(rt::Reflect::setField(rt::Dynamic(r), "right", rt::Dynamic(0)));
}

}  // namespace
