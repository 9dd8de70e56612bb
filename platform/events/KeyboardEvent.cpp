/*
 * Formats a key event with its type, key code and char code, for example [KeyboardEvent
 * type="keyDown" keyCode=65 charCode=97], and registers the code and modifier fields with the
 * runtime.
 */
#include "platform/events/KeyboardEvent.h"

#include "runtime/ClassInfo.h"

namespace native {

std::string KeyboardEvent::toString() const {
    return "[KeyboardEvent type=\"" + type + "\" keyCode=" + std::to_string(keyCode) +
           " charCode=" + std::to_string(charCode) + "]";
}

RT_CLASS(KeyboardEvent, Event, "native.events.KeyboardEvent") {
    c.field("charCode", &KeyboardEvent::charCode)
        .field("keyCode", &KeyboardEvent::keyCode)
        .field("ctrlKey", &KeyboardEvent::ctrlKey)
        .field("altKey", &KeyboardEvent::altKey)
        .field("shiftKey", &KeyboardEvent::shiftKey);
}

}  // namespace native
