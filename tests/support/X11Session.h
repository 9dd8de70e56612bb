#pragma once
// Helpers for tests that need a real X server: Xvfb started on demand, programs spawned without a shell, and
// pixels read from an xwd screen dump.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

namespace testsupport {

// Finds a program on PATH.
inline std::string which(const std::string& name) {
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

inline pid_t spawn(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    return pid;
}

inline int runAndWait(const std::vector<std::string>& args) {
    pid_t pid = spawn(args);
    if (pid < 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// One pixel of an X window dump (ZPixmap, 24 or 32 bits per pixel), as 0xRRGGBB; -1 when it cannot be read.
inline int xwdPixel(const std::string& file, int x, int y) {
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
    // Uses the display there is, or starts Xvfb with a screen of the size and its extra arguments.
    bool start(const std::string& screen = "320x240x24", const std::vector<std::string>& extra = {}) {
        if (std::getenv("DISPLAY")) return true;
        std::string xvfb = which("Xvfb");
        int fds[2];
        if (xvfb.empty() || ::pipe(fds) != 0) return false;
        std::vector<std::string> args = {xvfb, "-displayfd", std::to_string(fds[1]), "-screen", "0", screen,
                                         "-nolisten", "tcp"};
        args.insert(args.end(), extra.begin(), extra.end());
        _pid = spawn(args);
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

// Unsets DISPLAY for its lifetime, so the test runs on an X server of its own with a known screen.
class OwnDisplay {
public:
    OwnDisplay() {
        if (const char* d = std::getenv("DISPLAY")) _saved = d, _had = true;
        ::unsetenv("DISPLAY");
    }
    ~OwnDisplay() {
        _server.stop();
        if (_had) ::setenv("DISPLAY", _saved.c_str(), 1);
    }
    OwnDisplay(const OwnDisplay&) = delete;
    OwnDisplay& operator=(const OwnDisplay&) = delete;
    VirtualDisplay& server() { return _server; }

private:
    std::string _saved;
    bool _had = false;
    VirtualDisplay _server;
};

}  // namespace testsupport
