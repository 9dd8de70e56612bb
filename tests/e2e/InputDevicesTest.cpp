#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/GxG.h"
#include "engine/GxGame.h"
#include "engine/GxState.h"
#include "engine/system/input/GxInputs.h"
#include "engine/system/input/GxJoystickManager.h"
#include "engine/system/input/GxKeyboard.h"
#include "engine/system/input/GxMouse.h"
#include "engine/system/input/GxTouchManager.h"
#include "platform/Headless.h"
#include "platform/Lib.h"
#include "platform/display/Stage.h"
#include "platform/input/SdlInput.h"
#include "platform/system/AssetPath.h"
#include "platform/system/Warnings.h"
#include "runtime/ClassInfo.h"
#include "runtime/Reflect.h"
#include "support/X11Session.h"

namespace {

// The codes a state saw of one input, each change once: a press held for a while and released reads 0 2 1 -1 0.
struct Seen {
    std::vector<int> codes{0};
    void add(int code) {
        if (codes.back() != code) codes.push_back(code);
    }
};

// A state that shows the engine cursor and notes, every step, what the A key, the mouse button and button 0 of the
// first game pad read, and where the mouse was when its button went down.
class DrivenState : public GxState {
public:
    inline static Seen key, mouse, pad;
    inline static int pressX = -1, pressY = -1;
    inline static int steps = 0;

    void create() override { GxG::mouse->show(); }
    void update() override {
        ++steps;
        GxKeyboard& keys = *GxG::keys;
        key.add(keys.justPressed("A") ? 2 : keys.justReleased("A") ? -1 : keys.A ? 1 : 0);
        mouse.add(GxG::mouse->_current);
        if (GxG::mouse->justPressed()) pressX = GxG::mouse->screenX, pressY = GxG::mouse->screenY;
        const auto& pads = GxG::joystickManager->joysticks;
        if (!pads.empty()) {
            const GxJoystick& first = *pads.begin()->second;
            pad.add(first.justPressed(0) ? 2 : first.justReleased(0) ? -1 : first.pressed(0) ? 1 : 0);
        }
        GxState::update();
    }
};

}  // namespace

RT_CLASS(DrivenState, GxState, "tests.e2e.DrivenState") {}

namespace {

using namespace testsupport;

constexpr int WIDTH = 320, HEIGHT = 240;
constexpr int POINTER_X = 100, POINTER_Y = 80;

// How a run's input reaches the program: injected as window events, or sent by real devices of a real X server.
struct Driver {
    std::function<void()> plugPad;
    std::function<void(bool)> press;  // the A key, the left mouse button and pad button 0, down or up
    std::function<void()> movePointer;
};

// Plays the script on the frames of a run: pointer in and pad plugged at frame 10, everything pressed at 25 and
// released at 40; the run ends at frame 60.
void script(const Driver& driver, int frame) {
    if (frame == 10) {
        driver.movePointer();
        driver.plugPad();
    }
    if (frame == 25) driver.press(true);
    if (frame == 40) driver.press(false);
}

void expectDriven() {
    const std::vector<int> pressAndRelease = {0, 2, 1, -1, 0};
    EXPECT_EQ(DrivenState::key.codes, pressAndRelease);
    EXPECT_EQ(DrivenState::mouse.codes, pressAndRelease);
    EXPECT_EQ(DrivenState::pad.codes, pressAndRelease);
    EXPECT_EQ(DrivenState::pressX, POINTER_X);
    EXPECT_EQ(DrivenState::pressY, POINTER_Y);
}

struct InputDevicesRun : ::testing::Test {
    void SetUp() override {
        DrivenState::key = DrivenState::mouse = DrivenState::pad = Seen();
        DrivenState::pressX = DrivenState::pressY = -1;
        DrivenState::steps = 0;
    }
    void TearDown() override {
        GxInputs::inputs.clear();
        GxG::keys = nullptr;
        GxG::mouse = nullptr;
        GxG::touchManager = nullptr;
        GxG::joystickManager = nullptr;
        native::Lib::reset();
        native::AssetPath::reset();
    }

