/*
 * Holds the started timers and steps each active one once per update. add refuses nulls and
 * duplicates, remove moves the last entry into the freed place, and clear destroys every timer.
 */
#include "engine/plugin/TimerManager.h"

#include <algorithm>

#include "engine/GxTimer.h"
#include "runtime/ClassInfo.h"

RT_CLASS(TimerManager, GxBasic, "engine.plugin.TimerManager") {
    c.method("clear", &TimerManager::clear)
        .method("remove", &TimerManager::remove)
        .method("add", &TimerManager::add);
}

TimerManager::TimerManager() { visible = false; }

void TimerManager::add(const std::shared_ptr<GxTimer>& timer) {
    if (!timer || std::find(_timers.begin(), _timers.end(), timer) != _timers.end()) return;
    _timers.push_back(timer);
}

void TimerManager::remove(const std::shared_ptr<GxTimer>& timer) {
    auto found = std::find(_timers.begin(), _timers.end(), timer);
    if (found == _timers.end()) return;
    *found = _timers.back();
    _timers.pop_back();
}

void TimerManager::update() {
    for (std::size_t i = _timers.size(); i-- > 0;) {
        if (i >= _timers.size()) continue;
        const std::shared_ptr<GxTimer> timer = _timers[i];
        // Paused, finished and zero-time timers stay listed but are not stepped.
        if (timer && !timer->paused && !timer->finished && timer->time > 0) timer->update();
    }
}

void TimerManager::clear() {
    // Destroys from a copy, so entries that leave _timers meanwhile do not disturb the loop.
    const std::vector<std::shared_ptr<GxTimer>> listed = _timers;
    for (std::size_t i = listed.size(); i-- > 0;)
        if (listed[i]) listed[i]->destroy();
    _timers.clear();
}

void TimerManager::destroy() {
    clear();
    GxBasic::destroy();
}
