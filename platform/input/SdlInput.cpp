/*
 * Turns SDL input events into platform events dispatched on the stage's display list. handle
 * routes each event to a per-kind handler: keys and text go to the focused object, pointer events
 * go to the object under the pointer with over/out tracking and click detection, fingers go to the
 * object under the finger, and joystick events go to the stage. Static state carried between
 * events (modifiers, main button, hovered and pressed objects, fingers down) is cleared by reset.
 * The hooks through which FrameServices calls handle and reset are installed when this file's
 * statics are set up.
 */
#include "platform/input/SdlInput.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "platform/FrameServices.h"
#include "platform/Lib.h"
#include "platform/display/Stage.h"
#include "platform/events/EventQueue.h"
#include "platform/events/JoystickEvent.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/events/MouseEvent.h"
#include "platform/events/TextEvent.h"
#include "platform/events/TouchEvent.h"
#include "platform/input/JoystickDevices.h"
#include "platform/input/KeyCodeTable.h"
#include "platform/text/TextField.h"
#include "platform/ui/Mouse.h"
#include "platform/ui/Multitouch.h"

namespace native {

namespace {

// The lambda runs during static initialisation and fills the two FrameServices hooks.
const bool registered = [] {
    FrameServices::input = [](const SDL_Event& event) { SdlInput::handle(event); };
    FrameServices::resetInput = [] { SdlInput::reset(); };
    return true;
}();

// The character a key types without modifiers, for the keys that type one.
int charCodeOf(SDL_Keycode sym) {
    // For printable ASCII the SDL keycode equals the character, so 'a' gives 97; because sym is
    // unshifted, Shift+A also gives 97.
    if (sym >= 0x20 && sym < 0x7F) return static_cast<int>(sym);
    switch (sym) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return 13;
        case SDLK_BACKSPACE: return 8;
        case SDLK_TAB: return 9;
        case SDLK_ESCAPE: return 27;
        default: return 0;
    }
}

// Dividing by 32767 makes the top value exactly 1; the bottom value -32768 gives slightly below -1
// and is clamped.
double axisValue(Sint16 raw) { return std::clamp(raw / 32767.0, -1.0, 1.0); }

}  // namespace

void SdlInput::inject(const SDL_Event& event) {
    // The event is copied into the closure, so it outlives the caller and is handled later from
    // the queue instead of now.
    EventQueue::post([event] { handle(event); });
}

void SdlInput::reset() {
    // Clears every piece of state carried between events and closes the joysticks. The multitouch
    // mode goes back to GESTURE, under which finger events are ignored.
    _modifiers = 0;
    _buttonDown = false;
    _over.reset();
    _pressed.reset();
    _fingers.clear();
    JoystickDevices::reset();
    Mouse::_reset();
    Multitouch::inputMode = MultitouchInputMode::GESTURE;
}

void SdlInput::handle(const SDL_Event& event) {
    const auto stage = Lib::get_stage();
    // With no stage there is nowhere to dispatch, and the event is dropped rather than kept.
    if (!stage) return;
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: _key(*stage, event); break;
        case SDL_TEXTINPUT: _text(*stage, event); break;
        case SDL_MOUSEMOTION: _pointerMoved(*stage, event.motion.x, event.motion.y); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: _button(*stage, event); break;
        case SDL_MOUSEWHEEL: _wheel(*stage, event); break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: _finger(*stage, event); break;
        case SDL_JOYDEVICEADDED:
        case SDL_JOYDEVICEREMOVED:
        case SDL_JOYAXISMOTION:
        case SDL_JOYBALLMOTION:
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP:
        case SDL_JOYHATMOTION: _joystick(*stage, event); break;
        default: break;
    }
}

std::shared_ptr<DisplayObject> SdlInput::_focus(Stage& stage) {
    // A focused object taken off the stage loses the focus.
    if (stage.focus && stage.focus->get_stage().get() != &stage) stage.focus = nullptr;
    return stage.focus;
}

void SdlInput::_key(Stage& stage, const SDL_Event& event) {
    const SDL_Keysym& key = event.key.keysym;
    // Stored from every key event, so later mouse events can report Ctrl, Alt and Shift.
    _modifiers = key.mod;
    const bool down = event.type == SDL_KEYDOWN;
    auto e = std::make_shared<KeyboardEvent>(down ? KeyboardEvent::KEY_DOWN : KeyboardEvent::KEY_UP, true, false,
                                             charCodeOf(key.sym), KeyCodeTable::keyCode(key.sym, key.scancode),
                                             (key.mod & KMOD_CTRL) != 0, (key.mod & KMOD_ALT) != 0,
                                             (key.mod & KMOD_SHIFT) != 0);
    auto focus = _focus(stage);
    // With no focus the stage itself receives the key.
    const std::shared_ptr<EventDispatcher> target = focus ? focus : Lib::get_stage();
    const bool go = target->dispatchEvent(e);
    // The field edits only on key down and only when dispatchEvent returned true.
    if (auto field = std::dynamic_pointer_cast<TextField>(focus); field && down && go) field->_editKey(*e);
}

