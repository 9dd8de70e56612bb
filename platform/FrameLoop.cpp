/*
 * Runs the platform's frames over one process-wide State: window or headless mode, the stage and
 * its root sprite, exit flags and timing. openWindow or startHeadless builds the stage, runFrame
 * then runs one frame at a time in FrameServices' order, and reset returns everything to its
 * starting values. Live mode paces frames by wall-clock time. Headless mode advances a virtual
 * clock by framePeriod each frame, so timer readings repeat exactly from run to run.
 */
#include "platform/FrameLoop.h"

#include <SDL.h>

#include <chrono>
#include <thread>

#include "platform/FrameServices.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/events/EventQueue.h"
#include "platform/display/Compositor.h"
#include "platform/sdl/Window.h"
#include "platform/system/TimerClock.h"

namespace native {

namespace {

using Clock = std::chrono::steady_clock;

struct State {
    std::shared_ptr<Stage> stage;
    std::shared_ptr<Sprite> root;
    bool headless = false;
    bool exit = false;
    bool exitAnnounced = false;
    int framePeriod = 17;
    bool compositeFrames = true;  // headless only
    long long virtualMs = 0;
    Clock::time_point start = Clock::now();
    Clock::time_point nextFrame = Clock::now();
    int lastFrameTimer = 0;
    Compositor compositor;
    Window window;
};

// A function-local static, so the state is built on first use, whatever the order of static
// initialisation.
State& state() {
    static State s;
    return s;
}

void buildStage(int width, int height, double frameRate, int color) {
    State& s = state();
    s.stage = std::make_shared<Stage>(width, height, color, frameRate);
    s.root = std::make_shared<Sprite>();
    s.stage->addChild(s.root);
}

void pumpWindowEvents() {
    State& s = state();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: s.exit = true; break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) FrameLoop::postFocus(true);
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) FrameLoop::postFocus(false);
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) s.exit = true;
                break;
            default:
                // Other events are copied into the queue instead of being handled now, so they are
                // dispatched in arrival order together with injected ones. The slot is checked
                // again at dispatch, because a reset may clear it in between.
                if (FrameServices::input) EventQueue::post([e] {
                        if (FrameServices::input) FrameServices::input(e);
                    });
                break;
        }
    }
}

// With NO_SCALE the stage follows the window's drawing size.
void followWindowSize() {
    State& s = state();
    // Only a live, open window in NO_SCALE mode resizes the stage; a drawing size of zero leaves
    // the stage as it is.
    if (s.headless || !s.window.isOpen() || s.stage->scaleMode != StageScaleMode::NO_SCALE) return;
    int w = s.window.pixelWidth(), h = s.window.pixelHeight();
    if (w > 0 && h > 0) s.stage->_setSize(w, h);
}

}  // namespace

bool FrameLoop::openWindow(int width, int height, double frameRate, int color, int flags, const std::string& title,
                           const BitmapData* icon) {
    State& s = state();
    if (!s.window.open(width, height, flags, title, icon)) return false;
    s.headless = false;
    buildStage(s.window.pixelWidth(), s.window.pixelHeight(), frameRate, color);
    // Restarting the pacing from now keeps the first frame from sleeping or from counting a stale
    // delay.
    s.nextFrame = Clock::now();
    return true;
}

void FrameLoop::startHeadless(int width, int height, double frameRate, int color) {
    reset();
    State& s = state();
    s.headless = true;
    // reset runs first, so a headless start never keeps an earlier window or stage; sizes below 1
    // become 1.
    buildStage(std::max(1, width), std::max(1, height), frameRate, color);
}

void FrameLoop::runLive() {
    while (runFrame()) {
    }
}

void FrameLoop::closeWindow() { state().window.close(); }

bool FrameLoop::runFrame() {
    if (runOneFrame()) return true;
    State& s = state();
    // A run that stops only because there is no stage announces nothing.
    if (s.exit && !s.exitAnnounced) {
        s.exitAnnounced = true;
        EventDispatcher::broadcast(Event::EXITING);
    }
    return false;
}

