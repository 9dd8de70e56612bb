#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GameRun.h"
#include "engine/GxBackdrop.h"
#include "engine/GxG.h"
#include "engine/GxSprite.h"
#include "engine/GxText.h"
#include "engine/system/input/GxMouse.h"
#include "game/G.h"
#include "game/MenuState.h"
#include "game/ScoreState.h"
#include "platform/Headless.h"

namespace {

class ScoreRun : public gametest::GameRun {
protected:
    void SetUp() override { G::init(); }
    void TearDown() override {
        score.reset();
        G::isMenu = false;
        G::reset();
        G::level = 0;
        G::timerFire = 0;
        GameRun::TearDown();
    }
    void open() {
        start("game.ScoreState");
        native::Headless::runFrames(1);
        score = std::dynamic_pointer_cast<ScoreState>(GxG::get_state());
        ASSERT_NE(score, nullptr);
    }
    std::shared_ptr<ScoreState> score;
};

// The score text is built once: later changes of the run's score do not show.
TEST_F(ScoreRun, ShowsTheRunsScoreOnce) {
    struct Case {
        int kills;
        const char* text;
    };
    for (const Case& c : {Case{0, "Score : 0"}, Case{37, "Score : 37"}}) {
        G::score = c.kills;
        open();
        EXPECT_EQ(score->txt->get_text(), c.text);
        EXPECT_EQ(score->txtbis->get_text(), c.text);
        G::score = c.kills + 5;
        native::Headless::runFrames(20);
        EXPECT_EQ(score->txt->get_text(), c.text);
        TearDown();
        G::init();
    }
}

TEST_F(ScoreRun, LayoutAndDrawOrder) {
    G::score = 3;
    G::pv = 0;
    G::level = 4;
    open();
    EXPECT_EQ(GxG::get_bgColor(), G::cell(G::colorz, 0, 1).asInt());
    ASSERT_EQ(score->length, 4);
    EXPECT_EQ(score->members[0], score->txtbis);  // the black front text over its white echo
    EXPECT_EQ(score->members[1], score->txt);
    EXPECT_EQ(score->members[2], score->scanline);
    EXPECT_EQ(score->txt->get_size(), 64);
    EXPECT_EQ(score->txt->get_alignment(), "center");
    EXPECT_EQ(score->txt->get_color() & 0xFFFFFF, 0);
    EXPECT_EQ(score->txtbis->get_color() & 0xFFFFFF, 0xFFFFFF);
    EXPECT_EQ(score->txt->width, 640);
    EXPECT_EQ(GxG::music, nullptr);
    native::Headless::runFrames(30);
    EXPECT_EQ(G::pv, 0);  // the run is left as it ended
    EXPECT_EQ(G::level, 4);
}

// A click goes back to the title menu, which starts a new run.
TEST_F(ScoreRun, ClickReturnsToTheMenu) {
    G::score = 9;
    open();
    GxG::mouse->show();  // as the level leaves it
    native::Headless::runFrames(5);
    click(100, 100);
    native::Headless::runFrames(2);
    EXPECT_NE(std::dynamic_pointer_cast<MenuState>(GxG::get_state()), nullptr);
    EXPECT_EQ(G::score, 0);
    EXPECT_TRUE(G::isMenu);
}

}  // namespace
