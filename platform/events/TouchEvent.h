#pragma once
#include <memory>
#include <string>

#include "platform/events/Event.h"

namespace native {

// One finger touching, moving on or leaving the screen. Sent to the topmost display object under the finger (the
// stage when none) and bubbling up to the stage.
class TouchEvent : public Event {
public:
    static constexpr const char* TOUCH_BEGIN = "touchBegin";
    static constexpr const char* TOUCH_MOVE = "touchMove";
    static constexpr const char* TOUCH_END = "touchEnd";

    explicit TouchEvent(std::string type, bool bubbles = true, bool cancelable = false, int touchPointID = 0,
                        bool isPrimaryTouchPoint = false, double localX = 0, double localY = 0)
        : Event(std::move(type), bubbles, cancelable), touchPointID(touchPointID),
          isPrimaryTouchPoint(isPrimaryTouchPoint), localX(localX), localY(localY) {}

    // Names the finger from its touch to its lift.
    int touchPointID;
    // The first finger of a gesture (no other finger was down when it touched).
    bool isPrimaryTouchPoint;
    double localX;
    double localY;
    double stageX = 0;
    double stageY = 0;
    double pressure = 0;

    std::shared_ptr<Event> clone() const override { return std::make_shared<TouchEvent>(*this); }
    std::string toString() const override;
};

using TouchEventPtr = std::shared_ptr<TouchEvent>;

}  // namespace native
