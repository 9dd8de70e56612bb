/*
 * Tests the debugger overlay that the headless game creates: the log, watch and stats windows,
 * their shared bounds and layout presets, and resize limits. It also covers dragging and resizing
 * through stage pointer events, holding the pointer, draw order over the game, the toggle keys,
 * key ownership while a watched value is edited, and destroy. The fixture runs one frame so the
 * windows attach to the stage's pointer events before any input. show sets both the overlay's
 * visible flag and the game's _debuggerUp, the same pair the toggle keys change. All geometry
 * assumes a 640 x 480 overlay with bounds from (8, 19) to (632, 472).
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/GxCamera.h"
#include "engine/HeadlessGame.h"
#include "engine/system/GxDebugger.h"
#include "engine/system/GxWindow.h"
#include "engine/system/debug/Log.h"
#include "engine/system/debug/Perf.h"
#include "engine/system/debug/Watch.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Graphics.h"
#include "platform/text/TextField.h"
#include "platform/ui/Mouse.h"

namespace {

struct Box {
    double x, y, w, h;
    bool operator==(const Box&) const = default;
};
// Lets gtest print a mismatching Box as its four numbers.
std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << "(" << b.x << ", " << b.y << ", " << b.w << ", " << b.h << ")";
}
// The window's width and height are cast so the whole Box compares as doubles.
Box box(const GxWindow& w) { return {w.x, w.y, static_cast<double>(w._width), static_cast<double>(w._height)}; }

class GxDebuggerTest : public enginetest::HeadlessGame {
protected:
    void SetUp() override {
        HeadlessGame::SetUp();
        frames(1);  // the windows hook to the stage's pointer events on their first frame
    }
    GxDebugger& debugger() { return *game->_debugger; }
    void show(bool up) {
        debugger().visible = up;
        game->_debuggerUp = up;
    }
};

TEST_F(GxDebuggerTest, TheGameMakesAHiddenOverlayOnTheStageAboveItself) {
    ASSERT_NE(game->_debugger, nullptr);
    EXPECT_EQ(game->getDebugger(), game->_debugger);
    EXPECT_FALSE(debugger().visible);
    EXPECT_FALSE(debugger().hasMouse);
    // A higher child index puts the overlay above the game in the stage's draw order.
    EXPECT_GT(stage->getChildIndex(game->_debugger), stage->getChildIndex(game));
    EXPECT_EQ(debugger()._screen->x, 640);
    EXPECT_EQ(debugger()._screen->y, 480);
    ASSERT_TRUE(debugger().log && debugger().watch && debugger().perf);
    EXPECT_EQ(debugger().log->_title->get_text(), "log");
    EXPECT_EQ(debugger().watch->_title->get_text(), "watch");
    EXPECT_EQ(debugger().perf->_title->get_text(), "stats");
    // The statistics window is a fixed 90 x 110 without a handle.
    EXPECT_EQ(debugger().perf->_handle, nullptr);
    EXPECT_EQ(debugger().perf->_width, 90);
    EXPECT_EQ(debugger().perf->_height, 110);
    EXPECT_NE(debugger().log->_handle, nullptr);
}

TEST_F(GxDebuggerTest, TheTitleNamesTheLibraryAndTheBuildKind) {
    bool found = false;
    for (const auto& child : debugger()._childList())
        if (auto text = std::dynamic_pointer_cast<native::TextField>(child)) {
            EXPECT_EQ(text->get_text(), "VexaGx v1.09 [debug]");
            EXPECT_EQ(text->get_defaultTextFormat()->size, 12);
            EXPECT_EQ(text->get_defaultTextFormat()->color, 0xffffff);
            found = true;
        }
    EXPECT_TRUE(found);
}

TEST_F(GxDebuggerTest, WindowsShareTheBoundsBelowTheTitleBar) {
    // The bounds are inset 8 on each side and 19 from the top: 8 + 624 = 632 and 19 + 453 = 472.
    // maxSize equals the bounds' size.
    const auto& bounds = *debugger().log->_bounds;
    EXPECT_EQ(bounds.x, 8);
    EXPECT_EQ(bounds.y, 19);
    EXPECT_EQ(bounds.width, 624);
    EXPECT_EQ(bounds.height, 453);
    EXPECT_EQ(debugger().log->maxSize->x, 624);
    EXPECT_EQ(debugger().log->maxSize->y, 453);
}

struct LayoutCase {
    int code;
    Box log, watch;
    double perfX, perfY;
};

class Layouts : public GxDebuggerTest, public ::testing::WithParamInterface<LayoutCase> {};

// 640 x 480 overlay; the bounds run from (8, 19) to (632, 472).
TEST_P(Layouts, SizeAndPlaceTheWindowsInsideTheBounds) {
    const LayoutCase& c = GetParam();
    // Code 0 places log and watch side by side on the bottom edge: 352 + 120 = 472, 324 = 8 + 308
    // + 8, and 324 + 308 = 632. Stats sits top right at 632 − 90 = 542. Code 3 moves stats down to
    // 472 − 110 = 362, and code 9 yields the same boxes as code 0.
    GxG::setDebuggerLayout(c.code);
    EXPECT_EQ(box(*debugger().log), c.log);
    EXPECT_EQ(box(*debugger().watch), c.watch);
    EXPECT_EQ(debugger().perf->x, c.perfX);
    EXPECT_EQ(debugger().perf->y, c.perfY);
}

INSTANTIATE_TEST_SUITE_P(Table, Layouts,
                         ::testing::Values(LayoutCase{0, {8, 352, 308, 120}, {324, 352, 308, 120}, 542, 19},
                                           LayoutCase{1, {8, 404, 160, 68}, {472, 404, 160, 68}, 542, 19},
                                           LayoutCase{2, {8, 232, 308, 240}, {324, 232, 308, 240}, 542, 19},
                                           LayoutCase{3, {8, 19, 308, 120}, {324, 19, 308, 120}, 542, 362},
                                           LayoutCase{4, {8, 19, 213, 222}, {8, 250, 213, 222}, 542, 19},
                                           LayoutCase{5, {419, 19, 213, 222}, {419, 250, 213, 222}, 8, 19},
                                           LayoutCase{9, {8, 352, 308, 120}, {324, 352, 308, 120}, 542, 19}));

TEST_F(GxDebuggerTest, ResetLayoutPutsMovedWindowsBack) {
    debugger().log->reposition(100, 100);
    // The reset returns the log window to the code-0 box no matter where it was moved.
    GxG::resetDebuggerLayout();
    EXPECT_EQ(box(*debugger().log), (Box{8, 352, 308, 120}));
}

TEST_F(GxDebuggerTest, ResizeTakesAbsoluteValuesWithinTheLimits) {
    auto& log = *debugger().log;
    // The negative width is taken as 200, and the height of 10 is raised to the minimum of 30.
    log.resize(-200, 10);
    EXPECT_EQ(log._width, 200);
    EXPECT_EQ(log._height, 30);
    // Oversized values are clamped to maxSize, 624 x 453.
    log.resize(5000, 5000);
    EXPECT_EQ(log._width, 624);
    EXPECT_EQ(log._height, 453);
    // The parts follow the size: title bar and shadow as wide, background below the title bar, handle in the corner.
    EXPECT_EQ(log._header->get_width(), 624);
    // The title bar takes the top 15 rows, so the background fills the rest.
    EXPECT_EQ(log._background->get_height(), 453 - 15);
    EXPECT_EQ(log._shadow->y, 453);
    EXPECT_EQ(log._handle->x + log._handle->get_width(), 624);
    EXPECT_EQ(log._handle->y + log._handle->get_height(), 453);
}

TEST_F(GxDebuggerTest, DraggingTheTitleBarMovesTheWindowUntilTheButtonIsReleased) {
    show(true);
    auto& log = *debugger().log;  // (8, 352), 308 x 120
    // (100, 358) is on the log's title bar, 6 rows below its top; hovering raises the title alpha
    // to 1.
    moveTo(100, 358);
    frames(1);
    EXPECT_EQ(log._title->alpha, 1);
    button(true, 100, 358);
    moveTo(150, 300);
    frames(1);
    EXPECT_TRUE(log._dragging);
    // The window moves by the pointer's travel from the press point, (+50, −58): 8 + 50 = 58 and
    // 352 − 58 = 294.
    EXPECT_EQ(log.x, 58);
    EXPECT_EQ(log.y, 294);
    button(false, 600, 20);  // released anywhere
    moveTo(400, 100);
    frames(1);
    EXPECT_FALSE(log._dragging);
    EXPECT_EQ(log.x, 58);
    EXPECT_EQ(log.y, 294);
    // Once the pointer leaves and the drag ends, the title fades back to 0.65.
    EXPECT_EQ(log._title->alpha, 0.65);
}

TEST_F(GxDebuggerTest, TheHandleResizesByThePointersTravel) {
    show(true);
    auto& watch = *debugger().watch;  // (324, 352), 308 x 120
    // (630, 470) lies 2 pixels inside the watch window's bottom-right corner, on its resize
    // handle.
    const int cx = 324 + 308 - 2, cy = 352 + 120 - 2;
    moveTo(cx, cy);
    button(true, cx, cy);
    // A press and release with no movement leaves the size unchanged.
    button(false, cx, cy);
    frames(1);
    EXPECT_EQ(watch._width, 308);
    EXPECT_EQ(watch._height, 120);
    EXPECT_EQ(watch._title->alpha, 1);

    button(true, cx, cy);
    moveTo(cx - 20, cy - 10);
    frames(1);
    EXPECT_TRUE(watch._resizing);
    // The size follows the travel from the press point: 308 − 20 = 288 and 120 − 10 = 110.
    EXPECT_EQ(watch._width, 288);
    EXPECT_EQ(watch._height, 110);
    moveTo(cx - 300, cy + 10);
    frames(1);
    // 308 − 300 = 8 is below the minimum, so the width stays at 50, while the height grows to 120
    // + 10 = 130.
    EXPECT_EQ(watch._width, 50);  // the smallest width
    EXPECT_EQ(watch._height, 130);
    button(false, cx, cy);
    frames(1);
    EXPECT_FALSE(watch._resizing);
}

// The windows listen on the stage and hit-test by position: a hidden overlay must not act on the pointer.
TEST_F(GxDebuggerTest, PointerInputOnAHiddenOverlayChangesNothing) {
    auto& log = *debugger().log;
    const int cx = 8 + 308 - 2, cy = 352 + 120 - 2;
    // Both the title bar and the resize handle of the log window are pressed and dragged while the
    // overlay is hidden.
    for (auto [x, y] : {std::pair{100, 358}, std::pair{cx, cy}}) {
        moveTo(x, y);
        button(true, x, y);
        moveTo(x + 40, y - 50);
        frames(1);
        EXPECT_FALSE(log._dragging);
        EXPECT_FALSE(log._resizing);
        EXPECT_EQ(box(log), (Box{8, 352, 308, 120}));
        button(false, x + 40, y - 50);
        frames(1);
    }
    // Hiding the overlay while the pointer rests on a title bar does not arm a drag for the hidden window either.
    show(true);
    moveTo(100, 358);
    frames(1);
    show(false);
    button(true, 100, 358);
    moveTo(200, 200);
    frames(1);
    EXPECT_EQ(box(log), (Box{8, 352, 308, 120}));
    button(false, 200, 200);
    frames(1);
}

TEST_F(GxDebuggerTest, APointerOverTheOverlayIsHeldByIt) {
    show(true);
    moveTo(300, 400);  // the log window
    frames(1);
    // While the pointer is over a window, the overlay holds it and the system cursor is shown;
    // over the game neither holds.
    EXPECT_TRUE(debugger().hasMouse);
    EXPECT_TRUE(native::Mouse::_isShown());
    moveTo(300, 200);  // the game
    frames(1);
    EXPECT_FALSE(debugger().hasMouse);
    EXPECT_FALSE(native::Mouse::_isShown());
}

// The camera is filled opaque white; the title bar (black at half alpha) darkens it only when the overlay is drawn
// above the game.
TEST_F(GxDebuggerTest, TheShownOverlayIsDrawnAboveTheGame) {
    // An opaque white background makes any overlay pixel show up as a darker value.
    GxG::set_bgColor(static_cast<int>(0xFFFFFFFFu));
    frames(1);
    auto hidden = native::Headless::frameBuffer();
    EXPECT_EQ(hidden->getPixel(300, 7), 0xFFFFFF);
    EXPECT_EQ(hidden->getPixel(100, 400), 0xFFFFFF);

    show(true);
    frames(1);
    auto shown = native::Headless::frameBuffer();
    const int bar = shown->getPixel(300, 7);
    for (int shift : {0, 8, 16}) EXPECT_NEAR((bar >> shift) & 0xFF, 128, 2) << shift;
    // The log window's background (0x7f7f7f7f) over white.
    const int window = shown->getPixel(100, 400);
    // 0x7f at alpha 0x7f/255 over white gives about 255 × 0.502 + 127 × 0.498 ≈ 191 in each
    // channel.
    for (int shift : {0, 8, 16}) EXPECT_NEAR((window >> shift) & 0xFF, 191, 2) << shift;
}

// Injects a key press followed by its release, so a handler that acts on either event sees one
// full keystroke.
void keyUp(SDL_Keycode sym, SDL_Scancode code) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = code;
    native::SdlInput::inject(e);
    e.type = SDL_KEYUP;
    native::SdlInput::inject(e);
}

TEST_F(GxDebuggerTest, BackQuoteAndBackslashShowAndHideTheOverlay) {
    // Each key must toggle the overlay open and then closed again, and keep both flags in step.
    for (auto [sym, code] : {std::pair{SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE}, std::pair{SDLK_BACKSLASH, SDL_SCANCODE_BACKSLASH}}) {
        keyUp(sym, code);
        frames(1);
        EXPECT_TRUE(debugger().visible);
        EXPECT_TRUE(game->_debuggerUp);
        keyUp(sym, code);
        frames(1);
        EXPECT_FALSE(debugger().visible);
        EXPECT_FALSE(game->_debuggerUp);
    }
}

TEST_F(GxDebuggerTest, WhileAValueIsEditedTheKeysBelongToTheWatchWindow) {
    auto thing = std::make_shared<Thing>();
    GxG::watch(thing, "y");
    keyUp(SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE);
    frames(1);
    auto field = debugger().watch->_watching.at(0)->valueDisplay;
    // The value field's local point (5, 5) is turned into stage coordinates so the click lands
    // inside the field.
    auto at = field->localToGlobal(native::Point(5, 5));
    moveTo(static_cast<int>(at->x), static_cast<int>(at->y));
    button(true, static_cast<int>(at->x), static_cast<int>(at->y));
    button(false, static_cast<int>(at->x), static_cast<int>(at->y));
    frames(2);
    ASSERT_TRUE(debugger().watch->editing);
    const double volume = GxG::volume;
    keyUp(SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE);
    keyUp(SDLK_MINUS, SDL_SCANCODE_MINUS);
    frames(1);
    EXPECT_TRUE(debugger().visible);
    // While editing, the back quote does not hide the overlay, and minus leaves the game's volume
    // as it was.
    EXPECT_EQ(GxG::volume, volume);

    // A press outside the overlay writes the edit back and hands the keys back to the game.
    moveTo(300, 200);
    button(true, 300, 200);
    button(false, 300, 200);
    frames(2);
    EXPECT_FALSE(debugger().watch->editing);
    keyUp(SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE);
    frames(1);
    EXPECT_FALSE(debugger().visible);
}

TEST_F(GxDebuggerTest, DestroyDropsTheWindowsAndTheirStageListeners) {
    auto log = debugger().log;
    debugger().destroy();
    EXPECT_EQ(debugger().log, nullptr);
    EXPECT_EQ(debugger().watch, nullptr);
    EXPECT_EQ(debugger().perf, nullptr);
    // After destroy the three window pointers are null; the overlay keeps 2 children.
    EXPECT_EQ(debugger().get_numChildren(), 2);
    EXPECT_EQ(log->get_parent(), nullptr);
    show(true);
    moveTo(100, 358);
    button(true, 100, 358);
    moveTo(200, 200);
    frames(1);
    // The removed log window no longer reacts to a drag over its old title bar.
    EXPECT_FALSE(log->_dragging);
    GxG::log("after destroy");  // no window, no crash
}

}  // namespace