    static std::shared_ptr<GxGame> startGame() {
        auto game = std::make_shared<GxGame>(WIDTH, HEIGHT, rt::Type::resolveClass("tests.e2e.DrivenState"), 1, 60, 60);
        native::Lib::get_stage()->addChild(game);
        return game;
    }
};

SDL_Event windowEvent(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

TEST_F(InputDevicesRun, KeyMouseAndPadDriveAStateHeadless) {
    native::Headless::create(WIDTH, HEIGHT, 60);
    native::Headless::setFramePeriod(17);
    native::Headless::setAssetRoot(QUILBO_SOURCE_DIR);
    auto game = startGame();
    constexpr int PAD = 0;
    Driver injected{
        [] {
            SDL_Event e = windowEvent(SDL_JOYDEVICEADDED);
            e.jdevice.which = PAD;
            native::SdlInput::inject(e);
        },
        [](bool down) {
            SDL_Event k = windowEvent(down ? SDL_KEYDOWN : SDL_KEYUP);
            k.key.keysym.sym = SDLK_a;
            k.key.keysym.scancode = SDL_SCANCODE_A;
            SDL_Event m = windowEvent(down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP);
            m.button.button = SDL_BUTTON_LEFT;
            m.button.x = POINTER_X;
            m.button.y = POINTER_Y;
            SDL_Event p = windowEvent(down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP);
            p.jbutton.which = PAD;
            p.jbutton.button = 0;
            for (const SDL_Event& e : {k, m, p}) native::SdlInput::inject(e);
        },
        [] {
            SDL_Event e = windowEvent(SDL_MOUSEMOTION);
            e.motion.x = POINTER_X;
            e.motion.y = POINTER_Y;
            native::SdlInput::inject(e);
        }};
    for (int frame = 1; frame <= 60; ++frame) {
        script(injected, frame);
        native::Headless::runFrames(1);
    }
    EXPECT_GT(DrivenState::steps, 40);
    expectDriven();
    native::Lib::get_stage()->removeChild(game);
}

// The same script on a real window of a virtual X server: the key and the mouse come from xdotool through the X
// server, the pad is SDL's virtual game pad, plugged in while the game runs.
TEST_F(InputDevicesRun, KeyMouseAndPadDriveAStateInARealWindow) {
    if (which("Xvfb").empty()) GTEST_SKIP() << "Xvfb is not installed (package xvfb)";
    const std::string xdotool = which("xdotool");
    if (xdotool.empty()) GTEST_SKIP() << "xdotool is not installed (package xdotool)";
    OwnDisplay display;  // with a screen the size of the game
    ASSERT_TRUE(display.server().start(std::to_string(WIDTH) + "x" + std::to_string(HEIGHT) + "x24")) << "no Xvfb";

    // Nothing guarantees a window the focus on a server without a window manager; pad events must arrive anyway.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    native::AssetPath::setRoot(QUILBO_SOURCE_DIR);
    std::vector<std::string> warnings;
    auto oldSink = native::Warnings::setSink([&](const std::string& m) { warnings.push_back(m); });
    native::Lib::reset();

    std::shared_ptr<GxGame> game;
    int frame = 0, xdotoolFailures = 0;
    auto xdo = [&](std::vector<std::string> args) {
        args.insert(args.begin(), xdotool);
        if (runAndWait(args) != 0) ++xdotoolFailures;
    };
    auto padButton = [](Uint8 state) {
        const auto& pads = GxG::joystickManager->joysticks;
        if (pads.empty()) return;
        if (SDL_Joystick* j = SDL_JoystickFromInstanceID(pads.begin()->first))
            SDL_JoystickSetVirtualButton(j, 0, state);
    };
    Driver real{[] { SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 4, 1); },
                [&](bool down) {
                    xdo({down ? "keydown" : "keyup", "a"});
                    xdo({down ? "mousedown" : "mouseup", "1"});
                    padButton(down ? SDL_PRESSED : SDL_RELEASED);
                },
                [&] { xdo({"mousemove", std::to_string(POINTER_X), std::to_string(POINTER_Y)}); }};
    const bool opened = native::Lib::create(
        [&] {
            auto stage = native::Lib::get_stage();
            stage->align = native::StageAlign::TOP_LEFT;
            stage->scaleMode = native::StageScaleMode::NO_SCALE;
            game = startGame();
            stage->addEventListener(native::Event::ENTER_FRAME, [&](const native::EventPtr&) {
                script(real, ++frame);
                if (frame >= 60) native::Lib::exit();
            });
        },
        0, 0, 60, 0x000000, native::Lib::FULLSCREEN | native::Lib::RESIZABLE, "input devices");
    native::Warnings::setSink(std::move(oldSink));
    if (game) native::Lib::get_stage()->removeChild(game);
    game.reset();

    ASSERT_TRUE(opened) << (warnings.empty() ? "" : warnings[0]);
    EXPECT_EQ(xdotoolFailures, 0);
    EXPECT_GT(DrivenState::steps, 40);
    expectDriven();
}

}  // namespace
