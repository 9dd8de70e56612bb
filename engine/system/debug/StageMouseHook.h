#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/events/EventDispatcher.h"
#include "platform/events/MouseEvent.h"

namespace native {
class Stage;
}

// The stage pointer listeners of a button bar of the overlay, removed again when the bar is destroyed or goes away
// (the stage outlives it).
class StageMouseHook {
public:
    using Handler = std::function<void(const native::MouseEventPtr&)>;

    StageMouseHook() = default;
    StageMouseHook(const StageMouseHook&) = delete;
    StageMouseHook& operator=(const StageMouseHook&) = delete;
    ~StageMouseHook() { release(); }

    // Listens for the stage's "mouseMove", "mouseDown" and "mouseUp" events.
    void listen(const std::shared_ptr<native::Stage>& Stage, Handler Move, Handler Down, Handler Up);
    void release();

private:
    std::weak_ptr<native::Stage> _stage;
    std::vector<std::pair<std::string, native::ListenerId>> _ids;
};
