#pragma once
#include <functional>
#include <memory>

#include "runtime/Object.h"

class GxTimer;
class TimerManager;
using GxTimerPtr = std::shared_ptr<GxTimer>;

// A countdown in gameplay seconds (GxG::elapsed) that calls its callback each time its period runs out, a given
// number of times. It does not tick by itself: the TimerManager plug-in updates every started timer once per step,
// and a state switch clears the manager, so timers never outlive a state. Pause by setting `paused`; `start`
// resumes. Always held by std::shared_ptr (the manager lists it, the callback receives it).
class GxTimer : public rt::Object {
public:
    using Callback = std::function<void(const GxTimerPtr&)>;

    GxTimer() = default;

    double time = 0;  // the period in seconds
    int loops = 0;    // firings before the timer ends; 0 or less (only by a direct write) fires without end
    bool paused = false;
    bool finished = false;
    Callback _callback;
    double _timeCounter = 0;
    int _loopsCounter = 0;

    virtual double get_progress() const { return time > 0 ? _timeCounter / time : 0; }
    virtual int get_loopsLeft() const { return loops - _loopsCounter; }
    virtual double get_timeLeft() const { return time - _timeCounter; }
    // Ends the timer and takes it off the manager's list.
    virtual void stop();
    // Lists the timer with the manager (once, however often it is started). A paused timer only resumes, keeping
    // its period, loops, callback and counters; otherwise it starts afresh with at least one loop.
    virtual GxTimerPtr start(double Time = 1, int Loops = 1, Callback callback = nullptr);
    // One step: meant to be called by the manager. A long step may fire several times; the last firing's callback
    // runs after the timer has stopped (finished is already set).
    virtual void update();
    virtual void destroy();

    // The facade's timer manager plug-in, or null when it has none.
    static std::shared_ptr<TimerManager> get_manager();
};
