/*
 * Formats a joystick event with its type, device and id, for example [JoystickEvent
 * type="buttonDown" device=0 id=3], and registers its numeric fields with the runtime.
 */
#include "platform/events/JoystickEvent.h"

#include "runtime/ClassInfo.h"

namespace native {

std::string JoystickEvent::toString() const {
    return "[JoystickEvent type=\"" + type + "\" device=" + std::to_string(device) + " id=" + std::to_string(id) +
           "]";
}

RT_CLASS(JoystickEvent, Event, "native.events.JoystickEvent") {
    c.field("device", &JoystickEvent::device)
        .field("id", &JoystickEvent::id)
        .field("x", &JoystickEvent::x)
        .field("y", &JoystickEvent::y)
        .field("z", &JoystickEvent::z);
}

}  // namespace native
