#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "LevelRun.h"
#include "engine/GxG.h"
#include "engine/GxPoint.h"
#include "engine/GxSprite.h"
#include "engine/GxText.h"
#include "engine/system/input/GxMouse.h"
#include "game/BulletManager.h"
#include "game/G.h"
#include "game/PlayState.h"
#include "game/Player.h"
#include "game/ScoreState.h"
#include "game/bullets/Bullet.h"
#include "game/bullets/BulletGlock.h"
#include "platform/Headless.h"
#include "platform/Lib.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/events/MouseEvent.h"
#include "platform/ui/Keyboard.h"
#include "runtime/Exception.h"
#include "runtime/Trace.h"

namespace {

// The player in a real level, made by the game object as the talk screen makes it, on the run's first level with
// its start values (5 hearts, the machine gun, a fire delay of 19 frames).
class PlayerRun : public gametest::LevelRun {
protected:
    void SetUp() override {
        G::timerFire = 19;
        G::weapon = 3;
        startLevel(1);
        ASSERT_NE(play, nullptr);
        player = play->player;
        ASSERT_NE(player, nullptr);
    }
    void TearDown() override {
        player.reset();
        play.reset();
        G::weapon = 3;
        G::timerFire = 0;
        gametest::LevelRun::TearDown();
    }
    double now() const { return native::Lib::getTimer() / 1000.0; }

    // Bullets of a pool, in pool order.
    static std::vector<BulletPtr> bulletsOf(const GxTypedGroupPtr& pool) {
        std::vector<BulletPtr> bullets;
        for (int i = 0; i < pool->length; ++i) bullets.push_back(pool->memberAt<Bullet>(i));
        return bullets;
    }

    // Runs frames and returns the player bullets that were fired in them.
    std::vector<BulletPtr> shotsDuring(int frames) {
        std::vector<BulletPtr> fired;
        const std::vector<BulletPtr> pool = bulletsOf(G::bulletManager->bulletPlayer);
        std::vector<bool> before;
        for (const auto& b : pool) before.push_back(b->exists);
        for (int f = 0; f < frames; ++f) {
            native::Headless::runFrames(1);
            for (std::size_t i = 0; i < pool.size(); ++i) {
                if (pool[i]->exists && !before[i]) fired.push_back(pool[i]);
                before[i] = pool[i]->exists;
            }
        }
        return fired;
    }

    // An enemy bullet standing on the player's hit box, met in the next frame's overlap test.
    BulletPtr enemyBulletOnPlayer() {
        const std::vector<BulletPtr> pool = bulletsOf(G::bulletManager->bulletEnemy);
        std::vector<bool> before;
        for (const auto& b : pool) before.push_back(b->exists);
        const double x = player->x + 5, y = player->y + 5;
        G::bulletManager->fireBulletType(x, y, &rt::ClassInfo::slot<BulletGlock>(),
                                         std::make_shared<GxPoint>(x + 1, y), 2, nullptr);
        for (std::size_t i = 0; i < pool.size(); ++i) {
            if (!pool[i]->exists || before[i]) continue;
            const BulletPtr& bullet = pool[i];
            bullet->velocity->make(0, 0);
            bullet->x = bullet->last->x = x;
            bullet->y = bullet->last->y = y;
            return bullet;
        }
        return nullptr;
    }

    static std::set<int> paletteColors() {
        return {G::paletteColor(0) & 0xFFFFFF, G::paletteColor(1) & 0xFFFFFF, G::paletteColor(2) & 0xFFFFFF};
    }

