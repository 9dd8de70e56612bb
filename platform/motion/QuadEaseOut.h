#pragma once
#include "platform/motion/IEasing.h"

namespace motion {

// Quadratic: starts fast, slows to a stop.
class QuadEaseOut : public IEasing {
public:
    double calculate(double k) const override { return -k * (k - 2); }
};

}  // namespace motion