bool FrameLoop::runOneFrame() {
    State& s = state();
    if (s.exit || !s.stage) return false;
    auto stage = s.stage;  // the frame's listeners may reset the platform; keep this one alive meanwhile

    // 1. The frame time.
    if (s.headless) {
        // Virtual time: with the default 17 ms period, the timer reads 17, 34 and 51 over the
        // first three frames.
        s.virtualMs += s.framePeriod;
    } else {
        // One frame's length comes from the stage's rate: 60 frames per second gives about 16.7
        // ms.
        auto period = std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(1.0 / stage->get_frameRate()));
        auto now = Clock::now();
        if (now < s.nextFrame) std::this_thread::sleep_until(s.nextFrame);
        // Falling behind by more than a frame does not make later frames hurry.
        s.nextFrame = std::max(s.nextFrame, Clock::now() - period) + period;
    }
    int now = timer();
    // Milliseconds since the previous frame's reading, passed to the sound slot; the first frame
    // after a reset counts from 0.
    int frameMs = now - s.lastFrameTimer;
    s.lastFrameTimer = now;

    // 2. Input, in arrival order.
    if (!s.headless) {
        pumpWindowEvents();
        followWindowSize();
    }
    EventQueue::dispatchPending();
    // Any step may request an exit through a listener, so the flag is checked before the next
    // step; returning false lets runFrame announce the exit.
    if (s.exit) return false;

    // 3. Sound events; 4. tweens; 5. "enterFrame".
    if (FrameServices::sound) FrameServices::sound(frameMs);
    if (s.exit) return false;
    if (FrameServices::tweens) FrameServices::tweens();
    if (s.exit) return false;
    EventDispatcher::broadcast(Event::ENTER_FRAME);
    // A changed stage means a listener reset or restarted the platform; this frame then stops
    // before compositing the old stage.
    if (s.exit || s.stage != stage) return false;

    // 6. Composite and present: straight into the window when the frame lands there unscaled.
    if (s.headless || !s.window.isOpen()) {
        if (!s.headless || s.compositeFrames) s.compositor.composite(*stage);
        return true;
    }
    int width, height;
    Compositor::frameSize(*stage, width, height);
    PixelSurface target = s.window.frameTarget(width, height, stage->scaleMode, stage->align);
    // When the window offers pixels to draw into, the stage is composited straight into them;
    // otherwise the compositor's own frame is presented with the stage's scaling and alignment.
    if (target.pixels) {
        s.compositor.composite(*stage, target);
        s.window.presentTarget();
    } else {
        s.window.present(s.compositor.composite(*stage), stage->scaleMode, stage->align);
    }
    return true;
}

std::shared_ptr<Stage> FrameLoop::stage() { return state().stage; }
std::shared_ptr<Sprite> FrameLoop::root() { return state().root; }
bool FrameLoop::headless() { return state().headless; }
bool FrameLoop::hasStage() { return state().stage != nullptr; }
void FrameLoop::requestExit() {
    state().exit = true;
    EventQueue::clear();  // nothing more is dispatched
}
bool FrameLoop::exitRequested() { return state().exit; }

int FrameLoop::timer() {
    State& s = state();
    if (s.headless) return static_cast<int>(s.virtualMs);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - s.start).count();
    return static_cast<int>(ms);
}

void FrameLoop::setFramePeriod(int ms) { state().framePeriod = std::max(0, ms); }
void FrameLoop::setCompositeFrames(bool on) { state().compositeFrames = on; }
int FrameLoop::framePeriod() { return state().framePeriod; }

void FrameLoop::postFocus(bool focused) {
    EventQueue::post([focused] { EventDispatcher::broadcast(focused ? Event::ACTIVATE : Event::DEACTIVATE); });
}

std::shared_ptr<BitmapData> FrameLoop::frame() {
    State& s = state();
    if (!s.stage) return nullptr;
    // With per-frame compositing off, every call composites afresh, so the result shows the stage
    // as it is at the call.
    if (!s.compositor.frame() || !s.compositeFrames) s.compositor.composite(*s.stage);
    return s.compositor.frame();
}

void FrameLoop::windowToStage(double wx, double wy, double& sx, double& sy) {
    State& s = state();
    if (s.headless || !s.window.isOpen()) {
        sx = wx;
        sy = wy;
        return;
    }
    s.window.windowToStage(wx, wy, sx, sy);
}

// Restores every field to its starting value, clears the queue and the broadcast listeners, then
// runs each module's non-empty reset slot.
void FrameLoop::reset() {
    State& s = state();
    s.window.close();
    s.stage.reset();
    s.root.reset();
    s.headless = false;
    s.exit = false;
    s.exitAnnounced = false;
    s.framePeriod = 17;
    s.compositeFrames = true;
    s.virtualMs = 0;
    s.start = Clock::now();
    s.nextFrame = s.start;
    s.lastFrameTimer = 0;
    TimerClock::reset();
    s.compositor = Compositor();
    EventQueue::clear();
    EventDispatcher::resetBroadcasts();
    for (auto* slot : {&FrameServices::resetInput, &FrameServices::resetSound, &FrameServices::resetTweens})
        if (*slot) (*slot)();
}

void FrameServices::windowToStage(double windowX, double windowY, double& stageX, double& stageY) {
    FrameLoop::windowToStage(windowX, windowY, stageX, stageY);
}

}  // namespace native
