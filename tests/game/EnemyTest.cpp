#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "ActorRun.h"
#include "engine/GxG.h"
#include "game/Embed.h"
#include "game/Enemy.h"
#include "game/G.h"
#include "platform/Headless.h"
#include "runtime/Exception.h"

namespace {

class Enemies : public gametest::ActorRun {
protected:
    EnemyPtr spawn(int kind, double x = 200, double y = 200) {
        auto enemy = Enemy::create(kind);
        enemy->placeAt(x, y);
        level->enemyGroup->add(enemy);
        return enemy;
    }
    // A player bullet resting on the middle of the enemy's box.
    BulletPtr bulletOn(int i, const EnemyPtr& enemy) {
        auto b = playerBullet(i);
        b->fire(enemy->x, enemy->y, std::make_shared<GxPoint>(enemy->x + 1, enemy->y), 0, level->player);
        b->velocity->make(0, 0);
        b->x = b->last->x = enemy->x + enemy->width * 0.5 - b->width * 0.5;
        b->y = b->last->y = enemy->y + enemy->height * 0.5 - b->height * 0.5;
        return b;
    }
    static std::string imageOf(const GxSpritePtr& s) {
        const std::string key = GxG::getCacheKeyFor(s->get_pixels()).value_or("");
        return key.substr(0, key.find(".png") + 4);
    }
    bool inGroup(const EnemyPtr& enemy) const {
        for (const auto& m : level->enemyGroup->members)
            if (m == enemy) return true;
        return false;
    }
};

TEST_F(Enemies, KindsImagesBoxesAndSpeeds) {
    struct Kind {
        int kind;
        const std::string& image;
        int speed;
    };
    for (const Kind k : {Kind{0, Embed::ENEMY, 50}, Kind{1, Embed::ENEMY2, 205}, Kind{2, Embed::ENEMY3, 360}}) {
        auto e = Enemy::create(k.kind);
        EXPECT_EQ(imageOf(e), k.image);
        EXPECT_EQ(e->type, k.kind);
        EXPECT_EQ(e->speed, k.speed);
        EXPECT_EQ(e->frameWidth, 124);
        EXPECT_EQ(e->frameHeight, 80);
        EXPECT_DOUBLE_EQ(e->width, 50);
        EXPECT_DOUBLE_EQ(e->height, 50);
        EXPECT_DOUBLE_EQ(e->offset->x, 37);
        EXPECT_DOUBLE_EQ(e->offset->y, 15);
        EXPECT_EQ(e->pv, 3);
        EXPECT_DOUBLE_EQ(e->timerFire, 0.8);
        EXPECT_DOUBLE_EQ(e->scale->x, 0.65);
        EXPECT_DOUBLE_EQ(e->angle, -20);
        EXPECT_DOUBLE_EQ(e->elasticity, 1);
        EXPECT_EQ(e->get_color(), G::paletteColor(1) & 0xFFFFFF);
        EXPECT_EQ(e->get_curAnim().value_or(""), "stand");
        ASSERT_TRUE(e->ptDest);
        EXPECT_GE(e->ptDest->x, 0);
        EXPECT_LE(e->ptDest->x, G::width);
    }
    EXPECT_THROW(Enemy::create(3), rt::Exception);
}

// No shot before the level has started; then the first after 0.8 s of the level's delta and the next every 2 s,
// one glock bullet for kinds 0 and 1, the cross for kind 2.
TEST_F(Enemies, FireOnTheirTimersOnceTheLevelHasStarted) {
    for (const int kind : {0, 1, 2}) {
        SCOPED_TRACE(kind);
        for (const auto& m : G::bulletManager->members)
            if (m) m->exists = false;
        auto e = spawn(kind, 300, 300);
        level->delta = 0.25;
        level->started = false;
        native::Headless::runFrames(10);
        EXPECT_EQ(inFlight(G::bulletManager->bulletEnemy), 0);

        level->started = true;
        e->timerFire = 0.8;
        const int perShot = kind == 2 ? 4 : 1;
        native::Headless::runFrames(4);  // 0.8 -> -0.2
        EXPECT_EQ(inFlight(G::bulletManager->bulletEnemy), 0);
        native::Headless::runFrames(1);
        EXPECT_EQ(inFlight(G::bulletManager->bulletEnemy), perShot);
        EXPECT_DOUBLE_EQ(e->timerFire, 2);
        EXPECT_EQ(e->get_curAnim().value_or(""), "fire");
        native::Headless::runFrames(8);  // 2 -> 0
        EXPECT_EQ(inFlight(G::bulletManager->bulletEnemy), perShot);
        native::Headless::runFrames(1);
        EXPECT_EQ(inFlight(G::bulletManager->bulletEnemy), 2 * perShot);
        e->kill();
        level->enemyGroup->remove(e, true);
    }
}

// Within 5 px of its destination an enemy picks a new one before moving; it heads straight for it at its speed.
TEST_F(Enemies, WanderTowardsRandomDestinations) {
    auto e = spawn(1);
    e->ptDest = std::make_shared<GxPoint>(e->x + e->origin->x + 3, e->y + e->origin->y);
    const GxPointPtr reached = e->ptDest;
    native::Headless::runFrames(1);
    EXPECT_NE(e->ptDest, reached);
    const double dx = e->ptDest->x - (e->x + e->origin->x);
    const double dy = e->ptDest->y - (e->y + e->origin->y);
    EXPECT_NEAR(std::hypot(e->velocity->x, e->velocity->y), 205, 2);
    EXPECT_GT(e->velocity->x * dx + e->velocity->y * dy, 0);
}

// Each bullet costs a life and ends; a hit turns the enemy elsewhere and flashes it; the third kills it: off the
// group, one enemy less, one point more, gibs burst where it stood. A dead enemy is no longer tested.
TEST_F(Enemies, KilledByThreeBullets) {
    auto e = spawn(0, 300, 200);
    for (int hit = 1; hit <= 3; ++hit) {
        SCOPED_TRACE(hit);
        const GxPointPtr before = e->ptDest;
        auto b = bulletOn(hit, e);
        const double x = e->x, y = e->y;
        native::Headless::runFrames(1);
        EXPECT_FALSE(b->exists);
        EXPECT_EQ(e->pv, 3 - hit);
        if (hit < 3) {
            EXPECT_TRUE(e->isHit);
            EXPECT_EQ(e->get_curAnim().value_or(""), "hit");
            EXPECT_NE(e->ptDest, before);
            EXPECT_TRUE(inGroup(e));
            EXPECT_EQ(level->maxEnemy, 12);
            EXPECT_EQ(G::score, 0);
        } else {
            EXPECT_FALSE(e->alive);
            EXPECT_FALSE(e->exists);
            EXPECT_FALSE(inGroup(e));
            EXPECT_EQ(level->maxEnemy, 11);
            EXPECT_EQ(G::score, 1);
            EXPECT_DOUBLE_EQ(level->emitter->x, x);
            EXPECT_DOUBLE_EQ(level->emitter->y, y);
            EXPECT_EQ(level->emitter->countLiving(), 4);
        }
    }
    auto late = bulletOn(10, e);
    native::Headless::runFrames(1);
    EXPECT_TRUE(late->exists);
    EXPECT_EQ(level->maxEnemy, 11);
}

// The hit phase ends after 0.45 s: back to "stand" and the palette's enemy colour.
TEST_F(Enemies, HitPhaseEnds) {
    auto e = spawn(0);
    bulletOn(0, e);
    native::Headless::runFrames(1);
    ASSERT_TRUE(e->isHit);
    native::Headless::runFrames(framesFor(0.5));
    EXPECT_FALSE(e->isHit);
    EXPECT_EQ(e->get_curAnim().value_or(""), "stand");
    EXPECT_EQ(e->get_color(), G::paletteColor(1) & 0xFFFFFF);
}

// Bullets delivered together to an enemy: each costs a life and ends, but the death counts once, however many reach
// the last life in the same pass.
TEST_F(Enemies, DeathCountsOnceForBulletsInOnePass) {
    struct Case {
        int lives, bullets;
        bool dies;
    };
    for (const Case c : {Case{1, 2, true}, Case{1, 3, true}, Case{2, 2, true}, Case{3, 2, false}}) {
        SCOPED_TRACE(testing::Message() << c.lives << " lives, " << c.bullets << " bullets");
        auto e = spawn(0);
        e->pv = c.lives;
        const int maxEnemy = level->maxEnemy;
        const int score = G::score;
        const int gibs = level->emitter->countLiving();
        std::vector<BulletPtr> shots;
        for (int i = 0; i < c.bullets; ++i) shots.push_back(bulletOn(i, e));
        for (const auto& b : shots) e->collideBullet(e, b);
        for (const auto& b : shots) EXPECT_FALSE(b->exists);
        EXPECT_EQ(e->pv, c.lives - c.bullets);
        EXPECT_EQ(level->maxEnemy, maxEnemy - (c.dies ? 1 : 0));
        EXPECT_EQ(G::score, score + (c.dies ? 1 : 0));
        EXPECT_EQ(inGroup(e), !c.dies);
        native::Headless::runFrames(1);  // the burst is launched by the emitter's update
        EXPECT_EQ(level->emitter->countLiving(), c.dies ? 4 : gibs);
        if (!c.dies) level->enemyGroup->remove(e, true);
        level->emitter->kill();
        for (const auto& m : level->emitter->members)
            if (m) m->kill();
    }
}

// The same through a real frame: two bullets on an enemy's last life.
TEST_F(Enemies, TwoBulletsOnTheLastLifeInOneFrameCountOnce) {
    auto e = spawn(0);
    e->pv = 1;
    bulletOn(0, e);
    bulletOn(1, e);
    native::Headless::runFrames(1);
    EXPECT_FALSE(e->alive);
    EXPECT_EQ(level->maxEnemy, 11);
    EXPECT_EQ(G::score, 1);
}

TEST_F(Enemies, OnlyExistingActiveBulletsCountAndOthersAreRefused) {
    auto e = spawn(0);
    auto b = playerBullet(0);
    e->collideBullet(e, b);  // not in flight
    e->collideBullet(e, nullptr);
    EXPECT_EQ(e->pv, 3);
    auto stranger = std::make_shared<GxSprite>();
    EXPECT_THROW(e->collideBullet(e, stranger), rt::Exception);
    EXPECT_EQ(e->pv, 3);
}

}  // namespace
