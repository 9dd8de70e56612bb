#pragma once
#include <memory>
#include <string>

#include "platform/events/Event.h"

namespace native {

class DisplayObject;

// A pointer event, sent to the topmost display object under the pointer (the stage when none) and bubbling up to
// the stage. "mouseOver"/"mouseOut" are sent when the object under the pointer changes; relatedObject is the
// other object of the change.
class MouseEvent : public Event {
public:
    static constexpr const char* CLICK = "click";
    static constexpr const char* MOUSE_DOWN = "mouseDown";
    static constexpr const char* MOUSE_UP = "mouseUp";
    static constexpr const char* MOUSE_MOVE = "mouseMove";
    static constexpr const char* MOUSE_OVER = "mouseOver";
    static constexpr const char* MOUSE_OUT = "mouseOut";
    static constexpr const char* MOUSE_WHEEL = "mouseWheel";
    static constexpr const char* MIDDLE_MOUSE_DOWN = "middleMouseDown";
    static constexpr const char* MIDDLE_MOUSE_UP = "middleMouseUp";
    static constexpr const char* RIGHT_MOUSE_DOWN = "rightMouseDown";
    static constexpr const char* RIGHT_MOUSE_UP = "rightMouseUp";

    explicit MouseEvent(std::string type, bool bubbles = true, bool cancelable = false, double localX = 0,
                        double localY = 0, std::shared_ptr<DisplayObject> relatedObject = nullptr,
                        bool ctrlKey = false, bool altKey = false, bool shiftKey = false, bool buttonDown = false,
                        int delta = 0)
        : Event(std::move(type), bubbles, cancelable), localX(localX), localY(localY),
          relatedObject(std::move(relatedObject)), ctrlKey(ctrlKey), altKey(altKey), shiftKey(shiftKey),
          buttonDown(buttonDown), delta(delta) {}

    // Pointer position in the target's space and on the stage.
    double localX;
    double localY;
    double stageX = 0;
    double stageY = 0;
    std::shared_ptr<DisplayObject> relatedObject;
    bool ctrlKey;
    bool altKey;
    bool shiftKey;
    // The main button is held.
    bool buttonDown;
    // Wheel notches, positive away from the user.
    int delta;

    std::shared_ptr<Event> clone() const override { return std::make_shared<MouseEvent>(*this); }
    std::string toString() const override;
};

using MouseEventPtr = std::shared_ptr<MouseEvent>;

}  // namespace native
