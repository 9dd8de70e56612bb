/*
 * Runs the program's window on a real X server, draws a 40x30 red square at (10, 10) over a blue
 * background, and checks the screen's pixels. Each screen test skips unless the tools are present,
 * starts a VirtualDisplay, and collects warnings through a swapped sink. Lib is reset around each
 * create call. On the eighth frame a listener takes a screenshot of the root window with xwd and
 * calls Lib::exit, which lets create return. The last test points DISPLAY at a server that is not
 * there and expects create to fail with one warning.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "platform/Lib.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/system/Warnings.h"
#include "support/EnvironmentVariable.h"
#include "support/TempFolder.h"
#include "support/X11Session.h"

namespace {

using namespace testsupport;

TEST(Window, ShowsTheCompositedSceneOnARealXServer) {
    // Skips only when there is neither an Xvfb binary nor a DISPLAY already set.
    if (which("Xvfb").empty() && !std::getenv("DISPLAY")) GTEST_SKIP() << "Xvfb is not installed (package xvfb)";
    std::string xwd = which("xwd");
    if (xwd.empty()) GTEST_SKIP() << "xwd is not installed (package x11-apps); cannot take a screenshot";
    VirtualDisplay display;
    ASSERT_TRUE(display.start()) << "could not start Xvfb";

    std::vector<std::string> warnings;
    // The sink is swapped before create, so that a failed open can report its first warning in the
    // assertion below.
    auto oldSink = native::Warnings::setSink([&](const std::string& m) { warnings.push_back(m); });
    native::Lib::reset();
    const fixtures::TempFolder folder;
    const std::string dump = folder / "screen.xwd";
    int frames = 0, shot = -1, stageW = 0;
    // The setup callback runs inside create. 0x0000FF is the background colour that the blue
    // probes expect, and create returns false when no window could be opened.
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
                // Seven frames go by first, so the composited scene is on the screen before xwd
                // reads it. shot keeps runAndWait's result, and 0 means xwd succeeded.
                if (++frames < 8) return;
                shot = runAndWait({xwd, "-root", "-silent", "-display", std::getenv("DISPLAY"), "-out", dump});
                native::Lib::exit();
            });
        },
        // Not HARDWARE: were the window surface unavailable, that would mean Mesa's software GL, whose driver leaks a
        // little memory that the sanitiser build would report; the frame reaches the screen the same way.
        0, 0, 60, 0x0000FF, native::Lib::FULLSCREEN | native::Lib::RESIZABLE, "window test");
    // The old sink goes back and Lib is reset before any assertion, so a failing ASSERT does not
    // leave them changed for later tests.
    native::Warnings::setSink(std::move(oldSink));
    native::Lib::reset();
    ASSERT_TRUE(opened) << (warnings.empty() ? "" : warnings[0]);
    EXPECT_GT(stageW, 0);
    ASSERT_EQ(shot, 0) << "xwd failed";
    // With TOP_LEFT and NO_SCALE, stage pixels are screen pixels. (20, 20) lies inside the square,
    // which spans x 10–50 and y 10–40. (100, 100) lies outside it and shows the background.
    EXPECT_EQ(xwdPixel(dump, 20, 20), 0xFF0000);
    EXPECT_EQ(xwdPixel(dump, 100, 100), 0x0000FF);
}

// Frames the window shows scaled or placed: the stage is set to part of the screen's size and the scale mode
// stretches it back over the screen, or leaves it unscaled where the alignment puts it, black around it. Probes are
// in stage pixels of a 40x30 red square at (10, 10) on blue, mapped to the screen as the case's mode places them.
TEST(Window, ShowsScaledFramesWhereTheScaleModePutsThem) {
    if (which("Xvfb").empty() && !std::getenv("DISPLAY")) GTEST_SKIP() << "Xvfb is not installed (package xvfb)";
    std::string xwd = which("xwd");
    if (xwd.empty()) GTEST_SKIP() << "xwd is not installed (package x11-apps); cannot take a screenshot";
    VirtualDisplay display;
    ASSERT_TRUE(display.start()) << "could not start Xvfb";

    struct Probe {
        double x, y;  // stage pixels
        int colour;
    };
    struct Case {
        const char* name;
        native::StageScaleMode mode;
        native::StageAlign align;
        int divideX, divideY;  // the stage is the screen's size divided by these
    };
    const Case cases[] = {
        {"show all, half size", native::StageScaleMode::SHOW_ALL, native::StageAlign::TOP_LEFT, 2, 2},
        {"exact fit, half width", native::StageScaleMode::EXACT_FIT, native::StageAlign::TOP_LEFT, 2, 1},
        {"no border, half size", native::StageScaleMode::NO_BORDER, native::StageAlign::TOP_LEFT, 2, 2},
        // Unscaled, so drawn in place in the window, off its left edge.
        {"show all, half width, centred", native::StageScaleMode::SHOW_ALL, native::StageAlign::CENTER, 2, 1},
    };
    // Two probes sit just inside the square's corners, and four sit just outside it: to the left,
    // right, below and above.
    const Probe probes[] = {{12, 12, 0xFF0000}, {48, 38, 0xFF0000}, {8, 12, 0x0000FF},
                            {52, 20, 0x0000FF}, {20, 42, 0x0000FF}, {30, 8, 0x0000FF}};
    const fixtures::TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> warnings;
        auto oldSink = native::Warnings::setSink([&](const std::string& m) { warnings.push_back(m); });
        native::Lib::reset();
        const std::string dump = folder / "screen.xwd";
        int frames = 0, shot = -1, screenW = 0, screenH = 0;
        bool opened = native::Lib::create(
            [&] {
                auto stage = native::Lib::get_stage();
                screenW = stage->get_stageWidth();
                screenH = stage->get_stageHeight();
                stage->align = c.align;
                stage->scaleMode = c.mode;
                // The stage is made smaller than the screen, so the scale mode has to stretch it
                // or place it.
                stage->_setSize(screenW / c.divideX, screenH / c.divideY);
                auto square = std::make_shared<native::Sprite>();
                square->get_graphics()->beginFill(0xFF0000);
                square->get_graphics()->drawRect(10, 10, 40, 30);
                native::Lib::get_current()->addChild(square);
                stage->addEventListener(native::Event::ENTER_FRAME, [&](const native::EventPtr&) {
                    if (++frames < 8) return;
                    shot = runAndWait(
                        {xwd, "-root", "-silent", "-display", std::getenv("DISPLAY"), "-out", dump});
                    native::Lib::exit();
                });
            },
            0, 0, 60, 0x0000FF, native::Lib::FULLSCREEN, "window test");
        native::Warnings::setSink(std::move(oldSink));
        native::Lib::reset();
        ASSERT_TRUE(opened) << (warnings.empty() ? "" : warnings[0]);
        ASSERT_EQ(shot, 0) << "xwd failed";
        ASSERT_GT(screenW, 0);
        // Repeats the placement that each mode should produce, with the same integer division used
        // in _setSize. For a 1024x768 screen, "show all, half size" gives a 512x384 stage with sx
        // = sy = 2, so probe (12, 12) lands on (24, 24). In the centred half-width case, sx = 2
        // and sy = 1, so min gives 1. The stage is unscaled, and left = (1024 - 512) / 2 = 256.
        const double stageW = screenW / c.divideX, stageH = screenH / c.divideY;
        double sx = double(screenW) / stageW, sy = double(screenH) / stageH;
        if (c.mode == native::StageScaleMode::SHOW_ALL) sx = sy = std::min(sx, sy);
        if (c.mode == native::StageScaleMode::NO_BORDER) sx = sy = std::max(sx, sy);
        const bool centred = c.align == native::StageAlign::CENTER;
        const double left = centred ? (screenW - stageW * sx) / 2 : 0, top = centred ? (screenH - stageH * sy) / 2 : 0;
        for (const Probe& p : probes) {
            // static_cast truncates toward zero, so a probe maps to the screen pixel that holds
            // its scaled position.
            const int x = static_cast<int>(left + p.x * sx), y = static_cast<int>(top + p.y * sy);
            EXPECT_EQ(xwdPixel(dump, x, y), p.colour) << "stage pixel " << p.x << ", " << p.y;
        }
        // Only when the stage leaves a margin: the column just left of it, at mid height, must
        // show black rather than the background colour.
        if (left >= 1) {
            EXPECT_EQ(xwdPixel(dump, static_cast<int>(left) - 1, screenH / 2), 0x000000);
        }
    }
}

TEST(Window, WithoutADisplayCreateSaysSoAndReturns) {
    std::vector<std::string> warnings;
    bool called = false;
    {
        // Nothing listens on this display. create must fail without running the setup callback,
        // and it must send exactly one warning that mentions xvfb-run.
        const fixtures::EnvironmentVariable nowhere("DISPLAY", ":12345");  // nothing listens there
        auto oldSink = native::Warnings::setSink([&](const std::string& m) { warnings.push_back(m); });
        native::Lib::reset();
        EXPECT_FALSE(native::Lib::create([&] { called = true; }, 100, 100));
        native::Warnings::setSink(std::move(oldSink));
    }
    EXPECT_FALSE(called);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("xvfb-run"), std::string::npos) << warnings[0];
}

}  // namespace
