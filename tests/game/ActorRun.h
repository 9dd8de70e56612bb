#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "GameRun.h"
#include "TestLevel.h"
#include "engine/GxG.h"
#include "game/BulletManager.h"
#include "game/G.h"
#include "game/Level.h"
#include "game/bullets/Bullet.h"
#include "platform/Headless.h"

namespace gametest {

// The actors in a bare level on a 640 x 480 headless stage, palette 0, with a run's start values.
class ActorRun : public GameRun {
protected:
    void SetUp() override {
        G::reset();
        start("tests.game.TestLevel");
        native::Headless::runFrames(1);  // the state is created in the game's first step
        level = std::dynamic_pointer_cast<TestLevel>(GxG::get_state());
        ASSERT_TRUE(level);
        ASSERT_TRUE(G::bulletManager);
    }
    void TearDown() override {
        level.reset();
        Level::ref.reset();
        G::bulletManager.reset();
        G::emitGibs.reset();
        G::reset();
        G::level = 0;
        G::timerFire = 0;
        GameRun::TearDown();
    }

    BulletPtr playerBullet(int i) const { return std::dynamic_pointer_cast<Bullet>(G::bulletManager->bulletPlayer->members[i]); }
    BulletPtr enemyBullet(int i) const { return std::dynamic_pointer_cast<Bullet>(G::bulletManager->bulletEnemy->members[i]); }
    static int inFlight(const GxTypedGroupPtr& pool) { return pool->countLiving() < 0 ? 0 : pool->countLiving(); }

    std::shared_ptr<TestLevel> level;
};

}  // namespace gametest
