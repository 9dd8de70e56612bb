/*
 * Gives Event a readable string form, for example [Event type="resize"], and registers its
 * constructor, fields and the two propagation-stopping methods with the runtime.
 */
#include "platform/events/Event.h"

#include "runtime/ClassInfo.h"

namespace native {

std::string Event::toString() const { return "[Event type=\"" + type + "\"]"; }

RT_CLASS(Event, void, "native.events.Event") {
    // Type, bubbles and cancelable, in the order of Event's own constructor.
    c.constructor<std::string, bool, bool>()
        .field("type", &Event::type)
        .field("bubbles", &Event::bubbles)
        .field("cancelable", &Event::cancelable)
        .field("target", &Event::target)
        .field("currentTarget", &Event::currentTarget)
        .field("eventPhase", &Event::eventPhase)
        .method("stopPropagation", &Event::stopPropagation)
        .method("stopImmediatePropagation", &Event::stopImmediatePropagation);
}

}  // namespace native
