#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/Lib.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/system/Warnings.h"

extern char** environ;

namespace {

// Finds a program on PATH.
std::string which(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::filesystem::path candidate = std::filesystem::path(dirs.substr(start, end - start)) / name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
        start = end + 1;
    }
    return "";
}

pid_t spawn(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    return pid;
}

int runAndWait(const std::vector<std::string>& args) {
    pid_t pid = spawn(args);
    if (pid < 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// One pixel of an X window dump (ZPixmap, 24 or 32 bits per pixel), as 0xRRGGBB; -1 when it cannot be read.
int xwdPixel(const std::string& file, int x, int y) {
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto field = [&](int i) -> std::uint32_t {
        std::size_t o = static_cast<std::size_t>(i) * 4;
        if (o + 4 > data.size()) return 0;
        return (std::uint32_t(data[o]) << 24) | (std::uint32_t(data[o + 1]) << 16) | (std::uint32_t(data[o + 2]) << 8) |
               data[o + 3];
    };
    std::uint32_t headerSize = field(0), width = field(4), height = field(5), byteOrder = field(7);
    std::uint32_t bitsPerPixel = field(11), bytesPerLine = field(12), redMask = field(14), greenMask = field(15),
                  blueMask = field(16), colours = field(19);
    if (x < 0 || y < 0 || std::uint32_t(x) >= width || std::uint32_t(y) >= height) return -1;
    if (bitsPerPixel != 32 && bitsPerPixel != 24) return -1;
    std::size_t at = headerSize + colours * 12 + std::size_t(y) * bytesPerLine + std::size_t(x) * (bitsPerPixel / 8);
    if (at + bitsPerPixel / 8 > data.size()) return -1;
    std::uint32_t v = 0;
    for (std::uint32_t i = 0; i < bitsPerPixel / 8; ++i) {
        std::uint32_t byte = data[at + i];
        v |= byteOrder == 0 ? byte << (8 * i) : byte << (8 * (bitsPerPixel / 8 - 1 - i));
    }
    auto take = [&](std::uint32_t mask) {
        if (!mask) return 0u;
        int shift = __builtin_ctz(mask);
        return ((v & mask) >> shift) * 255 / (mask >> shift);
    };
    return int((take(redMask) << 16) | (take(greenMask) << 8) | take(blueMask));
}

// A virtual X server for the test when there is no display; Xvfb picks a free display number itself and tells it
// through a pipe.
class VirtualDisplay {
public:
    bool start() {
        if (std::getenv("DISPLAY")) return true;
        std::string xvfb = which("Xvfb");
        int fds[2];
        if (xvfb.empty() || ::pipe(fds) != 0) return false;
        _pid = spawn({xvfb, "-displayfd", std::to_string(fds[1]), "-screen", "0", "320x240x24", "-nolisten", "tcp"});
        ::close(fds[1]);
        std::string number;
        char c;
        while (_pid > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        ::close(fds[0]);
        if (number.empty()) {
            stop();
            return false;
        }
        ::setenv("DISPLAY", (":" + number).c_str(), 1);
        _started = true;
        return true;
    }
    void stop() {
        if (_pid > 0) {
            ::kill(_pid, SIGTERM);
            ::waitpid(_pid, nullptr, 0);
            _pid = -1;
        }
        if (_started) ::unsetenv("DISPLAY");
        _started = false;
    }
    ~VirtualDisplay() { stop(); }

private:
    pid_t _pid = -1;
    bool _started = false;
};

TEST(Window, ShowsTheCompositedSceneOnARealXServer) {
    if (which("Xvfb").empty() && !std::getenv("DISPLAY")) GTEST_SKIP() << "Xvfb is not installed (package xvfb)";
    std::string xwd = which("xwd");
    if (xwd.empty()) GTEST_SKIP() << "xwd is not installed (package x11-apps); cannot take a screenshot";
    VirtualDisplay display;
    ASSERT_TRUE(display.start()) << "could not start Xvfb";

    std::vector<std::string> warnings;
    auto oldSink = native::Warnings::setSink([&](const std::string& m) { warnings.push_back(m); });
    native::Lib::reset();
    auto dump = std::filesystem::temp_directory_path() / ("window-test-" + std::to_string(::getpid()) + ".xwd");
    int frames = 0, shot = -1, stageW = 0;
    bool opened = native::Lib::create(
        [&] {
            auto stage = native::Lib::get_stage();
            stage->align = native::StageAlign::TOP_LEFT;
            stage->scaleMode = native::StageScaleMode::NO_SCALE;
            stageW = stage->get_stageWidth();
            auto square = std::make_shared<native::Sprite>();
            square->get_graphics()->beginFill(0xFF0000);
            square->get_graphics()->drawRect(10, 10, 40, 30);
            native::Lib::get_current()->addChild(square);
            stage->addEventListener(native::Event::ENTER_FRAME, [&](const native::EventPtr&) {
                if (++frames < 8) return;
                shot = runAndWait({xwd, "-root", "-silent", "-display", std::getenv("DISPLAY"), "-out", dump.string()});
                native::Lib::exit();
            });
        },
        // Not HARDWARE: on a virtual X server that means Mesa's software GL, whose driver leaks a little memory
        // that the sanitiser build would report; the frame reaches the screen the same way.
        0, 0, 60, 0x0000FF, native::Lib::FULLSCREEN | native::Lib::RESIZABLE, "window test");
    native::Warnings::setSink(std::move(oldSink));
    native::Lib::reset();
    ASSERT_TRUE(opened) << (warnings.empty() ? "" : warnings[0]);
    EXPECT_GT(stageW, 0);
    ASSERT_EQ(shot, 0) << "xwd failed";
    EXPECT_EQ(xwdPixel(dump.string(), 20, 20), 0xFF0000);
    EXPECT_EQ(xwdPixel(dump.string(), 100, 100), 0x0000FF);
    std::filesystem::remove(dump);
}

TEST(Window, WithoutADisplayCreateSaysSoAndReturns) {
    const char* old = std::getenv("DISPLAY");
    std::string saved = old ? old : "";
    ::setenv("DISPLAY", ":12345", 1);  // nothing listens there
    std::vector<std::string> warnings;
    auto oldSink = native::Warnings::setSink([&](const std::string& m) { warnings.push_back(m); });
    native::Lib::reset();
    bool called = false;
    EXPECT_FALSE(native::Lib::create([&] { called = true; }, 100, 100));
    native::Warnings::setSink(std::move(oldSink));
    if (old)
        ::setenv("DISPLAY", saved.c_str(), 1);
    else
        ::unsetenv("DISPLAY");
    EXPECT_FALSE(called);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("xvfb-run"), std::string::npos) << warnings[0];
}

}  // namespace
