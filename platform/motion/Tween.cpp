#include "platform/motion/Tween.h"

#include <algorithm>
#include <cmath>

#include "platform/motion/ExpoEaseOut.h"
#include "runtime/Reflect.h"

namespace motion {

Tween::Tween(rt::Dynamic target, double seconds, std::vector<std::pair<std::string, double>> ends,
             std::int64_t nowMs)
    : _target(std::move(target)),
      // A whole millisecond at least, so that even an endless zero-length tween advances by passes, not forever.
      _durationMs(std::isfinite(seconds) ? std::max(1.0, seconds * 1000) : 1.0),
      _startMs(nowMs),
      _easing(std::make_shared<ExpoEaseOut>()) {
    for (auto& [name, end] : ends) _fields.push_back({std::move(name), 0, end});
}

std::shared_ptr<ITweenHandle> Tween::_self() { return std::static_pointer_cast<ITweenHandle>(shared_from_this()); }

std::shared_ptr<ITweenHandle> Tween::onComplete(Callback handler) {
    _onComplete = std::move(handler);
    return _self();
}

std::shared_ptr<ITweenHandle> Tween::onRepeat(Callback handler) {
    _onRepeat = std::move(handler);
    return _self();
}

std::shared_ptr<ITweenHandle> Tween::ease(std::shared_ptr<IEasing> easing) {
    if (easing) _easing = std::move(easing);
    return _self();
}

std::shared_ptr<ITweenHandle> Tween::repeat(int times) {
    _repeat = times;
    return _self();
}

std::shared_ptr<ITweenHandle> Tween::reverse(bool value) {
    _reverse = value;
    return _self();
}

bool Tween::animates(const std::string& field) const {
    return std::any_of(_fields.begin(), _fields.end(), [&](const Field& f) { return f.name == field; });
}

std::int64_t Tween::_passCount() const { return _repeat < 0 ? -1 : static_cast<std::int64_t>(_repeat) + 1; }

void Tween::_apply(std::int64_t pass, double t) {
    // A backward pass mirrors the forward one in time, so the motion turns round smoothly.
    const bool backward = _reverse && pass % 2 == 1;
    const double k = _easing->calculate(backward ? 1 - t : t);
    for (const Field& f : _fields) rt::Reflect::setField(_target, f.name, f.start + (f.end - f.start) * k);
}

void Tween::update(std::int64_t nowMs) {
    if (!_active) return;
    // Keep this tween alive through its callbacks, which may stop it or drop the kit's reference.
    const auto self = shared_from_this();
    if (!_started) {
        _started = true;
        for (Field& f : _fields) f.start = rt::Reflect::field(_target, f.name).asNumber();
    }
    const double elapsed = static_cast<double>(std::max<std::int64_t>(0, nowMs - _startMs));
    const std::int64_t passes = _passCount();
    std::int64_t pass = static_cast<std::int64_t>(elapsed / _durationMs);
    const bool finished = passes >= 0 && pass >= passes;
    if (finished) pass = passes - 1;

    // Passes that ended since the last update, each followed by another pass.
    const std::int64_t repeats = std::min(pass - _pass, MAX_REPEATS_PER_UPDATE);
    _pass = pass;
    for (std::int64_t i = 0; i < repeats && _onRepeat; ++i) {
        _onRepeat();
        if (!_active) return;
    }
    if (!finished) {
        _apply(pass, (elapsed - static_cast<double>(pass) * _durationMs) / _durationMs);
        return;
    }
    _apply(pass, 1.0);
    _active = false;
    if (_onComplete) _onComplete();
}

}  // namespace motion
