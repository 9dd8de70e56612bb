/*
 * Checks the game's global tables and run state: the colour palettes, the per-level rows, the
 * talk-screen text groups, the image paths reachable by name through reflection, and what reset
 * changes. Each table test calls G::init first, because init builds the tables; G::cell reads one
 * row and column and gives null for anything outside. The last two tests run the engine headless
 * on an empty state, so that G::clean and G::quitGame act on real sounds and tweens, with
 * GameRun's clock of 17 ms per frame.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameRun.h"
#include "engine/GxG.h"
#include "engine/GxSound.h"
#include "engine/GxSprite.h"
#include "engine/GxState.h"
#include "engine/GxTypedGroup.h"
#include "game/Embed.h"
#include "game/G.h"
#include "platform/Headless.h"
#include "platform/motion/TweenKit.h"
#include "runtime/ClassInfo.h"
#include "runtime/Reflect.h"

// An empty state registered under a runtime name, so GameRun::start can build it from a string; it
// makes nothing, so only the sounds and tweens a test creates are running.
class GQuietState : public GxState {};
RT_CLASS(GQuietState, GxState, "tests.game.GQuietState") {}

namespace {

// colorAt and lineAt read through G::cell, as the game does; groupSize indexes textz directly, so
// its group must exist.
int colorAt(int palette, int index) { return G::cell(G::colorz, palette, index).asInt(); }
std::string lineAt(int group, int line) { return G::cell(G::textz, group, line).toString(); }
int groupSize(int group) { return static_cast<int>((*G::textz)[group].asArray()->size()); }

TEST(GTables, PalettesHoldFourRowsOfThreeColours) {
    G::init();
    // Expected ARGB words; they are cast to int before comparing, because the cell yields an int
    // and a word with the top bit set becomes negative there.
    const unsigned expected[4][3] = {{0xFF970884u, 0xFFFF2D2Du, 0xFFFFFF48u},
                                     {0xFFFE0060u, 0xFFFE7076u, 0xFFF1F2CBu},
                                     {0xFF8220DFu, 0xFFFF3396u, 0xFFFFDF99u},
                                     {0xFF0080D8u, 0xFF00D45Au, 0xFFFFFF61u}};
    ASSERT_EQ(G::colorz->size(), 4u);
    for (int p = 0; p < 4; ++p) {
        ASSERT_EQ((*G::colorz)[p].asArray()->size(), 3u) << "palette " << p;
        for (int i = 0; i < 3; ++i) EXPECT_EQ(colorAt(p, i), static_cast<int>(expected[p][i])) << p << "," << i;
    }
    // paletteColor reads from the palette chosen by idColor, so with idColor 2, index 1 is the
    // middle value of the third row; idColor goes back to 0 because later tests share this global.
    G::idColor = 2;
    EXPECT_EQ(G::paletteColor(1), static_cast<int>(0xFFFF3396u));
    G::idColor = 0;
}

// One expected row of levelz; the four fields after the level number follow the row's four columns
// in order.
struct LevelRow {
    int level;
    int enemies;
    double interval;
    int kind1;
    int kind2;
};

class GLevels : public ::testing::TestWithParam<LevelRow> {};

TEST_P(GLevels, RowHoldsCountIntervalAndThresholds) {
    G::init();
    // There are 36 rows and row index is level minus one, so levels 12, 13 and 36 reach the
    // interior and the last row.
    ASSERT_EQ(G::levelz->size(), 36u);
    const LevelRow& r = GetParam();
    const int row = r.level - 1;
    ASSERT_EQ((*G::levelz)[row].asArray()->size(), 4u);
    const rt::Dynamic count = G::cell(G::levelz, row, 0);
    // The enemy count must be stored as an Int, not merely compare equal as a number.
    EXPECT_EQ(count.kind(), rt::Dynamic::Kind::Int);
    EXPECT_EQ(count.asInt(), r.enemies);
    EXPECT_DOUBLE_EQ(G::cell(G::levelz, row, 1).asNumber(), r.interval);
    // Compared as Dynamic values, so both the value and its kind must match.
    EXPECT_EQ(G::cell(G::levelz, row, 2), rt::Dynamic(r.kind1));
    EXPECT_EQ(G::cell(G::levelz, row, 3), rt::Dynamic(r.kind2));
}

INSTANTIATE_TEST_SUITE_P(Table, GLevels,
                         ::testing::Values(LevelRow{1, 12, 4, 0, 0}, LevelRow{2, 15, 3.5, 20, 5},
                                           LevelRow{3, 20, 2.9, 25, 10}, LevelRow{4, 25, 2.5, 35, 15},
                                           LevelRow{5, 29, 2.1, 40, 24}, LevelRow{6, 30, 1.6, 40, 30},
                                           LevelRow{7, 30, 1.2, 40, 40}, LevelRow{8, 30, 1, 41, 40},
                                           LevelRow{9, 35, 1, 41, 40}, LevelRow{10, 35, 0.8, 41, 40},
                                           LevelRow{12, 35, 0.8, 41, 40}, LevelRow{13, 45, 0.4, 42, 42},
                                           LevelRow{36, 45, 0.4, 42, 42}),
                         [](const ::testing::TestParamInfo<LevelRow>& info) {
                             // Each case is named after its level, so a failure reads as
                             // Table/GLevels.Level13 and so on.
                             return "Level" + std::to_string(info.param.level);
                         });

TEST(GTables, WholeIntervalsAreStoredWhole) {
    G::init();
    // A whole interval is kept as Int and a fractional one as Float, so readers must take
    // asNumber, as the row test does, and not asInt.
    EXPECT_EQ(G::cell(G::levelz, 0, 1).kind(), rt::Dynamic::Kind::Int);    // 4
    EXPECT_EQ(G::cell(G::levelz, 1, 1).kind(), rt::Dynamic::Kind::Float);  // 3.5
}

TEST(GTables, CellsOutsideATableAreNull) {
    G::init();
    EXPECT_TRUE(G::cell(G::levelz, 36, 2).isNull());  // level 37 has no row
    EXPECT_TRUE(G::cell(G::levelz, -1, 0).isNull());
    EXPECT_TRUE(G::cell(G::levelz, 0, 4).isNull());
    // A null table also reads as null instead of failing.
    EXPECT_TRUE(G::cell(nullptr, 0, 0).isNull());
}

// Every group's line lengths: they set how long the talk screen types.
TEST(GTables, TipGroupsHaveTheirLineLengths) {
    G::init();
    // Fifteen groups of two to five lines each.
    const std::vector<std::vector<int>> lengths = {
        {13, 24, 29, 18, 24}, {11, 23},         {15, 34, 41},     {15, 50},     {23, 34},
        {12, 38},             {14, 46, 48, 45}, {12, 46, 24, 34}, {16, 58, 34}, {14, 59},
        {10, 43, 16},         {17, 65},         {26, 32, 28, 26}, {4, 57, 41},  {15, 38, 35, 43}};
    ASSERT_EQ(G::textz->size(), lengths.size());
    int total = 0;
    for (std::size_t g = 0; g < lengths.size(); ++g) {
        ASSERT_EQ(groupSize(static_cast<int>(g)), static_cast<int>(lengths[g].size())) << "group " << g;
        for (std::size_t l = 0; l < lengths[g].size(); ++l, ++total)
            EXPECT_EQ(static_cast<int>(lineAt(static_cast<int>(g), static_cast<int>(l)).size()), lengths[g][l])
                << "group " << g << " line " << l;
    }
    // total counts every line the loops visited; it must come to 45, the sum of all listed lines.
    EXPECT_EQ(total, 45);
}

TEST(GTables, ChosenLinesAreExact) {
    G::init();
    struct Line {
        int group, line;
        const char* text;
    };
    const Line lines[] = {{0, 0, "Listen kiddos"},
                          {0, 4, "PUMP UP THE VOLUME :) :)"},
                          {4, 0, "Hey ! I have one for ya"},
                          {6, 3, " hm ok no do not listen to the adults, never!"},
                          {9, 1, "Move your body, shake that ass...ociation for animal rights"},
                          {13, 2, "90% of the time, it's not cocaine & acid."},
                          {14, 3, "and have to eat crappy fake noodles instead"}};
    for (const Line& l : lines) EXPECT_EQ(lineAt(l.group, l.line), l.text);
}

TEST(GTables, InitBuildsNewTables) {
    G::init();
    const rt::ArrayPtr colours = G::colorz, levels = G::levelz, texts = G::textz;
    (*G::colorz)[0].asArray()->at(0) = 0;
    G::init();
    EXPECT_NE(G::colorz, colours);
    EXPECT_NE(G::levelz, levels);
    EXPECT_NE(G::textz, texts);
    EXPECT_EQ(colorAt(0, 0), static_cast<int>(0xFF970884u));
}

// BACK1 holds the path of back3.png, so a static's name need not match its file name.
TEST(GEmbed, TwentyFiveImagePathsReachableByName) {
    const rt::ClassInfo* embed = rt::Type::resolveClass("game.Embed");
    ASSERT_NE(embed, nullptr);
    EXPECT_EQ(embed->staticNames().size(), 25u);
    EXPECT_EQ(rt::Reflect::field(rt::Dynamic(embed), "BACK1").toString(), "assets/back3.png");
    EXPECT_EQ(Embed::SHADOW, "assets/shadow.png");
    EXPECT_EQ(Embed::BRAIN, "assets/brain.png");
}

TEST(GRun, ResetStartsARunAndLeavesTheRest) {
    G::started = true;
    G::pv = 0;
    G::score = 12;
    G::level = 7;
    G::timerFire = 3;
    G::idColor = 2;
    G::weapon = 1;
    G::isMenu = true;
    // reset is reached by class name through reflection. It sets started, pv, score, level,
    // timerFire and idColor, and leaves weapon and isMenu as they were, which is why the test sets
    // those two to 3 and false by hand afterwards.
    rt::Reflect::callMethod(rt::Dynamic(rt::Type::resolveClass("game.G")), "reset");
    EXPECT_FALSE(G::started);
    EXPECT_EQ(G::pv, 5);
    EXPECT_EQ(G::score, 0);
    EXPECT_EQ(G::level, 1);
    EXPECT_EQ(G::timerFire, 19);
    EXPECT_EQ(G::idColor, 0);
    EXPECT_EQ(G::weapon, 1);
    EXPECT_TRUE(G::isMenu);
    G::weapon = 3;
    G::isMenu = false;
}

class GCleanUp : public gametest::GameRun {
protected:
    // Builds the quiet state by its registered name on the default 640 by 480 stage.
    void SetUp() override { start("tests.game.GQuietState"); }
};

// clean stops what outlives a state: the surviving music, every sound object and every tween.
TEST_F(GCleanUp, CleanDestroysEverySoundAndPausesTweens) {
    GxG::playMusic("assets/pavlu.mp3");
    auto effect = GxG::play("Laugh");
    ASSERT_NE(GxG::music, nullptr);
    // Music started by playMusic is marked to survive state changes, so only clean is left to end
    // it.
    ASSERT_TRUE(GxG::music->survive);
    ASSERT_NE(effect, nullptr);
    auto sprite = std::make_shared<GxSprite>();
    bool called = false;
    motion::TweenKit::tween(sprite, 0.5, rt::makeAnon({{"x", 100}}));
    motion::TweenKit::timer(0.05)->onComplete([&] { called = true; });
    // One frame is 17 ms, so the 0.05 s timer has not fired yet and clean has to be the thing that
    // stops it.
    native::Headless::runFrames(1);

    G::clean();
    EXPECT_EQ(GxG::music, nullptr);
    for (const GxBasicPtr& member : GxG::sounds->members) {
        auto sound = std::dynamic_pointer_cast<GxSound>(member);
        ASSERT_NE(sound, nullptr);
        EXPECT_FALSE(sound->get_playing());
        EXPECT_FALSE(sound->exists);
    }
    const double x = sprite->x;
    // 0.6 s covers both the 0.5 s tween and the 0.05 s timer, so any tween left running would have
    // moved x or set called.
    native::Headless::runFrames(framesFor(0.6));
    EXPECT_EQ(sprite->x, x);
    EXPECT_FALSE(called);
    // Tweens started afterwards run.
    motion::TweenKit::timer(0.05)->onComplete([&] { called = true; });
    // framesFor(0.05) gives 0.05 * 1000 / 17 = 2.94, cut to 2, plus 1 = 3 frames; one frame more
    // (68 ms) gives the completion callback its frame.
    native::Headless::runFrames(framesFor(0.05) + 1);
    EXPECT_TRUE(called);
}

// quitGame ends the program a tenth of a second later, not at once.
TEST_F(GCleanUp, QuitGameEndsTheProgramAfterATenthOfASecond) {
    auto sprite = std::make_shared<GxSprite>();
    motion::TweenKit::tween(sprite, 1, rt::makeAnon({{"x", 100}}));
    native::Headless::runFrames(1);
    G::quitGame();
    // runFrames returns how many frames actually ran. The two bounds below only hold together for
    // 5: 5 frames are 85 ms, and the sixth frame would reach 102 ms.
    const int ran = native::Headless::runFrames(30);
    EXPECT_LT(ran, 30);
    EXPECT_LT(ran * 17, 100);         // still running after the frames before the tenth of a second
    EXPECT_GE((ran + 1) * 17, 100);   // ended in the frame that reached it
    EXPECT_LT(sprite->x, 20);  // paused with the rest
}

}  // namespace
