#pragma once
#include "platform/motion/IEasing.h"

namespace motion {

// Constant speed.
class LinearEaseNone : public IEasing {
public:
    double calculate(double k) const override { return k; }
};

}  // namespace motion
