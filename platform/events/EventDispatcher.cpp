/*
 * Stores listeners per event type as priority-sorted lists of shared entries, and runs them in
 * three phases along the chain from _eventAncestors. Entries are shared so removal can flag one
 * that a running dispatch still holds in its snapshot. A dispatcher that gets a listener of a
 * broadcast type also puts a raw pointer in a static list; broadcast walks that list and compacts
 * it afterwards, the destructor nulls its slot, and a generation counter lets resetBroadcasts drop
 * every slot at once.
 */
#include "platform/events/EventDispatcher.h"

#include <algorithm>

#include "runtime/ClassInfo.h"

namespace native {

namespace {
// Shared by all dispatchers and pre-incremented, so ids start at 1.
ListenerId nextListenerId = 0;
}

ListenerId EventDispatcher::addEventListener(const std::string& type, EventListener listener, bool useCapture,
                                             int priority, bool /*useWeakReference*/) {
    ListenerId id = ++nextListenerId;
    if (!listener) return id;  // nothing to call; the id simply names nothing
    EntryList& list = _listeners[type];
    auto entry = std::make_shared<Entry>(Entry{id, std::move(listener), useCapture, priority});
    // Higher priority first; equal priorities keep the order of adding.
    auto at = std::find_if(list.begin(), list.end(), [&](const auto& e) { return e->priority < priority; });
    list.insert(at, std::move(entry));
    // A dispatcher registers once per generation; a slot from before resetBroadcasts is stale, so
    // it is appended again. Removing listeners keeps the registration, and broadcast checks
    // hasEventListener each time.
    if (isBroadcastType(type) && (_broadcastSlot == 0 || _broadcastGeneration != _generation)) {
        _broadcastList.push_back(this);
        // The slot holds index + 1 so that 0 can mean absent.
        _broadcastSlot = _broadcastList.size();
        _broadcastGeneration = _generation;
    }
    return id;
}

bool EventDispatcher::removeEventListener(const std::string& type, ListenerId id) {
    auto it = _listeners.find(type);
    if (it == _listeners.end()) return false;
    EntryList& list = it->second;
    auto at = std::find_if(list.begin(), list.end(), [&](const auto& e) { return e->id == id; });
    if (at == list.end()) return false;
    (*at)->removed = true;  // a dispatch holding a snapshot of the list skips it
    list.erase(at);
    // Empty lists are erased, so the map holds only types with listeners.
    if (list.empty()) _listeners.erase(it);
    return true;
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
    auto it = _listeners.find(type);
    return it != _listeners.end() && !it->second.empty();
}

bool EventDispatcher::willTrigger(const std::string& type) const {
    if (hasEventListener(type)) return true;
    // Ancestors come nearest first; any of them with a listener of the type counts.
    for (const auto& ancestor : _eventAncestors())
        if (ancestor->hasEventListener(type)) return true;
    return false;
}

void EventDispatcher::removeAllEventListeners() {
    // Every entry is flagged before clearing, so a dispatch in progress skips them too.
    for (auto& [type, list] : _listeners)
        for (auto& e : list) e->removed = true;
    _listeners.clear();
}

void EventDispatcher::_invoke(const EventPtr& event, bool capturePhase) {
    auto it = _listeners.find(event->type);
    if (it == _listeners.end()) return;
    // A snapshot: listeners added now wait for the next dispatch, removed ones are flagged.
    EntryList snapshot = it->second;
    // currentTarget is null when this dispatcher is not owned by a shared_ptr.
    event->currentTarget = weak_from_this().lock();
    for (const auto& entry : snapshot) {
        // Capture listeners run only in the capture phase; the others run at target and while
        // bubbling.
        if (entry->removed || entry->useCapture != capturePhase) continue;
        entry->listener(event);
        // stopPropagation lets the loop finish; only stopImmediatePropagation cuts it short.
        if (event->_stoppedNow) return;
    }
}

bool EventDispatcher::dispatchEvent(const EventPtr& event) {
    if (!event) return true;
    // Keep this object alive while its listeners run, when it is shared.
    auto self = weak_from_this().lock();
    // The ancestor chain is taken once, so a listener that moves objects does not change this
    // event's path.
    auto ancestors = _eventAncestors();
    event->target = self;
    // The stop flags are cleared so a re-sent event travels again; _defaultPrevented is left as it
    // is.
    event->_stopped = event->_stoppedNow = false;

    event->eventPhase = EventPhase::CAPTURING_PHASE;
    // Ancestors are nearest first, so capture walks them in reverse to go outermost first.
    for (auto it = ancestors.rbegin(); it != ancestors.rend() && !event->_stopped; ++it) (*it)->_invoke(event, true);

    // A capture listener that stops the event keeps the target's own listeners from running.
    if (!event->_stopped) {
        event->eventPhase = EventPhase::AT_TARGET;
        _invoke(event, false);
    }

    // A non-bubbling event never reaches the ancestors' non-capture listeners, and a stop at
    // target also skips bubbling.
    if (event->bubbles) {
        event->eventPhase = EventPhase::BUBBLING_PHASE;
        for (auto it = ancestors.begin(); it != ancestors.end() && !event->_stopped; ++it) (*it)->_invoke(event, false);
    }
    event->currentTarget = nullptr;
    // True unless a listener called preventDefault on a cancelable event.
    return !event->_defaultPrevented;
}

EventDispatcher::~EventDispatcher() {
    // Only a slot of the current generation points into the present list. Nulling instead of
    // erasing keeps the other slots' indices valid while a broadcast runs.
    if (_broadcastSlot != 0 && _broadcastGeneration == _generation && _broadcastSlot <= _broadcastList.size())
        _broadcastList[_broadcastSlot - 1] = nullptr;
}

bool EventDispatcher::isBroadcastType(const std::string& type) {
    return type == Event::ENTER_FRAME || type == Event::ACTIVATE || type == Event::DEACTIVATE || type == Event::EXITING;
}

void EventDispatcher::broadcast(const std::string& type) {
    // The captured generation ends the loop if a listener calls resetBroadcasts; the captured
    // count makes dispatchers appended during the loop wait for the next broadcast.
    std::uint64_t generation = _generation;
    std::size_t count = _broadcastList.size();
    for (std::size_t i = 0; i < count && generation == _generation; ++i) {
        // The entry is read afresh each step, since a destructor can null it mid-loop and
        // push_back can move the storage.
        EventDispatcher* d = _broadcastList[i];
        if (!d || !d->hasEventListener(type)) continue;
        // d is a raw pointer; the lock holds the dispatcher alive while its listeners run.
        auto keepAlive = d->weak_from_this().lock();
        auto event = std::make_shared<Event>(type);
        event->target = keepAlive;
        event->eventPhase = EventPhase::AT_TARGET;
        d->_invoke(event, false);
        event->currentTarget = nullptr;
    }
    // After a reset the list belongs to the new generation and is left as it is.
    if (generation != _generation) return;
    // Drop the slots of destroyed dispatchers, renumbering the rest.
    std::size_t out = 0;
    for (std::size_t i = 0; i < _broadcastList.size(); ++i) {
        if (!_broadcastList[i]) continue;
        _broadcastList[out] = _broadcastList[i];
        // Entries [A, null, B] become [A, B], and B's slot goes from 3 to 2.
        _broadcastList[out]->_broadcastSlot = out + 1;
        ++out;
    }
    _broadcastList.resize(out);
}

void EventDispatcher::resetBroadcasts() {
    // Bumping the generation makes every stored slot stale, so destructors leave the new list
    // alone.
    _broadcastList.clear();
    ++_generation;
}

RT_CLASS(EventDispatcher, void, "native.events.EventDispatcher") {
    c.method("hasEventListener", &EventDispatcher::hasEventListener)
        .method("dispatchEvent", &EventDispatcher::dispatchEvent);
}

}  // namespace native
