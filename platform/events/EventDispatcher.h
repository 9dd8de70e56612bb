#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/events/Event.h"
#include "runtime/Object.h"

namespace native {

using EventListener = std::function<void(const EventPtr&)>;
// Names one added listener (a std::function has no identity); unique across all dispatchers of the process.
using ListenerId = std::uint64_t;

// Holds listeners by event type and calls them. Listeners of one type and phase run by descending priority, then in
// the order they were added. A listener added during a dispatch first runs on the next dispatch; one removed during
// a dispatch does not run after its removal.
class EventDispatcher : public rt::Object {
public:
    EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;
    ~EventDispatcher() override;

    // useWeakReference is accepted for the callers' sake; a std::function listener is always held strongly.
    ListenerId addEventListener(const std::string& type, EventListener listener, bool useCapture = false,
                                int priority = 0, bool useWeakReference = false);
    // Removes the listener with that id from the type; false when it is not there.
    bool removeEventListener(const std::string& type, ListenerId id);
    bool hasEventListener(const std::string& type) const;
    // Listeners here or on an ancestor that would see an event of the type.
    bool willTrigger(const std::string& type) const;
    void removeAllEventListeners();

    // Sends the event: capture listeners of the ancestors (outermost first), the target's own listeners, then, for a
    // bubbling event, the ancestors' non-capture listeners (innermost first). Returns false when the default action
    // was prevented. A null event is ignored (returns true).
    bool dispatchEvent(const EventPtr& event);

    // Sends a new event of the type, at target only, to every dispatcher that has a listener for it, in the order
    // they first had a listener of a broadcast type ("enterFrame", "activate", "deactivate", "exiting"). Dispatchers
    // that get their first such listener during the broadcast wait for the next one.
    static void broadcast(const std::string& type);
    static bool isBroadcastType(const std::string& type);
    // Forgets every dispatcher registered for broadcasts (between tests).
    static void resetBroadcasts();

protected:
    // The chain of objects above this one that take part in capture and bubbling, nearest first.
    virtual std::vector<std::shared_ptr<EventDispatcher>> _eventAncestors() const { return {}; }

private:
    struct Entry {
        ListenerId id;
        EventListener listener;
        bool useCapture;
        int priority;
        bool removed = false;
    };
    using EntryList = std::vector<std::shared_ptr<Entry>>;

    // Runs this object's listeners for the phase; false when the event was stopped at once.
    void _invoke(const EventPtr& event, bool capturePhase);

    std::unordered_map<std::string, EntryList> _listeners;
    // Place in the broadcast list (index + 1, 0 when absent) and the list's generation it belongs to.
    std::size_t _broadcastSlot = 0;
    std::uint64_t _broadcastGeneration = 0;

    inline static std::vector<EventDispatcher*> _broadcastList;
    inline static std::uint64_t _generation = 1;
};

using EventDispatcherPtr = std::shared_ptr<EventDispatcher>;

}  // namespace native
