/*
 * Checks GxPoint through its own methods and through the runtime's reflection layer. make and the
 * copy methods return the point that was written, so calls can be chained. The class can also be
 * found by its dotted name, built with too few constructor arguments, and read, written and called
 * by name.
 */
#include <gtest/gtest.h>

#include "engine/GxPoint.h"
#include "runtime/ClassInfo.h"
#include "runtime/Reflect.h"

namespace {

TEST(GxPoint, MakeWithoutArgumentsResetsAndReturnsTheSamePoint) {
    auto p = std::make_shared<GxPoint>(3, 4);
    // make() with no arguments resets 3 and 4 to zero instead of keeping them, and returns the
    // receiver.
    EXPECT_EQ(p->make(), p);
    EXPECT_EQ(p->x, 0);
    EXPECT_EQ(p->y, 0);
    EXPECT_EQ(p->make(5, -6)->y, -6);
}

TEST(GxPoint, CopyToReturnsTheArgumentAndCopyFromTheReceiver) {
    auto p = std::make_shared<GxPoint>(1.5, 2.5);
    auto q = std::make_shared<GxPoint>(7, 8);
    EXPECT_EQ(p->copyTo(q), q);
    EXPECT_EQ(q->x, 1.5);
    EXPECT_EQ(q->y, 2.5);
    // The source keeps its values, because copyTo writes only from the receiver into the argument.
    EXPECT_EQ(p->x, 1.5);

    auto r = std::make_shared<GxPoint>(-1, -2);
    EXPECT_EQ(p->copyFrom(r), p);
    EXPECT_EQ(p->x, -1);
    EXPECT_EQ(p->y, -2);
    EXPECT_EQ(r->x, -1);
}

TEST(GxPoint, CopiesToAndFromThePlatformPoint) {
    auto p = std::make_shared<GxPoint>(9, 10);
    auto flash = std::make_shared<native::Point>(0, 0);
    EXPECT_EQ(p->copyToFlash(flash), flash);
    EXPECT_EQ(flash->x, 9);
    EXPECT_EQ(flash->y, 10);
    flash->setTo(-3, 4);
    EXPECT_EQ(p->copyFromFlash(flash), p);
    EXPECT_EQ(p->x, -3);
    EXPECT_EQ(p->y, 4);
}

TEST(GxPoint, TextFormIsTheShortClassName) { EXPECT_EQ(std::make_shared<GxPoint>()->toString(), "GxPoint"); }

TEST(GxPoint, IsMadeByNameWithMissingArgumentsAsZeroAndReachedByName) {
    const rt::ClassInfo* cls = rt::Type::resolveClass("engine.GxPoint");
    ASSERT_NE(cls, nullptr);
    // Only x is passed, so y takes 0.
    auto p = std::dynamic_pointer_cast<GxPoint>(rt::Type::createInstance(cls, {rt::Dynamic(3.5)}));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->x, 3.5);
    EXPECT_EQ(p->y, 0);

    rt::Reflect::setField(rt::Dynamic(p), "y", rt::Dynamic(7));
    EXPECT_EQ(p->y, 7);
    EXPECT_EQ(rt::Reflect::field(rt::Dynamic(p), "x").asNumber(), 3.5);
    // Calling make by name with one argument sets x to 1 and also sets y back from 7 to 0.
    EXPECT_EQ(rt::Reflect::callMethod(rt::Dynamic(p), "make", {rt::Dynamic(1)}).as<GxPoint>(), p);
    EXPECT_EQ(p->x, 1);
    EXPECT_EQ(p->y, 0);
}

}  // namespace
