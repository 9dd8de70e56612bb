#pragma once
#include <functional>

union SDL_Event;

namespace native {

// Where other platform modules plug into the frame. One frame runs, in this order:
//   1. wait for the frame time (real time, or the virtual period in headless mode);
//   2. input: every window-system event that arrived goes, in order, through `input`; window close and focus are
//      handled by the platform itself; events queued with EventQueue (injected in headless mode) are dispatched
//      in the same order they were posted, interleaved with the live ones by arrival;
//   3. `sound(frameMs)`: dispatch sound events queued by the audio thread; with no sound device, advance the
//      mixer by frameMs (the frame's elapsed milliseconds);
//   4. `tweens()`: poll the tween kit;
//   5. "enterFrame" to every listener;
//   6. composite the display list and present it.
// Each module sets its slots once (e.g. from a static initialiser); an empty slot is skipped. The reset slots run
// from Lib::reset so each module can drop its global state between tests.
class FrameServices {
public:
    inline static std::function<void(const SDL_Event&)> input;
    inline static std::function<void(int frameMs)> sound;
    inline static std::function<void()> tweens;

    // Window coordinates of an input event (as SDL reports them) to stage pixels, following the stage's scaling and
    // alignment. In headless mode, and before a window exists, they are the same.
    static void windowToStage(double windowX, double windowY, double& stageX, double& stageY);

    inline static std::function<void()> resetInput;
    inline static std::function<void()> resetSound;
    inline static std::function<void()> resetTweens;
};

}  // namespace native
