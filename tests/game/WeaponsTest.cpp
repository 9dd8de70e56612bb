/*
 * Tests the weapon table and the firing of each weapon through WeaponManager::fire on the bare
 * test level. Every shot takes bullets from the bullet manager's two fixed pools, forty player
 * bullets and fifty enemy ones, and marks them as existing. A test reads the pool back to find
 * what was fired, and ends shots itself when the next case must start from an empty pool.
 * Randomness is pinned by setting GxG::globalSeed before a shot, and time passes only through
 * headless frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "ActorRun.h"
#include "engine/GxG.h"
#include "engine/system/input/GxMouse.h"
#include "game/BulletManager.h"
#include "game/Enemy.h"
#include "game/G.h"
#include "game/WeaponManager.h"
#include "game/bullets/BulletGlock.h"
#include "game/bullets/BulletGun.h"
#include "platform/Headless.h"

namespace {

class Weapons : public gametest::ActorRun {
protected:
    void aimMouse(double x, double y) {
        GxG::mouse->x = x;
        GxG::mouse->y = y;
    }
    // Bullets of the pool that are in flight, in member order.
    static std::vector<BulletPtr> flying(const GxTypedGroupPtr& pool) {
        std::vector<BulletPtr> out;
        for (const auto& m : pool->members)
            if (m && m->exists) out.push_back(std::dynamic_pointer_cast<Bullet>(m));
        return out;
    }
    // The angle in degrees from a bullet's reference point to a point.
    static double aimFrom(const BulletPtr& b, double x, double y) {
        return std::atan2(y - (b->y + b->origin->y), x - (b->x + b->origin->x)) * 180 / std::numbers::pi;
    }
};

TEST_F(Weapons, TableAfterInit) {
    // One row per weapon index 0 to 4, seven columns each; columns 2 and 3 hold the speed and
    // range that later tests read from fired bullets, such as 800 and 500 for the gun.
    const int expected[5][7] = {{12, 32, 800, 500, 0, 0, 0xFFFFFF},
                                {12, 34, 1300, 250, 0, 30, 0xFFFFFF},
                                {18, 18, 80, 750, 0, 25, 0xFFFFFF},
                                {10, 30, 800, 500, 1, 19, 0xFFFFFF},
                                {10, 30, 500, 650, 2, 2, 0xFFFFFF}};
    WeaponManager::init();
    ASSERT_EQ(WeaponManager::WEAPONS->size(), 5u);
    const rt::ArrayPtr rows[5] = {WeaponManager::PARAM_GUN, WeaponManager::PARAM_SHOTGUN, WeaponManager::PARAM_GLOCK,
                                  WeaponManager::PARAM_MACHINEGUN, WeaponManager::PARAM_CHARGECANNON};
    for (int w = 0; w < 5; ++w) {
        // WEAPONS holds the very PARAM_ arrays, compared as pointers rather than by content.
        EXPECT_EQ((*WeaponManager::WEAPONS)[w].asArray(), rows[w]) << w;
        ASSERT_EQ(rows[w]->size(), 7u);
        for (int c = 0; c < 7; ++c) EXPECT_EQ(WeaponManager::cell(w, c).asInt(), expected[w][c]) << w << "," << c;
    }
    // A row past the table reads as null rather than failing.
    EXPECT_TRUE(WeaponManager::cell(5, 2).isNull());
}

TEST_F(Weapons, PoolsOfFortyPlayerAndFiftyEnemyBulletsWaitingInTheManager) {
    const auto& manager = G::bulletManager;
    ASSERT_EQ(manager->bulletPlayer->length, 40);
    ASSERT_EQ(manager->bulletEnemy->length, 50);
    ASSERT_EQ(manager->length, 90);
    // The manager holds both pools' bullets directly, player ones first: member i below 40 is
    // player bullet i, and member 40 + i is enemy bullet i.
    for (int i = 0; i < 90; ++i) {
        const bool player = i < 40;
        const GxBasicPtr& expected = player ? manager->bulletPlayer->members[i] : manager->bulletEnemy->members[i - 40];
        EXPECT_EQ(manager->members[i], expected) << i;
        auto b = std::dynamic_pointer_cast<Bullet>(manager->members[i]);
        ASSERT_TRUE(b) << i;
        EXPECT_EQ(player, std::dynamic_pointer_cast<BulletGun>(b) != nullptr) << i;
        EXPECT_EQ(!player, std::dynamic_pointer_cast<BulletGlock>(b) != nullptr) << i;
        EXPECT_FALSE(b->exists) << i;
        EXPECT_DOUBLE_EQ(b->width, 10);
        EXPECT_DOUBLE_EQ(b->offset->x, 7.5);
        EXPECT_DOUBLE_EQ(b->offset->y, 7.5);
        // Player bullets take palette colour 0 and enemy bullets colour 2, with the alpha masked
        // off.
        EXPECT_EQ(b->get_color(), G::paletteColor(player ? 0 : 2) & 0xFFFFFF) << i;
    }
}

// Enemy bullets rock, pulse and animate while they wait in the pool.
TEST_F(Weapons, EnemyBulletsMoveWhilePooled) {
    auto b = enemyBullet(0);
    EXPECT_EQ(b->get_curAnim().value_or(""), "stand");
    native::Headless::runFrames(framesFor(0.25));
    EXPECT_FALSE(b->exists);
    EXPECT_GT(b->angle, 1);
    EXPECT_LT(b->scale->x, 0.99);
    native::Headless::runFrames(framesFor(0.5));
    EXPECT_LT(b->angle, 14);  // on its way back to -15
}

// A gun shot flies at 800 px/s straight at the mouse, one step ahead at once, hidden until its first update, and
// ends once farther than 500 px from where it was fired.
TEST_F(Weapons, PlayerShotSpeedDirectionFirstStepVisibilityAndRangeEnd) {
    struct Aim {
        double dx, dy;
    };
    for (const Aim aim : {Aim{300, 0}, Aim{-200, -200}, Aim{0, 150}}) {
        SCOPED_TRACE(testing::Message() << aim.dx << "," << aim.dy);
        const auto& p = level->player;
        aimMouse(p->x + aim.dx, p->y + aim.dy);
        WeaponManager::fire(0, p);
        auto flyingNow = flying(G::bulletManager->bulletPlayer);
        ASSERT_EQ(flyingNow.size(), 1u);
        const BulletPtr b = flyingNow[0];
        EXPECT_EQ(b->speed, 800);
        EXPECT_EQ(b->range, 500);
        EXPECT_EQ(b->weapon, 0);
        EXPECT_DOUBLE_EQ(b->start->x, p->x);
        EXPECT_DOUBLE_EQ(b->start->y, p->y);
        EXPECT_FALSE(b->visible);
        EXPECT_DOUBLE_EQ(b->width, 12);

        // The angle as seen from the firing point, before the first step.
        const double a = std::atan2(p->y + aim.dy - (p->y + b->origin->y), p->x + aim.dx - (p->x + b->origin->x));
        EXPECT_NEAR(b->velocity->x, std::cos(a) * 800, 1e-6);
        EXPECT_NEAR(b->velocity->y, std::sin(a) * 800, 1e-6);
        // Firing moves the bullet one step at once: its position is the start plus velocity times
        // the frame's elapsed time, while start keeps the player's position.
        EXPECT_DOUBLE_EQ(b->x, p->x + b->velocity->x * GxG::elapsed);
        EXPECT_DOUBLE_EQ(b->y, p->y + b->velocity->y * GxG::elapsed);

        native::Headless::runFrames(1);
        EXPECT_TRUE(b->visible);
        native::Headless::runFrames(framesFor(0.5));
        EXPECT_TRUE(b->exists);
        // Range 500 at 800 px/s lasts 0.625 s: one frame plus 0.5 s is about 0.52 s and 414 px,
        // still in range; another 0.2 s brings about 0.72 s and 574 px, past it.
        native::Headless::runFrames(framesFor(0.2));
        EXPECT_FALSE(b->exists);
    }
}

// The shotgun's seven pellets and the machine gun spread around the aim; the glock does not.
TEST_F(Weapons, Spreads) {
    const auto& p = level->player;
    aimMouse(p->x + 300, p->y - 100);
    // A fixed seed makes the seven random spreads and speeds the same on every run.
    GxG::globalSeed = 0.37;
    WeaponManager::fire(1, p);
    auto pellets = flying(G::bulletManager->bulletPlayer);
    ASSERT_EQ(pellets.size(), 7u);
    // Measured from the player plus the first pellet's origin, the point the pellets are aimed
    // from.
    const double aim = std::atan2(-100 - pellets[0]->origin->y, 300 - pellets[0]->origin->x) * 180 / std::numbers::pi;
    bool differ = false;
    for (const auto& b : pellets) {
        const double a = std::atan2(b->velocity->y, b->velocity->x) * 180 / std::numbers::pi;
        EXPECT_LE(std::abs(a - aim), 13);
        EXPECT_GE(b->speed, 1300 - 250);
        EXPECT_LE(b->speed, 1300 + 250);
        EXPECT_GE(b->range, 250 - 50);
        EXPECT_LE(b->range, 250 + 50);
        differ = differ || b->speed != pellets[0]->speed;
    }
    // Catches pellets that all share one speed, which the bounds alone would pass.
    EXPECT_TRUE(differ);
    // Returns the pellets to the pool so only the machine-gun shots are counted next.
    for (const auto& b : pellets) b->end();

    for (int i = 0; i < 20; ++i) WeaponManager::fire(3, p);
    double lowest = 1e9, highest = -1e9;
    for (const auto& b : flying(G::bulletManager->bulletPlayer)) {
        const double a = std::atan2(b->velocity->y, b->velocity->x) * 180 / std::numbers::pi;
        lowest = std::min(lowest, a - aim);
        highest = std::max(highest, a - aim);
        EXPECT_EQ(b->speed, 800);
    }
    EXPECT_GE(lowest, -4);
    EXPECT_LE(highest, 4);
    EXPECT_LT(lowest, highest);
}

// The mouse-aimed weapons are the player's only; the glock and the cross fire for anyone; other indices nothing.
TEST_F(Weapons, EnemyShotsOnlyWhereWritten) {
    auto enemy = Enemy::create(0);
    enemy->placeAt(100, 100);
    aimMouse(400, 300);
    struct Case {
        int weapon;
        int player, enemy;
    };
    // Each case gives the shots expected in each pool: the cross (4) fires four enemy bullets, the
    // glock (2) one, and indices 0, 1, 3, 5 and -1 none, so indices outside the table are ignored
    // rather than failing.
    for (const Case c : {Case{0, 0, 0}, Case{1, 0, 0}, Case{3, 0, 0}, Case{2, 0, 1}, Case{4, 0, 4}, Case{5, 0, 0},
                         Case{-1, 0, 0}}) {
        WeaponManager::fire(c.weapon, enemy);
        EXPECT_EQ(flying(G::bulletManager->bulletPlayer).size(), static_cast<size_t>(c.player)) << c.weapon;
        auto shots = flying(G::bulletManager->bulletEnemy);
        EXPECT_EQ(shots.size(), static_cast<size_t>(c.enemy)) << c.weapon;
        for (const auto& b : shots) {
            // Every enemy shot, the cross's included, carries the glock's weapon number, speed 80
            // and range 750.
            EXPECT_EQ(b->weapon, 2);
            EXPECT_EQ(b->speed, 80);
            EXPECT_EQ(b->range, 750);
            b->end();
        }
    }
}

TEST_F(Weapons, CrossTargetsTheDiagonalsInMemberOrder) {
    auto enemy = Enemy::create(2);
    enemy->placeAt(200, 150);
    WeaponManager::fire(4, enemy);
    // Targets lie 100 px from (200, 150) on both axes in the order (-,-), (-,+), (+,-), (+,+), and
    // enemy bullets 0 to 3 take them in pool member order.
    const double targets[4][2] = {{100, 50}, {100, 250}, {300, 50}, {300, 250}};
    for (int i = 0; i < 4; ++i) {
        auto b = enemyBullet(i);
        ASSERT_TRUE(b->exists) << i;
        EXPECT_DOUBLE_EQ(b->start->x, 200);
        EXPECT_DOUBLE_EQ(b->start->y, 150);
        EXPECT_DOUBLE_EQ(b->target->x, targets[i][0]) << i;
        EXPECT_DOUBLE_EQ(b->target->y, targets[i][1]) << i;
    }
    EXPECT_FALSE(enemyBullet(4)->exists);
}

// 70 % of glock shots go at the player; the others at a random point, its height drawn first.
TEST_F(Weapons, GlockAimsAtThePlayerOrARandomPoint) {
    auto enemy = Enemy::create(0);
    enemy->placeAt(50, 60);
    GxG::globalSeed = 0.5;  // the first draw is below 0.7
    WeaponManager::fire(2, enemy);
    EXPECT_DOUBLE_EQ(enemyBullet(0)->target->x, level->player->x);
    EXPECT_DOUBLE_EQ(enemyBullet(0)->target->y, level->player->y);

    // The test draws the three values fire will draw, in the same order, then resets the seed so
    // fire repeats them: the branch draw, then the height, then the width.
    GxG::globalSeed = 0.8;
    const double first = GxG::random();
    const double height = GxG::random() * G::height;
    const double width = GxG::random() * G::width;
    // At seed 0.8 the first draw must land at 70 or above on the 0 to 100 scale, or the shot would
    // go at the player and the expectations below would not apply.
    ASSERT_GE(first * 100, 70);
    GxG::globalSeed = 0.8;
    WeaponManager::fire(2, enemy);
    EXPECT_DOUBLE_EQ(enemyBullet(1)->target->x, width);
    EXPECT_DOUBLE_EQ(enemyBullet(1)->target->y, height);
}

// With too few bullets free a shot fires as many as are free; with none it is lost without a message.
TEST_F(Weapons, ExhaustedPoolLosesTheShotSilently) {
    const auto& pool = G::bulletManager->bulletPlayer;
    // Leaves only members 0, 1 and 2 free.
    for (int i = 3; i < 40; ++i) pool->members[i]->exists = true;
    aimMouse(0, 0);
    // The shotgun asks for seven pellets but only three are free, so the pool ends full at 40.
    WeaponManager::fire(1, level->player);
    EXPECT_EQ(inFlight(pool), 40);
    EXPECT_NO_THROW(WeaponManager::fire(0, level->player));
    EXPECT_EQ(inFlight(pool), 40);

    auto enemy = Enemy::create(0);
    // With every enemy bullet busy, the cross's four shots find none.
    for (const auto& m : G::bulletManager->bulletEnemy->members)
        if (m) m->exists = true;
    EXPECT_NO_THROW(WeaponManager::fire(4, enemy));
    EXPECT_EQ(inFlight(G::bulletManager->bulletEnemy), 50);
}

}  // namespace
