/*
 * Feeds hand-built SDL events through SdlInput::inject into a 200 x 100 headless stage, and checks
 * which platform events come out, at which target and with what fields. The areas covered are
 * keys, pointer over, out and move, buttons and clicks, the wheel, touch points, joysticks, text
 * input and focus, and reset. The helpers build zero-filled SDL_Event values of one kind each. The
 * fixture's record listens on an object and appends "type@target" strings and the events
 * themselves in step, so seen[i] describes events[i]. Send injects a list and then runs one frame,
 * so every assertion after it sees what that frame dispatched.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/Headless.h"
#include "platform/Lib.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/events/JoystickEvent.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/events/MouseEvent.h"
#include "platform/events/TextEvent.h"
#include "platform/events/TouchEvent.h"
#include "platform/input/SdlInput.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFieldType.h"
#include "platform/ui/Mouse.h"
#include "platform/ui/Multitouch.h"
#include "support/TextFixtures.h"

namespace {

using native::Event;
using native::EventPtr;
using native::SdlInput;

SDL_Event key(bool down, SDL_Keycode sym, SDL_Scancode scancode, Uint16 mod = KMOD_NONE) {
    // Zero-filled, so fields the helper does not set, such as the window and timestamp, are 0.
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = scancode;
    e.key.keysym.mod = mod;
    return e;
}

SDL_Event motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

SDL_Event button(bool down, int x, int y, Uint8 which = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event typed(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // Copies at most size - 1 bytes into the zero-filled buffer, so the text always ends in a zero
    // byte and longer text is cut short.
    std::strncpy(e.text.text, text, sizeof(e.text.text) - 1);
    return e;
}

// Headless stage 200 x 100 with a 50 x 40 box at (100, 50) and the events the stage saw, as text.
class SdlInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        native::Headless::create(200, 100);
        stage = native::Lib::get_stage();
        box = std::make_shared<native::Bitmap>(std::make_shared<native::BitmapData>(50, 40, false, 0xFF0000));
        box->name = "box";
        box->x = 100;
        box->y = 50;
        stage->addChild(box);
    }
    void TearDown() override { native::Lib::reset(); }

    // Records every event of the types that reaches `where`, as "type@target".
    void record(const std::shared_ptr<native::EventDispatcher>& where, const std::vector<std::string>& types) {
        for (const auto& type : types)
            where->addEventListener(type, [this](const EventPtr& e) {
                auto target = std::dynamic_pointer_cast<native::DisplayObject>(e->target);
                // Labels the stage "stage", any other display object by its name, and a target
                // that is not a display object "?".
                seen.push_back(e->type + "@" + (target == stage ? "stage" : target ? target->name : "?"));
                // Kept so a test can cast an event by the same index as its label in seen.
                events.push_back(e);
            });
    }

    void send(std::initializer_list<SDL_Event> list) {
        for (const SDL_Event& e : list) SdlInput::inject(e);
        // One frame after all the injects, so the events of the whole list are handled in that
        // frame and in order.
        native::Headless::runFrames(1);
    }

    std::shared_ptr<native::Stage> stage;
    std::shared_ptr<native::Bitmap> box;
    std::vector<std::string> seen;
    std::vector<EventPtr> events;
};

TEST_F(SdlInputTest, KeysReachTheStageWithTheirPlatformCodes) {
    record(stage, {"keyDown", "keyUp"});
    // The sym is 'a' but the scancode is Q; the key code 65 asserted below shows it follows the
    // sym. Back-quote with left shift gives code 192 and shiftKey.
    send({key(true, SDLK_a, SDL_SCANCODE_Q), key(false, SDLK_a, SDL_SCANCODE_Q),
          key(true, SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE, KMOD_LSHIFT)});
    ASSERT_EQ(seen, (std::vector<std::string>{"keyDown@stage", "keyUp@stage", "keyDown@stage"}));
    auto first = std::static_pointer_cast<native::KeyboardEvent>(events[0]);
    EXPECT_EQ(first->keyCode, 65);
    EXPECT_EQ(first->charCode, 'a');
    auto third = std::static_pointer_cast<native::KeyboardEvent>(events[2]);
    EXPECT_EQ(third->keyCode, 192);
    EXPECT_TRUE(third->shiftKey);
    EXPECT_FALSE(third->altKey);
}

TEST_F(SdlInputTest, ThePointerSendsOverMoveAndOutToTheObjectUnderIt) {
    record(stage, {"mouseOver", "mouseOut", "mouseMove"});
    // (10, 10) is bare stage. (110, 60) and (120, 70) fall inside the box, which spans x 100 to
    // 150 and y 50 to 90. The last move returns to the stage.
    send({motion(10, 10), motion(110, 60), motion(120, 70), motion(10, 10)});
    EXPECT_EQ(seen, (std::vector<std::string>{"mouseOver@stage", "mouseMove@stage", "mouseOut@stage",
                                              "mouseOver@box", "mouseMove@box", "mouseMove@box", "mouseOut@box",
                                              "mouseOver@stage", "mouseMove@stage"}));
    // Index 5 is the move to (120, 70): local coordinates are 120 - 100 = 20 and 70 - 50 = 20.
    auto move = std::static_pointer_cast<native::MouseEvent>(events[5]);
    EXPECT_EQ(move->stageX, 120);
    EXPECT_EQ(move->localX, 20);
    EXPECT_EQ(move->localY, 20);
    auto out = std::static_pointer_cast<native::MouseEvent>(events[6]);
    // The related object of the out is the stage the pointer moved on to.
    EXPECT_EQ(out->relatedObject, stage);
    EXPECT_EQ(stage->_mouseX, 10);
}

TEST_F(SdlInputTest, ButtonsCarryTheAltKeyAndClickWhenPressedAndReleasedOnOneObject) {
    record(stage, {"mouseDown", "mouseUp", "click", "rightMouseDown"});
    // Alt is held through the first press and release on the box, which gives a click. The second
    // press is on the box but the release is on bare stage, so there is no click. The right button
    // then goes down at (5, 5).
    send({key(true, SDLK_LALT, SDL_SCANCODE_LALT, KMOD_LALT), button(true, 110, 60), button(false, 110, 60),
          key(false, SDLK_LALT, SDL_SCANCODE_LALT), button(true, 110, 60), button(false, 10, 10),
          button(true, 5, 5, SDL_BUTTON_RIGHT)});
    EXPECT_EQ(seen, (std::vector<std::string>{"mouseDown@box", "mouseUp@box", "click@box", "mouseDown@box",
                                              "mouseUp@stage", "rightMouseDown@stage"}));
    auto down = std::static_pointer_cast<native::MouseEvent>(events[0]);
    EXPECT_TRUE(down->altKey);
    EXPECT_TRUE(down->buttonDown);
    EXPECT_FALSE(std::static_pointer_cast<native::MouseEvent>(events[1])->buttonDown);
    // Index 3 is the second press on the box, made after the alt key-up.
    EXPECT_FALSE(std::static_pointer_cast<native::MouseEvent>(events[3])->altKey);
}

TEST_F(SdlInputTest, TheWheelSendsItsDelta) {
    record(stage, {"mouseWheel"});
    SDL_Event up{}, flipped{}, still{};
    up.type = flipped.type = still.type = SDL_MOUSEWHEEL;
    up.wheel.y = 2;
    flipped.wheel.y = 1;
    flipped.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    // The motion puts the pointer over the box so the wheel goes there. A flipped direction
    // negates the delta, and `still` has a y of 0, so it sends nothing: two events, not three.
    send({motion(110, 60), up, flipped, still});
    ASSERT_EQ(seen, (std::vector<std::string>{"mouseWheel@box", "mouseWheel@box"}));
    EXPECT_EQ(std::static_pointer_cast<native::MouseEvent>(events[0])->delta, 2);
    EXPECT_EQ(std::static_pointer_cast<native::MouseEvent>(events[1])->delta, -1);
}

TEST_F(SdlInputTest, TouchPointsArriveInTouchPointMode) {
    record(stage, {"touchBegin", "touchMove", "touchEnd"});
    SDL_Event begin{}, move{}, second{}, end{};
    begin.type = second.type = SDL_FINGERDOWN;
    move.type = SDL_FINGERMOTION;
    end.type = SDL_FINGERUP;
    begin.tfinger.fingerId = move.tfinger.fingerId = end.tfinger.fingerId = 7;
    second.tfinger.fingerId = 8;
    // Finger positions are fractions of the stage: 0.5, 0.5 becomes (100, 50), the box's top-left
    // corner, so the local x is 0.
    begin.tfinger.x = 0.5f;
    begin.tfinger.y = 0.5f;
    move.tfinger.x = 0.25f;
    send({begin});
    EXPECT_TRUE(seen.empty());  // gesture mode, the default

    native::Multitouch::inputMode = native::MultitouchInputMode::TOUCH_POINT;
    // Finger 8 and the later move and lift of finger 7 have y 0, so they land on the stage. The
    // move's x 0.25 gives stage x 50. Only the first finger down is the primary touch point.
    send({begin, second, move, end});
    ASSERT_EQ(seen, (std::vector<std::string>{"touchBegin@box", "touchBegin@stage", "touchMove@stage",
                                              "touchEnd@stage"}));
    auto first = std::static_pointer_cast<native::TouchEvent>(events[0]);
    EXPECT_EQ(first->touchPointID, 7);
    EXPECT_EQ(first->stageX, 100);
    EXPECT_EQ(first->stageY, 50);
    EXPECT_EQ(first->localX, 0);
    EXPECT_TRUE(first->isPrimaryTouchPoint);
    EXPECT_FALSE(std::static_pointer_cast<native::TouchEvent>(events[1])->isPrimaryTouchPoint);
    EXPECT_EQ(std::static_pointer_cast<native::TouchEvent>(events[2])->stageX, 50);
}

TEST_F(SdlInputTest, JoysticksReportAxesButtonsHatsAndBalls) {
    record(stage, {"deviceAdded", "axisMove", "buttonDown", "buttonUp", "hatMove", "ballMove"});
    SDL_Event added{}, axis1{}, axis0{}, down{}, up{}, hat{}, ball{};
    added.type = SDL_JOYDEVICEADDED;
    added.jdevice.which = 3;
    axis1.type = axis0.type = SDL_JOYAXISMOTION;
    axis1.jaxis.which = axis0.jaxis.which = 3;
    axis1.jaxis.axis = 1;
    // -32768 maps to -1 and 16384 to 16384 / 32767, so values are divided by 32767 and the lowest
    // is clamped to -1.
    axis1.jaxis.value = -32768;
    axis0.jaxis.axis = 0;
    axis0.jaxis.value = 16384;
    down.type = SDL_JOYBUTTONDOWN;
    up.type = SDL_JOYBUTTONUP;
    down.jbutton.which = up.jbutton.which = 3;
    down.jbutton.button = up.jbutton.button = 5;
    hat.type = SDL_JOYHATMOTION;
    hat.jhat.which = 3;
    hat.jhat.value = SDL_HAT_LEFTDOWN;
    ball.type = SDL_JOYBALLMOTION;
    ball.jball.which = 3;
    ball.jball.xrel = 4;
    ball.jball.yrel = -2;
    send({added, axis1, axis0, down, up, hat, ball});
    ASSERT_EQ(seen, (std::vector<std::string>{"deviceAdded@stage", "axisMove@stage", "axisMove@stage",
                                              "buttonDown@stage", "buttonUp@stage", "hatMove@stage",
                                              "ballMove@stage"}));
    auto as = [&](int i) { return std::static_pointer_cast<native::JoystickEvent>(events[i]); };
    EXPECT_EQ(as(0)->device, 3);
    // The axis list holds every axis of the device: after axis 1 moves first, axis 0 is still 0.
    EXPECT_EQ(as(1)->axis, (std::vector<double>{0, -1}));
    EXPECT_EQ(as(2)->axis, (std::vector<double>{16384 / 32767.0, -1}));
    EXPECT_EQ(as(2)->id, 0);
    EXPECT_EQ(as(3)->device, 3);
    EXPECT_EQ(as(3)->id, 5);
    // SDL_HAT_LEFTDOWN is reported as x -1, y 1.
    EXPECT_EQ(as(5)->x, -1);
    EXPECT_EQ(as(5)->y, 1);
    EXPECT_EQ(as(6)->x, 4);
    EXPECT_EQ(as(6)->y, -2);
}

TEST_F(SdlInputTest, AClickedInputFieldTakesTypedTextAndEditingKeys) {
    auto field = std::make_shared<native::TextField>();
    field->name = "field";
    field->set_defaultTextFormat(fixtures::mono());
    field->set_width(80);
    field->set_height(30);
    field->set_type(native::TextFieldType::INPUT);
    stage->addChild(field);
    int changes = 0;
    field->addEventListener(Event::CHANGE, [&](const EventPtr&) { ++changes; });
    record(field, {"keyUp"});
    record(stage, {"keyUp"});

    // The field is at (0, 0) and 80 x 30, but nothing has the focus yet, so the typed text is
    // dropped.
    send({typed("lost")});
    EXPECT_EQ(field->get_text(), "");  // no focus yet

    // A press and release at (5, 5) inside the field gives it the focus before any typing.
    send({button(true, 5, 5), button(false, 5, 5), typed("held"), key(true, SDLK_LEFT, SDL_SCANCODE_LEFT),
          key(true, SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE), typed("X"), key(true, SDLK_HOME, SDL_SCANCODE_HOME),
          key(true, SDLK_DELETE, SDL_SCANCODE_DELETE), key(false, SDLK_DELETE, SDL_SCANCODE_DELETE),
          key(true, SDLK_RETURN, SDL_SCANCODE_RETURN), typed("a\nb")});
    EXPECT_EQ(stage->focus, field);
    // "held", back over "l", "X", to the start, delete "h"; single-line: Enter and typed line breaks are left out.
    EXPECT_EQ(field->get_text(), "abeXd");
    EXPECT_EQ(field->get_caretIndex(), 2);
    // One change each for "held", Backspace, "X", Delete and "ab"; Enter adds none.
    EXPECT_EQ(changes, 5);
    // The key-up reached the field, then bubbled to the stage.
    EXPECT_EQ(seen, (std::vector<std::string>{"keyUp@field", "keyUp@field"}));

    field->multiline = true;
    // The caret is still at 2, so Enter gives "ab\neXd" and "c" follows the line break.
    send({key(true, SDLK_RETURN, SDL_SCANCODE_RETURN), typed("c")});
    EXPECT_EQ(field->get_text(), "ab\nceXd");
    EXPECT_EQ(field->get_numLines(), 2);

    // A click elsewhere takes the focus away.
    send({button(true, 150, 5), typed("z")});
    EXPECT_EQ(stage->focus, nullptr);
    EXPECT_EQ(field->get_text(), "ab\nceXd");
}

TEST_F(SdlInputTest, ClicksPlaceTheCaretAndListenersMayRefuseTypedText) {
    auto field = std::make_shared<native::TextField>();
    field->set_defaultTextFormat(fixtures::mono());
    field->set_width(80);
    field->set_height(30);
    field->set_type(native::TextFieldType::INPUT);
    field->set_text("abcd");
    stage->addChild(field);
    // With advance a, for example 8, the press is at 2 + 8 + 4 + 1 = 15, one pixel beyond the
    // middle of the second character, so the caret goes to index 2.
    const int a = fixtures::monoAdvance();
    // Just right of the second character's middle: the caret goes after it.
    send({button(true, 2 + a + a / 2 + 1, 5), typed("-")});
    EXPECT_EQ(field->get_text(), "ab-cd");

    // Cancelling the text-input event keeps the field unchanged.
    field->addEventListener(native::TextEvent::TEXT_INPUT, [](const EventPtr& e) { e->preventDefault(); });
    send({typed("!")});
    EXPECT_EQ(field->get_text(), "ab-cd");

    // A dynamic field takes the focus but no typing.
    field->set_type(native::TextFieldType::DYNAMIC);
    send({key(true, SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE)});
    EXPECT_EQ(field->get_text(), "ab-cd");
}

TEST_F(SdlInputTest, AFocusedObjectTakenOffTheStageLosesTheFocus) {
    auto field = std::make_shared<native::TextField>();
    field->set_type(native::TextFieldType::INPUT);
    stage->addChild(field);
    // Focus is set directly, then the field is removed; the key-down must then find the stage
    // without a focus.
    stage->focus = field;
    stage->removeChild(field);
    record(stage, {"keyDown"});
    send({key(true, SDLK_x, SDL_SCANCODE_X), typed("x")});
    EXPECT_EQ(seen, (std::vector<std::string>{"keyDown@stage"}));
    EXPECT_EQ(stage->focus, nullptr);
    EXPECT_EQ(field->get_text(), "");
}

TEST_F(SdlInputTest, ResetShowsThePointerAndLeavesTouchPointMode) {
    native::Mouse::hide();
    EXPECT_FALSE(native::Mouse::_isShown());
    native::Multitouch::inputMode = native::MultitouchInputMode::TOUCH_POINT;
    // Reset alone must bring back the shown pointer and the gesture mode set in the lines before
    // it.
    native::Lib::reset();
    EXPECT_TRUE(native::Mouse::_isShown());
    EXPECT_EQ(native::Multitouch::inputMode, native::MultitouchInputMode::GESTURE);
    EXPECT_EQ(native::Multitouch::get_maxTouchPoints(), 0);  // no touch device without a window
}

}  // namespace
