#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/GxAssets.h"
#include "engine/GxG.h"
#include "engine/GxState.h"
#include "game/G.h"
#include "game/Level.h"
#include "game/Main.h"
#include "game/MessState.h"
#include "game/PlayState.h"
#include "platform/Headless.h"
#include "platform/Lib.h"
#include "platform/display/Stage.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/events/MouseEvent.h"
#include "platform/motion/TweenKit.h"
#include "platform/system/Warnings.h"
#include "runtime/Reflect.h"

namespace fixtures {

// The whole program headless on the virtual clock (17 ms a frame unless a test says otherwise), played by script
// through the platform's input events: the screens it passes through are recorded, with every platform warning.
class WholeGameRun : public ::testing::Test {
protected:
    void SetUp() override {
        native::Headless::create(640, 480, 60);
        native::Headless::setFramePeriod(17);
        native::Headless::setAssetRoot(QUILBO_SOURCE_DIR);
        _oldWarnings = native::Warnings::setSink([this](const std::string& m) { warnings.push_back(m); });
        Main::main();
        stage = native::Lib::get_stage();
    }
    void TearDown() override {
        native::Warnings::setSink(_oldWarnings);
        PlayState::ref.reset();
        Level::ref.reset();
        G::emitGibs.reset();
        G::bulletManager.reset();
        G::isMenu = false;
        motion::TweenKit::reset();
        GxG::destroySounds(true);
        native::Lib::reset();
        GxAssets::defaultFont = "assets/data/smallfont.ttf";
        G::reset();
        G::level = 0;
        G::timerFire = 0;
        G::width = 640;
        G::height = 480;
    }

    // One frame; a screen not seen in the frame before is appended to `screens`.
    void frame() {
        native::Headless::runFrames(1);
        const std::shared_ptr<GxState> state = GxG::get_state();
        if (state && state != _last) {
            _last = state;
            screens.push_back(rt::Type::getClassName(state->classInfo()));
        }
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    template <class State>
    std::shared_ptr<State> current() const {
        return std::dynamic_pointer_cast<State>(GxG::get_state());
    }

    void mouse(const char* type, double x, double y) {
        native::Headless::inject(stage, std::make_shared<native::MouseEvent>(type, true, false, x, y));
    }
    void click(double x, double y) {
        mouse(native::MouseEvent::MOUSE_DOWN, x, y);
        mouse(native::MouseEvent::MOUSE_UP, x, y);
    }
    // The pointer moves as the platform moves it: the stage's position first, then the event.
    void pointAt(double x, double y) {
        native::Headless::inject([stage = stage, x, y] { stage->setMousePosition(x, y); });
        mouse(native::MouseEvent::MOUSE_MOVE, x, y);
    }
    void key(const char* type, int code) {
        native::Headless::inject(stage, std::make_shared<native::KeyboardEvent>(type, true, false, 0, code));
    }

    // Clicks through the talk screen, one click a second as a reader would, until the level starts.
    void readTheKing() {
        for (int i = 0; i < 40 && current<MessState>(); ++i) {
            frames(60);
            click(320, 300);
        }
        frames(2);
    }

    std::shared_ptr<native::Stage> stage;
    std::vector<std::string> screens;
    std::vector<std::string> warnings;

private:
    native::Warnings::Sink _oldWarnings;
    std::shared_ptr<GxState> _last;
};

}  // namespace fixtures
