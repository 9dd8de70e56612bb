#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "runtime/Json.h"
#include "window/GameWindow.h"

namespace {

using namespace window;
using testsupport::runAndWait;

using QuilboWindow = GameWindow;

// With no X server to open its window on (the fixture's own is not started).
TEST_F(QuilboWindow, WithoutADisplaySaysSoAndFails) {
    const fixtures::EnvironmentVariable noWayland("WAYLAND_DISPLAY", std::nullopt);
    const fixtures::EnvironmentVariable anyDriver("SDL_VIDEODRIVER", std::nullopt);
    EXPECT_EQ(runAndWait({quilbo}), 1);
}

// The full-screen window covers the white root with the logo screen's red background, and closing it (SIGTERM
// arrives as a quit request) ends the program cleanly. A sanitiser build checks the game's leaks at exit like any
// test's (the one known leak of the system's D-Bus library is suppressed in the platform layer).
TEST_F(QuilboWindow, OpensFullScreenAndClosesCleanly) {
    startServer();
    launch();
    EXPECT_TRUE(reach([&] { return logoRed(pixel(0, 0)) && logoRed(pixel(799, 599)); }))
        << "the window never covered the screen";
    ::kill(game, SIGTERM);
    EXPECT_EQ(waitForExit(), 0);
}

// When its X server goes away under its open window, the program ends (with the error status of the X library)
// instead of hanging.
TEST_F(QuilboWindow, EndsWhenTheXServerGoesAway) {
    startServer("640x480x24");
    launch();
    ASSERT_TRUE(reach([&] { return logoRed(pixel(0, 0)); })) << "the window never covered the screen";
    stopServer();
    const int status = waitForExit();
    ASSERT_NE(status, -1) << "the game hung after losing its X server";
    EXPECT_EQ(status, 1) << "the game did not end with the X library's error status";
}

// The program played through X input events as a user would: the logo, the menu after it, a click to the king's
// talk, clicks through his lines into the first level, Escape back to the menu; then a second run: a click to the
// talk, clicks into the level, where the player stands still until the enemies' bullets have taken every heart
// (15 to 30 s of game time), the score screen, a click back to the menu, and Escape to quit.
TEST_F(QuilboWindow, PlayedThroughItsScreensWithXInput) {
    startServer();
    launch();
    EXPECT_TRUE(reachScreen(isLogo)) << "no logo";
    ASSERT_TRUE(reachScreen(isMenu)) << "no menu after the logo";
    ASSERT_TRUE(intoALevel()) << "no level after clicking through the talk";
    key("Escape");
    ASSERT_TRUE(reachScreen(isMenu)) << "Escape in the level did not show the menu";

    ASSERT_TRUE(intoALevel()) << "no level after clicking through the talk of the second run";
    // Twice in a row: a level can be flooded red for a moment. The game's time runs with its steps, which a loaded
    // machine slows down: more than the usual deadline.
    ASSERT_TRUE(reachScreen(isScore, 3 * HANG, 2)) << "no score screen after standing still in the level";
    xdo({"click", "1"});
    EXPECT_TRUE(reachScreen(isMenu)) << "a click on the score screen did not show the menu";
    key("Escape");
    EXPECT_EQ(waitForExit(), 0) << "Escape on the menu did not end the program";
}

// The replay toolbar of the debugger overlay, as a user drives it: in a level, back-quote shows the overlay and a
// click on the record button restarts the game from the logo and records; after some moves of the pointer on the
// title menu, a second click stops the recording and a click on restart plays it back from the logo. The game
// replays to the menu, goes on running after the replay, and quits on Escape there. At 800x600 the toolbar stands in
// the overlay's title bar: the record button at (373, 7), restart at (409, 7); the record button shows red while
// recording and a light grey square while replaying. The toolbar acts on a click only while the overlay is shown, so
// every click on it waits until the overlay is on the screen.
TEST_F(QuilboWindow, RecordsAndReplaysFromTheDebuggerToolbar) {
    auto recordingShown = [&] {
        const int p = pixel(373, 7);
        return ((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) < 100;
    };
    auto replayingShown = [&] {
        const int p = pixel(373, 7);
        return ((p >> 16) & 0xFF) > 180 && ((p >> 8) & 0xFF) > 180 && (p & 0xFF) > 180;
    };
    auto idleShown = [&] { return overlayShown(screen()) && !recordingShown() && !replayingShown(); };
    auto showOverlay = [&] {
        key("grave");
        ASSERT_TRUE(reach([&] { return overlayShown(screen()); })) << "back-quote did not show the overlay";
    };

    startServer();
    launch();
    ASSERT_TRUE(reachScreen(isMenu)) << "no menu after the logo";
    ASSERT_TRUE(intoALevel()) << "no level after clicking through the talk";

    ASSERT_NO_FATAL_FAILURE(showOverlay());
    clickAt(373, 7);
    EXPECT_TRUE(reach(recordingShown)) << "the record button did not show a recording";
    key("grave");  // the overlay's windows would hide much of the screens
    EXPECT_TRUE(reachScreen(isLogo)) << "recording did not restart the game from the logo";
    ASSERT_TRUE(reachScreen(isMenu)) << "no menu in the recording";
    for (int i = 0; i < 6; ++i) {
        xdo({"mousemove", std::to_string(200 + 80 * i), std::to_string(150 + 50 * (i % 3))});
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }

    ASSERT_NO_FATAL_FAILURE(showOverlay());
    clickAt(373, 7);
    EXPECT_TRUE(reach(idleShown)) << "the recording did not stop";
    clickAt(409, 7);
    EXPECT_TRUE(reach(replayingShown)) << "restart did not start the replay";
    key("grave");
    EXPECT_TRUE(reachScreen(isLogo)) << "the replay did not start from the logo";
    EXPECT_TRUE(reachScreen(isMenu)) << "the replay did not reach the menu";
    ASSERT_NO_FATAL_FAILURE(showOverlay());
    EXPECT_TRUE(reach(idleShown)) << "the replay did not end";
    key("grave");
    std::this_thread::sleep_for(std::chrono::seconds(2));
    EXPECT_TRUE(running()) << "the game ended during or after the replay";
    EXPECT_TRUE(reachScreen(isMenu)) << "the game did not go on after the replay";

    key("Escape");
    EXPECT_EQ(waitForExit(), 0) << "Escape on the menu did not end the program";
}

// A volume key, then Escape on the title menu at once, as a player turning the sound down on the way out: the
// program ends before the sound tray has slid away, and the new volume is in the save slot all the same.
TEST_F(QuilboWindow, AVolumeChangeJustBeforeQuittingIsKept) {
    startServer();
    launch();
    ASSERT_TRUE(reachScreen(isMenu)) << "no menu after the logo";
    xdo({"mousemove", "400", "300"});
    xdo({"key", "minus", "Escape"});
    EXPECT_EQ(waitForExit(), 0) << "Escape on the menu did not end the program";

    std::ifstream in(files / "data/QUILBO/gx.json");
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const rt::AnonPtr stored = text.empty() ? nullptr : rt::Json::parse(text).asAnon();
    const rt::AnonPtr sound = stored ? stored->get("sound").asAnon() : nullptr;
    ASSERT_NE(sound, nullptr) << "no volume saved: \"" << text << "\"";
    EXPECT_NEAR(sound->get("volume").asNumber(), 0.4, 1e-9);  // one step down from the first run's 0.5
}

// Back-quote shows the debugger overlay over the running game and hides it again, seen through the log window's
// grey.
TEST_F(QuilboWindow, BackQuoteShowsAndHidesTheDebuggerOverlay) {
    startServer();
    launch();
    // The root window is white until the game covers it.
    EXPECT_TRUE(reach([&] { return overlayHidden(screen()); })) << "the game never covered the screen";
    // The keyboard only gets keys once the window has the pointer and the focus.
    xdo({"mousemove", "400", "300"});
    key("grave");
    EXPECT_TRUE(reach([&] { return overlayShown(screen()); })) << "back-quote did not show the overlay";
    key("grave");
    EXPECT_TRUE(reach([&] { return overlayHidden(screen()); })) << "back-quote did not hide the overlay";

    ::kill(game, SIGTERM);
    EXPECT_EQ(waitForExit(), 0);
}

}  // namespace