void SdlInput::_text(Stage& stage, const SDL_Event& event) {
    auto focus = _focus(stage);
    // Text is dropped when nothing has focus.
    if (!focus) return;
    auto e = std::make_shared<TextEvent>(TextEvent::TEXT_INPUT, true, true, event.text.text);
    const bool go = focus->dispatchEvent(e);
    // The text is read from the event after dispatch, so a listener that changes e->text changes
    // what is typed.
    if (auto field = std::dynamic_pointer_cast<TextField>(focus); field && go) field->_typeText(e->text);
}

namespace {

std::shared_ptr<MouseEvent> mouseEvent(const char* type, const DisplayObject& target, const Stage& stage,
                                       unsigned modifiers, bool buttonDown,
                                       std::shared_ptr<DisplayObject> related = nullptr, int delta = 0) {
    // Local coordinates come from the stage's stored pointer position, so that position must be
    // updated first, as _pointerMoved and _button do.
    auto local = target.globalToLocal(Point(stage._mouseX, stage._mouseY));
    auto e = std::make_shared<MouseEvent>(type, true, false, local->x, local->y, std::move(related),
                                          (modifiers & KMOD_CTRL) != 0, (modifiers & KMOD_ALT) != 0,
                                          (modifiers & KMOD_SHIFT) != 0, buttonDown, delta);
    e->stageX = stage._mouseX;
    e->stageY = stage._mouseY;
    return e;
}

}  // namespace

std::shared_ptr<DisplayObject> SdlInput::_track(Stage& stage) {
    // When the object under the pointer changes, mouseOut goes to the previous object (only if it
    // is still on this stage) and mouseOver to the new one, each naming the other as
    // relatedObject. _over is held weakly, so a hovered object can be freed while it is tracked.
    auto target = stage.mouseTarget(stage._mouseX, stage._mouseY);
    auto previous = _over.lock();
    if (previous != target) {
        _over = target;
        if (previous && previous->get_stage().get() == &stage)
            previous->dispatchEvent(
                mouseEvent(MouseEvent::MOUSE_OUT, *previous, stage, _modifiers, _buttonDown, target));
        target->dispatchEvent(mouseEvent(MouseEvent::MOUSE_OVER, *target, stage, _modifiers, _buttonDown, previous));
    }
    return target;
}

void SdlInput::_pointerMoved(Stage& stage, double windowX, double windowY) {
    double x = 0, y = 0;
    // SDL gives window pixels; windowToStage converts them before the position is stored and
    // hit-tested.
    FrameServices::windowToStage(windowX, windowY, x, y);
    stage.setMousePosition(x, y);
    auto target = _track(stage);
    target->dispatchEvent(mouseEvent(MouseEvent::MOUSE_MOVE, *target, stage, _modifiers, _buttonDown));
}

void SdlInput::_button(Stage& stage, const SDL_Event& event) {
    const bool down = event.type == SDL_MOUSEBUTTONDOWN;
    double x = 0, y = 0;
    FrameServices::windowToStage(event.button.x, event.button.y, x, y);
    stage.setMousePosition(x, y);
    auto target = _track(stage);
    const char* type = nullptr;
    switch (event.button.button) {
        case SDL_BUTTON_LEFT: type = down ? MouseEvent::MOUSE_DOWN : MouseEvent::MOUSE_UP; break;
        case SDL_BUTTON_RIGHT: type = down ? MouseEvent::RIGHT_MOUSE_DOWN : MouseEvent::RIGHT_MOUSE_UP; break;
        case SDL_BUTTON_MIDDLE: type = down ? MouseEvent::MIDDLE_MOUSE_DOWN : MouseEvent::MIDDLE_MOUSE_UP; break;
        default: return;
    }
    // Right and middle buttons only dispatch: they change neither focus, _buttonDown nor click
    // tracking.
    if (event.button.button != SDL_BUTTON_LEFT) {
        target->dispatchEvent(mouseEvent(type, *target, stage, _modifiers, _buttonDown));
        return;
    }
    // Set after _track, so any over/out sent for this press still carry the previous button state.
    _buttonDown = down;
    if (down) {
        // A press on a text field that takes focus focuses it and moves its caret to the press
        // point; a press anywhere else clears the focus.
        auto field = std::dynamic_pointer_cast<TextField>(target);
        if (field && field->_takesFocus()) {
            stage.focus = field;
            auto local = field->globalToLocal(Point(stage._mouseX, stage._mouseY));
            field->_placeCaret(local->x, local->y);
        } else {
            stage.focus = nullptr;
        }
        // Held weakly, so a click fires only if the release lands on the same object that is still
        // alive.
        _pressed = target;
        target->dispatchEvent(mouseEvent(type, *target, stage, _modifiers, true));
        return;
    }
    target->dispatchEvent(mouseEvent(type, *target, stage, _modifiers, false));
    // A release over another object sends only mouseUp, and _pressed is cleared either way, so
    // every press gives at most one click.
    if (_pressed.lock() == target)
        target->dispatchEvent(mouseEvent(MouseEvent::CLICK, *target, stage, _modifiers, false));
    _pressed.reset();
}

