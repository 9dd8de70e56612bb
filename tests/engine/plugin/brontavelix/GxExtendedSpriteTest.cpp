/*
 * Tests GxExtendedSprite, the sprite type that depends on the GxMouseControl plug-in. The enable
 * methods throw unless the plug-in is registered. Press and release handlers count clicks, run
 * callbacks and throw the sprite at the plug-in's pointer speed. Drag release snaps the sprite to
 * a grid, bounds clamp it, and gravity settles on floors and walls. Reflection reaches the
 * sprite's named properties. The mouse tests drive a real pointer through the input fixture: the
 * sprite reports presses into the plug-in's static click list, and the plug-in later chooses a
 * target from that list. Because that plug-in state is static, every fixture resets it.
 */
#include "engine/plugin/brontavelix/GxExtendedSprite.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../TestObjects.h"
#include "../../system/input/InputFixture.h"
#include "engine/GxG.h"
#include "engine/GxGame.h"
#include "engine/plugin/brontavelix/GxMouseControl.h"
#include "engine/system/input/GxMouse.h"
#include "platform/Headless.h"
#include "platform/Lib.h"
#include "platform/display/Stage.h"
#include "runtime/Exception.h"
#include "runtime/Reflect.h"

namespace {

// A 16 x 16 extended sprite and a clean plug-in state; the plug-in is registered only where a test asks.
class GxExtendedSpriteTest : public ::testing::Test {
protected:
    // The bitmap cache and the plug-in's static state are cleared first, so nothing carries over
    // from an earlier test.
    void SetUp() override {
        GxG::clearBitmapCache();
        resetMouseControl();
        sprite = std::make_shared<GxExtendedSprite>(10, 10);
        sprite->makeGraphic(16, 16);
    }
    void TearDown() override {
        GxG::plugins.clear();
        resetMouseControl();
    }
    // Clears every static field of the plug-in that these tests read or set by hand.
    static void resetMouseControl() {
        GxMouseControl::clickStack.clear();
        GxMouseControl::dragTarget = nullptr;
        GxMouseControl::isDragging = false;
        GxMouseControl::mouseZone = nullptr;
        GxMouseControl::speedX = GxMouseControl::speedY = 0;
    }
    static void activateMouseControl() { GxG::addPlugin(std::make_shared<GxMouseControl>()); }

