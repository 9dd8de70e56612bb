/*
 * Sets up and drives a windowless run: create resets the platform, points saved settings at a
 * private temporary folder unless the caller chose one, and starts a headless stage. After that,
 * frames run only on request. Events and focus changes are injected through the same queue that
 * live input uses.
 */
#include "platform/Headless.h"

#include <stdlib.h>

#include <filesystem>
#include <system_error>

#include "platform/FrameLoop.h"
#include "platform/Lib.h"
#include "platform/display/BitmapData.h"
#include "platform/events/EventQueue.h"
#include "platform/net/SharedObject.h"
#include "platform/system/AssetPath.h"

namespace native {

namespace {
// A store folder of the process's own, made on first use and removed at exit, so headless runs never read or write
// the user's saved settings.
class TemporaryStore {
public:
    const std::string& path() {
        if (_path.empty()) {
            std::string pattern = (std::filesystem::temp_directory_path() / "quilbo-store-XXXXXX").string();
            // mkdtemp replaces the trailing X's with a unique name and creates the folder; on
            // failure the path stays empty, and the next call tries again.
            if (::mkdtemp(pattern.data())) _path = pattern;
        }
        return _path;
    }
    ~TemporaryStore() {
        std::error_code ignored;
        // Runs at normal program exit, since the store is a namespace-scope object; removal errors
        // are ignored.
        if (!_path.empty()) std::filesystem::remove_all(_path, ignored);
    }

private:
    std::string _path;
};

TemporaryStore temporaryStore;
}  // namespace

void Headless::create(int width, int height, double frameRate, int color, std::function<void()> onLoaded) {
    Lib::reset();
    // A store chosen by the caller is kept.
    if (!SharedObject::hasChosenStoreFolder()) SharedObject::setStoreFolder(temporaryStore.path());
    FrameLoop::startHeadless(width, height, frameRate, color);
    if (onLoaded) onLoaded();
}

void Headless::setFramePeriod(int ms) { FrameLoop::setFramePeriod(ms); }

int Headless::framePeriod() { return FrameLoop::framePeriod(); }

void Headless::setCompositing(bool on) { FrameLoop::setCompositeFrames(on); }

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
    // Returns a copy, so later frames do not change what the caller holds.
    return frame ? frame->clone() : nullptr;
}

bool Headless::saveFrame(const std::string& path) {
    auto frame = FrameLoop::frame();
    return frame && frame->savePNG(path);
}

void Headless::setAssetRoot(const std::string& folder) { AssetPath::setRoot(folder); }

}  // namespace native
