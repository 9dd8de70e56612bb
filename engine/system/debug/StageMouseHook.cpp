/*
 * Registers three stage pointer listeners and records each id with its event type, so release can
 * remove exactly those, and only while the stage still exists.
 */
#include "engine/system/debug/StageMouseHook.h"

#include "platform/display/Stage.h"

void StageMouseHook::listen(const std::shared_ptr<native::Stage>& Stage, Handler Move, Handler Down, Handler Up) {
    // Calling listen again first drops the earlier set, so listeners never pile up.
    release();
    _stage = Stage;
    auto hook = [&](const char* type, Handler handler) {
        _ids.emplace_back(type, Stage->addEventListener(type, [handler = std::move(handler)](const native::EventPtr& e) {
            // Events that are not mouse events never reach the handler.
            if (auto mouse = std::dynamic_pointer_cast<native::MouseEvent>(e)) handler(mouse);
        }));
    };
    hook(native::MouseEvent::MOUSE_MOVE, std::move(Move));
    hook(native::MouseEvent::MOUSE_DOWN, std::move(Down));
    hook(native::MouseEvent::MOUSE_UP, std::move(Up));
}

void StageMouseHook::release() {
    if (auto stage = _stage.lock())
        for (const auto& [type, id] : _ids) stage->removeEventListener(type, id);
    _ids.clear();
    _stage.reset();
}
