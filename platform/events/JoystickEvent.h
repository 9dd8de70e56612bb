#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/events/Event.h"

namespace native {

// Input from a joystick or game pad, sent to the stage. `device` numbers the pad (a pad plugged in again gets a
// new number); `id` is the axis, ball, button or hat index.
class JoystickEvent : public Event {
public:
    static constexpr const char* AXIS_MOVE = "axisMove";
    static constexpr const char* BALL_MOVE = "ballMove";
    static constexpr const char* BUTTON_DOWN = "buttonDown";
    static constexpr const char* BUTTON_UP = "buttonUp";
    static constexpr const char* HAT_MOVE = "hatMove";
    static constexpr const char* DEVICE_ADDED = "deviceAdded";
    static constexpr const char* DEVICE_REMOVED = "deviceRemoved";

    explicit JoystickEvent(std::string type, bool bubbles = false, bool cancelable = false, int device = 0,
                           int id = 0, double x = 0, double y = 0, double z = 0)
        : Event(std::move(type), bubbles, cancelable), device(device), id(id), x(x), y(y), z(z) {}

    int device;
    int id;
    // Hat: -1, 0 or 1 per direction (y grows downwards). Ball: the motion in its units. Axis: the moved value.
    double x;
    double y;
    double z;
    // "axisMove": the values of all the device's axes, each -1..1.
    std::vector<double> axis;

    std::shared_ptr<Event> clone() const override { return std::make_shared<JoystickEvent>(*this); }
    std::string toString() const override;
};

using JoystickEventPtr = std::shared_ptr<JoystickEvent>;

}  // namespace native
