#pragma once
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../../TestObjects.h"
#include "engine/GxG.h"
#include "engine/GxGame.h"
#include "engine/system/input/GxInputs.h"
#include "engine/system/input/GxJoystickManager.h"
#include "engine/system/input/GxKeyboard.h"
#include "engine/system/input/GxMouse.h"
#include "engine/system/input/GxTouchManager.h"
#include "engine/system/replay/GxReplay.h"
#include "platform/Headless.h"
#include "platform/Lib.h"
#include "platform/display/Stage.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/events/MouseEvent.h"
#include "platform/input/SdlInput.h"
#include "runtime/Reflect.h"
#include "support/HeadlessGameFixture.h"

namespace inputtest {

// A game object that can stand in for the debugger overlay: it answers the overlay hooks from plain fields.
class OverlayGame : public GxGame {
public:
    using GxGame::GxGame;

    bool overlay = false;  // an overlay exists
    bool overlayVisible = false;
    bool watchEditing = false;
    bool hasMouse = false;
    int submits = 0;

    bool debuggerWatchEditing() const override { return watchEditing; }
    void submitDebuggerWatchEdit() override { ++submits; }
    bool debuggerHasMouse() const override { return hasMouse; }
    bool toggleDebugger() override {
        if (!overlay) return false;
        overlayVisible = !overlayVisible;
        _debuggerUp = overlayVisible;
        return true;
    }
};

// A headless 640 x 480 game at 60 steps per second whose virtual clock advances 17 ms per frame, so that every frame
// runs exactly one step. Input goes in as platform events, delivered at the start of the next frame; `onStep` runs
// inside each step's state update, after the devices were updated, where game code reads them.
struct InputFixture : fixtures::HeadlessGameTest<OverlayGame> {
    void SetUp() override {
        TracedState::trace.clear();
        TracedState::onUpdate = nullptr;
        openStage();
        auto made = makeGame("tests.TracedState");
        GxG::debug = false;  // no real overlay: the hooks of OverlayGame stand in for it
        addGame(made);
    }
    void TearDown() override {
        TracedState::onUpdate = nullptr;
        GxG::plugins.clear();
        releaseGame();
        GxInputs::inputs.clear();
        GxG::keys = nullptr;
        GxG::mouse = nullptr;
        GxG::touchManager = nullptr;
        GxG::joystickManager = nullptr;
        GxG::supportsTouchEvents = false;
        closeStage();
    }

    void onStep(std::function<void()> f) {
        TracedState::onUpdate = [f = std::move(f)](TracedState&) { f(); };
    }

    // A playback that lasts beyond any test and holds no input (its one frame is at step 1,000,000): the loop's
    // replay cycle runs without ending, releasing every device at each step as playback does.
    void startEmptyReplay() {
        ASSERT_TRUE(game->_replay->load("0.5\n1000000km"));
        game->_replay->rewind();
        game->_replaying = true;
    }
    // Runs f right after the devices have handled each key and mouse event, before the frame's step (the stage calls
    // listeners in the order they were added, and the devices listened first).
    void afterEvents(const std::function<void()>& f) {
        for (const char* type : {native::KeyboardEvent::KEY_DOWN, native::KeyboardEvent::KEY_UP,
                                 native::MouseEvent::MOUSE_DOWN, native::MouseEvent::MOUSE_UP,
                                 native::MouseEvent::MOUSE_WHEEL})
            stage->addEventListener(type, [f](const native::EventPtr&) { f(); });
    }

    // A key event with the platform key code, as the stage receives it.
    void key(bool down, int keyCode) {
        native::Headless::inject(stage, std::make_shared<native::KeyboardEvent>(
                                            down ? native::KeyboardEvent::KEY_DOWN : native::KeyboardEvent::KEY_UP,
                                            true, false, 0, keyCode));
    }
    void keyDown(int keyCode) { key(true, keyCode); }
    void keyUp(int keyCode) { key(false, keyCode); }
    // Down and up, delivered in the same frame.
    void tap(int keyCode) {
        keyDown(keyCode);
        keyUp(keyCode);
    }

    // Window events, as the window system would send them (pointer moves and buttons: the shared fixture).
    static void wheel(int notches) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = notches;
        native::SdlInput::inject(e);
    }

    // A finger at a stage position; the platform takes it as a fraction of the 640 x 480 stage.
    static void finger(Uint32 type, SDL_FingerID id, double x, double y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = static_cast<float>(x / 640);
        e.tfinger.y = static_cast<float>(y / 480);
        native::SdlInput::inject(e);
    }
    static void touchBegin(SDL_FingerID id, double x, double y) { finger(SDL_FINGERDOWN, id, x, y); }
    static void touchMove(SDL_FingerID id, double x, double y) { finger(SDL_FINGERMOTION, id, x, y); }
    static void touchEnd(SDL_FingerID id, double x, double y) { finger(SDL_FINGERUP, id, x, y); }

    // Game-pad events of device number `pad`.
    static void padPlugged(int pad, bool in = true) {
        SDL_Event e{};
        e.type = in ? SDL_JOYDEVICEADDED : SDL_JOYDEVICEREMOVED;
        e.jdevice.which = pad;
        native::SdlInput::inject(e);
    }
    static void padButton(int pad, int id, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
        e.jbutton.which = pad;
        e.jbutton.button = static_cast<Uint8>(id);
        native::SdlInput::inject(e);
    }
    static void padAxis(int pad, int axis, Sint16 value) {
        SDL_Event e{};
        e.type = SDL_JOYAXISMOTION;
        e.jaxis.which = pad;
        e.jaxis.axis = static_cast<Uint8>(axis);
        e.jaxis.value = value;
        native::SdlInput::inject(e);
    }
    static void padHat(int pad, Uint8 value) {
        SDL_Event e{};
        e.type = SDL_JOYHATMOTION;
        e.jhat.which = pad;
        e.jhat.value = value;
        native::SdlInput::inject(e);
    }
};

}  // namespace inputtest
