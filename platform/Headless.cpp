#include "platform/Headless.h"

#include "platform/FrameLoop.h"
#include "platform/Lib.h"
#include "platform/display/BitmapData.h"
#include "platform/events/EventQueue.h"
#include "platform/system/AssetPath.h"

namespace native {

void Headless::create(int width, int height, double frameRate, int color, std::function<void()> onLoaded) {
    Lib::reset();
    FrameLoop::startHeadless(width, height, frameRate, color);
    if (onLoaded) onLoaded();
}

void Headless::setFramePeriod(int ms) { FrameLoop::setFramePeriod(ms); }

int Headless::framePeriod() { return FrameLoop::framePeriod(); }

int Headless::runFrames(int n) {
    int done = 0;
    while (done < n && FrameLoop::runFrame()) ++done;
    return done;
}

void Headless::inject(const std::shared_ptr<EventDispatcher>& target, const std::shared_ptr<Event>& event) {
    EventQueue::post(target, event);
}

void Headless::inject(std::function<void()> action) { EventQueue::post(std::move(action)); }

void Headless::injectFocus(bool focused) { FrameLoop::postFocus(focused); }

std::shared_ptr<BitmapData> Headless::frameBuffer() {
    auto frame = FrameLoop::frame();
    return frame ? frame->clone() : nullptr;
}

bool Headless::saveFrame(const std::string& path) {
    auto frame = FrameLoop::frame();
    return frame && frame->savePNG(path);
}

void Headless::setAssetRoot(const std::string& folder) { AssetPath::setRoot(folder); }

}  // namespace native
