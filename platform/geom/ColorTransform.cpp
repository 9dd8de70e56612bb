/*
 * Implements the per-channel colour transform: reading and writing it as one 0xRRGGBB colour,
 * chaining a second transform onto it, testing for the identity and passing one channel value
 * through a multiplier and offset. concat folds a later transform into this one, so the pair can
 * then be applied per channel with applyChannel in a single step. The RT_CLASS block exposes the
 * eight numbers and the color property to scripts.
 */
#include "platform/geom/ColorTransform.h"

#include <algorithm>
#include <cmath>

#include "runtime/ClassInfo.h"

namespace native {

int ColorTransform::get_color() const {
    // Each offset is truncated toward zero and clamped, so 300.7 reads as 255 and -4 as 0; the
    // multipliers play no part.
    auto channel = [](double offset) { return std::clamp(static_cast<int>(offset), 0, 255); };
    return (channel(redOffset) << 16) | (channel(greenOffset) << 8) | channel(blueOffset);
}

int ColorTransform::set_color(int value) {
    // Zero multipliers make every input map to the offsets alone, so the result is this flat
    // colour; alpha is left as it was. Example: 0x336699 gives offsets 51, 102 and 153.
    redMultiplier = greenMultiplier = blueMultiplier = 0;
    redOffset = (value >> 16) & 0xFF;
    greenOffset = (value >> 8) & 0xFF;
    blueOffset = value & 0xFF;
    return value;
}

void ColorTransform::concat(const ColorTransform& s) {
    // out = (in * m1 + o1) * m2 + o2
    redOffset = redOffset * s.redMultiplier + s.redOffset;
    greenOffset = greenOffset * s.greenMultiplier + s.greenOffset;
    blueOffset = blueOffset * s.blueMultiplier + s.blueOffset;
    alphaOffset = alphaOffset * s.alphaMultiplier + s.alphaOffset;
    // Example for red with m1 = 2, o1 = 10 followed by m2 = 0.5, o2 = 5: the offset becomes 10 *
    // 0.5 + 5 = 10 and the multiplier 1, so an input of 100 gives 110 either way.
    redMultiplier *= s.redMultiplier;
    greenMultiplier *= s.greenMultiplier;
    blueMultiplier *= s.blueMultiplier;
    alphaMultiplier *= s.alphaMultiplier;
}

bool ColorTransform::isIdentity() const {
    return redMultiplier == 1 && greenMultiplier == 1 && blueMultiplier == 1 && alphaMultiplier == 1 &&
           redOffset == 0 && greenOffset == 0 && blueOffset == 0 && alphaOffset == 0;
}

int ColorTransform::applyChannel(int value, double multiplier, double offset) {
    double v = value * multiplier + offset;
    if (!(v > 0)) return 0;  // also NaN
    // Values from 255 up saturate; below that lround rounds halves away from zero, so 127.5
    // becomes 128.
    if (v >= 255) return 255;
    return static_cast<int>(std::lround(v));
}

RT_CLASS(ColorTransform, void, "native.geom.ColorTransform") {
    c.constructor<double, double, double, double, double, double, double, double>()
        .field("redMultiplier", &ColorTransform::redMultiplier)
        .field("greenMultiplier", &ColorTransform::greenMultiplier)
        .field("blueMultiplier", &ColorTransform::blueMultiplier)
        .field("alphaMultiplier", &ColorTransform::alphaMultiplier)
        .field("redOffset", &ColorTransform::redOffset)
        .field("greenOffset", &ColorTransform::greenOffset)
        .field("blueOffset", &ColorTransform::blueOffset)
        .field("alphaOffset", &ColorTransform::alphaOffset)
        .property("color", &ColorTransform::get_color, &ColorTransform::set_color);
}

}  // namespace native
