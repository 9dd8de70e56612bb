/*
 * Implements Lib's static services on top of FrameLoop, TimerClock, AssetPath and RenderThreads.
 * create refuses a second stage, otherwise opens the window, calls onLoaded, blocks in the live
 * loop and closes the window once the loop ends. reset clears the frame loop, then the asset root,
 * then the render threads. The package record is a function-local static, so reset never touches
 * it. getURL checks the address and then starts urlOpener through a double fork, with a pipe
 * carrying any start-up error back.
 */
#include "platform/Lib.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "platform/FrameLoop.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/pixels/RenderThreads.h"
#include "platform/system/AssetPath.h"
#include "platform/system/TimerClock.h"
#include "platform/system/Warnings.h"
#include "runtime/ClassInfo.h"

namespace native {

namespace {

// Built on first use and kept for the life of the process; nothing here clears it.
Lib::Package& packageInfo() {
    static Lib::Package p;
    return p;
}

bool isWebAddress(const std::string& url) {
    std::string lower = url.substr(0, 8);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    bool scheme = lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
    std::size_t hostStart = lower.rfind("https://", 0) == 0 ? 8 : 7;
    if (!scheme || url.size() <= hostStart) return false;
    // No control characters or blanks: an address is one word.
    return std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7F; });
}

}  // namespace

void Lib::setPackage(const std::string& company, const std::string& file, const std::string& packageId,
                     const std::string& version) {
    // All four fields are replaced together.
    packageInfo() = {company, file, packageId, version};
}

const Lib::Package& Lib::package() { return packageInfo(); }

bool Lib::create(std::function<void()> onLoaded, int width, int height, double frameRate, int color, int flags,
                 const std::string& title, const std::shared_ptr<BitmapData>& icon) {
    // A second create without an earlier reset returns false with a warning and leaves the
    // existing stage alone.
    if (FrameLoop::hasStage()) {
        Warnings::emit("Lib.create: the platform already has a stage; call Lib.reset first");
        return false;
    }
    // When the window cannot be opened, onLoaded is never called.
    if (!FrameLoop::openWindow(width, height, frameRate, color, flags, title, icon.get())) return false;
    if (onLoaded) onLoaded();
    // Blocks until the live loop ends; the window is closed only after that.
    FrameLoop::runLive();
    FrameLoop::closeWindow();
    return true;
}

std::shared_ptr<Sprite> Lib::get_current() { return FrameLoop::root(); }

std::shared_ptr<Stage> Lib::get_stage() { return FrameLoop::stage(); }

// Only a request: the frame loop acts on it.
void Lib::exit() { FrameLoop::requestExit(); }

int Lib::getTimer() { return TimerClock::now(); }

bool Lib::getURL(const std::string& url) {
    if (!isWebAddress(url)) {
        Warnings::emit("Lib.getURL: refused \"" + url + "\": only http and https addresses are opened");
        return false;
    }
    // Two forks, so the opener is not left as our child; the address is one argument, never read by a shell. A
    // close-on-exec pipe carries the opener's exec error back: it closes without a word when the exec succeeds.
    int report[2];
    // O_CLOEXEC closes the write end in the grandchild when its exec succeeds. The parent's read
    // then sees end of file instead of an error number.
    if (pipe2(report, O_CLOEXEC) != 0) {
        Warnings::emit("Lib.getURL: cannot start " + urlOpener + ": " + std::strerror(errno));
        return false;
    }
    pid_t child = fork();
    if (child < 0) {
        const int error = errno;
        close(report[0]);
        close(report[1]);
        Warnings::emit("Lib.getURL: cannot start " + urlOpener + ": " + std::strerror(error));
        return false;
    }
    // The intermediate child forks the opener and exits at once. This lets the parent's waitpid
    // return promptly, and the opener does not stay a child of this process.
    if (child == 0) {
        close(report[0]);
        pid_t grandchild = fork();
        if (grandchild == 0) {
            const char* argv[] = {urlOpener.c_str(), url.c_str(), nullptr};
            // The address is passed as a single argv entry; execvp searches PATH for urlOpener.
            execvp(argv[0], const_cast<char* const*>(argv));
            const int error = errno;
            // Reached only when exec failed. The error number goes back through the pipe, and
            // _exit skips the copied process's exit handlers.
            [[maybe_unused]] ssize_t written = write(report[1], &error, sizeof error);
            _exit(127);
        }
        if (grandchild < 0) {
            const int error = errno;
            [[maybe_unused]] ssize_t written = write(report[1], &error, sizeof error);
        }
        // Exits 0 even when the second fork failed; that failure is reported only through the
        // pipe.
        _exit(0);
    }
    // The parent's own copy of the write end must be closed, or the read below could never see end
    // of file.
    close(report[1]);
    int status = 0;
    // Reaps the intermediate child, retrying when a signal interrupts the wait.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int error = 0;
    ssize_t got;
    // Blocks until every write end is closed or an error number arrives. Zero bytes means the exec
    // succeeded.
    while ((got = read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
    }
    close(report[0]);
    // A whole int read means fork or exec failed in a child, with that errno.
    if (got == static_cast<ssize_t>(sizeof error)) {
        Warnings::emit("Lib.getURL: cannot start " + urlOpener + ": " + std::strerror(error));
        return false;
    }
    // The intermediate child itself ended abnormally or with a non-zero status.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        Warnings::emit("Lib.getURL: cannot start " + urlOpener);
        return false;
    }
    return true;
}

bool Lib::isHeadless() { return FrameLoop::headless(); }

// Resets in order: the frame loop, then the asset root, then the render threads.
void Lib::reset() {
    FrameLoop::reset();
    AssetPath::reset();
    RenderThreads::stop();
}

// Registers only getTimer, exit and get_current with the runtime, under "native.Lib".
RT_CLASS(Lib, void, "native.Lib") {
    c.staticMethod("getTimer", &Lib::getTimer)
        .staticMethod("exit", &Lib::exit)
        .staticMethod("get_current", &Lib::get_current);
}

}  // namespace native
