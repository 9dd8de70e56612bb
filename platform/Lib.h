#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/sdl/Window.h"

namespace native {

class BitmapData;
class Sprite;
class Stage;

// The application's entry to the platform: the window, the root clip, the clock and a few services.
class Lib {
public:
    // Window flags for create.
    static constexpr int FULLSCREEN = Window::FULLSCREEN;
    static constexpr int RESIZABLE = Window::RESIZABLE;
    static constexpr int HARDWARE = Window::HARDWARE;

    struct Package {
        std::string company;
        std::string file;
        std::string packageId;
        std::string version;
    };

    // Who the application is; the file name also names the application's data folder.
    static void setPackage(const std::string& company, const std::string& file, const std::string& packageId,
                           const std::string& version);
    static const Package& package();

    // Opens the window (width x height; 0 x 0 with FULLSCREEN takes the screen's size), builds the stage, calls
    // onLoaded once, then runs frames until the window is closed or exit() is called, and returns. Without a
    // display it prints one line saying so and how to run under a virtual X server, and returns false.
    static bool create(std::function<void()> onLoaded, int width, int height, double frameRate = 60,
                       int color = 0xFFFFFF, int flags = 0, const std::string& title = "",
                       const std::shared_ptr<BitmapData>& icon = nullptr);

    // The root clip: a Sprite that is the stage's first child (null before a stage exists).
    static std::shared_ptr<Sprite> get_current();
    static std::shared_ptr<Stage> get_stage();

    // Ends the run: events still queued are dropped, no further frame starts, listeners of "exiting" hear it once,
    // and create() (or Headless::runFrames) returns.
    static void exit();
    // Whole milliseconds since the platform started (the virtual clock in headless mode); never decreases, except
    // when its owner restarts it (TimerClock::drive, which the engine uses for replays).
    static int getTimer();
    // Opens an http or https address with the desktop's browser (xdg-open, started without a shell). False, with a
    // warning, for any other address or when it cannot be started.
    static bool getURL(const std::string& url);

    // The program getURL starts with the address as its one argument (tests point it elsewhere).
    inline static std::string urlOpener = "xdg-open";

    static bool isHeadless();
    // Drops every piece of global platform state (stage, window, clock, queues, broadcast listeners, asset root) and
    // runs the FrameServices reset slots, and stops the render threads; the package set by setPackage stays.
    static void reset();
};

}  // namespace native
