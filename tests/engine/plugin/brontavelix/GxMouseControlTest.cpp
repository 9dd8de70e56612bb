#include "engine/plugin/brontavelix/GxMouseControl.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../../TestObjects.h"
#include "../../system/input/InputFixture.h"
#include "engine/GxG.h"
#include "engine/plugin/brontavelix/GxExtendedSprite.h"
#include "engine/plugin/brontavelix/baseTypes/MouseSpring.h"
#include "engine/system/input/GxMouse.h"
#include "platform/display/BitmapData.h"
#include "platform/geom/Rectangle.h"

namespace {

using inputtest::InputFixture;

// The plug-in registered in a headless game with the engine cursor shown. A press is seen by the sprites in its
// own step and chosen by the plug-in in the next step while the button is held.
class GxMouseControlGame : public InputFixture {
protected:
    void SetUp() override {
        InputFixture::SetUp();
        resetPlugin();
        GxG::addPlugin(std::make_shared<GxMouseControl>());
        GxG::mouse->show();
    }
    void TearDown() override {
        resetPlugin();
        InputFixture::TearDown();
    }
    static void resetPlugin() {
        GxMouseControl::onStateSwitch();
        GxMouseControl::clear();
        GxMouseControl::sortIndex = "y";
        GxMouseControl::sortOrder = GxMouseControl::ASCENDING;
        GxMouseControl::oldX = GxMouseControl::oldY = 0;
    }
    static std::shared_ptr<GxExtendedSprite> addSprite(double x, double y, int size = 16) {
        auto sprite = std::make_shared<GxExtendedSprite>(x, y);
        sprite->makeGraphic(size, size);
        GxG::get_state()->add(sprite);
        return sprite;
    }
    static void pointAt(int x, int y) {
        moveTo(x, y);
        frames();
    }
    // Pressed at (x, y) and held until the plug-in chose a sprite and had one more held step.
    static void pressAndHold(int x, int y) {
        pointAt(x, y);
        button(true, x, y);
        frames(3);
    }
    static void release(int x, int y) {
        moveTo(x, y);
        button(false, x, y);
        frames();
    }
};

struct ChoiceCase {
    const char* name;
    std::string sortIndex;
    int sortOrder;
    int priorityLow, priorityHigh;  // of the sprites at y = 100 and y = 120
    bool lowerChosen;               // the one at y = 120
};

TEST_F(GxMouseControlGame, ChoosesOneOfTheOverlappingPressedSprites) {
    auto high = addSprite(100, 100, 40);
    auto low = addSprite(100, 120, 40);
    for (const ChoiceCase& c :
         {ChoiceCase{"lowest on the screen", "y", GxMouseControl::ASCENDING, 0, 0, true},
          ChoiceCase{"smallest priority", "priorityID", GxMouseControl::DESCENDING, 7, 1, true},
          ChoiceCase{"largest priority", "priorityID", GxMouseControl::ASCENDING, 7, 1, false},
          ChoiceCase{"missing field counts as 0", "nothing", GxMouseControl::ASCENDING, 0, 0, true}}) {
        SCOPED_TRACE(c.name);
        GxMouseControl::sortIndex = c.sortIndex;
        GxMouseControl::sortOrder = c.sortOrder;
        high->priorityID = c.priorityLow;
        low->priorityID = c.priorityHigh;
        pressAndHold(110, 130);
        auto chosen = c.lowerChosen ? low : high;
        auto other = c.lowerChosen ? high : low;
        EXPECT_TRUE(GxMouseControl::hasClickTarget);
        EXPECT_EQ(GxMouseControl::clickTarget, chosen);
        EXPECT_EQ(GxMouseControl::clickCoords, chosen->get_point());
        EXPECT_TRUE(chosen->isPressed);
        EXPECT_FALSE(other->isPressed);
        EXPECT_TRUE(GxMouseControl::clickStack.empty());
        release(110, 130);
        EXPECT_FALSE(chosen->isPressed);
        EXPECT_FALSE(GxMouseControl::hasClickTarget);
        EXPECT_EQ(GxMouseControl::clickTarget, nullptr);
    }
}

// The pointer moves 5 right and 4 up in the step of the release: factors (20, 20) throw at (100, -80).
TEST_F(GxMouseControlGame, AThrowTakesThePointersLastStep) {
    auto sprite = addSprite(10, 10);
    sprite->enableMouseThrow(20, 20);
    pressAndHold(20, 20);
    ASSERT_TRUE(sprite->isPressed);
    EXPECT_EQ(sprite->get_clicks(), 1);
    for (auto [x, y] : {std::pair{40, 30}, std::pair{25, 22}}) pointAt(x, y);
    EXPECT_EQ(GxMouseControl::speedX, -15);
    EXPECT_EQ(GxMouseControl::speedY, -8);
    release(30, 18);
    EXPECT_FALSE(sprite->isPressed);
    EXPECT_EQ(sprite->velocity->x, 100);
    EXPECT_EQ(sprite->velocity->y, -80);
}

// Grabbed 10 pixels into the sprite, dragged within (0, 0, 100, 60) and snapped to a 16 grid when let go.
TEST_F(GxMouseControlGame, DragWithinBoundsSnappedOnRelease) {
    auto sprite = addSprite(10, 10);
    sprite->enableMouseDrag(false, false, 255, std::make_shared<GxRect>(0, 0, 100, 60));
    sprite->enableMouseSnap(16, 16, false, true);
    int starts = 0, stops = 0;
    sprite->mouseStartDragCallback = [&](const GxExtendedSpritePtr&, int, int) { ++starts; };
    sprite->mouseStopDragCallback = [&](const GxExtendedSpritePtr&, int, int) { ++stops; };
    pressAndHold(20, 20);
    EXPECT_TRUE(GxMouseControl::isDragging);
    EXPECT_EQ(GxMouseControl::dragTarget, sprite);
    EXPECT_EQ(sprite->dragOffsetX, 10);
    pointAt(47, 30);
    EXPECT_EQ(sprite->x, 37);
    EXPECT_EQ(sprite->y, 20);
    pointAt(200, 200);
    EXPECT_EQ(sprite->x, 84);
    EXPECT_EQ(sprite->y, 44);
    release(200, 200);
    EXPECT_EQ(sprite->x, 80);
    EXPECT_EQ(sprite->y, 32);
    EXPECT_FALSE(sprite->isDragged);
    EXPECT_FALSE(GxMouseControl::isDragging);
    EXPECT_EQ(GxMouseControl::dragTarget, nullptr);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(stops, 1);
}

TEST_F(GxMouseControlGame, TheZoneLimitsPressesAndHolding) {
    GxMouseControl::mouseZone = std::make_shared<GxRect>(0, 0, 100, 100);
    auto outside = addSprite(140, 40);
    pressAndHold(150, 50);
    EXPECT_FALSE(GxMouseControl::hasClickTarget);
    EXPECT_FALSE(outside->isPressed);
    release(150, 50);

    auto inside = addSprite(10, 10);
    inside->enableMouseDrag();
    pressAndHold(20, 20);
    EXPECT_TRUE(inside->isDragged);
    pointAt(90, 20);
    EXPECT_TRUE(inside->isPressed);
    pointAt(101, 20);  // out of the zone: let go although the button is held
    EXPECT_FALSE(inside->isPressed);
    EXPECT_FALSE(inside->isDragged);
    EXPECT_FALSE(GxMouseControl::hasClickTarget);
}

TEST_F(GxMouseControlGame, ClearReleasesAndForgetsTheZone) {
    auto sprite = addSprite(10, 10);
    sprite->enableMouseDrag();
    int releases = 0, stops = 0;
    sprite->mouseReleasedCallback = [&](const GxExtendedSpritePtr&, int, int) { ++releases; };
    sprite->mouseStopDragCallback = [&](const GxExtendedSpritePtr&, int, int) { ++stops; };
    GxMouseControl::linkToDeadZone = true;  // no dead zone on the camera: every position passes
    pressAndHold(20, 20);
    ASSERT_TRUE(GxMouseControl::isDragging);
    GxMouseControl::clear();
    EXPECT_EQ(releases, 1);
    EXPECT_EQ(stops, 1);  // the release stopped the drag; it is not stopped twice
    EXPECT_FALSE(sprite->isDragged);
    EXPECT_FALSE(GxMouseControl::hasClickTarget);
    EXPECT_FALSE(GxMouseControl::linkToDeadZone);
    EXPECT_EQ(GxMouseControl::speedX, 0);
}

// Sprites that go while chosen and dragged are let go of without being called: their state is gone.
TEST_F(GxMouseControlGame, ChosenSpritesThatGoAreDroppedUnreleased) {
    struct Case {
        const char* name;
        std::function<void(const std::shared_ptr<GxExtendedSprite>&)> end;
    };
    const Case cases[] = {
        {"state switch", [](const auto&) { GxG::switchState(std::make_shared<OtherTracedState>()); }},
        {"destroyed",
         [](const auto& sprite) {
             GxG::get_state()->remove(sprite);
             sprite->destroy();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto sprite = addSprite(10, 10);
        sprite->enableMouseDrag();
        sprite->enableMouseThrow(1, 1);
        int releases = 0;
        sprite->mouseReleasedCallback = [&](const GxExtendedSpritePtr&, int, int) { ++releases; };
        pressAndHold(20, 20);
        ASSERT_TRUE(GxMouseControl::isDragging);
        GxMouseControl::clickStack.push_back(sprite);
        c.end(sprite);
        pointAt(30, 30);
        EXPECT_FALSE(GxMouseControl::hasClickTarget);
        EXPECT_EQ(GxMouseControl::clickTarget, nullptr);
        EXPECT_EQ(GxMouseControl::dragTarget, nullptr);
        EXPECT_FALSE(GxMouseControl::isDragging);
        EXPECT_TRUE(GxMouseControl::clickStack.empty());
        release(30, 30);
        EXPECT_EQ(releases, 0);
    }
}

TEST_F(GxMouseControlGame, PixelPerfectPressesCountOnlyOverSolidPixels) {
    auto sprite = addSprite(10, 10);
    sprite->makeGraphic(16, 16, 0, true);  // transparent, with a solid right half
    sprite->get_pixels()->fillRect(native::Rectangle(8, 0, 8, 16), static_cast<int>(0xFFFFFFFFu));
    sprite->enableMouseClicks(false, true);
    for (auto [x, hit] : {std::pair{12, false}, std::pair{20, true}}) {
        SCOPED_TRACE(x);
        pressAndHold(x, 20);
        EXPECT_EQ(sprite->isPressed, hit);
        release(x, 20);
    }
}

// Defaults: tension 0.1, friction 0.95. Pointer 100 pixels right of the spring point, sprite at rest: vx is
// (0 + 0.1 x 100) x 0.95 = 9.5 after one update.
TEST_F(GxMouseControlGame, TheSpringPullsTowardThePointer) {
    auto sprite = std::make_shared<GxExtendedSprite>(10, 10);
    sprite->makeGraphic(16, 16);
    sprite->enableMouseSpring(false, true);
    pointAt(110, 10);
    sprite->mouseSpring->update();
    EXPECT_DOUBLE_EQ(sprite->mouseSpring->vx, 9.5);
    EXPECT_DOUBLE_EQ(sprite->mouseSpring->vy, 0);
    EXPECT_DOUBLE_EQ(sprite->x, 19.5);
    sprite->enableMouseSpring(true, false, 0.2, 0.5, 3);  // the spring stays, with new values
    EXPECT_DOUBLE_EQ(sprite->mouseSpring->tension, 0.2);
    EXPECT_TRUE(sprite->mouseSpring->retainVelocity);
    EXPECT_DOUBLE_EQ(sprite->mouseSpring->vx, 9.5);

    // In the state: on-pressed springs rest until the sprite is pressed; the others pull every step.
    GxG::get_state()->add(sprite);
    pointAt(110, 10);
    EXPECT_DOUBLE_EQ(sprite->x, 19.5);
    EXPECT_DOUBLE_EQ(sprite->mouseSpring->vx, 0);
    sprite->springOnPressed = false;
    pointAt(110, 10);
    EXPECT_GT(sprite->x, 19.5);
}

}  // namespace
