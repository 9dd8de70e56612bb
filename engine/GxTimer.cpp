/*
 * Implements GxTimer and registers its fields, read-only properties and stop/update/destroy with
 * the runtime's reflection. The timer is driven through the TimerManager plug-in that GxG holds.
 * start lists the timer with that manager and then either resumes a paused timer or resets it.
 * update adds GxG::elapsed and fires the callback once for each whole period. stop and destroy set
 * finished and take the timer off the manager's list.
 */
#include "engine/GxTimer.h"

#include <utility>

#include "engine/GxG.h"
#include "engine/plugin/TimerManager.h"
#include "runtime/ClassInfo.h"

RT_CLASS(GxTimer, void, "engine.GxTimer") {
    c.field("time", &GxTimer::time)
        .field("loops", &GxTimer::loops)
        .field("paused", &GxTimer::paused)
        .field("finished", &GxTimer::finished)
        .field("_timeCounter", &GxTimer::_timeCounter)
        .field("_loopsCounter", &GxTimer::_loopsCounter)
        .property("progress", &GxTimer::get_progress)
        .property("loopsLeft", &GxTimer::get_loopsLeft)
        .property("timeLeft", &GxTimer::get_timeLeft)
        .method("stop", &GxTimer::stop)
        .method("update", &GxTimer::update)
        .method("destroy", &GxTimer::destroy);
}

std::shared_ptr<TimerManager> GxTimer::get_manager() {
    // The plug-in is looked up by TimerManager's class slot, and the cast yields null when no such
    // plug-in is registered.
    return std::dynamic_pointer_cast<TimerManager>(GxG::getPlugin(&rt::ClassInfo::slot<TimerManager>()));
}

GxTimerPtr GxTimer::start(double Time, int Loops, Callback callback) {
    auto self = std::static_pointer_cast<GxTimer>(shared_from_this());
    if (auto manager = get_manager()) manager->add(self);
    if (paused) {
        paused = false;
        return self;
    }
    paused = false;
    finished = false;
    time = Time;
    loops = Loops < 1 ? 1 : Loops;
    _callback = std::move(callback);
    _timeCounter = 0;
    _loopsCounter = 0;
    return self;
}

void GxTimer::stop() {
    finished = true;
    if (auto manager = get_manager()) manager->remove(std::static_pointer_cast<GxTimer>(shared_from_this()));
}

void GxTimer::update() {
    _timeCounter += GxG::elapsed;
    // Leftover time carries into the next step. With time 0.5 and a counter of 1.2, two firings
    // run and 0.2 remains. Because paused and finished are tested on every pass, a callback that
    // stops or pauses the timer ends the loop at once.
    while (time <= _timeCounter && !paused && !finished) {
        _timeCounter -= time;
        ++_loopsCounter;
        if (loops > 0 && _loopsCounter >= loops) stop();
        // A copy: the callback may restart this timer with another callback.
        if (Callback callback = _callback) callback(std::static_pointer_cast<GxTimer>(shared_from_this()));
    }
}

void GxTimer::destroy() {
    stop();
    // Dropping the callback releases whatever it captured, including any pointer back to this
    // timer.
    _callback = nullptr;
}
