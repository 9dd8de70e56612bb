#pragma once
#include <memory>
#include <set>

union SDL_Event;

namespace native {

class DisplayObject;
class Stage;

// Turns the window system's input (SDL events) into the platform's events on the stage, in arrival order:
// - keys: "keyDown"/"keyUp" (keyCode from KeyCodeTable) to the focused object, else the stage, bubbling; typed text
//   ("textInput") to the focused object. A focused input TextField takes the editing keys and the text unless a
//   listener prevented the default;
// - pointer: "mouseMove", "mouseDown"/"mouseUp" (then "click" when both hit the same object), the right and middle
//   buttons, "mouseWheel" with delta, to the topmost object under the pointer (Stage::mouseTarget), bubbling, with
//   "mouseOut"/"mouseOver" when that object changes; altKey, ctrlKey and shiftKey from the modifier keys. A press
//   gives the focus to a text field that takes it, and takes it from anything else;
// - touch: "touchBegin"/"touchMove"/"touchEnd" to the object under the finger, while Multitouch.inputMode is
//   TOUCH_POINT;
// - joysticks: devices opened when plugged in and closed when unplugged ("deviceAdded"/"deviceRemoved"),
//   "axisMove", "ballMove", "buttonDown", "buttonUp", "hatMove" on the stage.
// Nothing happens before a stage exists.
class SdlInput {
public:
    // The frame's input step hands every window event here (FrameServices::input).
    static void handle(const SDL_Event& event);
    // Queues an event for the input step of the next frame, as if the window had sent it (headless tests).
    static void inject(const SDL_Event& event);
    // Forgets the pointer, modifier, touch and joystick state, shows the system pointer and puts Multitouch back in
    // gesture mode (FrameServices::resetInput).
    static void reset();

private:
    static void _key(Stage& stage, const SDL_Event& event);
    static void _text(Stage& stage, const SDL_Event& event);
    static void _pointerMoved(Stage& stage, double windowX, double windowY);
    static void _button(Stage& stage, const SDL_Event& event);
    static void _wheel(Stage& stage, const SDL_Event& event);
    static void _finger(Stage& stage, const SDL_Event& event);
    static void _joystick(Stage& stage, const SDL_Event& event);
    // The object under the pointer, with "mouseOut"/"mouseOver" sent when it changed.
    static std::shared_ptr<DisplayObject> _track(Stage& stage);
    static std::shared_ptr<DisplayObject> _focus(Stage& stage);

    inline static unsigned _modifiers = 0;
    inline static bool _buttonDown = false;
    inline static std::weak_ptr<DisplayObject> _over;
    inline static std::weak_ptr<DisplayObject> _pressed;
    inline static std::set<long long> _fingers;
};

}  // namespace native
