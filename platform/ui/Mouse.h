#pragma once

namespace native {

// The system's pointer over the window.
class Mouse {
public:
    static void show();
    static void hide();
    // Whether the system pointer is shown (it is until hide is called); kept in headless mode as well.
    static bool _isShown() { return _shown; }
    static void _reset();

private:
    static void _apply();
    inline static bool _shown = true;
};

}  // namespace native