    std::shared_ptr<Player> player;
};

// The hit box is 22 x 22, centred under the 91 x 80 frame's middle and lowered by 11 rows to the body.
TEST_F(PlayerRun, StartsAtTheCentreWithItsBodyAsHitBox) {
    EXPECT_EQ(player->x, 320);
    EXPECT_EQ(player->y, 240);
    EXPECT_EQ(player->width, 22);
    EXPECT_EQ(player->height, 22);
    EXPECT_EQ(player->frameWidth, 91);
    EXPECT_EQ(player->frameHeight, 80);
    EXPECT_DOUBLE_EQ(player->offset->x, (91 - 22) * 0.5);
    EXPECT_DOUBLE_EQ(player->offset->y, 40);
    EXPECT_EQ(player->get_color(), G::paletteColor(0) & 0xFFFFFF);
    EXPECT_EQ(player->get_curAnim(), std::optional<std::string>("stand"));
    EXPECT_EQ(rt::Reflect::field(play, "player").asObject(), player);
}

// Letter keys have consecutive codes from A.
constexpr int letter(char c) { return native::Keyboard::A + (c - 'A'); }

struct MoveCase {
    const char* name;
    std::vector<int> keys;
    int dx;  // direction of the expected motion; 0, 0 for none
    int dy;
};

class PlayerMoves : public PlayerRun, public ::testing::WithParamInterface<MoveCase> {};

// Each frame with a direction held the speed becomes (speed + 0.6) x 1.7 / 2.07, whatever the frame time: it tends
// to about 2.757 pixels per frame. Opposite keys cancel.
TEST_P(PlayerMoves, AtTheWrittenSpeed) {
    const MoveCase& c = GetParam();
    const double friction = 1.7 / 2.07;
    for (int code : c.keys) key(native::KeyboardEvent::KEY_DOWN, code);
    const double x0 = player->x, y0 = player->y;
    double s = 0;
    double travelled = 0;
    for (int frame = 0; frame < 40; ++frame) {
        s = (s + 0.6) * friction;
        travelled += s;
        native::Headless::runFrames(1);
    }
    const double along = (player->x - x0) * c.dx + (player->y - y0) * c.dy;
    const double across = (player->x - x0) * c.dy + (player->y - y0) * c.dx;
    if (c.dx == 0 && c.dy == 0) {
        EXPECT_DOUBLE_EQ(player->x, x0);
        EXPECT_DOUBLE_EQ(player->y, y0);
        EXPECT_DOUBLE_EQ(player->speed->x, 0);
        return;
    }
    EXPECT_NEAR(along, travelled, 1e-9);
    EXPECT_DOUBLE_EQ(across, 0);
    EXPECT_NEAR(std::hypot(player->speed->x, player->speed->y), 1.02 / 0.37, 0.002);

    for (int code : c.keys) key(native::KeyboardEvent::KEY_UP, code);
    native::Headless::runFrames(1);
    EXPECT_NEAR(std::hypot(player->speed->x, player->speed->y), s * friction, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, PlayerMoves,
    ::testing::Values(MoveCase{"W", {letter('W')}, 0, -1}, MoveCase{"A", {letter('A')}, -1, 0},
                      MoveCase{"S", {letter('S')}, 0, 1}, MoveCase{"D", {letter('D')}, 1, 0},
                      MoveCase{"Z", {letter('Z')}, 0, -1}, MoveCase{"Q", {letter('Q')}, -1, 0},
                      MoveCase{"Up", {native::Keyboard::UP}, 0, -1}, MoveCase{"Left", {native::Keyboard::LEFT}, -1, 0},
                      MoveCase{"Down", {native::Keyboard::DOWN}, 0, 1},
                      MoveCase{"Right", {native::Keyboard::RIGHT}, 1, 0},
                      MoveCase{"LeftAndRight", {letter('A'), letter('D')}, 0, 0}),
    [](const ::testing::TestParamInfo<MoveCase>& info) { return info.param.name; });

// Only the position is held inside the screen; the speed keeps its value.
TEST_F(PlayerRun, StaysInsideTheScreen) {
    const struct {
        double x, y, clampedX, clampedY;
    } cases[] = {{-50, 1000, 3, 480 - 17}, {1000, -50, 640 - 10, 10}};
    for (const auto& c : cases) {
        player->x = c.x;
        player->y = c.y;
        player->speed->make(5, 0);
        native::Headless::runFrames(1);
        EXPECT_DOUBLE_EQ(player->x, c.clampedX);
        EXPECT_DOUBLE_EQ(player->y, c.clampedY);
        EXPECT_DOUBLE_EQ(player->speed->x, 5 * 1.7 / 2.07);
    }
}

struct FireCase {
    const char* name;
    int weapon;
    bool levelEnding;
    int shotsHeld;      // while the button is held for 58 frames
    int shotsReleased;  // in the frame the button is released
};

class PlayerFires : public PlayerRun, public ::testing::WithParamInterface<FireCase> {};

// The machine gun fires every 19 frames while the button is held (not while the level is ending); a weapon of
// another fire mode fires one shot on release once the delay has run out. Every shot flies towards the mouse.
TEST_P(PlayerFires, TowardsTheMouse) {
    const FireCase& c = GetParam();
    G::weapon = c.weapon;
    play->changing = c.levelEnding;
    native::Headless::runFrames(20);  // the fire delay runs out
    rt::TraceCapture trace;
    stage->setMousePosition(600, 100);
    mouse(native::MouseEvent::MOUSE_DOWN, 600, 100);
    std::vector<BulletPtr> held = shotsDuring(1 + 19 * 3);
    EXPECT_EQ(static_cast<int>(held.size()), c.shotsHeld);
    // One "PEW n" line per automatic shot; "PEW 1" follows its sound's playing flag.
    int pews = 0;
    const std::vector<std::string>& lines = trace.lines();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find(": PEW ") == std::string::npos) continue;
        ++pews;
        if (lines[i].ends_with(": PEW 1")) {
            ASSERT_GT(i, 0u);
            EXPECT_TRUE(lines[i - 1].ends_with(": true") || lines[i - 1].ends_with(": false")) << lines[i - 1];
        }
    }
    EXPECT_EQ(pews, c.shotsHeld);
    EXPECT_EQ(player->isFiring, c.shotsHeld > 0);

