#include "platform/motion/TweenKit.h"

#include <algorithm>

#include "platform/FrameServices.h"
#include "platform/Lib.h"
#include "platform/errors/Error.h"
#include "platform/system/TimerClock.h"
#include "platform/system/Warnings.h"
#include "platform/motion/Tween.h"
#include "runtime/Reflect.h"

namespace motion {
namespace {
const bool registered = [] {
    native::FrameServices::tweens = [] { TweenKit::poll(); };
    native::FrameServices::resetTweens = [] { TweenKit::reset(); };
    return true;
}();
}  // namespace

std::shared_ptr<ITweenHandle> TweenKit::tween(const rt::Dynamic& target, double seconds,
                                              const rt::Dynamic& properties) {
    if (target.isNull()) {
        // Typically a part of an object that was destroyed while a chain of tweens on it ran: the chain ends here.
        native::Warnings::emit("TweenKit.tween: the target is null; the tween is dropped");
        auto dropped = std::make_shared<Tween>(rt::Dynamic(), seconds, std::vector<std::pair<std::string, double>>{},
                                               native::Lib::getTimer());
        dropped->end();
        return dropped;
    }
    std::vector<std::pair<std::string, double>> ends;
    if (auto anon = properties.asAnon()) {
        for (const auto& [name, value] : anon->entries()) {
            if (!rt::Reflect::hasField(target, name))
                throw native::Error("TweenKit.tween: the target has no field \"" + name + "\"");
            ends.emplace_back(name, value.asNumber());
        }
    }
    for (const auto& running : _tweens) {
        if (running->target() != target) continue;
        if (std::any_of(ends.begin(), ends.end(), [&](const auto& e) { return running->animates(e.first); }))
            running->end();
    }
    std::erase_if(_tweens, [](const auto& t) { return !t->active(); });
    return _add(std::make_shared<Tween>(target, seconds, std::move(ends), native::Lib::getTimer()));
}

std::shared_ptr<ITweenHandle> TweenKit::timer(double seconds) {
    return _add(std::make_shared<Tween>(rt::Dynamic(), seconds, std::vector<std::pair<std::string, double>>{},
                                        native::Lib::getTimer()));
}

std::shared_ptr<ITweenHandle> TweenKit::_add(std::shared_ptr<Tween> tween) {
    _tweens.push_back(tween);
    return tween;
}

void TweenKit::pauseAll() {
    for (const auto& t : _tweens) t->end();
    _tweens.clear();
}

void TweenKit::stop(const rt::Dynamic& target) {
    if (target.isNull()) return;  // timers have no target and are not reached this way
    for (const auto& t : _tweens)
        if (t->target() == target) t->end();
    std::erase_if(_tweens, [](const auto& t) { return !t->active(); });
}

void TweenKit::poll() {
    const std::int64_t now = native::Lib::getTimer();
    // Nothing is due while the clock stands still (a driven clock between steps). Skipping also keeps the moment a
    // new tween reads its start values the same however many frames fall between two steps.
    if (now == _lastPoll && native::TimerClock::drives() == _lastPollDrives) return;
    _lastPoll = now;
    _lastPollDrives = native::TimerClock::drives();
    // A copy: callbacks add and end tweens while this runs. Ended ones are skipped; new ones wait for the next poll.
    const auto running = _tweens;
    for (const auto& t : running) t->update(now);
    std::erase_if(_tweens, [](const auto& t) { return !t->active(); });
}

void TweenKit::reset() {
    for (const auto& t : _tweens) t->end();
    _tweens.clear();
    _lastPoll = -1;
}

}  // namespace motion
