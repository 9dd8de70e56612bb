/*
 * Records the ids of listeners added to the root clip's stage and removes them in the destructor
 * if that stage still exists.
 */
#include "engine/system/input/StageListeners.h"

#include "platform/Lib.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"

StageListeners::~StageListeners() {
    if (auto stage = _stage.lock())
        for (const auto& [type, id] : _ids) stage->removeEventListener(type, id);
}

void StageListeners::listen(const std::string& type, native::EventListener listener) {
    auto current = native::Lib::get_current();
    auto stage = current ? current->get_stage() : nullptr;
    if (!stage) return;
    // Ids from an earlier stage are dropped, not removed.
    if (_stage.lock() != stage) _ids.clear();
    _stage = stage;
    _ids.emplace_back(type, stage->addEventListener(type, std::move(listener)));
}
