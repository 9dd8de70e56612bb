#pragma once

namespace native {

// How touches reach the application (Multitouch::inputMode).
struct MultitouchInputMode {
    static constexpr const char* NONE = "none";
    static constexpr const char* GESTURE = "gesture";
    // Every finger is reported as touch events.
    static constexpr const char* TOUCH_POINT = "touchPoint";
};

}  // namespace native
