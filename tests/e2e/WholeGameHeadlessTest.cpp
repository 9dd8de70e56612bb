#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "support/WholeGameRun.h"
#include "engine/GxGroup.h"
#include "engine/GxObject.h"
#include "engine/GxText.h"
#include "game/BulletManager.h"
#include "game/Enemy.h"
#include "game/LogoState.h"
#include "game/MenuState.h"
#include "game/Player.h"
#include "game/ScoreState.h"
#include "platform/ui/Keyboard.h"
#include "runtime/Trace.h"

namespace {

struct Spot {
    double x = 0, y = 0;
};

// The whole program played by script: a player who aims, fires and dodges, or one out to lose.
class WholeGame : public fixtures::WholeGameRun {
protected:
    void holdButton(bool down) {
        if (down == _button) return;
        _button = down;
        mouse(down ? native::MouseEvent::MOUSE_DOWN : native::MouseEvent::MOUSE_UP, _pointer.x, _pointer.y);
    }
    // Holds the arrow keys that lead from `from` towards `to` (none within a few pixels on an axis) and
    // releases the others, with a key event for each change only.
    void steer(const Spot& from, const Spot& to, double towards = 1) {
        const double dx = (to.x - from.x) * towards, dy = (to.y - from.y) * towards;
        std::set<int> wanted;
        if (dx > 4) wanted.insert(native::Keyboard::RIGHT);
        if (dx < -4) wanted.insert(native::Keyboard::LEFT);
        if (dy > 4) wanted.insert(native::Keyboard::DOWN);
        if (dy < -4) wanted.insert(native::Keyboard::UP);
        for (int code : _keys)
            if (!wanted.count(code)) key(native::KeyboardEvent::KEY_UP, code);
        for (int code : wanted)
            if (!_keys.count(code)) key(native::KeyboardEvent::KEY_DOWN, code);
        _keys = wanted;
    }
    void letGo() {
        steer({0, 0}, {0, 0});
        holdButton(false);
    }

    // Centres of the level's actors (an object's x and y are the top-left corner of its box).
    static Spot centre(const GxObject& o) { return {o.x + o.width / 2, o.y + o.height / 2}; }
    static double distance(const Spot& a, const Spot& b) { return std::hypot(a.x - b.x, a.y - b.y); }
    static EnemyPtr nearestEnemy(const PlayState& level, const Spot& from) {
        EnemyPtr best;
        for (const GxBasicPtr& member : level.enemyGroup->members) {
            auto enemy = std::dynamic_pointer_cast<Enemy>(member);
            if (enemy && enemy->exists && enemy->alive &&
                (!best || distance(centre(*enemy), from) < distance(centre(*best), from)))
                best = enemy;
        }
        return best;
    }
    static GxObjectPtr nearestEnemyBullet(const Spot& from) {
        GxObjectPtr best;
        for (const GxBasicPtr& member : G::bulletManager->bulletEnemy->members) {
            auto bullet = std::dynamic_pointer_cast<GxObject>(member);
            if (bullet && bullet->exists &&
                (!best || distance(centre(*bullet), from) < distance(centre(*best), from)))
                best = bullet;
        }
        return best;
    }

