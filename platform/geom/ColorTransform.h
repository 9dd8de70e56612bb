#pragma once
#include <memory>

#include "runtime/Object.h"

namespace native {

// A colour adjustment applied per channel: out = in * multiplier + offset, clamped to 0..255.
class ColorTransform : public rt::Object {
public:
    ColorTransform(double redMultiplier = 1, double greenMultiplier = 1, double blueMultiplier = 1,
                   double alphaMultiplier = 1, double redOffset = 0, double greenOffset = 0, double blueOffset = 0,
                   double alphaOffset = 0)
        : redMultiplier(redMultiplier), greenMultiplier(greenMultiplier), blueMultiplier(blueMultiplier),
          alphaMultiplier(alphaMultiplier), redOffset(redOffset), greenOffset(greenOffset), blueOffset(blueOffset),
          alphaOffset(alphaOffset) {}

    double redMultiplier, greenMultiplier, blueMultiplier, alphaMultiplier;
    double redOffset, greenOffset, blueOffset, alphaOffset;

    // The colour as 0xRRGGBB from the offsets; setting it clears the multipliers of red, green and blue.
    int get_color() const;
    int set_color(int value);
    // Applies `second` after this transform.
    void concat(const ColorTransform& second);
    bool isIdentity() const;
    // One channel value (0..255) through the transform, rounded to the nearest integer.
    static int applyChannel(int value, double multiplier, double offset);
};

using ColorTransformPtr = std::shared_ptr<ColorTransform>;

}  // namespace native
