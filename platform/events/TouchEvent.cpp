/*
 * Gives TouchEvent its text form and registers it with the runtime's class table as
 * "native.events.TouchEvent", extending Event, so scripts can read its fields by name.
 */
#include "platform/events/TouchEvent.h"

#include "runtime/ClassInfo.h"
#include "runtime/Numbers.h"

namespace native {

// The id goes through std::to_string and the stage coordinates through rt::numberToString; localX,
// localY and pressure are left out of the text.
std::string TouchEvent::toString() const {
    return "[TouchEvent type=\"" + type + "\" touchPointID=" + std::to_string(touchPointID) +
           " stageX=" + rt::numberToString(stageX) + " stageY=" + rt::numberToString(stageY) + "]";
}

RT_CLASS(TouchEvent, Event, "native.events.TouchEvent") {
    c.field("touchPointID", &TouchEvent::touchPointID)
        .field("isPrimaryTouchPoint", &TouchEvent::isPrimaryTouchPoint)
        .field("localX", &TouchEvent::localX)
        .field("localY", &TouchEvent::localY)
        .field("stageX", &TouchEvent::stageX)
        .field("stageY", &TouchEvent::stageY)
        .field("pressure", &TouchEvent::pressure);
}

}  // namespace native
