#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "LevelRun.h"
#include "engine/GxBackdrop.h"
#include "engine/GxEmitter.h"
#include "engine/GxG.h"
#include "engine/GxSound.h"
#include "engine/GxSprite.h"
#include "engine/GxText.h"
#include "game/BackManager.h"
#include "game/G.h"
#include "game/MessState.h"
#include "game/PlayState.h"
#include "game/Player.h"
#include "platform/Headless.h"
#include "platform/Lib.h"
#include "runtime/Trace.h"

namespace {

// The level screen with a count of trace lines.
class LevelRun : public gametest::LevelRun {
protected:
    static int count(const rt::TraceCapture& trace, const std::string& text) {
        return static_cast<int>(std::count_if(trace.lines().begin(), trace.lines().end(), [&](const std::string& l) {
            return l.size() >= text.size() && l.compare(l.size() - text.size(), text.size(), text) == 0;
        }));
    }
};

struct LevelCase {
    int level;
    int enemies;
    double interval;
};

class LevelCounts : public LevelRun, public ::testing::WithParamInterface<LevelCase> {};

// Counts and intervals from the table, or from the formula beyond it; the background interval from its draw.
TEST_P(LevelCounts, FromTheTableOrTheFormula) {
    const LevelCase& c = GetParam();
    startLevel(c.level, true);
    EXPECT_EQ(PlayState::ref, play);
    EXPECT_EQ(play->maxEnemy, c.enemies);
    EXPECT_EQ(play->curEnemy, c.enemies);
    EXPECT_DOUBLE_EQ(play->timerSpawnMax, c.interval);
    const double base = 0.62 + c.level * 0.15;
    EXPECT_GE(play->timeBack, base);
    EXPECT_LE(play->timeBack, base + std::min(c.level * 0.3, 4.1));
    EXPECT_FALSE(play->started);
}

INSTANTIATE_TEST_SUITE_P(Table, LevelCounts,
                         ::testing::Values(LevelCase{1, 12, 4}, LevelCase{2, 15, 3.5}, LevelCase{13, 45, 0.4},
                                           LevelCase{36, 45, 0.4}, LevelCase{37, 161, 0.45},
                                           LevelCase{40, 173, 0.45}),
                         [](const ::testing::TestParamInfo<LevelCase>& info) {
                             return "Level" + std::to_string(info.param.level);
                         });

// The run's first level keeps palette 0; a later one draws it, and a draw of exactly 1 gives the last palette.
TEST_F(LevelRun, PaletteKeptForTheFirstLevelAndClampedOnADrawOfOne) {
    G::idColor = 0;
    startLevel(1, false, 0);
    EXPECT_TRUE(G::started);
    EXPECT_EQ(G::idColor, 0);
    TearDown();
    startLevel(2, true, 0);  // the palette draw is exactly 1
    EXPECT_EQ(G::idColor, 3);
    EXPECT_EQ(GxG::get_bgColor(), G::paletteColor(2));
}

TEST_F(LevelRun, CreateOrderAndHud) {
    startLevel(1);
    ASSERT_GE(play->length, 10);
    EXPECT_EQ(play->members[0], play->backManager);
    EXPECT_EQ(play->members[1], play->player);
    EXPECT_EQ(play->members[2], play->enemyGroup);
    EXPECT_EQ(play->members[3], play->bonusGroup);
    EXPECT_EQ(play->members[play->length - 1], play->shad);
    EXPECT_EQ(play->members[play->length - 2], play->emitter);
    EXPECT_EQ(play->members[play->length - 3], play->scanline);
    EXPECT_EQ(play->members[play->length - 4], play->hudUp);
    EXPECT_EQ(play->members[play->length - 5], play->hudUp2);
    EXPECT_EQ(G::emitGibs, play->emitter);
    EXPECT_EQ(play->hudUp->get_text(), " <3 <3 <3 <3 <3");
    EXPECT_EQ(play->hudUp2->get_text(), play->hudUp->get_text());
    EXPECT_DOUBLE_EQ(play->hudUp->origin->x, 320);
    EXPECT_DOUBLE_EQ(play->hudUp->y, 30);
    ASSERT_NE(GxG::music, nullptr);
    EXPECT_FALSE(GxG::music->survive);
    G::pv = 0;
    play->setHudHeart();
    EXPECT_EQ(play->hudUp->get_text(), "");
    EXPECT_EQ(play->hudUp2->get_text(), "");
}

// The first update adds the whole time since the program started; later ones one frame's time.
TEST_F(LevelRun, TimersRunOnThePlatformClock) {
    openStage();
    frames(100);  // 1.7 s before the level
    G::level = 1;
    GxG::globalSeed = 0.5;
    addGame(makeGame("game.PlayState"));
    play = std::dynamic_pointer_cast<PlayState>(GxG::get_state());
    native::Headless::runFrames(1);
    EXPECT_NEAR(play->delta, native::Lib::getTimer() / 1000.0, 1e-9);
    EXPECT_EQ(play->backManager->current, 1);  // launched on the first frame
    native::Headless::runFrames(1);
    EXPECT_NEAR(play->delta, 0.017, 1e-9);
    EXPECT_EQ(play->timer, 2);
    EXPECT_DOUBLE_EQ(play->scanline->y, 1);
}

// Nothing spawns before 5.5 s; then the first enemy at once, the next after the spawn interval.
TEST_F(LevelRun, FirstSpawnAfterTheStartTimer) {
    startLevel(1);
    rt::TraceCapture trace;
    runUntil(5.45);
    EXPECT_FALSE(play->started);
    EXPECT_EQ(play->curEnemy, 12);
    runUntil(5.6);
    EXPECT_TRUE(play->started);
    EXPECT_EQ(play->curEnemy, 11);
    EXPECT_EQ(count(trace, "G.lvz = 0"), 1);
    runUntil(5.5 + 3.9);
    EXPECT_EQ(play->curEnemy, 11);
    runUntil(5.5 + 4.1);
    EXPECT_EQ(play->curEnemy, 10);
}

// Levels beyond the table spawn without thresholds and trace the missing cell.
TEST_F(LevelRun, LevelFortySpawnsWithoutACrash) {
    startLevel(40, true);
    rt::TraceCapture trace;
    runUntil(5.6);
    EXPECT_EQ(play->curEnemy, 172);
    EXPECT_EQ(count(trace, "G.lvz = null"), 1);
}

// The last enemy gone: the music fades and 3 s later the talk screen follows with the next level number.
TEST_F(LevelRun, EndOfTheLevelLeadsToTheTalkScreen) {
    startLevel(3, true);
    native::Headless::runFrames(2);
    const std::shared_ptr<GxSound> levelMusic = GxG::music;
    ASSERT_NE(levelMusic, nullptr);
    play->maxEnemy = 0;
    native::Headless::runFrames(1);
    EXPECT_TRUE(play->changing);
    runUntil(native::Lib::getTimer() / 1000.0 + 2.9);
    EXPECT_EQ(GxG::get_state(), play);
    runUntil(native::Lib::getTimer() / 1000.0 + 0.2);
    EXPECT_NE(std::dynamic_pointer_cast<MessState>(GxG::get_state()), nullptr);
    EXPECT_EQ(G::level, 4);
    EXPECT_NE(GxG::music, levelMusic);  // the level's music is gone; the talk screen plays its own
    EXPECT_FALSE(levelMusic->get_playing());
}

}  // namespace
