#pragma once
// Helpers for tests that need a real X server: Xvfb started on demand and pixels read from an xwd screen dump.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/EnvironmentVariable.h"

namespace testsupport {

// An X window dump (ZPixmap, 24 or 32 bits per pixel), read once; pixels as 0xRRGGBB, -1 when one cannot be read.
class XwdImage {
public:
    explicit XwdImage(const std::string& file) {
        std::ifstream in(file, std::ios::binary | std::ios::ate);
        _data.resize(in ? static_cast<std::size_t>(in.tellg()) : 0);
        in.seekg(0);
        in.read(reinterpret_cast<char*>(_data.data()), static_cast<std::streamsize>(_data.size()));
        if (!in) _data.clear();
        _headerSize = field(0), _width = field(4), _height = field(5), _byteOrder = field(7);
        _bitsPerPixel = field(11), _bytesPerLine = field(12), _redMask = field(14), _greenMask = field(15);
        _blueMask = field(16), _colours = field(19);
    }
    int width() const { return int(_width); }
    int height() const { return int(_height); }
    int pixel(int x, int y) const {
        if (x < 0 || y < 0 || std::uint32_t(x) >= _width || std::uint32_t(y) >= _height) return -1;
        if (_bitsPerPixel != 32 && _bitsPerPixel != 24) return -1;
        std::size_t at = _headerSize + _colours * 12 + std::size_t(y) * _bytesPerLine +
                         std::size_t(x) * (_bitsPerPixel / 8);
        if (at + _bitsPerPixel / 8 > _data.size()) return -1;
        std::uint32_t v = 0;
        for (std::uint32_t i = 0; i < _bitsPerPixel / 8; ++i) {
            std::uint32_t byte = _data[at + i];
            v |= _byteOrder == 0 ? byte << (8 * i) : byte << (8 * (_bitsPerPixel / 8 - 1 - i));
        }
        auto take = [&](std::uint32_t mask) {
            if (!mask) return 0u;
            int shift = __builtin_ctz(mask);
            return ((v & mask) >> shift) * 255 / (mask >> shift);
        };
        return int((take(_redMask) << 16) | (take(_greenMask) << 8) | take(_blueMask));
    }

private:
    std::uint32_t field(int i) const {
        std::size_t o = static_cast<std::size_t>(i) * 4;
        if (o + 4 > _data.size()) return 0;
        return (std::uint32_t(_data[o]) << 24) | (std::uint32_t(_data[o + 1]) << 16) |
               (std::uint32_t(_data[o + 2]) << 8) | _data[o + 3];
    }
    std::vector<unsigned char> _data;
    std::uint32_t _headerSize = 0, _width = 0, _height = 0, _byteOrder = 0, _bitsPerPixel = 0, _bytesPerLine = 0,
                  _redMask = 0, _greenMask = 0, _blueMask = 0, _colours = 0;
};

// One pixel of an X window dump, as 0xRRGGBB; -1 when it cannot be read.
inline int xwdPixel(const std::string& file, int x, int y) { return XwdImage(file).pixel(x, y); }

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
        // -noreset: by default the server resets whenever its last client leaves, and drops a client connecting
        // meanwhile; a test that closes a window and opens the next would then find no display at random.
        std::vector<std::string> args = {xvfb, "-displayfd", std::to_string(fds[1]), "-screen", "0", screen,
                                         "-nolisten", "tcp", "-noreset"};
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
    VirtualDisplay& server() { return _server; }

private:
    // Destroyed in reverse: the server stops before the old DISPLAY comes back.
    fixtures::EnvironmentVariable _noDisplay{"DISPLAY", std::nullopt};
    VirtualDisplay _server;
};

}  // namespace testsupport
