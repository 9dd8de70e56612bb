/*
 * Runs the real level screen from GameRun: level 2 is started and played on the virtual clock
 * until one enemy has spawned, moved and fired. Three player bullets placed on that enemy then
 * kill it, which lowers the level's enemy count, adds a point and bursts four gibs.
 */
#include <gtest/gtest.h>

#include <memory>

#include "LevelRun.h"
#include "engine/GxEmitter.h"
#include "engine/GxG.h"
#include "game/BulletManager.h"
#include "game/Enemy.h"
#include "game/G.h"
#include "game/PlayState.h"
#include "game/bullets/BulletGun.h"
#include "platform/Headless.h"
#include "platform/Lib.h"

namespace {

// The actors in the real level screen: spawned enemies wander and shoot, player bullets kill them in gibs and bring
// the level closer to its end.
class LevelPlay : public gametest::LevelRun {
protected:
    // Returns the one existing enemy, or null when there are none or several, so the test stops
    // instead of following the wrong enemy.
    EnemyPtr onlyEnemy() const {
        EnemyPtr found;
        int count = 0;
        for (int i = 0; i < play->enemyGroup->length; ++i)
            if (auto e = play->enemyGroup->memberAt<Enemy>(i); e && e->exists) {
                found = e;
                ++count;
            }
        return count == 1 ? found : nullptr;
    }
};

TEST_F(LevelPlay, EnemiesSpawnWanderShootAndDieInGibs) {
    G::score = 0;
    // Level 2 is marked started so enemies fire; the seed keeps its default of 0.5.
    startLevel(2, true);
    ASSERT_TRUE(play);
    ASSERT_TRUE(G::bulletManager);
    EXPECT_EQ(G::bulletManager->length, 90);

    // By 5.6 s on the virtual clock exactly one enemy must exist.
    runUntil(5.6);
    const EnemyPtr enemy = onlyEnemy();
    ASSERT_TRUE(enemy);
    const double x = enemy->x, y = enemy->y;
    runUntil(6.7);
    EXPECT_NE(enemy->x, x);
    EXPECT_NE(enemy->y, y);
    EXPECT_GT(G::bulletManager->bulletEnemy->countLiving(), 0);

    const int maxEnemy = play->maxEnemy;
    for (int hit = 0; hit < 3; ++hit) {
        G::bulletManager->fireBulletType(enemy->x, enemy->y, &rt::ClassInfo::slot<BulletGun>(),
                                         std::make_shared<GxPoint>(enemy->x + 1, enemy->y), 0, nullptr);
        // Slot 0 of the player pool is taken to be the bullet just fired.
        auto bullet = G::bulletManager->bulletPlayer->memberAt<Bullet>(0);
        ASSERT_TRUE(bullet->exists);
        bullet->velocity->make(0, 0);
        // 19 px in from the enemy's corner lands inside its 50 px box; zero velocity and a
        // matching last position keep the bullet there for the frame's overlap test.
        bullet->x = bullet->last->x = enemy->x + 19;
        bullet->y = bullet->last->y = enemy->y + 19;
        native::Headless::runFrames(1);
        EXPECT_FALSE(bullet->exists) << hit;
    }
    EXPECT_FALSE(enemy->alive);
    EXPECT_EQ(play->maxEnemy, maxEnemy - 1);
    EXPECT_EQ(G::score, 1);
    EXPECT_EQ(play->emitter->countLiving(), 4);
}

}  // namespace
