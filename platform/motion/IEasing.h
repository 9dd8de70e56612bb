#pragma once
#include <memory>

#include "runtime/Object.h"

namespace motion {

// An easing curve: maps a tween's progress k (0 to 1) to how far the value has moved (0 at k = 0, 1 at k = 1).
class IEasing : public rt::Object {
public:
    virtual double calculate(double k) const = 0;
};

using IEasingPtr = std::shared_ptr<IEasing>;

}  // namespace motion
