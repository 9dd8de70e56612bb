/*
 * Keeps one process-wide first-in, first-out list of actions; posting an event wraps the target
 * and the event in a closure that holds both until it runs.
 */
#include "platform/events/EventQueue.h"

#include "platform/events/EventDispatcher.h"

namespace native {

void EventQueue::post(const std::shared_ptr<EventDispatcher>& target, const std::shared_ptr<Event>& event) {
    if (!target || !event) return;
    _queue.push_back([target, event] { target->dispatchEvent(event); });
}

void EventQueue::post(std::function<void()> action) {
    if (action) _queue.push_back(std::move(action));
}

void EventQueue::dispatchPending() {
    std::size_t count = _queue.size();
    // The count taken up front makes actions posted while draining wait for the next call; the
    // empty check stops early if an action clears the queue.
    for (std::size_t i = 0; i < count && !_queue.empty(); ++i) {
        // The action is taken off the queue before it runs, so posting or clearing from inside it
        // does not touch the running one.
        auto action = std::move(_queue.front());
        _queue.pop_front();
        action();
    }
}

bool EventQueue::empty() { return _queue.empty(); }

void EventQueue::clear() { _queue.clear(); }

}  // namespace native