    // One frame of a player out to win: it aims the mouse at the nearest living enemy, where that enemy will be
    // when a bullet gets there, and holds the button while there is one; it steps away from enemy bullets that come
    // close and otherwise heads back to the middle of the arena; it lets go of everything once the level is won.
    void playToWin(const PlayState& level) {
        if (level.changing) return letGo();  // every enemy is dead
        const Spot me = centre(*level.player);
        if (EnemyPtr enemy = nearestEnemy(level, me)) {
            const Spot there = centre(*enemy);
            const double flight = distance(there, me) / 800;  // the machine gun's bullets fly 800 pixels a second
            _pointer = {there.x + enemy->velocity->x * flight - 6, there.y + enemy->velocity->y * flight - 6};
            pointAt(_pointer.x, _pointer.y);
            holdButton(true);
        } else {
            holdButton(false);
        }
        // Away from every enemy bullet within reach, the nearer the more; the arena's edges push back too.
        Spot away;
        bool threatened = false;
        for (const GxBasicPtr& member : G::bulletManager->bulletEnemy->members) {
            auto bullet = std::dynamic_pointer_cast<GxObject>(member);
            if (!bullet || !bullet->exists) continue;
            const Spot b = centre(*bullet);
            const double d = std::max(distance(b, me), 1.0);
            if (d > 130) continue;
            threatened = true;
            away.x += (me.x - b.x) / (d * d), away.y += (me.y - b.y) / (d * d);
        }
        if (!threatened) return steer(me, {G::width / 2.0, G::height / 2.0});
        const double wall = 1.0 / 60;
        if (me.x < 60) away.x += wall;
        if (me.x > G::width - 60) away.x -= wall;
        if (me.y < 60) away.y += wall;
        if (me.y > G::height - 60) away.y -= wall;
        steer({0, 0}, {away.x * 1e4, away.y * 1e4});
    }
    // One frame of a player out to lose: it holds fire and walks into the nearest enemy bullet, or towards the
    // nearest enemy while none is flying.
    void playToLose(const PlayState& level) {
        holdButton(false);
        const Spot me = centre(*level.player);
        if (const GxObjectPtr bullet = nearestEnemyBullet(me))
            steer(me, centre(*bullet));
        else if (EnemyPtr enemy = nearestEnemy(level, me))
            steer(me, centre(*enemy));
        else
            steer(me, me);
    }

private:
    std::set<int> _keys;
    bool _button = false;
    Spot _pointer{320, 240};
};

// A whole run: the logo, the menu, the king's introduction, the first level played to its end by a player who
// moves, aims and fires, the king's next tip, and the second level lost on purpose, which leads to the score screen;
// a click there returns to the menu. Nothing along the way is traced as an error or warned about.
TEST_F(WholeGame, PlaysARunFromTheLogoToTheScoreScreen) {
    rt::TraceCapture traces;
    frames(1);
    ASSERT_NE(current<LogoState>(), nullptr);
    // The same run every time (the script wins the first level and loses the second whatever the seed).
    GxG::globalSeed = 0.5;
    click(320, 240);  // the logo reads no input
    frames(static_cast<int>(7.1 * 1000 / 17) + 1);
    ASSERT_NE(current<MenuState>(), nullptr);
    frames(60);
    click(320, 240);
    frames(2);
    ASSERT_NE(current<MessState>(), nullptr);
    EXPECT_EQ(current<MessState>()->index, 0);  // the introduction
    readTheKing();

    // The first level: twelve enemies, one every 4 s from 5.5 s on (at once when the arena is clear).
    auto level = current<PlayState>();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(G::level, 1);
    EXPECT_TRUE(G::started);
    const Spot start = centre(*level->player);
    double farthest = 0;
    int mostEnemies = 0;
    for (int i = 0; i < 120 * 1000 / 17 && current<PlayState>() == level; ++i) {
        playToWin(*level);
        frame();
        mostEnemies = std::max(mostEnemies, level->enemyGroup->countLiving());
        farthest = std::max(farthest, distance(centre(*level->player), start));
    }
    letGo();
    ASSERT_NE(current<MessState>(), nullptr) << "the first level did not end; enemies left: " << level->maxEnemy
                                             << ", hearts: " << G::pv;
    EXPECT_EQ(level->maxEnemy, 0);
    EXPECT_EQ(level->curEnemy, 0);
    EXPECT_GT(mostEnemies, 0);
    EXPECT_GT(farthest, 20) << "the player never moved";
    EXPECT_EQ(G::score, 12);
    EXPECT_GT(G::pv, 0);
    EXPECT_EQ(G::level, 2);
    // The king's tip between two levels is one of the joke groups.
    EXPECT_GE(current<MessState>()->index, 1);
    EXPECT_LE(current<MessState>()->index, 14);
    readTheKing();

    // The second level, lost on purpose by walking into the enemies' bullets.
    level = current<PlayState>();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(G::level, 2);
    for (int i = 0; i < 120 * 1000 / 17 && current<PlayState>() == level; ++i) {
        playToLose(*level);
        frame();
    }
    letGo();
    ASSERT_NE(current<ScoreState>(), nullptr) << "the second level did not end in a death; hearts: " << G::pv;
    EXPECT_LE(G::pv, 0);
    EXPECT_FALSE(level->player->alive);
    EXPECT_EQ(G::score, 12);  // the losing player fired no shot
    EXPECT_EQ(current<ScoreState>()->txt->get_text(), "Score : 12");
    frames(60);
    click(320, 240);
    frames(2);
    ASSERT_NE(current<MenuState>(), nullptr);

    const std::vector<std::string> expected = {"game.LogoState", "game.MenuState",  "game.MessState",
                                               "game.PlayState", "game.MessState",  "game.PlayState",
                                               "game.ScoreState", "game.MenuState"};
    EXPECT_EQ(screens, expected);
    for (const std::string& line : traces.lines()) {
        EXPECT_EQ(line.find("rror"), std::string::npos) << line;
        EXPECT_EQ(line.find("arning"), std::string::npos) << line;
    }
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

}  // namespace
