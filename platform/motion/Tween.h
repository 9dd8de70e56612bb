#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/motion/ITweenHandle.h"
#include "runtime/Dynamic.h"

namespace motion {

// One running tween of the kit: moves named numeric fields of a target from their values at its first update to
// the given end values, writing them by name through the runtime's reflection. A tween without fields is a timer.
class Tween : public ITweenHandle {
public:
    // `ends` pairs each field name with its end value. The clock is in milliseconds.
    Tween(rt::Dynamic target, double seconds, std::vector<std::pair<std::string, double>> ends, std::int64_t nowMs);

    std::shared_ptr<ITweenHandle> onComplete(Callback handler) override;
    std::shared_ptr<ITweenHandle> onRepeat(Callback handler) override;
    std::shared_ptr<ITweenHandle> ease(std::shared_ptr<IEasing> easing) override;
    std::shared_ptr<ITweenHandle> repeat(int times = -1) override;
    std::shared_ptr<ITweenHandle> reverse(bool value = true) override;

    // Brings the fields to where they are at nowMs and runs the callbacks that are due.
    void update(std::int64_t nowMs);
    // Ends the tween where it is, without callbacks.
    void end() { _active = false; }
    bool active() const { return _active; }
    const rt::Dynamic& target() const { return _target; }
    bool animates(const std::string& field) const;

    // At most this many onRepeat calls in one update; a frame that spans more passes skips the rest.
    static constexpr std::int64_t MAX_REPEATS_PER_UPDATE = 1000;

private:
    struct Field {
        std::string name;
        double start = 0;
        double end = 0;
    };

    std::int64_t _passCount() const;  // -1 for endless
    void _apply(std::int64_t pass, double t);
    std::shared_ptr<ITweenHandle> _self();

    rt::Dynamic _target;
    double _durationMs;
    std::vector<Field> _fields;
    std::int64_t _startMs;
    std::shared_ptr<IEasing> _easing;
    int _repeat = 0;
    bool _reverse = false;
    Callback _onComplete;
    Callback _onRepeat;
    bool _active = true;
    bool _started = false;
    std::int64_t _pass = 0;  // the pass the fields were last written for
};

}  // namespace motion
