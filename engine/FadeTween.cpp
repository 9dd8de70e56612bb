/*
 * Computes a fade's value from the progress its owner sets: progress is clamped to the duration,
 * then fed through the easing curve, which is linear unless another is given.
 */
#include "engine/FadeTween.h"

#include <utility>

// A missing curve becomes linear; only destroy nulls it later, after which get_value holds the
// start value.
FadeTween::FadeTween(double Start, double End, double Duration, Easing EasingFunction)
    : easingFunction(EasingFunction ? std::move(EasingFunction) : Easing(&FadeTween::linear)),
      startValue(Start),
      totalChange(End - Start),
      duration(Duration) {}

// From 1 to 0 over 2 seconds, progress 0.5 gives -1 × 0.5 / 2 + 1 = 0.75.
double FadeTween::linear(double t, double b, double c, double d) { return c * t / d + b; }

double FadeTween::get_value() const {
    if (!(duration > 0)) return startValue + totalChange;
    return easingFunction ? easingFunction(_progress, startValue, totalChange, duration) : startValue;
}

double FadeTween::set_progress(double Value) {
    if (Value >= duration)
        _progress = duration;
    else if (Value < 0)
        _progress = 0;
    else
        _progress = Value;
    return _progress;
}
