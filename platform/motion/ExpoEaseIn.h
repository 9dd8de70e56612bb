#pragma once
#include <cmath>

#include "platform/motion/IEasing.h"

namespace motion {

// Exponential: starts almost still and accelerates sharply. Exactly 0 at the start and 1 at the end.
class ExpoEaseIn : public IEasing {
public:
    double calculate(double k) const override { return k <= 0 ? 0 : k >= 1 ? 1 : std::pow(2.0, 10 * (k - 1)); }
};

}  // namespace motion