void SdlInput::_wheel(Stage& stage, const SDL_Event& event) {
    int delta = event.wheel.y;
    // Flipped wheels report the opposite sign, so it is negated. A purely horizontal scroll gives
    // 0 and sends nothing.
    if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) delta = -delta;
    if (delta == 0) return;
    // Hit-tests at the last stored pointer position, since wheel events do not move it.
    auto target = _track(stage);
    target->dispatchEvent(mouseEvent(MouseEvent::MOUSE_WHEEL, *target, stage, _modifiers, _buttonDown, nullptr, delta));
}

void SdlInput::_finger(Stage& stage, const SDL_Event& event) {
    // Fingers are ignored unless the mode is TOUCH_POINT.
    if (Multitouch::inputMode != MultitouchInputMode::TOUCH_POINT) return;
    const SDL_TouchFingerEvent& f = event.tfinger;
    // Finger positions come as fractions of the window (of the stage when there is no window).
    double x = f.x * stage.get_stageWidth(), y = f.y * stage.get_stageHeight();
    // With a window the fraction is scaled by its size and converted like mouse coordinates,
    // replacing the stage-size estimate above.
    if (SDL_Window* window = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetWindowFromID(f.windowID) : nullptr) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        FrameServices::windowToStage(f.x * w, f.y * h, x, y);
    }
    const char* type = event.type == SDL_FINGERDOWN ? TouchEvent::TOUCH_BEGIN
                       : event.type == SDL_FINGERUP ? TouchEvent::TOUCH_END
                                                    : TouchEvent::TOUCH_MOVE;
    // A finger is primary only if it goes down while no other finger is recorded; moves and ends
    // are never primary.
    const bool primary = event.type == SDL_FINGERDOWN ? _fingers.empty() : false;
    if (event.type == SDL_FINGERDOWN) _fingers.insert(f.fingerId);
    // The finger is erased before dispatch, and erasing an id never recorded does nothing.
    if (event.type == SDL_FINGERUP) _fingers.erase(f.fingerId);
    // Touches neither move the stored mouse position nor change the hover state.
    auto target = stage.mouseTarget(x, y);
    auto local = target->globalToLocal(Point(x, y));
    // SDL's 64-bit finger id is cast to int for touchPointID.
    auto e =
        std::make_shared<TouchEvent>(type, true, false, static_cast<int>(f.fingerId), primary, local->x, local->y);
    e->stageX = x;
    e->stageY = y;
    e->pressure = f.pressure;
    target->dispatchEvent(e);
}

void SdlInput::_joystick(Stage& stage, const SDL_Event& event) {
    std::shared_ptr<JoystickEvent> e;
    switch (event.type) {
        case SDL_JOYDEVICEADDED: {
            // Injected devices (headless) have nothing to open; their index is their number.
            const int device = Lib::isHeadless() ? event.jdevice.which : JoystickDevices::open(event.jdevice.which);
            // A device that could not be opened is not announced.
            if (device < 0) return;
            e = std::make_shared<JoystickEvent>(JoystickEvent::DEVICE_ADDED, false, false, device);
            break;
        }
        case SDL_JOYDEVICEREMOVED:
            // Closing an unknown id only clears its axis list, so removals of devices that were
            // never opened work the same way.
            JoystickDevices::close(event.jdevice.which);
            e = std::make_shared<JoystickEvent>(JoystickEvent::DEVICE_REMOVED, false, false, event.jdevice.which);
            break;
        case SDL_JOYAXISMOTION: {
            const double value = axisValue(event.jaxis.value);
            e = std::make_shared<JoystickEvent>(JoystickEvent::AXIS_MOVE, false, false, event.jaxis.which,
                                                event.jaxis.axis, value);
            // The event also gets every axis value of the device after this update, in axis order.
            e->axis = JoystickDevices::setAxis(event.jaxis.which, event.jaxis.axis, value);
            break;
        }
        case SDL_JOYBALLMOTION:
            e = std::make_shared<JoystickEvent>(JoystickEvent::BALL_MOVE, false, false, event.jball.which,
                                                event.jball.ball, event.jball.xrel, event.jball.yrel);
            break;
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP:
            e = std::make_shared<JoystickEvent>(
                event.type == SDL_JOYBUTTONDOWN ? JoystickEvent::BUTTON_DOWN : JoystickEvent::BUTTON_UP, false, false,
                event.jbutton.which, event.jbutton.button);
            break;
        case SDL_JOYHATMOTION: {
            const Uint8 v = event.jhat.value;
            // If both bits are set, right wins over left and down over up; down gives +1 and up
            // -1.
            const double x = (v & SDL_HAT_RIGHT) ? 1 : (v & SDL_HAT_LEFT) ? -1 : 0;
            const double y = (v & SDL_HAT_DOWN) ? 1 : (v & SDL_HAT_UP) ? -1 : 0;
            e = std::make_shared<JoystickEvent>(JoystickEvent::HAT_MOVE, false, false, event.jhat.which,
                                                event.jhat.hat, x, y);
            break;
        }
        default: return;
    }
    // Joystick events are dispatched on the stage itself and do not bubble.
    stage.dispatchEvent(e);
}

}  // namespace native
