/*
 * Draws with a Sprite's Graphics on the headless stage and reads pixels back to check line
 * coverage, switching lines off, even-odd fills with automatic closing, and clear together with
 * the bounds it resets. shape() adds a fresh Sprite to root(), so whatever is drawn on it shows up
 * in frameAfterOneFrame.
 */
#include <gtest/gtest.h>

#include "platform/display/Graphics.h"
#include "support/HeadlessFixture.h"

namespace {

using native::Sprite;

constexpr int WHITE = int(0xFFFFFFFF);

class GraphicsTest : public platformtest::HeadlessTest {
protected:
    std::shared_ptr<Sprite> shape() {
        auto s = std::make_shared<Sprite>();
        root()->addChild(s);
        return s;
    }
};

TEST_F(GraphicsTest, RectangleOutlineCoversTheWholePixelsOfItsEdges) {
    auto g = shape()->get_graphics();
    g->lineStyle(1, int(0x12FF0000));  // the colour's top byte is not alpha
    // A one-pixel outline of a 6x3 rectangle at (4,4) covers whole pixels from x 4 to 10 and from
    // y 4 to 7, both ends included.
    g->drawRect(4, 4, 6, 3);
    auto frame = frameAfterOneFrame();
    for (int x = 4; x <= 10; ++x) {
        // The line comes out opaque red even though the colour's top byte was 0x12.
        EXPECT_EQ(frame->getPixel32(x, 4), int(0xFFFF0000)) << x;
        EXPECT_EQ(frame->getPixel32(x, 7), int(0xFFFF0000)) << x;
    }
    for (int y = 4; y <= 7; ++y) {
        EXPECT_EQ(frame->getPixel32(4, y), int(0xFFFF0000)) << y;
        EXPECT_EQ(frame->getPixel32(10, y), int(0xFFFF0000)) << y;
    }
    EXPECT_EQ(frame->getPixel32(5, 5), WHITE);
    EXPECT_EQ(frame->getPixel32(3, 4), WHITE);
    EXPECT_EQ(frame->getPixel32(11, 4), WHITE);
    EXPECT_EQ(frame->getPixel32(4, 8), WHITE);
}

TEST_F(GraphicsTest, LineStyleWithoutArgumentsDrawsNoLine) {
    auto g = shape()->get_graphics();
    g->lineStyle(2, 0x000000);
    // Without arguments the earlier two-pixel line is switched off, so only the fill is drawn and
    // nothing shows at x 1 or at (6,6).
    g->lineStyle();
    g->beginFill(0x0000FF);
    g->drawRect(2, 2, 4, 4);
    g->endFill();
    auto frame = frameAfterOneFrame();
    EXPECT_EQ(frame->getPixel32(2, 2), int(0xFF0000FF));
    EXPECT_EQ(frame->getPixel32(1, 2), WHITE);
    EXPECT_EQ(frame->getPixel32(6, 6), WHITE);
}

TEST_F(GraphicsTest, FillsUseTheEvenOddRuleAndCloseThemselves) {
    auto g = shape()->get_graphics();
    g->beginFill(0x00FF00);
    g->drawRect(0, 0, 12, 12);
    g->drawRect(4, 4, 4, 4);  // a hole
    // An open triangle: closed back to its start when the fill ends.
    g->moveTo(20, 0);
    g->lineTo(30, 0);
    g->lineTo(20, 10);
    g->endFill();
    auto frame = frameAfterOneFrame();
    EXPECT_EQ(frame->getPixel32(1, 1), int(0xFF00FF00));
    // (5,5) lies inside both rectangles, so it is crossed twice and the even-odd rule leaves it
    // unfilled.
    EXPECT_EQ(frame->getPixel32(5, 5), WHITE);
    EXPECT_EQ(frame->getPixel32(21, 1), int(0xFF00FF00));
    // (28,8) lies beyond the slanted edge x + y = 30, outside the triangle.
    EXPECT_EQ(frame->getPixel32(28, 8), WHITE);
}

TEST_F(GraphicsTest, ClearRemovesEverythingAndBoundsFollow) {
    auto s = shape();
    auto g = s->get_graphics();
    g->beginFill(0xFF0000, 0.5);
    g->drawRect(2, 3, 10, 5);
    // Bounds follow the drawn rectangle at once, before any frame, giving 10 by 5.
    EXPECT_DOUBLE_EQ(s->get_width(), 10);
    EXPECT_DOUBLE_EQ(s->get_height(), 5);
    auto frame = frameAfterOneFrame();  // drawn even before endFill
    // Half-alpha red over white gives 255 * 0.5 = 127.5 for green and blue.
    platformtest::expectRgbNear(frame->getPixel32(3, 4), 255, 127.5, 127.5, "half red");
    g->clear();
    frame = frameAfterOneFrame();
    EXPECT_EQ(frame->getPixel32(3, 4), WHITE);
    // After clear the bounds collapse to zero width.
    EXPECT_DOUBLE_EQ(s->get_width(), 0);
}

}  // namespace
