#pragma once
#include <functional>
#include <memory>

#include "runtime/Object.h"

class GxBasic;

// Keeps time for a value change over a duration in gameplay seconds and turns it into a progress `_t`, optionally
// reshaped by an easing function; subclasses apply `_t`. A tween runs only while attached to an owner (a GxBasic,
// which threads its tweens through `_prev`/`_next` and calls update and finish each step).
class GxTween : public rt::Object {
public:
    // Types, used as bit flags; BACKWARD is added to one of the others.
    static constexpr int PERSIST = 1;   // stop and stay attached
    static constexpr int LOOPING = 2;   // restart from the beginning
    static constexpr int PINGPONG = 4;  // restart in the other direction
    static constexpr int ONESHOT = 8;   // stop, leave the owner and be destroyed
    static constexpr int BACKWARD = 16; // progress runs from 1 to 0

    using Complete = std::function<void()>;
    using Easing = std::function<double(double)>;

    // A type of 0 means PERSIST, BACKWARD alone means PERSIST + BACKWARD.
    explicit GxTween(double duration, int type = 0, Complete complete = nullptr, Easing ease = nullptr);

    bool active = false;
    Complete complete;  // called every time the duration is over

    int _type = PERSIST;
    Easing _ease;
    double _t = 0;       // current progress: what subclasses apply
    double _time = 0;    // seconds since the last start
    double _target = 0;  // duration in seconds
    bool _finish = false;
    bool _backward = false;

    // Links of the owner's list. The owner holds the head, each tween holds its `_next`; `_parent` and `_prev` do
    // not own (the owner clears them when it removes the tween or goes away).
    GxBasic* _parent = nullptr;
    GxTween* _prev = nullptr;
    std::shared_ptr<GxTween> _next;

    // _time / _target; writing sets _time to _target x value and gives the stored _time.
    virtual double get_percent() const { return _time / _target; }
    virtual double set_percent(double value);
    // The current progress _t.
    virtual double get_scale() const { return _t; }

    // End-of-duration handling, run by the owner after an update that set _finish.
    virtual void finish();
    // Detaches from the owner without destroying.
    virtual void cancel();
    // Runs from 0; a tween of no duration stays inactive.
    virtual void start();
    // One step: advances _time by GxG::elapsed and computes _t.
    virtual void update();
    // Drops the callback, the owner and the easing function; the owner's list is not touched.
    virtual void destroy();

    std::shared_ptr<GxTween> self() { return std::static_pointer_cast<GxTween>(shared_from_this()); }

private:
    // _t of the remainder carried over a loop's end, eased when strictly inside (0, 1).
    void carryOver();
};

using GxTweenPtr = std::shared_ptr<GxTween>;
