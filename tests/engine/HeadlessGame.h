#pragma once
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <memory>

#include "TestObjects.h"
#include "engine/GxG.h"
#include "engine/GxGame.h"
#include "platform/Headless.h"
#include "platform/Lib.h"
#include "platform/display/Stage.h"
#include "platform/input/SdlInput.h"
#include "runtime/Reflect.h"

namespace enginetest {

// A game object at 60 updates and 60 draws per second on a headless 640x480 stage with the project's assets; the
// virtual clock advances 17 ms per frame, so every frame runs exactly one step and one draw.
class HeadlessGame : public ::testing::Test {
protected:
    void SetUp() override {
        TracedState::trace.clear();
        TracedState::onUpdate = nullptr;
        native::Headless::create(640, 480, 60);
        native::Headless::setAssetRoot(QUILBO_SOURCE_DIR);
        native::Headless::setFramePeriod(17);
        stage = native::Lib::get_stage();
        game = std::make_shared<GxGame>(640, 480, rt::Type::resolveClass("tests.TracedState"), 1, 60, 60);
        stage->addChild(game);
    }
    void TearDown() override {
        TracedState::onUpdate = nullptr;
        GxG::plugins.clear();
        GxG::tweener->clearTweens();
        stage->removeChild(game);
        game.reset();
        native::Lib::reset();
    }

    // Pointer input as the window system sends it, handled in the next frame's input step.
    static void moveTo(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        native::SdlInput::inject(e);
    }
    static void button(bool down, int x, int y) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        native::SdlInput::inject(e);
    }
    static void frames(int n) { native::Headless::runFrames(n); }

    std::shared_ptr<GxGame> game;
    std::shared_ptr<native::Stage> stage;
};

}  // namespace enginetest
