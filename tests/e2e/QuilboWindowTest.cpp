#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>
#include <thread>

#include "runtime/Json.h"
#include "support/TempFolder.h"
#include "support/X11Session.h"

namespace {

using namespace testsupport;

const std::string quilbo = std::string(QUILBO_BINARY_DIR) + "/quilbo";

// Waits up to the given time for the child to end; its exit status, or -1 when it did not end (it is then killed).
int waitFor(pid_t pid, std::chrono::milliseconds limit) {
    auto until = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (std::chrono::steady_clock::now() < until) {
        if (::waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return -1;
}

// Starts the game. A sanitiser build checks the game's leaks at exit like any test's (the one known leak of the
// system's D-Bus library is suppressed in the platform layer).
pid_t spawnGame() { return spawn({quilbo}); }

TEST(QuilboWindow, WithoutADisplaySaysSoAndFails) {
    OwnDisplay noDisplay;
    ::unsetenv("WAYLAND_DISPLAY");
    ::unsetenv("SDL_VIDEODRIVER");
    EXPECT_EQ(runAndWait({quilbo}), 1);
}

// A pixel of the logo screen: its red background, darkened towards the corners by the vignette.
bool logoRed(int rgb) {
    const int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    return r >= 0x30 && r >= 3 * g && r >= 3 * b;
}

// The real program on a real X server: its full-screen window covers the white root with the logo screen's red
// background, and closing it (SIGTERM arrives as a quit request) ends the program cleanly.
TEST(QuilboWindow, OpensFullScreenAndClosesCleanly) {
    if (which("Xvfb").empty()) GTEST_SKIP() << "Xvfb is not installed (package xvfb)";
    std::string xwd = which("xwd");
    if (xwd.empty()) GTEST_SKIP() << "xwd is not installed (package x11-apps)";
    OwnDisplay display;
    ASSERT_TRUE(display.server().start("800x600x24", {"-wr"})) << "could not start Xvfb";
    auto dump = std::filesystem::temp_directory_path() / ("quilbo-e2e-" + std::to_string(::getpid()) + ".xwd");

    pid_t game = spawnGame();
    ASSERT_GT(game, 0);
    bool covered = false;
    for (int i = 0; i < 100 && !covered; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (runAndWait({xwd, "-root", "-silent", "-display", std::getenv("DISPLAY"), "-out", dump.string()}) != 0) continue;
        covered = logoRed(xwdPixel(dump.string(), 0, 0)) && logoRed(xwdPixel(dump.string(), 799, 599));
    }
    EXPECT_TRUE(covered) << "the window never covered the screen";
    ::kill(game, SIGTERM);
    EXPECT_EQ(waitFor(game, std::chrono::seconds(10)), 0);
    std::filesystem::remove(dump);
}

// When its X server goes away the program ends (with the error status of the X library) instead of hanging.
TEST(QuilboWindow, EndsWhenTheXServerGoesAway) {
    if (which("Xvfb").empty()) GTEST_SKIP() << "Xvfb is not installed (package xvfb)";
    OwnDisplay display;
    ASSERT_TRUE(display.server().start("640x480x24")) << "could not start Xvfb";
    pid_t game = spawnGame();
    ASSERT_GT(game, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    display.server().stop();
    EXPECT_NE(waitFor(game, std::chrono::seconds(10)), -1) << "the game hung after losing its X server";
}

// What a screen dump shows, by the share of samples on a grid over the screen's middle (the vignette darkens the
// edges, the scan lines every other row) that fall into the game's main colours.
struct Shares {
    double red = 0, yellow = 0, purple = 0;
    // In the band across the middle where the score stands: black, white and the logo's pink.
    double black = 0, white = 0, pink = 0;
};

Shares sharesOf(const std::string& dump) {
    XwdImage image(dump);
    Shares s;
    const int columns = 20, rows = 15;
    for (int gy = 0; gy < rows; ++gy)
        for (int gx = 0; gx < columns; ++gx) {
            const int rgb = image.pixel(int(image.width() * (0.1 + 0.8 * gx / (columns - 1))),
                                        int(image.height() * (0.1 + 0.8 * gy / (rows - 1))));
            if (rgb < 0) continue;
            const int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
            if (r > 150 && g > 150 && b < 140)
                s.yellow += 1;
            else if (r > 150 && g < 110 && b < 110)
                s.red += 1;
            else if (r > 70 && b > 50 && g * 2 < r && g * 2 < b)
                s.purple += 1;
        }
    s.red /= columns * rows, s.yellow /= columns * rows, s.purple /= columns * rows;
    const int across = 30, down = 12;
    for (int gy = 0; gy < down; ++gy)
        for (int gx = 0; gx < across; ++gx) {
            const int rgb = image.pixel(int(image.width() * (0.2 + 0.6 * gx / (across - 1))),
                                        int(image.height() * (0.3 + 0.3 * gy / (down - 1))));
            if (rgb < 0) continue;
            const int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
            if (r < 60 && g < 60 && b < 60)
                s.black += 1;
            else if (r > 200 && g > 200 && b > 200)
                s.white += 1;
            else if (r > 200 && g > 90 && g < 200 && b > 140)
                s.pink += 1;
        }
    s.black /= across * down, s.white /= across * down, s.pink /= across * down;
    return s;
}

// The screens by their colours: the logo's red; the menu's red and yellow bars; the talk screen's
// red backdrop with the purple king; the first level's yellow background with purple shapes (palette 0); the score
// screen's red with the black score and its white echo across the middle (a level flooded by a red shape has no
// white there).
bool isLogo(const Shares& s) { return s.red > 0.6 && s.yellow < 0.02 && s.purple < 0.05; }
bool isMenu(const Shares& s) { return s.red > 0.25 && s.yellow > 0.25; }
bool isTalk(const Shares& s) { return s.red > 0.4 && s.purple > 0.1 && s.yellow < 0.05; }
bool isLevel(const Shares& s) { return s.red < 0.1 && s.yellow + s.purple > 0.7; }
bool isScore(const Shares& s) {
    return s.red > 0.8 && s.yellow < 0.02 && s.purple < 0.05 && s.pink < 0.02 && s.black > 0.01 && s.white > 0.005;
}

// The game's screen on the test's X server as a player sees it and acts on it: xwd dumps it into a file of the
// test's own (removed at the end), xdotool moves the pointer and presses keys and buttons.
class ScreenWatch {
public:
    explicit ScreenWatch(std::string dump) : _dump(std::move(dump)), _xwd(which("xwd")), _xdotool(which("xdotool")) {}
    ~ScreenWatch() { std::filesystem::remove(_dump); }

    int xdo(const std::vector<std::string>& args) const {
        std::vector<std::string> all = {_xdotool};
        all.insert(all.end(), args.begin(), args.end());
        return runAndWait(all);
    }
    void clickAt(int x, int y) const {
        xdo({"mousemove", std::to_string(x), std::to_string(y)});
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        xdo({"click", "1"});
    }
    // Looks at the screen every 100 ms or so until `seen` has held `times` looks in a row or the seconds have
    // passed, running `act` before each look.
    bool reach(const std::function<bool()>& seen, double seconds, const std::function<void()>& act = {},
               int times = 1) const {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(int(seconds * 1000));
        int inARow = 0;
        while (std::chrono::steady_clock::now() < until) {
            if (act) act();
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            inARow = look() && seen() ? inARow + 1 : 0;
            if (inARow == times) return true;
        }
        return false;
    }
    // The same for a screen told by its colours.
    bool reachScreen(bool (*is)(const Shares&), double seconds, const std::function<void()>& act = {},
                     int times = 1) const {
        return reach([&] { return is(sharesOf(_dump)); }, seconds, act, times);
    }
    // The last look's pixel.
    int pixel(int x, int y) const { return xwdPixel(_dump, x, y); }
    // From the menu: a click to the talk screen, then a click every 0.4 s or so through the king's lines; true
    // once a level shows.
    bool intoALevel(double talkSeconds = 20, double levelSeconds = 60) const {
        clickAt(400, 300);
        EXPECT_TRUE(reachScreen(isTalk, talkSeconds)) << "no talk screen after a click";
        int ticks = 0;
        return reachScreen(isLevel, levelSeconds, [&] {
            if (++ticks % 4 == 0) xdo({"click", "1"});
        });
    }

private:
    bool look() const {
        return runAndWait({_xwd, "-root", "-silent", "-display", std::getenv("DISPLAY"), "-out", _dump}) == 0;
    }

    std::string _dump;
    std::string _xwd;
    std::string _xdotool;
};

// The real program played through X input events as a user would: the logo, the menu after it, a click to the
// king's talk, clicks through his lines into the first level, Escape back to the menu; then a second run: a click to
// the talk, clicks into the level, where the player stands still until the enemies' bullets have taken every heart
// (about 15 to 30 s), the score screen, a click back to the menu, and Escape to quit. Every screen is waited for by
// polling the screen against a deadline well above what it needs, so a loaded machine only makes the test slower.
TEST(QuilboWindow, PlayedThroughItsScreensWithXInput) {
    if (which("Xvfb").empty()) GTEST_SKIP() << "Xvfb is not installed (package xvfb)";
    if (which("xwd").empty() || which("xdotool").empty())
        GTEST_SKIP() << "xwd (x11-apps) or xdotool is not installed";
    OwnDisplay display;
    ASSERT_TRUE(display.server().start("800x600x24", {"-wr"})) << "could not start Xvfb";
    const ScreenWatch watch(
        (std::filesystem::temp_directory_path() / ("quilbo-play-" + std::to_string(::getpid()) + ".xwd")).string());

    pid_t game = spawnGame();
    ASSERT_GT(game, 0);
    EXPECT_TRUE(watch.reachScreen(isLogo, 20)) << "no logo";
    ASSERT_TRUE(watch.reachScreen(isMenu, 30)) << "no menu after the logo";
    EXPECT_TRUE(watch.intoALevel()) << "no level after clicking through the talk";
    watch.xdo({"key", "Escape"});
    ASSERT_TRUE(watch.reachScreen(isMenu, 20)) << "Escape in the level did not show the menu";

    EXPECT_TRUE(watch.intoALevel()) << "no level after clicking through the talk of the second run";
    // Twice in a row: a level can be flooded red for a moment.
    EXPECT_TRUE(watch.reachScreen(isScore, 120, {}, 2)) << "no score screen after standing still in the level";
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    watch.xdo({"click", "1"});
    EXPECT_TRUE(watch.reachScreen(isMenu, 20)) << "a click on the score screen did not show the menu";
    watch.xdo({"key", "Escape"});
    EXPECT_EQ(waitFor(game, std::chrono::seconds(20)), 0) << "Escape on the menu did not end the program";
}

// The replay toolbar of the debugger overlay, as a user drives it: in a level, back-quote shows the overlay and a
// click on the record button restarts the game from the logo and records; after a few seconds of moving the
// pointer about on the title menu, a second click stops the recording and a click on restart plays it back from
// the logo. The game replays to the menu, goes on running after the replay, and quits on Escape there. At 800x600
// the toolbar stands in the overlay's title bar: the record button at (373, 7), restart at (409, 7); the record
// button shows red while recording and a light grey square while replaying. While a replay records or plays the
// game's time runs with its steps, so a slow machine slows those screens down: their deadlines are long.
TEST(QuilboWindow, RecordsAndReplaysFromTheDebuggerToolbar) {
    if (which("Xvfb").empty()) GTEST_SKIP() << "Xvfb is not installed (package xvfb)";
    if (which("xwd").empty() || which("xdotool").empty())
        GTEST_SKIP() << "xwd (x11-apps) or xdotool is not installed";
    OwnDisplay display;
    ASSERT_TRUE(display.server().start("800x600x24", {"-wr"})) << "could not start Xvfb";
    const ScreenWatch watch(
        (std::filesystem::temp_directory_path() / ("quilbo-vcr-" + std::to_string(::getpid()) + ".xwd")).string());
    auto recordingShown = [&] {
        const int p = watch.pixel(373, 7);
        return ((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) < 100;
    };
    auto replayingShown = [&] {
        const int p = watch.pixel(373, 7);
        return ((p >> 16) & 0xFF) > 180 && ((p >> 8) & 0xFF) > 180 && (p & 0xFF) > 180;
    };
    auto idleShown = [&] { return !recordingShown() && !replayingShown(); };

    pid_t game = spawnGame();
    ASSERT_GT(game, 0);
    ASSERT_TRUE(watch.reachScreen(isMenu, 40)) << "no menu after the logo";
    ASSERT_TRUE(watch.intoALevel()) << "no level after clicking through the talk";

    watch.xdo({"key", "grave"});
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    watch.clickAt(373, 7);
    EXPECT_TRUE(watch.reach(recordingShown, 10)) << "the record button did not show a recording";
    watch.xdo({"key", "grave"});  // the overlay's windows would hide much of the screens
    EXPECT_TRUE(watch.reachScreen(isLogo, 10)) << "recording did not restart the game from the logo";
    ASSERT_TRUE(watch.reachScreen(isMenu, 90)) << "no menu in the recording";
    for (int i = 0; i < 6; ++i) {
        watch.xdo({"mousemove", std::to_string(200 + 80 * i), std::to_string(150 + 50 * (i % 3))});
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }

    watch.xdo({"key", "grave"});
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    watch.clickAt(373, 7);
    EXPECT_TRUE(watch.reach(idleShown, 10)) << "the recording did not stop";
    watch.clickAt(409, 7);
    EXPECT_TRUE(watch.reach(replayingShown, 10)) << "restart did not start the replay";
    watch.xdo({"key", "grave"});
    EXPECT_TRUE(watch.reachScreen(isLogo, 10)) << "the replay did not start from the logo";
    EXPECT_TRUE(watch.reachScreen(isMenu, 90)) << "the replay did not reach the menu";
    watch.xdo({"key", "grave"});
    EXPECT_TRUE(watch.reach(idleShown, 60)) << "the replay did not end";
    watch.xdo({"key", "grave"});
    std::this_thread::sleep_for(std::chrono::seconds(2));
    EXPECT_EQ(::waitpid(game, nullptr, WNOHANG), 0) << "the game ended during or after the replay";
    EXPECT_TRUE(watch.reachScreen(isMenu, 10)) << "the game did not go on after the replay";

    watch.xdo({"key", "Escape"});
    EXPECT_EQ(waitFor(game, std::chrono::seconds(20)), 0) << "Escape on the menu did not end the program";
}

// A volume key, then Escape on the title menu at once, as a player turning the sound down on the way out: the
// program ends before the sound tray has slid away, and the new volume is in the save slot all the same.
TEST(QuilboWindow, AVolumeChangeJustBeforeQuittingIsKept) {
    if (which("Xvfb").empty()) GTEST_SKIP() << "Xvfb is not installed (package xvfb)";
    if (which("xwd").empty() || which("xdotool").empty())
        GTEST_SKIP() << "xwd or xdotool is not installed (x11-apps, xdotool)";
    OwnDisplay display;
    ASSERT_TRUE(display.server().start("800x600x24", {"-wr"})) << "could not start Xvfb";
    fixtures::TempFolder data;
    const char* saved = std::getenv("XDG_DATA_HOME");
    const std::string previous = saved ? saved : "";
    ::setenv("XDG_DATA_HOME", data.path().c_str(), 1);
    const ScreenWatch watch(data / "screen.xwd");

    pid_t game = spawnGame();
    ASSERT_GT(game, 0);
    EXPECT_TRUE(watch.reachScreen(isMenu, 90)) << "no menu after the logo";
    watch.xdo({"mousemove", "400", "300"});
    watch.xdo({"key", "minus", "Escape"});
    EXPECT_EQ(waitFor(game, std::chrono::seconds(20)), 0) << "Escape on the menu did not end the program";

    std::ifstream in(data / "QUILBO/gx.json");
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const rt::AnonPtr stored = text.empty() ? nullptr : rt::Json::parse(text).asAnon();
    const rt::AnonPtr sound = stored ? stored->get("sound").asAnon() : nullptr;
    ASSERT_NE(sound, nullptr) << "no volume saved: \"" << text << "\"";
    EXPECT_NEAR(sound->get("volume").asNumber(), 0.4, 1e-9);  // one step down from the first run's 0.5
    if (saved)
        ::setenv("XDG_DATA_HOME", previous.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
}

// Back-quote shows the debugger overlay over the running game and hides it again, seen through the log window's
// half-transparent grey (0x7f7f7f7f) in the bottom-left corner. The first screens are made of saturated colours
// (reds, yellow, purple: one channel near 0 nearly everywhere), which the grey lifts to half their value plus 63:
// every channel of a covered pixel lies in 63..190. The screens animate, so the test counts sample points rather
// than comparing a pixel with an earlier one.
TEST(QuilboWindow, BackQuoteShowsAndHidesTheDebuggerOverlay) {
    if (which("Xvfb").empty()) GTEST_SKIP() << "Xvfb is not installed (package xvfb)";
    const std::string xwd = which("xwd"), xdotool = which("xdotool");
    if (xwd.empty() || xdotool.empty()) GTEST_SKIP() << "xwd or xdotool is not installed (x11-apps, xdotool)";
    OwnDisplay display;
    ASSERT_TRUE(display.server().start("800x600x24", {"-wr"})) << "could not start Xvfb";
    const std::string dump =
        (std::filesystem::temp_directory_path() / ("quilbo-debugger-" + std::to_string(::getpid()) + ".xwd")).string();
    // At 800x600 the overlay is 800x600 too; its log window covers (8, 442) to (396, 592).
    const std::vector<std::pair<int, int>> logWindow = {{50, 480}, {100, 520}, {200, 560}, {300, 500}, {350, 470}};
    const auto greyed = [](int p) {
        for (int shift : {0, 8, 16})
            if (((p >> shift) & 0xFF) < 58 || ((p >> shift) & 0xFF) > 195) return false;
        return true;
    };
    const auto saturated = [](int p) {
        return ((p >> 16) & 0xFF) < 50 || ((p >> 8) & 0xFF) < 50 || (p & 0xFF) < 50;
    };
    // Waits up to ten seconds for at least four of the five sample points to pass.
    auto waitForMost = [&](const std::function<bool(int)>& accept) {
        for (int i = 0; i < 100; ++i) {
            if (runAndWait({xwd, "-root", "-silent", "-display", std::getenv("DISPLAY"), "-out", dump}) == 0) {
                const XwdImage image(dump);
                int passed = 0;
                for (auto [x, y] : logWindow) passed += accept(image.pixel(x, y)) ? 1 : 0;
                if (passed >= 4) return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    };

    pid_t game = spawnGame();
    ASSERT_GT(game, 0);
    // The root window is white (-wr) until the game covers it.
    EXPECT_TRUE(waitForMost(saturated)) << "the game never covered the screen";
    // The keyboard only gets keys once the window has the pointer and the focus.
    runAndWait({xdotool, "mousemove", "400", "300"});
    runAndWait({xdotool, "key", "grave"});
    EXPECT_TRUE(waitForMost(greyed)) << "back-quote did not show the overlay";
    runAndWait({xdotool, "key", "grave"});
    EXPECT_TRUE(waitForMost(saturated)) << "back-quote did not hide the overlay";

    ::kill(game, SIGTERM);
    EXPECT_EQ(waitFor(game, std::chrono::seconds(10)), 0);
    std::filesystem::remove(dump);
}

}  // namespace
