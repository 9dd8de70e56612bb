#pragma once
#include <functional>
#include <memory>

// The value tween behind a sound's fades: a start value, a change and a duration in seconds, shaped by an easing
// curve. It has no clock of its own: its owner advances `progress`.
class FadeTween {
public:
    // (progress, start value, total change, duration) -> value.
    using Easing = std::function<double(double, double, double, double)>;

    FadeTween(double Start, double End, double Duration, Easing EasingFunction = nullptr);
    virtual ~FadeTween() = default;

    Easing easingFunction;
    double startValue;
    double totalChange;
    double duration;
    double _progress = 0;

    static double linear(double t, double b, double c, double d);

    // The end value once a fade of no length (zero, negative or not a number) is asked for, rather than the
    // curve's division by a zero duration.
    virtual double get_value() const;
    // A duration that is not a number counts as finished at once, like one of zero.
    virtual bool get_finished() const { return !(_progress < duration); }
    // Clamped to 0 .. duration; returns the stored value.
    virtual double set_progress(double Value);
    virtual double get_progress() const { return _progress; }
    virtual void destroy() { easingFunction = nullptr; }
};

using FadeTweenPtr = std::shared_ptr<FadeTween>;
