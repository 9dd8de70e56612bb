/*
 * Renders small scenes headlessly and reads pixels back to check display objects: scroll-rect
 * clipping, alpha that multiplies down the tree, rotation and scale, coordinate conversion, mouse
 * targeting, bitmap placement, and field access by reflection. The box helper makes a Sprite
 * filled with one rectangle from its origin. Most tests place a few boxes under root(), render
 * with frameAfterOneFrame and compare single pixels. The untouched spots are expected to read
 * WHITE, which is the background the expected colours assume.
 */
#include <gtest/gtest.h>

#include "platform/display/Bitmap.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "runtime/ClassInfo.h"
#include "runtime/Reflect.h"
#include "support/HeadlessFixture.h"

namespace {

using native::Bitmap;
using native::BitmapData;
using native::Point;
using native::Rectangle;
using native::Sprite;

// The int cast keeps these ARGB values, whose top bit is set, comparable with the int that
// getPixel32 returns.
constexpr int WHITE = int(0xFFFFFFFF);
constexpr int RED = int(0xFFFF0000);

// Fills and closes one rectangle from (0,0) to (w,h) in local space.
std::shared_ptr<Sprite> box(int color, double w, double h) {
    auto s = std::make_shared<Sprite>();
    s->get_graphics()->beginFill(color);
    s->get_graphics()->drawRect(0, 0, w, h);
    s->get_graphics()->endFill();
    return s;
}

class DisplayObjectTest : public platformtest::HeadlessTest {};

TEST_F(DisplayObjectTest, ScrollRectClipsAndMovesTheContent) {
    auto s = box(0xFF0000, 30, 30);
    s->get_graphics()->beginFill(0x00FF00);
    // A one-pixel green marker at (5,5), the scroll rect's corner, shows where the content lands
    // on the stage.
    s->get_graphics()->drawRect(5, 5, 1, 1);
    s->x = 10;
    s->y = 10;
    // The scroll rect shows local content 5..15 and shifts it so that content (5,5) lands at the
    // object's position, stage (10,10); the visible area is stage 10..19 on both axes.
    s->set_scrollRect(std::make_shared<Rectangle>(5, 5, 10, 10));
    root()->addChild(s);
    auto frame = frameAfterOneFrame();
    EXPECT_EQ(frame->getPixel32(10, 10), int(0xFF00FF00));  // the scroll rectangle's corner sits at the origin
    EXPECT_EQ(frame->getPixel32(19, 19), RED);
    // Points just outside the ten-pixel window on each side, and the far drawn corner at 25,25,
    // must stay background.
    for (auto [x, y] : {std::pair{9, 10}, {10, 9}, {20, 15}, {15, 20}, {25, 25}})
        EXPECT_EQ(frame->getPixel32(x, y), WHITE) << x << "," << y;
    // Width reports the clipped size 10, not the 30-pixel drawing.
    EXPECT_DOUBLE_EQ(s->get_width(), 10);

    // Children are clipped too, and nested clips intersect.
    auto child = box(0x0000FF, 30, 30);
    child->set_scrollRect(std::make_shared<Rectangle>(0, 0, 3, 30));
    child->x = 6;  // content x 6..8 of the parent: stage x 11..13
    s->addChild(child);
    frame = frameAfterOneFrame();
    EXPECT_EQ(frame->getPixel32(11, 10), int(0xFF0000FF));
    EXPECT_EQ(frame->getPixel32(13, 19), int(0xFF0000FF));
    // Stage x 10 and 14 lie just outside the child's three columns but inside the parent's clip,
    // so they show the parent's red.
    EXPECT_EQ(frame->getPixel32(10, 12), RED);
    EXPECT_EQ(frame->getPixel32(14, 12), RED);
    EXPECT_EQ(frame->getPixel32(12, 9), WHITE);   // the child reaches up to stage y 5, the parent's clip stops it
    // The child runs on to stage y 35, but the parent's clip ends at y 19.
    EXPECT_EQ(frame->getPixel32(12, 20), WHITE);
}

TEST_F(DisplayObjectTest, AlphaMultipliesDownTheTree) {
    auto parent = std::make_shared<Sprite>();
    parent->alpha = 0.5;
    auto child = box(0xFF0000, 4, 4);
    child->alpha = 0.5;
    parent->addChild(child);
    root()->addChild(parent);
    auto frame = frameAfterOneFrame();
    // Two halves multiply to alpha 0.25, so over white green and blue become 255 * 0.75 = 191.25
    // while red stays 255.
    platformtest::expectRgbNear(frame->getPixel32(1, 1), 255, 191.25, 191.25, "a quarter of red over white");

    // Hiding the parent hides the child as well, although the child's own visible flag is
    // untouched.
    parent->visible = false;
    frame = frameAfterOneFrame();
    EXPECT_EQ(frame->getPixel32(1, 1), WHITE);
}

TEST_F(DisplayObjectTest, RotationIsClockwiseInDegreesAndScaleStretches) {
    auto bar = box(0xFF0000, 5, 1);
    bar->x = 10;
    bar->y = 10;
    // Turning the 5x1 bar 90 degrees clockwise about its origin points it downward: it covers x
    // 9..10 and y 10..15, so only column 9 is red.
    bar->rotation = 90;
    root()->addChild(bar);
    auto stretched = box(0x0000FF, 1, 1);
    stretched->x = 20;
    stretched->y = 2;
    // The 1x1 square becomes 3 wide and 2 tall, covering stage x 20..22 and y 2..3.
    stretched->scaleX = 3;
    stretched->scaleY = 2;
    root()->addChild(stretched);
    auto frame = frameAfterOneFrame();
    for (int y = 10; y < 15; ++y) EXPECT_EQ(frame->getPixel32(9, y), RED) << y;
    EXPECT_EQ(frame->getPixel32(10, 10), WHITE);
    EXPECT_EQ(frame->getPixel32(9, 15), WHITE);
    EXPECT_EQ(frame->getPixel32(22, 3), int(0xFF0000FF));
    EXPECT_EQ(frame->getPixel32(23, 3), WHITE);
    EXPECT_EQ(frame->getPixel32(22, 4), WHITE);
    EXPECT_DOUBLE_EQ(stretched->get_width(), 3);
    // set_width works through scaleX: the unscaled width is 1, so a width of 6 needs scaleX 6.
    stretched->set_width(6);
    EXPECT_DOUBLE_EQ(stretched->scaleX, 6);
}

TEST_F(DisplayObjectTest, GlobalToLocalUndoesTheWholeChain) {
    auto outer = std::make_shared<Sprite>();
    outer->x = 5;
    outer->y = 7;
    outer->rotation = 30;
    outer->scaleX = 2;
    auto inner = std::make_shared<Sprite>();
    inner->x = -3;
    inner->rotation = -75;
    inner->scaleY = 0.5;
    outer->addChild(inner);
    root()->addChild(outer);
    // A point sent out through both transforms and brought back must match within rounding,
    // whatever mix of rotation and uneven scale the chain holds.
    auto global = inner->localToGlobal(Point(4, 9));
    auto back = inner->globalToLocal(*global);
    EXPECT_NEAR(back->x, 4, 1e-9);
    EXPECT_NEAR(back->y, 9, 1e-9);
    auto plain = std::make_shared<Sprite>();
    plain->x = 10;
    plain->y = 20;
    root()->addChild(plain);
    // With no rotation or scale the local mouse position is the stage position minus the offset:
    // 15 - 10 = 5 and 22 - 20 = 2.
    native::Lib::get_stage()->setMousePosition(15, 22);
    EXPECT_DOUBLE_EQ(plain->get_mouseX(), 5);
    EXPECT_DOUBLE_EQ(plain->get_mouseY(), 2);
}

TEST_F(DisplayObjectTest, MouseTargetIsTheTopmostEnabledObject) {
    auto stage = native::Lib::get_stage();
    auto under = box(0xFF0000, 10, 10);
    auto over = box(0x00FF00, 5, 5);
    root()->addChild(under);
    root()->addChild(over);
    // The later child lies on top and wins where both overlap; (7,7) is only inside under, and
    // (20,20) hits nothing, which yields the stage itself.
    EXPECT_EQ(stage->mouseTarget(2, 2), over);
    EXPECT_EQ(stage->mouseTarget(7, 7), under);
    EXPECT_EQ(stage->mouseTarget(20, 20), stage);
    over->mouseEnabled = false;
    // A mouse-disabled object lets the hit fall through to what lies below it.
    EXPECT_EQ(stage->mouseTarget(2, 2), under);
    auto group = std::make_shared<Sprite>();
    auto inside = box(0x0000FF, 3, 3);
    group->addChild(inside);
    group->x = 20;
    root()->addChild(group);
    EXPECT_EQ(stage->mouseTarget(21, 1), inside);
    group->mouseChildren = false;
    // With mouseChildren off, the group answers for its children.
    EXPECT_EQ(stage->mouseTarget(21, 1), group);
    // The shape test still finds the child itself: stage (21,1) is inside the 3x3 box at x 20..22,
    // while x 24 is outside it.
    EXPECT_TRUE(inside->hitTestPoint(21, 1, true));
    EXPECT_FALSE(inside->hitTestPoint(24, 1, true));
}

TEST_F(DisplayObjectTest, BitmapShowsItsPixelsAtItsPosition) {
    // A transparent 2x1 bitmap with one opaque pixel and one fully transparent one.
    auto data = std::make_shared<BitmapData>(2, 1, true, 0);
    data->setPixel32(0, 0, 0xFF123456);
    data->setPixel32(1, 0, 0x00FFFFFF);
    auto bmp = std::make_shared<Bitmap>(data);
    bmp->x = 3.4;  // placed on whole pixels when neither turned nor scaled
    bmp->y = 4;
    root()->addChild(bmp);
    auto frame = frameAfterOneFrame();
    EXPECT_EQ(frame->getPixel32(3, 4), int(0xFF123456));
    // x 3.4 becomes 3, so the second pixel falls at x 4, where being transparent leaves the
    // background showing.
    EXPECT_EQ(frame->getPixel32(4, 4), WHITE);
    EXPECT_DOUBLE_EQ(bmp->get_width(), 2);
}

TEST_F(DisplayObjectTest, FieldsAreReachableByName) {
    // The class is looked up by its dotted name and created without arguments, and the result must
    // be a Sprite.
    const rt::ClassInfo* cls = rt::Type::resolveClass("native.display.Sprite");
    ASSERT_NE(cls, nullptr);
    auto obj = rt::Type::createInstance(cls);
    ASSERT_TRUE(std::dynamic_pointer_cast<Sprite>(obj));
    rt::Dynamic d(obj);
    for (const char* name : {"x", "y", "alpha", "scaleX", "scaleY", "rotation"}) {
        // Each numeric field must give back through field the value just set through setField.
        rt::Reflect::setField(d, name, 0.25);
        EXPECT_DOUBLE_EQ(rt::Reflect::field(d, name).asNumber(), 0.25) << name;
    }
    rt::Reflect::setField(d, "visible", false);
    EXPECT_FALSE(std::static_pointer_cast<Sprite>(obj)->visible);
    EXPECT_NE(rt::Type::resolveClass("native.display.Bitmap"), nullptr);
    EXPECT_NE(rt::Type::resolveClass("native.display.BitmapData"), nullptr);
}

}  // namespace