    std::shared_ptr<GxExtendedSprite> sprite;
};

TEST_F(GxExtendedSpriteTest, EnablingNeedsTheMouseControlPlugin) {
    struct Case {
        const char* name;
        void (*enable)(GxExtendedSprite&);
    };
    // Each case is named after the method it calls, so the expected message can be built from that
    // name.
    const Case cases[] = {
        {"enableMouseClicks", [](GxExtendedSprite& s) { s.enableMouseClicks(true); }},
        {"enableMouseDrag", [](GxExtendedSprite& s) { s.enableMouseDrag(true); }},
        {"enableMouseThrow", [](GxExtendedSprite& s) { s.enableMouseThrow(3, 4); }},
        {"enableMouseSpring", [](GxExtendedSprite& s) { s.enableMouseSpring(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.enable(*sprite);
            ADD_FAILURE() << "no exception";
        } catch (const rt::Exception& e) {
            EXPECT_EQ(std::string(e.what()),
                      std::string("GxExtendedSprite.") + c.name + " called but GxMouseControl plugin not activated");
        }
        // A failed enable leaves every mouse flag off.
        EXPECT_FALSE(sprite->clickable);
        EXPECT_FALSE(sprite->clickOnRelease);
        EXPECT_FALSE(sprite->draggable);
        EXPECT_FALSE(sprite->throwable);
        EXPECT_FALSE(sprite->hasMouseSpring);
    }
}

TEST_F(GxExtendedSpriteTest, EnablingWithThePlugin) {
    activateMouseControl();
    // The click count is set to 7 only to show that enableMouseClicks resets it to 0. The default
    // pixel-perfect alpha is 255.
    sprite->set_clicks(7);
    sprite->enableMouseClicks(true);
    EXPECT_TRUE(sprite->clickable);
    EXPECT_TRUE(sprite->clickOnRelease);
    EXPECT_EQ(sprite->clickPixelPerfectAlpha, 255);
    EXPECT_EQ(sprite->get_clicks(), 0);

    auto other = std::make_shared<GxExtendedSprite>();
    other->enableMouseThrow(20, 30);  // neither clickable nor draggable: becomes clickable
    EXPECT_TRUE(other->throwable);
    EXPECT_TRUE(other->clickable);
    EXPECT_EQ(other->throwXFactor, 20);
    EXPECT_EQ(other->throwYFactor, 30);

    auto bounds = std::make_shared<GxRect>(0, 0, 100, 100);
    auto dragged = std::make_shared<GxExtendedSprite>();
    dragged->enableMouseDrag(false, false, 255, bounds);
    dragged->enableMouseDrag(true);  // no rectangle given: the old one stays
    EXPECT_TRUE(dragged->draggable);
    EXPECT_TRUE(dragged->dragFromPoint);
    EXPECT_EQ(dragged->boundsRect, bounds);
    dragged->enableMouseThrow(1, 1);  // draggable: stays not clickable
    EXPECT_FALSE(dragged->clickable);
}

TEST_F(GxExtendedSpriteTest, PressAndReleaseCountClicksCallBackAndThrow) {
    struct Case {
        bool onRelease;
        int afterPress, afterRelease;
    };
    activateMouseControl();
    // When clicks count on press, the press gives 1 and the release keeps it at 1. When they count
    // on release, the counts are 0 and then 1.
    for (const Case& c : {Case{false, 1, 1}, Case{true, 0, 1}}) {
        SCOPED_TRACE(c.onRelease);
        auto s = std::make_shared<GxExtendedSprite>();
        s->enableMouseClicks(c.onRelease);
        s->enableMouseThrow(20, 20);
        std::vector<std::string> calls;
        s->mousePressedCallback = [&](const GxExtendedSpritePtr& who, int, int) {
            EXPECT_EQ(who, s);
            calls.push_back("pressed");
        };
        s->mouseReleasedCallback = [&](const GxExtendedSpritePtr&, int, int) { calls.push_back("released"); };
        // The handlers are called directly, with no pointer involved, so only the sprite's own
        // bookkeeping is tested.
        s->mousePressedHandler();
        EXPECT_TRUE(s->isPressed);
        EXPECT_EQ(s->get_clicks(), c.afterPress);
        GxMouseControl::speedX = 5;  // the pointer moved 5 right and 2 up in the last step
        GxMouseControl::speedY = -2;
        s->mouseReleasedHandler();
        EXPECT_FALSE(s->isPressed);
        EXPECT_EQ(s->get_clicks(), c.afterRelease);
        // The throw factor is multiplied by the pointer speed: 20 * 5 = 100 and 20 * -2 = -40.
        EXPECT_EQ(s->velocity->x, 100);
        EXPECT_EQ(s->velocity->y, -40);
        EXPECT_EQ(calls, (std::vector<std::string>{"pressed", "released"}));
    }
}

TEST_F(GxExtendedSpriteTest, DisablingClicksDropsTheCallbacksAndStopsCounting) {
    activateMouseControl();
    sprite->enableMouseClicks(false);
    int called = 0;
    sprite->mousePressedCallback = [&](const GxExtendedSpritePtr&, int, int) { ++called; };
    // Disabling clicks drops the callback set above, so the press calls nothing and counts
    // nothing.
    sprite->disableMouseClicks();
    sprite->mousePressedHandler();
    EXPECT_EQ(called, 0);
    EXPECT_EQ(sprite->get_clicks(), 0);
}

struct SnapCase {
    const char* name;
    int snapX, snapY;
    double x, y;
    double snappedX, snappedY;
};

// Snapping happens when a drag stops; a grid of 0 or less leaves its axis alone instead of dividing by it.
TEST_F(GxExtendedSpriteTest, SnapOnReleaseLandsOnTheGrid) {
    // Snapping rounds down toward negative infinity: 37 / 16 gives 2, so 32, and 50.5 gives 48.
    // For -1, floor(-0.0625) = -1 gives -16, and -17 gives -32. With a y grid of 10, 37.5 gives
    // 30.
    for (const SnapCase& c : {SnapCase{"16 grid", 16, 16, 37, 50.5, 32, 48},
                              SnapCase{"negative position", 16, 16, -1, -17, -16, -32},
                              SnapCase{"no x grid", 0, 10, 37.5, 37.5, 37.5, 30},
                              SnapCase{"no grid", 0, -4, 37.5, 37.5, 37.5, 37.5}}) {
        SCOPED_TRACE(c.name);
        sprite->enableMouseSnap(c.snapX, c.snapY, false, true);
        sprite->x = c.x;
        sprite->y = c.y;
        // isDragged is set by hand, so stopDrag runs its release path without a real drag.
        sprite->isDragged = true;
        sprite->stopDrag();
        EXPECT_FALSE(sprite->isDragged);
        EXPECT_EQ(sprite->x, c.snappedX);
        EXPECT_EQ(sprite->y, c.snappedY);
    }
    sprite->disableMouseSnap();
    sprite->x = 37;
    // After disableMouseSnap, stopping a drag leaves the position unchanged.
    sprite->stopDrag();
    EXPECT_EQ(sprite->x, 37);
}

TEST_F(GxExtendedSpriteTest, BoundsKeepTheSpriteInside) {
    struct Case {
        double x, y, boundedX, boundedY;
    };
    // A 40 x 30 area at (100, 200); the sprite is 16 x 16.
    sprite->boundsRect = std::make_shared<GxRect>(100, 200, 40, 30);
    auto area = std::make_shared<GxSprite>(100, 200);
    area->makeGraphic(40, 30);
    // The top-left corner may go from (100, 200) to (140 - 16, 230 - 16) = (124, 214). (90, 190)
    // is clamped up to the minimum, and (110, 205) is inside already.
    for (const Case& c : {Case{90, 190, 100, 200}, Case{130, 220, 124, 214}, Case{110, 205, 110, 205}}) {
        SCOPED_TRACE(c.x);
        sprite->x = c.x;
        sprite->y = c.y;
        sprite->checkBoundsRect();
        EXPECT_EQ(sprite->x, c.boundedX);
        EXPECT_EQ(sprite->y, c.boundedY);
        // A sprite covering the same area as the rectangle must give the same clamped positions.
        sprite->boundsSprite = area;
        sprite->x = c.x;
        sprite->y = c.y;
        sprite->checkBoundsSprite();
        EXPECT_EQ(sprite->x, c.boundedX);
        EXPECT_EQ(sprite->y, c.boundedY);
    }
}

TEST_F(GxExtendedSpriteTest, DisablingDragWhileDraggedReleasesThePlugin) {
    activateMouseControl();
    sprite->enableMouseDrag(true);
    int stops = 0;
    sprite->mouseStopDragCallback = [&](const GxExtendedSpritePtr&, int, int) { ++stops; };
    sprite->startDrag();
    EXPECT_TRUE(sprite->isDragged);
    EXPECT_EQ(sprite->dragOffsetX, 8);  // grabbed at the frame's centre
    EXPECT_EQ(sprite->dragOffsetY, 8);
    // The plug-in's drag state is set by hand, as if the plug-in were dragging this sprite.
    GxMouseControl::dragTarget = sprite;
    GxMouseControl::isDragging = true;
    // Disabling clears the plug-in's drag target, the sprite's flags and its stop callback,
    // without calling that callback.
    sprite->disableMouseDrag();
    EXPECT_EQ(GxMouseControl::dragTarget, nullptr);
    EXPECT_FALSE(GxMouseControl::isDragging);
    EXPECT_FALSE(sprite->draggable);
    EXPECT_FALSE(sprite->isDragged);
    EXPECT_FALSE(sprite->mouseStopDragCallback);
    EXPECT_EQ(stops, 0);
}

TEST_F(GxExtendedSpriteTest, GravityAndItsFlip) {
    // Zero gravity on both axes leaves hasGravity off.
    sprite->setGravity(0, 0);
    EXPECT_FALSE(sprite->hasGravity);
    sprite->setGravity(0, 600);
    EXPECT_TRUE(sprite->hasGravity);
    EXPECT_EQ(sprite->acceleration->y, 600);
    // Without explicit values, the friction is 500 and the tolerance is 10.
    EXPECT_EQ(sprite->frictionX, 500);
    EXPECT_EQ(sprite->toleranceY, 10);
    // The flip negates the gravity and the acceleration on y. The zero x component stays 0.
    sprite->flipGravity();
    EXPECT_EQ(sprite->gravityY, -600);
    EXPECT_EQ(sprite->acceleration->y, -600);
    EXPECT_EQ(sprite->gravityX, 0);
    EXPECT_EQ(sprite->acceleration->x, 0);
}

struct LandingCase {
    const char* name;
    int gravityY;
    double velocityY;
    int touching, wasTouching;
    double velocityAfter, dragXAfter;
};

// Only a new contact in the direction of gravity stops the velocity: a speed of 5 is zeroed, and a
// speed of 20 away from the ceiling is kept. Any contact sets the x drag to the friction of 500,
// and flight sets it to 0.
TEST_F(GxExtendedSpriteTest, GravityStopsOnLandingAndRubsAlongTheSurface) {
    for (const LandingCase& c : {
             LandingCase{"falling onto a floor", 600, 5, GxObject::FLOOR, GxObject::NONE, 0, 500},
             LandingCase{"resting on a floor", 600, 5, GxObject::FLOOR, GxObject::FLOOR, 5, 500},
             LandingCase{"in the air", 600, 5, GxObject::NONE, GxObject::NONE, 5, 0},
             LandingCase{"rising against a ceiling", -600, -5, GxObject::CEILING, GxObject::NONE, 0, 500},
             LandingCase{"fast onto a ceiling", -600, 20, GxObject::CEILING, GxObject::NONE, 20, 500},
         }) {
        SCOPED_TRACE(c.name);
        sprite->setGravity(0, c.gravityY);
        sprite->drag->make(0, 0);
        sprite->velocity->make(0, c.velocityY);
        sprite->touching = c.touching;
        sprite->wasTouching = c.wasTouching;
        sprite->updateGravity();
        EXPECT_EQ(sprite->velocity->y, c.velocityAfter);
        EXPECT_EQ(sprite->drag->x, c.dragXAfter);
    }
    // Sideways gravity against a wall: friction on y.
    sprite->setGravity(-300, 0, 500, 250);
    sprite->velocity->make(-20, 0);
    sprite->touching = GxObject::LEFT;
    sprite->wasTouching = GxObject::LEFT;
    sprite->updateGravity();
    EXPECT_EQ(sprite->velocity->x, -20);
    EXPECT_EQ(sprite->drag->y, 250);
}

TEST_F(GxExtendedSpriteTest, DestroyLetsGoOfCallbacksHoldingTheSprite) {
    std::weak_ptr<GxExtendedSprite> watch = sprite;
    // The callback's capture and the self-reference in boundsSprite both hold the sprite. The weak
    // pointer can expire only if destroy lets go of both.
    sprite->mouseReleasedCallback = [self = sprite](const GxExtendedSpritePtr&, int, int) {};
    sprite->boundsSprite = sprite;
    sprite->destroy();
    sprite = nullptr;
    EXPECT_TRUE(watch.expired());
}

TEST_F(GxExtendedSpriteTest, PressesAreListedOnlyWhileThePluginRuns) {
    // Before the plug-in is registered, addToStack lists nothing.
    GxMouseControl::addToStack(sprite);
    EXPECT_TRUE(GxMouseControl::clickStack.empty());
    activateMouseControl();
    GxMouseControl::addToStack(sprite);
    EXPECT_EQ(GxMouseControl::clickStack, (std::vector<GxExtendedSpritePtr>{sprite}));
}

TEST_F(GxExtendedSpriteTest, PropertiesByName) {
    const rt::Dynamic s(std::static_pointer_cast<rt::Object>(sprite));
    // The "clicks" property writes clickCounter.
    rt::Reflect::setProperty(s, "clicks", rt::Dynamic(4));
    EXPECT_EQ(sprite->clickCounter, 4);
    sprite->springOffsetX = 3;
    sprite->x = 10.7;
    // springX is x plus springOffsetX: 10.7 + 3 = 13.7, which reads back as the int 13.
    EXPECT_EQ(rt::Reflect::getProperty(s, "springX").asInt(), 13);
    // get_rect returns the stored _rect, updated to the current position and the 16-pixel frame.
    GxRectPtr rect = sprite->get_rect();
    EXPECT_EQ(rect, sprite->_rect);
    EXPECT_EQ(rect->x, 10.7);
    EXPECT_EQ(rect->width, 16);
    EXPECT_EQ(sprite->get_point(), sprite->_point);
    // Created by name with two arguments, the sprite takes them as its position.
    // allowHorizontalDrag and springOnPressed default to on.
    auto made = rt::Type::createInstance(rt::Type::resolveClass("engine.plugin.brontavelix.GxExtendedSprite"),
                                         {rt::Dynamic(5), rt::Dynamic(6)});
    auto extended = std::dynamic_pointer_cast<GxExtendedSprite>(made);
    ASSERT_NE(extended, nullptr);
    EXPECT_EQ(extended->x, 5);
    EXPECT_TRUE(extended->allowHorizontalDrag);
    EXPECT_TRUE(extended->springOnPressed);
}

// A game on a headless stage whose state switches while a press is listed.
TEST(GxExtendedSpriteGame, AStateSwitchEmptiesTheClickList) {
    TracedState::trace.clear();
    // A 320 x 240 stage at 60 frames per second, with each frame 17 ms long.
    native::Headless::create(320, 240, 60);
    native::Headless::setFramePeriod(17);
    auto stage = native::Lib::get_stage();
    auto game = std::make_shared<GxGame>(320, 240, rt::Type::resolveClass("tests.TracedState"), 1, 60, 60);
    stage->addChild(game);
    GxG::addPlugin(std::make_shared<GxMouseControl>());
    auto pressed = std::make_shared<GxExtendedSprite>();
    GxMouseControl::addToStack(pressed);
    ASSERT_EQ(GxMouseControl::clickStack.size(), 1u);
    // A frame with no state switch keeps the listed press.
    native::Headless::runFrames(1);
    EXPECT_EQ(GxMouseControl::clickStack.size(), 1u);  // no switch yet
    GxG::switchState(std::make_shared<OtherTracedState>());
    native::Headless::runFrames(1);
    EXPECT_TRUE(GxMouseControl::clickStack.empty());
    // Plug-ins, game and stage are torn down by hand, because no fixture does it for this test.
    GxG::plugins.clear();
    stage->removeChild(game);
    game.reset();
    native::Lib::reset();
}

}  // namespace

namespace {

using inputtest::InputFixture;

// A 16 x 16 extended sprite at (10, 10) in the running state, the engine cursor shown and the plug-in registered.
class GxExtendedSpriteMouse : public InputFixture {
protected:
    // The engine cursor is shown, and the sprite is added to the running state, so each frame
    // updates it against the pointer.
    void SetUp() override {
        InputFixture::SetUp();
        GxMouseControl::clickStack.clear();
        GxG::addPlugin(std::make_shared<GxMouseControl>());
        GxG::mouse->show();
        sprite = std::make_shared<GxExtendedSprite>(10, 10);
        sprite->makeGraphic(16, 16);
        GxG::get_state()->add(sprite);
    }
    void TearDown() override {
        // The plug-in's own state-switch reset clears its static state for the next test.
        GxMouseControl::onStateSwitch();
        sprite = nullptr;
        InputFixture::TearDown();
    }
    // One frame after the move lets the engine read the new pointer position.
    void pointAt(int x, int y) {
        moveTo(x, y);
        frames();
    }

    std::shared_ptr<GxExtendedSprite> sprite;
};

TEST_F(GxExtendedSpriteMouse, OverIncludesBothEdges) {
    struct Case {
        int x, y;
        bool over;
        int mouseX, mouseY;
    };
    // The sprite covers 10 to 26 on both axes, with both edges counted as over, so 26 is local 16.
    // Outside the sprite, both local coordinates read -1.
    for (const Case& c : {Case{26, 26, true, 16, 16}, Case{10, 10, true, 0, 0}, Case{27, 26, false, -1, -1},
                          Case{9, 20, false, -1, -1}, Case{18, 12, true, 8, 2}}) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        pointAt(c.x, c.y);
        EXPECT_EQ(sprite->get_mouseOver(), c.over);
        EXPECT_EQ(sprite->get_mouseX(), c.mouseX);
        EXPECT_EQ(sprite->get_mouseY(), c.mouseY);
    }
}

// With the defaults a press over the sprite only reports it; nothing else changes.
TEST_F(GxExtendedSpriteMouse, APressOverTheSpriteIsReported) {
    // A press away from the sprite lists nothing.
    pointAt(100, 100);
    button(true, 100, 100);
    frames();
    EXPECT_TRUE(GxMouseControl::clickStack.empty());
    button(false, 100, 100);
    pointAt(20, 20);
    button(true, 20, 20);
    frames();
    EXPECT_EQ(GxMouseControl::clickStack, (std::vector<GxExtendedSpritePtr>{sprite}));
    EXPECT_EQ(sprite->get_clicks(), 0);
    EXPECT_FALSE(sprite->isPressed);
    frames(3);  // held: the plug-in chooses the one reported sprite and empties the list
    EXPECT_TRUE(GxMouseControl::clickStack.empty());
    EXPECT_EQ(GxMouseControl::clickTarget, sprite);
    EXPECT_TRUE(sprite->isPressed);
    EXPECT_EQ(sprite->get_clicks(), 0);
}

// With the plug-in removed, a press over the sprite is no longer reported.
TEST_F(GxExtendedSpriteMouse, NoPluginNoReport) {
    GxG::plugins.clear();
    pointAt(20, 20);
    button(true, 20, 20);
    frames();
    EXPECT_TRUE(GxMouseControl::clickStack.empty());
}

struct DragCase {
    const char* name;
    int pointerX, pointerY;
    double x, y;
};

// Grabbed at (20, 20), 10 pixels into the sprite; the drag stays within (0, 0, 100, 60) and snaps to a 16 grid.
TEST_F(GxExtendedSpriteMouse, DragFollowsThePointerWithinBoundsOnTheGrid) {
    // The drag bounds are a 100 x 60 area at the origin, and the next line sets a 16 grid on both
    // axes.
    sprite->enableMouseDrag(false, false, 255, std::make_shared<GxRect>(0, 0, 100, 60));
    sprite->enableMouseSnap(16, 16);
    pointAt(20, 20);
    // The pointer is at (20, 20) and the sprite at (10, 10), so the grab offset is 10 on each
    // axis.
    sprite->startDrag();
    EXPECT_EQ(sprite->dragOffsetX, 10);
    EXPECT_EQ(sprite->dragOffsetY, 10);
    // The pointer minus the offset gives the position before bounds and grid. (37, 20) snaps to
    // (32, 16). (190, 190) is clamped to (84, 44) and snaps to (80, 32). (-8, -7) is clamped to
    // (0, 0).
    for (const DragCase& c : {DragCase{"snapped", 47, 30, 32, 16}, DragCase{"past the far corner", 200, 200, 80, 32},
                              DragCase{"past the near corner", 2, 3, 0, 0}}) {
        SCOPED_TRACE(c.name);
        pointAt(c.pointerX, c.pointerY);
        EXPECT_EQ(sprite->x, c.x);
        EXPECT_EQ(sprite->y, c.y);
    }
    // Locked to the vertical axis, without a grid on x.
    sprite->setDragLock(false, true);
    sprite->enableMouseSnap(0, 16);
    sprite->x = 37;
    pointAt(90, 50);
    EXPECT_EQ(sprite->x, 37);
    // 50 - 10 = 40 fits under the bound of 60 - 16 = 44, and the 16 grid takes it down to 32.
    EXPECT_EQ(sprite->y, 32);  // 40 inside the bounds, snapped
}

}  // namespace
