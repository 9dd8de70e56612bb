#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "GameRun.h"
#include "engine/GxEmitter.h"
#include "engine/GxG.h"
#include "game/BulletManager.h"
#include "game/G.h"
#include "game/Level.h"
#include "game/PlayState.h"
#include "platform/Headless.h"
#include "platform/Lib.h"

namespace gametest {

// A level made by the game object from its class, as the talk screen makes it; the run's globals go back to their
// start values afterwards.
class LevelRun : public GameRun {
protected:
    void TearDown() override {
        PlayState::ref = nullptr;
        Level::ref = nullptr;
        G::emitGibs = nullptr;
        G::bulletManager = nullptr;
        G::started = false;
        G::idColor = 0;
        G::level = 0;
        G::score = 0;
        G::pv = 5;
        GameRun::TearDown();
    }
    void startLevel(int level, bool started = false, double seed = 0.5) {
        G::level = level;
        G::started = started;
        G::pv = 5;
        // The engine seeds its generator when the game starts: the level follows a quiet first screen.
        start("tests.game.GQuietState");
        GxG::globalSeed = seed;
        GxG::switchState(std::make_shared<PlayState>());
        native::Headless::runFrames(1);
        play = std::dynamic_pointer_cast<PlayState>(GxG::get_state());
        ASSERT_NE(play, nullptr);
    }
    void runUntil(double seconds) {
        while (native::Lib::getTimer() < seconds * 1000) native::Headless::runFrames(1);
    }

    std::shared_ptr<PlayState> play;
};

}  // namespace gametest
