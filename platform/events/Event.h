#pragma once
#include <memory>
#include <string>

#include "runtime/Object.h"

namespace native {

// Where an event is in its travel through the display list.
struct EventPhase {
    static constexpr int CAPTURING_PHASE = 1;
    static constexpr int AT_TARGET = 2;
    static constexpr int BUBBLING_PHASE = 3;
};

// A platform event. Subclasses (keyboard, mouse, sound, ...) add their own data; listeners cast to them.
class Event : public rt::Object {
public:
    static constexpr const char* ACTIVATE = "activate";
    static constexpr const char* DEACTIVATE = "deactivate";
    static constexpr const char* ADDED = "added";
    static constexpr const char* ADDED_TO_STAGE = "addedToStage";
    static constexpr const char* REMOVED = "removed";
    static constexpr const char* REMOVED_FROM_STAGE = "removedFromStage";
    static constexpr const char* ENTER_FRAME = "enterFrame";
    static constexpr const char* RESIZE = "resize";
    static constexpr const char* CLOSE = "close";
    static constexpr const char* COMPLETE = "complete";
    static constexpr const char* CHANGE = "change";
    static constexpr const char* SOUND_COMPLETE = "soundComplete";
    static constexpr const char* ID3 = "id3";
    static constexpr const char* OPEN = "open";
    // The run is ending (Lib::exit, or the window closed): the last event, for work that must not be lost.
    static constexpr const char* EXITING = "exiting";

    explicit Event(std::string type, bool bubbles = false, bool cancelable = false)
        : type(std::move(type)), bubbles(bubbles), cancelable(cancelable) {}

    std::string type;
    bool bubbles;
    bool cancelable;
    // Set by dispatchEvent: the object the event was sent to, and the one whose listeners run now.
    rt::ObjectPtr target;
    rt::ObjectPtr currentTarget;
    int eventPhase = EventPhase::AT_TARGET;

    // Stops the travel after the listeners of the current object have run.
    void stopPropagation() { _stopped = true; }
    // Stops the travel at once: no further listener runs, not even on the current object.
    void stopImmediatePropagation() { _stopped = _stoppedNow = true; }
    void preventDefault() { if (cancelable) _defaultPrevented = true; }
    bool isDefaultPrevented() const { return _defaultPrevented; }

    virtual std::shared_ptr<Event> clone() const { return std::make_shared<Event>(*this); }
    std::string toString() const override;

    // Used by the dispatcher.
    bool _stopped = false;
    bool _stoppedNow = false;
    bool _defaultPrevented = false;
};

using EventPtr = std::shared_ptr<Event>;

}  // namespace native
