#pragma once
#include "platform/motion/IEasing.h"

namespace motion {

// Quadratic: speeds up over the first half, slows down over the second.
class QuadEaseInOut : public IEasing {
public:
    double calculate(double k) const override { return k < 0.5 ? 2 * k * k : 1 - 2 * (1 - k) * (1 - k); }
};

}  // namespace motion
