#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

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

// Starts the game. The system's X and D-Bus client libraries keep a few blocks until exit that the leak checker of a
// sanitiser build would report as the game's, so it is off for the game; leaks of our own code are checked by the
// headless tests.
pid_t spawnGame() {
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string saved = asan ? asan : "";
    ::setenv("ASAN_OPTIONS", (saved.empty() ? "" : saved + ":").append("detect_leaks=0").c_str(), 1);
    pid_t game = spawn({quilbo});
    if (asan)
        ::setenv("ASAN_OPTIONS", saved.c_str(), 1);
    else
        ::unsetenv("ASAN_OPTIONS");
    return game;
}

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

// Back-quote shows the debugger overlay over the running game and hides it again: the log window's translucent
// grey background lies over the black screen in the bottom-left corner only while the overlay is shown.
TEST(QuilboWindow, BackQuoteShowsAndHidesTheDebuggerOverlay) {
    if (which("Xvfb").empty()) GTEST_SKIP() << "Xvfb is not installed (package xvfb)";
    const std::string xwd = which("xwd"), xdotool = which("xdotool");
    if (xwd.empty() || xdotool.empty()) GTEST_SKIP() << "xwd or xdotool is not installed (x11-apps, xdotool)";
    OwnDisplay display;
    ASSERT_TRUE(display.server().start("800x600x24", {"-wr"})) << "could not start Xvfb";
    const std::string dump =
        (std::filesystem::temp_directory_path() / ("quilbo-debugger-" + std::to_string(::getpid()) + ".xwd")).string();
    // At 800x600 the overlay is 800x600 too; its log window covers (8, 442) to (396, 592).
    auto logPixel = [&] {
        if (runAndWait({xwd, "-root", "-silent", "-display", std::getenv("DISPLAY"), "-out", dump}) != 0) return -1;
        return xwdPixel(dump, 100, 520);
    };
    auto waitForPixel = [&](auto accept) {
        for (int i = 0; i < 100; ++i) {
            if (accept(logPixel())) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    };
    // 0x7f7f7f7f over black.
    auto grey = [](int p) {
        if (p < 0) return false;
        for (int shift : {0, 8, 16})
            if (std::abs(((p >> shift) & 0xFF) - 63) > 3) return false;
        return true;
    };

    pid_t game = spawnGame();
    ASSERT_GT(game, 0);
    EXPECT_TRUE(waitForPixel([](int p) { return p == 0x000000; })) << "the game never covered the screen";
    // The keyboard only gets keys once the window has the pointer and the focus.
    runAndWait({xdotool, "mousemove", "400", "300"});
    runAndWait({xdotool, "key", "grave"});
    EXPECT_TRUE(waitForPixel(grey)) << "back-quote did not show the overlay";
    runAndWait({xdotool, "key", "grave"});
    EXPECT_TRUE(waitForPixel([](int p) { return p == 0x000000; })) << "back-quote did not hide the overlay";

    ::kill(game, SIGTERM);
    EXPECT_EQ(waitFor(game, std::chrono::seconds(10)), 0);
    std::filesystem::remove(dump);
}

}  // namespace
