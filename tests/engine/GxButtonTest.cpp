/*
 * Runs GxTypedButton and GxButton through InputFixture's simulated mouse and touch input, running
 * frames after each action. Buttons are added to the current state. The fixture counts onDown,
 * onOver and onOut, and each test passes onUp to the constructor. Results are checked by frame (0
 * normal, 1 highlighted, 2 pressed), status and those counts.
 */
#include "engine/GxButton.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/GxG.h"
#include "engine/system/input/GxMouse.h"
#include "system/input/InputFixture.h"

namespace {

using inputtest::InputFixture;

// An 80 x 20 button at (100, 100) in the running state, its four functions counted.
class GxButtonGame : public InputFixture {
protected:
    void SetUp() override {
        InputFixture::SetUp();
        GxG::mouse->show();
    }
    std::shared_ptr<GxTypedButton> add(const std::shared_ptr<GxTypedButton>& b) {
        b->onDown = [this] { ++downs; };
        b->onOver = [this] { ++overs; };
        b->onOut = [this] { ++outs; };
        GxG::get_state()->add(b);
        // Runs frames once so the button has been updated before the first step.
        frames();
        return b;
    }
    static void pointAt(int x, int y) {
        moveTo(x, y);
        frames();
    }

    int ups = 0, downs = 0, overs = 0, outs = 0;
};

struct ButtonStep {
    const char* what;
    std::function<void()> act;
    int frame;
    int ups, downs, overs, outs;
};

TEST_F(GxButtonGame, FramesAndFunctionsThroughOverPressAndRelease) {
    auto btn = add(std::make_shared<GxTypedButton>(100, 100, rt::Dynamic(), [this] { ++ups; }));
    // Each row holds a description, an action, the expected frame, then the counts of ups, downs,
    // overs and outs. onUp fires only when a press that began on the button ends on it. Releasing
    // over the button returns it to highlighted and counts another onOver (1 to 2). Sliding off
    // counts onOut. A press that began outside never reaches the pressed frame or onUp, even after
    // sliding on.
    const ButtonStep steps[] = {
        {"away", [] { pointAt(10, 10); }, 0, 0, 0, 0, 0},
        {"over", [] { pointAt(120, 110); }, 1, 0, 0, 1, 0},
        {"pressed", [] { button(true, 120, 110), frames(); }, 2, 0, 1, 1, 0},
        {"held", [] { frames(); }, 2, 0, 1, 1, 0},
        {"released over it", [] { button(false, 120, 110), frames(); }, 1, 1, 1, 2, 0},
        {"pressed again", [] { button(true, 120, 110), frames(); }, 2, 1, 2, 2, 0},
        {"slid off", [] { pointAt(10, 10); }, 0, 1, 2, 2, 1},
        {"released off it", [] { button(false, 10, 10), frames(); }, 0, 1, 2, 2, 1},
        {"pressed outside", [] { button(true, 10, 10), frames(); }, 0, 1, 2, 2, 1},
        {"slid on", [] { pointAt(120, 110); }, 1, 1, 2, 3, 1},
        {"released", [] { button(false, 120, 110), frames(); }, 1, 1, 2, 3, 1},
    };
    for (const ButtonStep& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        EXPECT_EQ(btn->get_frame(), s.frame);
        EXPECT_EQ(ups, s.ups);
        EXPECT_EQ(downs, s.downs);
        EXPECT_EQ(overs, s.overs);
        EXPECT_EQ(outs, s.outs);
    }
}

TEST_F(GxButtonGame, AnInvisibleButtonIgnoresTheReleaseAndOnShowsTheNormalFrame) {
    auto btn = add(std::make_shared<GxTypedButton>(100, 100, rt::Dynamic(), [this] { ++ups; }));
    // With on set, the frame stays normal (0) although status reports highlighted (1).
    btn->on = true;
    pointAt(120, 110);
    EXPECT_EQ(btn->status, 1);
    EXPECT_EQ(btn->get_frame(), 0);
    button(true, 120, 110);
    frames();
    // Hidden while pressed, the button ignores the release, so onUp never fires.
    btn->visible = false;
    button(false, 120, 110);
    frames();
    EXPECT_EQ(ups, 0);
    EXPECT_EQ(btn->status, 2);  // still pressed: the pointer stays over it
}

TEST_F(GxButtonGame, ATouchPressesLikeTheMouse) {
    auto btn = add(std::make_shared<GxTypedButton>(100, 100, rt::Dynamic(), [this] { ++ups; }));
    // (150, 105) lies inside the 80 x 20 button at (100, 100).
    touchBegin(1, 150, 105);
    frames();
    EXPECT_EQ(btn->get_frame(), 2);
    touchEnd(1, 150, 105);
    frames();
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(downs, 1);
}

TEST_F(GxButtonGame, TheLabelFollowsTheButton) {
    auto plain = std::make_shared<GxButton>(0, 0);
    EXPECT_EQ(plain->label, nullptr);
    EXPECT_EQ(plain->labelOffset, nullptr);

    // Given a text, GxButton makes a centred GxText label. The plain button above has neither
    // label nor offset.
    auto btn = std::static_pointer_cast<GxButton>(add(std::make_shared<GxButton>(100, 100, "OK")));
    auto text = std::dynamic_pointer_cast<GxText>(btn->label);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->get_text(), "OK");
    EXPECT_EQ(text->get_alignment(), "center");
    struct Case {
        const char* what;
        std::function<void()> act;
        double y, alpha;
    };
    // The label stays at x 99 and at y 103, dropping one pixel when pressed. Its alpha is 0.8
    // normal, 1 highlighted and 0.5 pressed.
    for (const Case& c :
         {Case{"normal", [] { pointAt(10, 10); }, 103, 0.8}, Case{"highlighted", [] { pointAt(120, 110); }, 103, 1.0},
          Case{"pressed", [] { button(true, 120, 110), frames(); }, 104, 0.5}}) {
        SCOPED_TRACE(c.what);
        c.act();
        EXPECT_EQ(text->x, 99);
        EXPECT_EQ(text->y, c.y);
        EXPECT_DOUBLE_EQ(text->get_alpha(), c.alpha);
        EXPECT_EQ(text->scrollFactor, btn->scrollFactor);
    }
    // destroy drops the label and clears onUp.
    btn->destroy();
    EXPECT_EQ(btn->label, nullptr);
    EXPECT_FALSE(btn->onUp);
}

}  // namespace
