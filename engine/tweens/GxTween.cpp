/*
 * The owner calls update each step. update advances the elapsed time, turns it into the progress
 * _t and sets _finish once the duration is reached, after which the owner calls finish. finish
 * runs the callback and then acts by type: PERSIST stops, LOOPING restarts, PINGPONG restarts
 * reversed, and ONESHOT stops and leaves its owner.
 */
#include "engine/tweens/GxTween.h"

#include <cmath>
#include <utility>

#include "engine/GxBasic.h"
#include "engine/GxG.h"
#include "runtime/ClassInfo.h"

RT_CLASS(GxTween, void, "engine.tweens.GxTween") {
    c.field("active", &GxTween::active)
        .field("complete", &GxTween::complete)
        .property("percent", &GxTween::get_percent, &GxTween::set_percent)
        .property("scale", &GxTween::get_scale)
        .field("_type", &GxTween::_type)
        .field("_ease", &GxTween::_ease)
        .field("_t", &GxTween::_t)
        .field("_time", &GxTween::_time)
        .field("_target", &GxTween::_target)
        .field("_finish", &GxTween::_finish)
        .field("_backward", &GxTween::_backward)
        .method("finish", &GxTween::finish)
        .method("cancel", &GxTween::cancel)
        .method("start", &GxTween::start)
        .method("update", &GxTween::update)
        .method("destroy", &GxTween::destroy);
}

GxTween::GxTween(double duration, int type, Complete complete, Easing ease)
    : complete(std::move(complete)), _ease(std::move(ease)), _target(duration) {
    if (type == 0)
        type = PERSIST;
    else if (type == BACKWARD)
        type = PERSIST + BACKWARD;
    _type = type;
    _backward = (type & BACKWARD) != 0;
}

double GxTween::set_percent(double value) {
    _time = _target * value;
    return _time;
}

void GxTween::start() {
    _time = 0;
    active = _target != 0;
}

void GxTween::update() {
    _time += GxG::elapsed;
    // _t is eased first and reversed afterwards: backward with quadIn at halfway gives 1 - 0.25 =
    // 0.75.
    _t = _time / _target;
    if (_ease) _t = _ease(_t);
    if (_backward) _t = 1 - _t;
    if (_time >= _target) {
        // Clamped to the end value, whatever the easing gives past the duration.
        _t = _backward ? 0 : 1;
        _finish = true;
    }
}

void GxTween::carryOver() {
    // With a duration of 1 and 1.25 elapsed, _t becomes 0.25 before easing; start then sets _time
    // back to 0, so the remainder lasts only in _t until the next update.
    _time = std::fmod(_time, _target);
    _t = _time / _target;
    if (_ease && _t > 0 && _t < 1) _t = _ease(_t);
}

void GxTween::finish() {
    if (complete) complete();
    switch (_type & ~BACKWARD) {
        case PERSIST:
            _time = _target;
            active = false;
            break;
        case LOOPING:
            carryOver();
            start();
            break;
        case PINGPONG:
            carryOver();
            // The carried progress of a backward half is flipped before the direction changes.
            if (_backward) _t = 1 - _t;
            _backward = !_backward;
            start();
            break;
        case ONESHOT:
            _time = _target;
            active = false;
            // Only the owner's tween update finishes a tween, so a one-shot one has its owner here.
            if (_parent) _parent->removeTween(self(), true);
            break;
        default:
            // Not exactly one type: stays active and finishes again on every step.
            break;
    }
    _finish = false;
}

void GxTween::cancel() {
    active = false;
    if (_parent) _parent->removeTween(self(), false);
}

void GxTween::destroy() {
    complete = nullptr;
    _parent = nullptr;
    _ease = nullptr;
}
