#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/GxG.h"
#include "engine/GxGame.h"
#include "game/G.h"
#include "platform/Headless.h"
#include "platform/Lib.h"
#include "platform/display/Stage.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/events/MouseEvent.h"
#include "platform/motion/TweenKit.h"
#include "runtime/Reflect.h"
#include "support/HeadlessGameFixture.h"

namespace gametest {

// The game's screens on a headless stage: a game object of the stage's size starting on the named state, the game's
// own assets, and a virtual clock of 17 ms per frame (one engine step per frame). Torn down after each test.
class GameRun : public fixtures::HeadlessGameTest<> {
protected:
    void start(const std::string& stateClass, int width = 640, int height = 480) {
        openStage(width, height);
        G::width = width;
        G::height = height;
        addGame(makeGame(stateClass, width, height));
    }
    void TearDown() override {
        motion::TweenKit::reset();
        GxG::destroySounds(true);
        fixtures::HeadlessGameTest<>::TearDown();
        G::width = 640;
        G::height = 480;
    }

    // Input for the next frame's input step, as the platform delivers it to the stage.
    void key(const char* type, int keyCode) {
        native::Headless::inject(stage, std::make_shared<native::KeyboardEvent>(type, true, false, 0, keyCode));
    }
    void mouse(const char* type, double x, double y) {
        native::Headless::inject(stage, std::make_shared<native::MouseEvent>(type, true, false, x, y));
    }
    void click(double x, double y) {
        mouse(native::MouseEvent::MOUSE_DOWN, x, y);
        mouse(native::MouseEvent::MOUSE_UP, x, y);
    }

    // Frames run until the virtual clock has advanced by at least the given seconds.
    static int framesFor(double seconds) { return static_cast<int>(seconds * 1000 / 17) + 1; }
};

}  // namespace gametest
