/*
 * Formats a mouse event with its type, stage position and delta, and registers its local and stage
 * positions, modifier keys, button state and delta with the runtime.
 */
#include "platform/events/MouseEvent.h"

#include "runtime/ClassInfo.h"
#include "runtime/Numbers.h"

namespace native {

std::string MouseEvent::toString() const {
    // The stage coordinates are doubles and go through rt::numberToString; localX and localY are
    // left out of the string.
    return "[MouseEvent type=\"" + type + "\" stageX=" + rt::numberToString(stageX) +
           " stageY=" + rt::numberToString(stageY) + " delta=" + std::to_string(delta) + "]";
}

RT_CLASS(MouseEvent, Event, "native.events.MouseEvent") {
    c.field("localX", &MouseEvent::localX)
        .field("localY", &MouseEvent::localY)
        .field("stageX", &MouseEvent::stageX)
        .field("stageY", &MouseEvent::stageY)
        .field("ctrlKey", &MouseEvent::ctrlKey)
        .field("altKey", &MouseEvent::altKey)
        .field("shiftKey", &MouseEvent::shiftKey)
        .field("buttonDown", &MouseEvent::buttonDown)
        .field("delta", &MouseEvent::delta);
}

}  // namespace native
