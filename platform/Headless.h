#pragma once
#include <functional>
#include <memory>
#include <string>

namespace native {

class BitmapData;
class Event;
class EventDispatcher;

// The platform with no window and no sound device, for tests, benchmarks and scripted runs. The stage has the size
// asked for; the clock is virtual and advances by the frame period at the start of every frame; events are
// injected between frames; the composited frame can be read back or saved.
class Headless {
public:
    // Resets the platform (Lib::reset, so the asset root too), builds a stage of the size (at least 1 x 1) with the
    // root clip on it, calls onLoaded and returns. Unless a store folder was chosen, the local store lives in a
    // temporary folder of the process's own, removed at exit.
    static void create(int width, int height, double frameRate = 60, int color = 0xFFFFFF,
                       std::function<void()> onLoaded = {});
    // Milliseconds the virtual clock advances per frame (17 by default; at least 0).
    static void setFramePeriod(int ms);
    static int framePeriod();
    // Whether each frame composites the stage (on by default, and again after create). A scripted run that reads no
    // pixels may turn it off to run several times faster; frameBuffer and saveFrame then composite when called.
    static void setCompositing(bool on);
    // Runs n frames (each: clock, input, sound, tweens, "enterFrame", composite). Stops early after Lib::exit
    // (with "exiting" sent).
    // Returns the number of frames run.
    static int runFrames(int n);
    // Queues an event for the target (or an action) for the input step of the next frame.
    static void inject(const std::shared_ptr<EventDispatcher>& target, const std::shared_ptr<Event>& event);
    static void inject(std::function<void()> action);
    // Window focus gained or lost: "activate" / "deactivate" to every listener, in the next frame's input step.
    static void injectFocus(bool focused);
    // A copy of the last composited frame (opaque, the stage's size); composites one now when no frame has run.
    static std::shared_ptr<BitmapData> frameBuffer();
    static bool saveFrame(const std::string& path);
    // Asset paths ("assets/...") resolve against this folder first; empty restores the usual lookup.
    static void setAssetRoot(const std::string& folder);
};

}  // namespace native
