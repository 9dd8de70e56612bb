#pragma once
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <memory>
#include <string>

#include "engine/GxGame.h"
#include "platform/Headless.h"
#include "platform/Lib.h"
#include "platform/display/Stage.h"
#include "platform/input/SdlInput.h"
#include "runtime/Reflect.h"

namespace fixtures {

// A game object (of class Game) at 60 updates and 60 draws per second on a headless stage with the project's assets;
// the virtual clock advances 17 ms per frame, so every frame runs exactly one step and one draw. Torn down after
// each test.
template <class Game = GxGame>
class HeadlessGameTest : public ::testing::Test {
protected:
    // The stage and a game of its size starting on the named state class.
    void start(const std::string& stateClass, int width = 640, int height = 480) {
        openStage(width, height);
        addGame(makeGame(stateClass, width, height));
    }
    void openStage(int width = 640, int height = 480) {
        native::Headless::create(width, height, 60);
        native::Headless::setFramePeriod(17);
        native::Headless::setAssetRoot(QUILBO_SOURCE_DIR);
        stage = native::Lib::get_stage();
    }
    static std::shared_ptr<Game> makeGame(const std::string& stateClass, int width = 640, int height = 480) {
        return std::make_shared<Game>(width, height, rt::Type::resolveClass(stateClass), 1, 60, 60);
    }
    // On the stage, where it creates itself and its first state.
    void addGame(std::shared_ptr<Game> made) {
        game = std::move(made);
        stage->addChild(game);
    }

    void TearDown() override {
        releaseGame();
        closeStage();
    }
    void releaseGame() {
        if (game) stage->removeChild(game);
        game.reset();
    }
    static void closeStage() { native::Lib::reset(); }

    static void frames(int n = 1) { native::Headless::runFrames(n); }

    // Pointer input as the window system sends it, handled in the next frame's input step.
    static void moveTo(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        native::SdlInput::inject(e);
    }
    static void button(bool down, int x = 0, int y = 0) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        native::SdlInput::inject(e);
    }

    std::shared_ptr<Game> game;
    std::shared_ptr<native::Stage> stage;
};

}  // namespace fixtures
