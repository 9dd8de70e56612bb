#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/motion/ITweenHandle.h"
#include "runtime/Dynamic.h"

namespace motion {

class Tween;

// Our small tween kit. Tweens run in seconds of Lib::getTimer's clock (real time, the virtual clock when headless,
// or whatever drives it: see TimerClock) and are polled once per frame, after the sound phase and before "enterFrame". Callbacks run from that
// poll on the main thread and may start tweens (which first move on the next poll) or stop others (which then do
// not move again in this poll).
class TweenKit {
public:
    // Moves each field named in `properties` (an anonymous object of end values) from its value at the tween's
    // first poll to the end value over `seconds`, then holds it there. Starting a tween ends, without callbacks,
    // the target's running tweens that move one of the same fields. A null target gives, with a warning, a handle
    // that never runs; a target that lacks one of the fields throws native::Error.
    static std::shared_ptr<ITweenHandle> tween(const rt::Dynamic& target, double seconds,
                                               const rt::Dynamic& properties);
    // A tween of nothing: its onComplete is a call delayed by `seconds`.
    static std::shared_ptr<ITweenHandle> timer(double seconds);
    // Ends every tween running now, without callbacks; tweens started afterwards run normally.
    static void pauseAll();
    // Ends the running tweens of the target, without callbacks.
    static void stop(const rt::Dynamic& target);

    // The frame's tween phase; does nothing when the clock has not moved since the last poll.
    static void poll();
    // Drops every tween (between runs).
    static void reset();
    static std::size_t activeCount() { return _tweens.size(); }

private:
    static std::shared_ptr<ITweenHandle> _add(std::shared_ptr<Tween> tween);

    inline static std::vector<std::shared_ptr<Tween>> _tweens;
    inline static std::int64_t _lastPoll = -1;
    inline static int _lastPollDrives = 0;
};

}  // namespace motion