    mouse(native::MouseEvent::MOUSE_UP, 600, 100);
    std::vector<BulletPtr> released = shotsDuring(1);
    EXPECT_EQ(static_cast<int>(released.size()), c.shotsReleased);

    held.insert(held.end(), released.begin(), released.end());
    for (const BulletPtr& bullet : held) {
        EXPECT_EQ(bullet->target->x, 600);
        EXPECT_EQ(bullet->target->y, 100);
        // Aimed from the bullet's reference point at the firing point.
        const double aim = std::atan2(100 - bullet->start->y - bullet->origin->y,
                                      600 - bullet->start->x - bullet->origin->x);
        const double flight = std::atan2(bullet->velocity->y, bullet->velocity->x);
        EXPECT_NEAR(flight, aim, (c.weapon == 3 ? 4 : 0) * std::numbers::pi / 180 + 1e-9);
    }
}

INSTANTIATE_TEST_SUITE_P(Weapons, PlayerFires,
                         ::testing::Values(FireCase{"MachineGun", 3, false, 4, 0}, FireCase{"Gun", 0, false, 0, 1},
                                           FireCase{"MachineGunLevelEnding", 3, true, 0, 1}),
                         [](const ::testing::TestParamInfo<FireCase>& info) { return info.param.name; });

// An enemy bullet costs a heart and starts the 0.6 s hit phase: the figure flashes through the palette, cannot fire
// and absorbs further bullets without cost.
TEST_F(PlayerRun, LosesAHeartOnAHitAndFlashes) {
    const BulletPtr bullet = enemyBulletOnPlayer();
    ASSERT_NE(bullet, nullptr);
    native::Headless::runFrames(1);
    const double hitAt = now();
    EXPECT_FALSE(bullet->exists);
    EXPECT_TRUE(player->isHit);
    EXPECT_EQ(G::pv, 4);
    EXPECT_EQ(play->hudUp->get_text(), " <3 <3 <3 <3");
    EXPECT_EQ(play->hudUp2->get_text(), " <3 <3 <3 <3");
    EXPECT_EQ(player->get_curAnim(), std::optional<std::string>("hit"));

    std::set<int> flashes;
    mouse(native::MouseEvent::MOUSE_DOWN, 600, 100);
    const std::vector<BulletPtr> shots = shotsDuring(3);
    for (int f = 0; f < 3; ++f) {
        flashes.insert(player->get_color());
        native::Headless::runFrames(1);
    }
    EXPECT_EQ(flashes, paletteColors());
    EXPECT_TRUE(shots.empty());

    const BulletPtr second = enemyBulletOnPlayer();
    ASSERT_NE(second, nullptr);
    native::Headless::runFrames(1);
    EXPECT_FALSE(second->exists);
    EXPECT_EQ(G::pv, 4);

    runUntil(hitAt + 0.55);
    EXPECT_TRUE(player->isHit);
    const std::vector<BulletPtr> afterwards = shotsDuring(framesFor(0.1));
    EXPECT_FALSE(player->isHit);
    EXPECT_EQ(player->get_color(), G::paletteColor(0) & 0xFFFFFF);
    EXPECT_EQ(afterwards.size(), 1u);  // the held button fires again
}

// The last heart kills the player at once (no longer updated); 1.2 s later the score screen replaces the level.
TEST_F(PlayerRun, TheLastHeartEndsTheRun) {
    G::pv = 1;
    ASSERT_NE(enemyBulletOnPlayer(), nullptr);
    native::Headless::runFrames(1);
    const double killedAt = now();
    EXPECT_EQ(G::pv, 0);
    EXPECT_EQ(play->hudUp->get_text(), "");
    EXPECT_FALSE(player->alive);
    EXPECT_FALSE(player->exists);
    const int timer = player->timer;
    native::Headless::runFrames(3);
    EXPECT_EQ(player->timer, timer);

    runUntil(killedAt + 1.15);
    EXPECT_EQ(GxG::get_state(), play);
    runUntil(killedAt + 1.25);
    EXPECT_NE(std::dynamic_pointer_cast<ScoreState>(GxG::get_state()), nullptr);
}

TEST_F(PlayerRun, OnlyBulletsCanHitIt) {
    EXPECT_THROW(player->collideBullet(player, std::make_shared<GxSprite>()), rt::Exception);
    EXPECT_EQ(G::pv, 5);
    EXPECT_FALSE(player->isHit);
}

}  // namespace
