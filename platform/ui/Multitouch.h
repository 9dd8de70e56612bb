#pragma once
#include <string>

#include "platform/ui/MultitouchInputMode.h"

namespace native {

// Touch screen support. Touch events ("touchBegin", "touchMove", "touchEnd") are sent only while inputMode is
// TOUCH_POINT.
class Multitouch {
public:
    inline static std::string inputMode = MultitouchInputMode::GESTURE;

    // How many fingers can be followed at once: 0 when no touch device is connected. SDL does not tell a device's
    // limit, so a connected device counts as ten fingers.
    static int get_maxTouchPoints();
    static bool get_supportsTouchEvents() { return get_maxTouchPoints() > 0; }
};

}  // namespace native
