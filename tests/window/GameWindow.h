#pragma once
// The real program on an X server of the test's own, watched and played as a user would: xwd dumps the screen, the
// game's colours tell its screens apart, xdotool moves the pointer and presses keys and buttons, and the game's
// trace lines (its standard output, kept in a file) tell how far it has run. Every wait ends as soon as the game has
// done what the test waits for; the deadlines are there for a hang only, so a slow or loaded machine only makes a
// test slower. Everything the test and the game write (screen dumps, the trace, the game's per-user files) goes into a
// folder of the test's own, removed at the end.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/EnvironmentVariable.h"
#include "support/TempFolder.h"
#include "support/WaitUntil.h"
#include "support/X11Session.h"

namespace window {

using Clock = std::chrono::steady_clock;

// The longest any one wait may take: only a hang of the game or of the X server comes near it.
inline constexpr Clock::duration HANG = std::chrono::minutes(3);

// One step of the king's talk, traced at the end of its update.
inline const std::string TALK_STEP = "UPDATE MESS FIN";

// The game's trace lines, read on from where the last read stopped in the file its standard output goes to.
class GameLog {
public:
    explicit GameLog(std::string file) : _file(std::move(file)) {}

    // Lines so far that contain the text.
    int count(const std::string& text) {
        readOn();
        int n = 0;
        for (const auto& [line, times] : _times)
            if (line.find(text) != std::string::npos) n += times;
        return n;
    }
    // Each different line with how often it came, and the last lines, as a failing test shows them.
    std::string summary() {
        readOn();
        std::ostringstream out;
        out << "The game's trace lines, by kind:\n";
        for (const auto& [line, times] : _times) out << "  " << times << " x " << line << "\n";
        out << "Its last " << _last.size() << " lines:\n";
        for (const auto& line : _last) out << "  " << line << "\n";
        return out.str();
    }

private:
    void readOn() {
        std::ifstream in(_file, std::ios::binary);
        in.seekg(static_cast<std::streamoff>(_read));
        std::string chunk((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        _read += chunk.size();
        _partial += chunk;
        std::size_t start = 0, end;
        while ((end = _partial.find('\n', start)) != std::string::npos) {
            std::string line = _partial.substr(start, end - start);
            ++_times[line];
            _last.push_back(std::move(line));
            if (_last.size() > 20) _last.erase(_last.begin());
            start = end + 1;
        }
        _partial.erase(0, start);
    }

    std::string _file;
    std::size_t _read = 0;
    std::string _partial;
    std::map<std::string, int> _times;
    std::vector<std::string> _last;
};

// What a screen dump shows, by the share of samples on a grid over the screen's middle (the vignette darkens the
// edges, the scan lines every other row) that fall into the game's main colours.
struct Shares {
    double red = 0, yellow = 0, purple = 0;
    // In the band across the middle where the score stands: black, white and the logo's pink.
    double black = 0, white = 0, pink = 0;
};

// Visits a grid of columns x rows samples spread over part of the image (its left and top edges and its width and
// height, as fractions of the image's) with the red, green and blue of each pixel that can be read; returns the
// number of samples the grid holds.
template <class Visit>
int sampleGrid(const testsupport::XwdImage& image, double left, double top, double width, double height, int columns,
               int rows, Visit visit) {
    for (int gy = 0; gy < rows; ++gy)
        for (int gx = 0; gx < columns; ++gx) {
            const int rgb = image.pixel(int(image.width() * (left + width * gx / (columns - 1))),
                                        int(image.height() * (top + height * gy / (rows - 1))));
            if (rgb >= 0) visit((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
        }
    return columns * rows;
}

inline Shares sharesOf(const testsupport::XwdImage& image) {
    Shares s;
    const int middle = sampleGrid(image, 0.1, 0.1, 0.8, 0.8, 20, 15, [&](int r, int g, int b) {
        if (r > 150 && g > 150 && b < 140)
            s.yellow += 1;
        else if (r > 150 && g < 110 && b < 110)
            s.red += 1;
        else if (r > 70 && b > 50 && g * 2 < r && g * 2 < b)
            s.purple += 1;
    });
    s.red /= middle, s.yellow /= middle, s.purple /= middle;
    const int band = sampleGrid(image, 0.2, 0.3, 0.6, 0.3, 30, 12, [&](int r, int g, int b) {
        if (r < 60 && g < 60 && b < 60)
            s.black += 1;
        else if (r > 200 && g > 200 && b > 200)
            s.white += 1;
        else if (r > 200 && g > 90 && g < 200 && b > 140)
            s.pink += 1;
    });
    s.black /= band, s.white /= band, s.pink /= band;
    return s;
}

// The screens by their colours: the logo's red; the menu's red and yellow bars; the talk screen's
// red backdrop with the purple king; the first level's yellow background with purple shapes (palette 0); the score
// screen's red with the black score and its white echo across the middle (a level flooded by a red shape has no
// white there).
inline bool isLogo(const Shares& s) { return s.red > 0.6 && s.yellow < 0.02 && s.purple < 0.05; }
inline bool isMenu(const Shares& s) { return s.red > 0.25 && s.yellow > 0.25; }
inline bool isTalk(const Shares& s) { return s.red > 0.4 && s.purple > 0.1 && s.yellow < 0.05; }
inline bool isLevel(const Shares& s) { return s.red < 0.1 && s.yellow + s.purple > 0.7; }
inline bool isScore(const Shares& s) {
    return s.red > 0.8 && s.yellow < 0.02 && s.purple < 0.05 && s.pink < 0.02 && s.black > 0.01 && s.white > 0.005;
}

// A pixel of the logo screen: its red background, darkened towards the corners by the vignette.
inline bool logoRed(int rgb) {
    const int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    return r >= 0x30 && r >= 3 * g && r >= 3 * b;
}

// The debugger overlay seen through its log window's half-transparent grey (0x7f7f7f7f) in the bottom-left corner
// of an 800x600 screen, which covers (8, 442) to (396, 592). The first screens are made of saturated colours (reds,
// yellow, purple: one channel near 0 nearly everywhere), which the grey lifts to half their value plus 63: every
// channel of a covered pixel lies in 63..190. The screens animate, so sample points are counted: four of five.
inline bool mostOfTheLogWindow(const testsupport::XwdImage& image, bool (*accept)(int rgb)) {
    static const std::pair<int, int> points[] = {{50, 480}, {100, 520}, {200, 560}, {300, 500}, {350, 470}};
    int passed = 0;
    for (auto [x, y] : points) passed += accept(image.pixel(x, y)) ? 1 : 0;
    return passed >= 4;
}
inline bool greyed(int rgb) {
    for (int shift : {0, 8, 16})
        if (((rgb >> shift) & 0xFF) < 58 || ((rgb >> shift) & 0xFF) > 195) return false;
    return true;
}
inline bool saturated(int rgb) { return ((rgb >> 16) & 0xFF) < 50 || ((rgb >> 8) & 0xFF) < 50 || (rgb & 0xFF) < 50; }
inline bool overlayShown(const testsupport::XwdImage& image) { return mostOfTheLogWindow(image, greyed); }
inline bool overlayHidden(const testsupport::XwdImage& image) { return mostOfTheLogWindow(image, saturated); }

class GameWindow : public ::testing::Test {
protected:
    const std::string quilbo = std::string(QUILBO_BINARY_DIR) + "/quilbo";

    void SetUp() override {
        if (testsupport::which("Xvfb").empty()) GTEST_SKIP() << "Xvfb is not installed (package xvfb)";
        if (_xwd.empty() || _xdotool.empty()) GTEST_SKIP() << "xwd or xdotool is not installed (x11-apps, xdotool)";
    }
    void TearDown() override {
        if (game > 0) {
            ::kill(game, SIGTERM);
            if (waitForExit() == -1) ADD_FAILURE() << "the game did not end on SIGTERM";
        }
        if (HasFailure()) std::cout << trace.summary();
    }

    // An X server of the test's own with a white root window, so a screen the game does not cover is told apart.
    void startServer(const std::string& screen = "800x600x24") {
        ASSERT_TRUE(_display.server().start(screen, {"-wr"})) << "could not start Xvfb";
    }
    void stopServer() { _display.server().stop(); }

    // Starts the game, its trace lines into a file and its save into the test's folder.
    void launch() {
        game = testsupport::spawn({quilbo}, files / "game.log");
        ASSERT_GT(game, 0) << "could not start " << quilbo;
    }
    // The game's exit status once it has ended, 128 + the signal's number when a signal ended it; -1 when it did not
    // end before the deadline (it is then killed).
    int waitForExit(Clock::duration deadline = HANG) {
        if (game <= 0) return -1;
        int status = 0;
        pid_t ended = 0;
        fixtures::waitUntil([&] { return (ended = ::waitpid(game, &status, WNOHANG)) != 0; }, deadline,
                            std::chrono::milliseconds(20));
        if (ended == 0) {
            ::kill(game, SIGKILL);
            ::waitpid(game, &status, 0);
        }
        game = -1;
        if (ended <= 0) return -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    // Whether the game still runs; an ended game is left for waitForExit to collect.
    bool running() const {
        siginfo_t info{};
        return game > 0 && ::waitid(P_PID, id_t(game), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
    }

    // Takes a look at the screen; the tests below read the last one.
    bool look() {
        const char* display = std::getenv("DISPLAY");
        if (!display || testsupport::runAndWait({_xwd, "-root", "-silent", "-display", display, "-out", _dump}) != 0)
            return false;
        _screen = testsupport::XwdImage(_dump);
        return true;
    }
    const testsupport::XwdImage& screen() const { return _screen; }
    int pixel(int x, int y) const { return _screen.pixel(x, y); }

    // Looks at the screen until `seen` has held `times` looks in a row; false when the deadline passed first.
    bool reach(const std::function<bool()>& seen, Clock::duration deadline = HANG, int times = 1) {
        int inARow = 0;
        return fixtures::waitUntil(
            [&] {
                inARow = look() && seen() ? inARow + 1 : 0;
                return inARow == times;
            },
            deadline, std::chrono::milliseconds(100));
    }
    // The same for a screen told by its colours.
    bool reachScreen(bool (*is)(const Shares&), Clock::duration deadline = HANG, int times = 1) {
        return reach([&] { return is(sharesOf(_screen)); }, deadline, times);
    }

    // xdotool with the arguments; a failure to send the input fails the test.
    void xdo(const std::vector<std::string>& args) {
        std::vector<std::string> all = {_xdotool};
        all.insert(all.end(), args.begin(), args.end());
        EXPECT_EQ(testsupport::runAndWait(all), 0) << "xdotool " << args.front() << " failed";
    }
    // The pointer moved there, then a click of the left button. Once xdotool has ended, the X server has taken the
    // input and queued its events to the game, in order.
    void clickAt(int x, int y) { xdo({"mousemove", std::to_string(x), std::to_string(y), "click", "1"}); }
    void key(const std::string& name) { xdo({"key", name}); }

    // From the menu: a click to the talk screen, then clicks through the king's lines; true once a level shows.
    bool intoALevel() {
        const int steps = trace.count(TALK_STEP);
        clickAt(400, 300);
        if (!waitForTalkSteps(steps + 1, [] { return false; })) {
            ADD_FAILURE() << "no talk after a click on the menu";
            return false;
        }
        EXPECT_TRUE(reachScreen(isTalk)) << "no talk screen after a click on the menu";
        return clickThroughTheTalk();
    }

    // The king's talk, clicked through as a player reads it: each click finishes his line or shows the next one, and
    // the next click waits until the game has run a few more talk steps, so every click reaches the talk however
    // slowly the game runs. The game runs at most one step a frame and reads its input at the start of each frame,
    // so a few steps after a click the click has been read. True once the level shows.
    bool clickThroughTheTalk() {
        constexpr int STEPS_BETWEEN_CLICKS = 10;
        // The longest talk (five lines) needs ten clicks at most: one finishes a line, the next shows the following.
        constexpr int MOST_CLICKS = 20;
        bool level = false;
        const auto levelShows = [&] { return level = look() && isLevel(sharesOf(_screen)); };
        for (int clicks = 0; clicks < MOST_CLICKS; ++clicks) {
            const int steps = trace.count(TALK_STEP);
            xdo({"click", "1"});
            // Either the talk goes on, or the click was its last and the level comes.
            if (!waitForTalkSteps(steps + STEPS_BETWEEN_CLICKS, levelShows)) return false;
            if (level) return true;
        }
        ADD_FAILURE() << "still no level after " << MOST_CLICKS << " clicks on the talk";
        return false;
    }

    fixtures::TempFolder files;
    pid_t game = -1;
    GameLog trace{files / "game.log"};

private:
    // Waits until the trace holds `steps` talk steps. Whenever the talk has made no step for a moment, `ended` is asked
    // whether something else has come instead (true ends the wait). False when no talk step came for the deadline.
    bool waitForTalkSteps(int steps, const std::function<bool()>& ended) {
        int seen = trace.count(TALK_STEP);
        auto progress = Clock::now();
        while (seen < steps) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            const int now = trace.count(TALK_STEP);
            if (now != seen) {
                seen = now, progress = Clock::now();
                continue;
            }
            if (Clock::now() - progress < std::chrono::milliseconds(500)) continue;
            if (ended()) return true;
            if (Clock::now() - progress > HANG) return false;
        }
        return true;
    }

    const std::string _xwd = testsupport::which("xwd");
    const std::string _xdotool = testsupport::which("xdotool");
    testsupport::OwnDisplay _display;
    const std::string _dump = files / "screen.xwd";
    testsupport::XwdImage _screen{""};
    // The game's per-user files (its save, the sound library's runtime folder and settings) go into the test's
    // folder, never the user's.
    fixtures::EnvironmentVariable _data{"XDG_DATA_HOME", files / "data"};
    fixtures::EnvironmentVariable _config{"XDG_CONFIG_HOME", files / "config"};
    fixtures::EnvironmentVariable _runtime{"XDG_RUNTIME_DIR", files.path()};
};

}  // namespace window
