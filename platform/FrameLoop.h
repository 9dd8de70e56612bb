#pragma once
#include <functional>
#include <memory>
#include <string>

namespace native {

class BitmapData;
class Sprite;
class Stage;

// The platform's global state and its frame (see FrameServices for the order of a frame). Lib and Headless are
// its public faces.
class FrameLoop {
public:
    static bool openWindow(int width, int height, double frameRate, int color, int flags, const std::string& title,
                           const BitmapData* icon);
    static void startHeadless(int width, int height, double frameRate, int color);
    // Runs frames until exit or window close (live mode).
    static void runLive();
    // Closes the window (the stage stays); Lib::create does it when the live loop ends.
    static void closeWindow();
    // One frame; false when the run has ended. When it ends through an exit request or the window closing,
    // "exiting" goes to every listener, once.
    static bool runFrame();

    static std::shared_ptr<Stage> stage();
    static std::shared_ptr<Sprite> root();
    static bool headless();
    static bool hasStage();
    static void requestExit();
    static bool exitRequested();
    static int timer();
    static void setFramePeriod(int ms);
    // Headless: whether each frame composites the stage; when not, frame() composites on demand.
    static void setCompositeFrames(bool on);
    static int framePeriod();
    static void postFocus(bool focused);
    // The last composited frame, compositing one when none exists yet (or every time, while frames do not).
    static std::shared_ptr<BitmapData> frame();
    static void windowToStage(double wx, double wy, double& sx, double& sy);
    static void reset();

private:
    static bool runOneFrame();
};

}  // namespace native
