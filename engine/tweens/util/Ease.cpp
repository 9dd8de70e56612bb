/*
 * Easing curves for tweens: each maps a progress t, normally in [0, 1], to an eased progress. In
 * starts slowly, Out ends slowly, and InOut joins an In half and an Out half around t = 0.5. They
 * are registered as static methods so script code can pass them as a tween's easing.
 */
#include "engine/tweens/util/Ease.h"

#include <cmath>

#include "runtime/ClassInfo.h"

RT_CLASS(Ease, void, "engine.tweens.util.Ease") {
    c.staticField("PI", &Ease::PI)
        .staticField("PI2", &Ease::PI2)
        .staticField("EL", &Ease::EL)
        .staticField("B1", &Ease::B1)
        .staticField("B2", &Ease::B2)
        .staticField("B3", &Ease::B3)
        .staticField("B4", &Ease::B4)
        .staticField("B5", &Ease::B5)
        .staticField("B6", &Ease::B6)
        .staticMethod("quadIn", &Ease::quadIn)
        .staticMethod("quadOut", &Ease::quadOut)
        .staticMethod("quadInOut", &Ease::quadInOut)
        .staticMethod("cubeIn", &Ease::cubeIn)
        .staticMethod("cubeOut", &Ease::cubeOut)
        .staticMethod("cubeInOut", &Ease::cubeInOut)
        .staticMethod("quartIn", &Ease::quartIn)
        .staticMethod("quartOut", &Ease::quartOut)
        .staticMethod("quartInOut", &Ease::quartInOut)
        .staticMethod("quintIn", &Ease::quintIn)
        .staticMethod("quintOut", &Ease::quintOut)
        .staticMethod("quintInOut", &Ease::quintInOut)
        .staticMethod("sineIn", &Ease::sineIn)
        .staticMethod("sineOut", &Ease::sineOut)
        .staticMethod("sineInOut", &Ease::sineInOut)
        .staticMethod("bounceIn", &Ease::bounceIn)
        .staticMethod("bounceOut", &Ease::bounceOut)
        .staticMethod("bounceInOut", &Ease::bounceInOut)
        .staticMethod("circIn", &Ease::circIn)
        .staticMethod("circOut", &Ease::circOut)
        .staticMethod("circInOut", &Ease::circInOut)
        .staticMethod("expoIn", &Ease::expoIn)
        .staticMethod("expoOut", &Ease::expoOut)
        .staticMethod("expoInOut", &Ease::expoInOut)
        .staticMethod("backIn", &Ease::backIn)
        .staticMethod("backOut", &Ease::backOut)
        .staticMethod("backInOut", &Ease::backInOut);
}

double Ease::quadIn(double t) { return t * t; }
// Equal to 2t - t², so halfway gives 0.75.
double Ease::quadOut(double t) { return -t * (t - 2); }
// At 0.25 this gives 0.125, and at 0.75 it gives 0.875.
double Ease::quadInOut(double t) { return t <= 0.5 ? t * t * 2 : 1 - (t - 1) * (t - 1) * 2; }

double Ease::cubeIn(double t) { return t * t * t; }
double Ease::cubeOut(double t) { return 1 + (t - 1) * (t - 1) * (t - 1); }
double Ease::cubeInOut(double t) { return t <= 0.5 ? t * t * t * 4 : 1 + (t - 1) * (t - 1) * (t - 1) * 4; }

double Ease::quartIn(double t) { return t * t * t * t; }
double Ease::quartOut(double t) {
    const double s = t - 1;
    return 1 - s * s * s * s;
}
double Ease::quartInOut(double t) {
    if (t <= 0.5) return t * t * t * t * 8;
    const double s = t * 2 - 2;
    // At 0.75, s = -0.5, so (1 - 0.0625) / 2 + 0.5 = 0.96875.
    return (1 - s * s * s * s) / 2 + 0.5;
}

double Ease::quintIn(double t) { return t * t * t * t * t; }
double Ease::quintOut(double t) {
    const double s = t - 1;
    return s * s * s * s * s + 1;
}
double Ease::quintInOut(double t) {
    const double u = t * 2;
    // At 0.25, u = 0.5, so 0.03125 / 2 = 0.015625.
    if (u < 1) return u * u * u * u * u / 2;
    const double s = u - 2;
    return (s * s * s * s * s + 2) / 2;
}

double Ease::sineIn(double t) { return -std::cos(PI2 * t) + 1; }
double Ease::sineOut(double t) { return std::sin(PI2 * t); }
double Ease::sineInOut(double t) { return -std::cos(PI * t) / 2 + 0.5; }

// The mirror of bounceOut: bounceIn(t) = 1 - bounceOut(1 - t).
double Ease::bounceIn(double t) { return 1 - bounceOut(1 - t); }
double Ease::bounceOut(double t) {
    // Four parabolas with the same factor, the later three lifted to 0.75, 0.9375 and 0.984375 at
    // their lowest points; t = 0 gives 0.
    if (t < B1) return 7.5625 * t * t;
    if (t < B2) return 7.5625 * (t - B3) * (t - B3) + 0.75;
    if (t < B4) return 7.5625 * (t - B5) * (t - B5) + 0.9375;
    return 7.5625 * (t - B6) * (t - B6) + 0.984375;
}
double Ease::bounceInOut(double t) {
    // At 0.5 the second branch gives bounceOut(0) / 2 + 0.5 = 0.5.
    if (t < 0.5) return (1 - bounceOut(1 - t * 2)) / 2;
    return bounceOut(t * 2 - 1) / 2 + 0.5;
}

// Defined for t in [-1, 1]; outside that range sqrt gets a negative number and the result is NaN.
// At 0.5 this gives 1 - √0.75 ≈ 0.134.
double Ease::circIn(double t) { return -(std::sqrt(1 - t * t) - 1); }
double Ease::circOut(double t) { return std::sqrt(1 - (t - 1) * (t - 1)); }
double Ease::circInOut(double t) {
    if (t <= 0.5) return (std::sqrt(1 - t * t * 4) - 1) / -2;
    const double s = t * 2 - 2;
    return (std::sqrt(1 - s * s) + 1) / 2;
}

// expoIn(0) is 2⁻¹⁰ ≈ 0.00098 rather than 0, and expoOut(1) is 1 - 2⁻¹⁰; each reaches its other
// end exactly.
double Ease::expoIn(double t) { return std::pow(2, 10 * (t - 1)); }
double Ease::expoOut(double t) { return -std::pow(2, -10 * t) + 1; }
double Ease::expoInOut(double t) {
    // At 0.5 the second branch gives (-1 + 2) / 2 = 0.5.
    if (t < 0.5) return std::pow(2, 10 * (t * 2 - 1)) / 2;
    return (-std::pow(2, -10 * (t * 2 - 1)) + 2) / 2;
}

// Dips below 0 before rising: at 0.5 it gives 0.25 x (1.35079 - 1.70158) ≈ -0.088.
double Ease::backIn(double t) { return t * t * (2.70158 * t - 1.70158); }
double Ease::backOut(double t) {
    const double s = t - 1;
    // Overshoots above 1 instead: at 0.5, s = -0.5 and the result is about 1.088.
    return 1 - s * s * (-2.70158 * s - 1.70158);
}
double Ease::backInOut(double t) {
    const double u = t * 2;
    // At 0.5, u is 1, so the second branch gives (1 - 1 x 1) / 2 + 0.5 = 0.5.
    if (u < 1) return u * u * (2.70158 * u - 1.70158) / 2;
    const double s = u - 2;
    return (1 - s * s * (-2.70158 * s - 1.70158)) / 2 + 0.5;
}
