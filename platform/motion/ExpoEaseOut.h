#pragma once
#include <cmath>

#include "platform/motion/IEasing.h"

namespace motion {

// Exponential: moves fast at first and settles gently; the kit's default. Exactly 0 at the start and 1 at the end.
class ExpoEaseOut : public IEasing {
public:
    double calculate(double k) const override { return k <= 0 ? 0 : k >= 1 ? 1 : 1 - std::pow(2.0, -10 * k); }
};

}  // namespace motion
