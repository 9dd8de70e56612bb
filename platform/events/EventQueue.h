#pragma once
#include <deque>
#include <functional>
#include <memory>

namespace native {

class Event;
class EventDispatcher;

// Events waiting for the input step of the next frame, dispatched in the order they were posted. Live window
// events and injected ones share it, so their order is kept.
class EventQueue {
public:
    static void post(const std::shared_ptr<EventDispatcher>& target, const std::shared_ptr<Event>& event);
    static void post(std::function<void()> action);
    // Runs everything queued before the call; what the actions post waits for the next frame.
    static void dispatchPending();
    static bool empty();
    static void clear();

private:
    inline static std::deque<std::function<void()>> _queue;
};

}  // namespace native
