#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "GameRun.h"
#include "engine/GxBackdrop.h"
#include "engine/GxG.h"
#include "engine/GxSound.h"
#include "engine/GxSprite.h"
#include "engine/GxText.h"
#include "engine/system/GxAnim.h"
#include "engine/system/input/GxMouse.h"
#include "game/G.h"
#include "game/MessState.h"
#include "game/PlayState.h"
#include "platform/Headless.h"
#include "runtime/Trace.h"

namespace {

class MessRun : public gametest::GameRun {
protected:
    void SetUp() override {
        G::init();
        G::reset();
    }
    void TearDown() override {
        mess.reset();
        PlayState::ref.reset();
        G::emitGibs.reset();
        G::reset();
        G::level = 0;
        G::timerFire = 0;
        GameRun::TearDown();
    }
    // The state is created in the game's first step, which also reseeds the generator; with a `seed`, a second
    // talk screen follows, created from that seed.
    void open(std::optional<double> seed = std::nullopt) {
        start("game.MessState");
        native::Headless::runFrames(1);
        if (seed) {
            GxG::globalSeed = *seed;
            GxG::switchState(std::make_shared<MessState>());
            native::Headless::runFrames(1);
        }
        mess = std::dynamic_pointer_cast<MessState>(GxG::get_state());
        ASSERT_NE(mess, nullptr);
    }
    std::string line(int i) const { return (*(*G::textz)[mess->index].asArray())[i].toString(); }
    int lines() const { return static_cast<int>((*G::textz)[mess->index].asArray()->size()); }
    std::string kingAnim() const { return mess->king->_curAnim ? mess->king->_curAnim->name : ""; }
    // Frames until the current line is typed in full (or a cap).
    int typeLine() {
        int frames = 0;
        while (mess->inTalk && frames < 1000) frames += native::Headless::runFrames(1);
        return frames;
    }
    // A click seen by the next update. The button is then left up for a frame, so that the next click is new.
    void clickAndStep() {
        click(320, 240);
        native::Headless::runFrames(1);
    }
    void rest() { native::Headless::runFrames(1); }
    std::shared_ptr<MessState> mess;
};

TEST_F(MessRun, CreateShowsTheTalkingKingOverTheBackdrop) {
    open();
    EXPECT_EQ(mess->index, 0);  // the introduction before a run's first level
    EXPECT_EQ(GxG::get_bgColor(), G::cell(G::colorz, 0, 1).asInt());
    ASSERT_EQ(mess->length, 6);
    EXPECT_EQ(mess->members[0], mess->back);
    EXPECT_EQ(mess->members[1], mess->king);
    EXPECT_EQ(mess->members[2], mess->txtbis);  // the black front text over its white echo
    EXPECT_EQ(mess->members[3], mess->txt);
    EXPECT_EQ(mess->members[4], mess->scanline);
    EXPECT_EQ(mess->king->frameWidth, 398);
    EXPECT_EQ(mess->king->frameHeight, 350);
    EXPECT_DOUBLE_EQ(mess->king->x, 320);
    EXPECT_EQ(mess->king->get_color(), G::cell(G::colorz, 0, 0).asInt() & 0xFFFFFF);
    EXPECT_EQ(kingAnim(), "talk");
    EXPECT_EQ(mess->txt->get_color() & 0xFFFFFF, 0);
    EXPECT_EQ(mess->txtbis->get_color() & 0xFFFFFF, 0xFFFFFF);
    EXPECT_EQ(mess->txt->get_size(), 33);
    EXPECT_TRUE(GxG::mouse->_updateCursorContainer);
    ASSERT_NE(GxG::music, nullptr);
    EXPECT_FALSE(GxG::music->survive);
}

// One character every third update, on both texts, the king talking until the line is complete.
TEST_F(MessRun, TypesThreeStepsPerCharacter) {
    open();
    const std::string first = line(0);
    ASSERT_GT(first.size(), 3u);
    for (int k = 1; k < static_cast<int>(first.size()); ++k) {
        const int updates = mess->timer;
        const int expected = (updates + 2) / 3;  // updates 0, 3, 6, ... each type one
        ASSERT_EQ(mess->curChar, expected) << "after " << updates << " updates";
        EXPECT_EQ(mess->txt->get_text(), first.substr(0, expected));
        EXPECT_EQ(mess->txtbis->get_text(), mess->txt->get_text());
        EXPECT_TRUE(mess->inTalk);
        EXPECT_EQ(kingAnim(), "talk");
        native::Headless::runFrames(3);
        if (mess->curChar == static_cast<int>(first.size())) break;
    }
    typeLine();
    EXPECT_EQ(mess->curChar, static_cast<int>(first.size()));
    EXPECT_EQ(mess->timer, 3 * (static_cast<int>(first.size()) - 1) + 1);
    EXPECT_EQ(mess->txt->get_text(), first);
    EXPECT_EQ(kingAnim(), "stand");
    // A typed line waits for a click.
    native::Headless::runFrames(30);
    EXPECT_EQ(mess->indexText, 0);
    EXPECT_EQ(mess->txt->get_text(), first);
}

// A click while typing completes the line; the next click starts the next line, typed from its first character.
TEST_F(MessRun, ClicksCompleteThenAdvance) {
    open();
    native::Headless::runFrames(2);
    clickAndStep();
    EXPECT_FALSE(mess->inTalk);
    EXPECT_EQ(mess->txt->get_text(), line(0));
    EXPECT_EQ(mess->txtbis->get_text(), line(0));
    EXPECT_EQ(kingAnim(), "stand");
    native::Headless::runFrames(5);
    EXPECT_EQ(mess->indexText, 0);
    clickAndStep();
    EXPECT_EQ(mess->indexText, 1);
    EXPECT_TRUE(mess->inTalk);
    EXPECT_EQ(kingAnim(), "talk");
    EXPECT_LE(mess->curChar, 1);
    EXPECT_EQ(mess->txt->get_text(), line(1).substr(0, mess->curChar));
}

// The click is handled before the typing step: a click in the update that would type the last character completes
// the line, and only a later click advances.
TEST_F(MessRun, ClickOnTheLastCharacterOnlyCompletes) {
    open();
    const int last = static_cast<int>(line(0).size());
    while (mess->curChar < last - 1) native::Headless::runFrames(1);
    while ((mess->timer % 3) != 0) native::Headless::runFrames(1);  // the next update types the last character
    clickAndStep();
    EXPECT_EQ(mess->indexText, 0);
    EXPECT_FALSE(mess->inTalk);
    EXPECT_EQ(mess->txt->get_text(), line(0));
    rest();
    clickAndStep();
    EXPECT_EQ(mess->indexText, 1);
}

// Two clicks per line (complete, advance) through the whole group, then the level; the talk's sounds are gone.
TEST_F(MessRun, LastLineLeadsToTheLevel) {
    open();
    const int n = lines();
    ASSERT_GT(n, 1);
    for (int i = 0; i < n; ++i) {
        ASSERT_EQ(mess->indexText, i);
        clickAndStep();
        ASSERT_EQ(std::dynamic_pointer_cast<MessState>(GxG::get_state()), mess);
        rest();
        clickAndStep();
        rest();
    }
    native::Headless::runFrames(1);
    EXPECT_NE(std::dynamic_pointer_cast<PlayState>(GxG::get_state()), nullptr);
    EXPECT_TRUE(G::started);
}

// After a run's first level the group is a joke: 1 + a draw over the 14 jokes, a draw of exactly 1 giving the last.
TEST_F(MessRun, LaterTalksTellAJokeGroup) {
    G::started = true;
    open(0);  // the seed whose first draw is exactly 1
    EXPECT_EQ(mess->index, 14);
    EXPECT_EQ(mess->txt->get_text(), line(0).substr(0, 1));
}

TEST_F(MessRun, EachUpdateTracesBeforeAndAfter) {
    open();
    rt::TraceCapture capture;
    native::Headless::runFrames(3);
    ASSERT_EQ(capture.lines().size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        const std::string& l = capture.lines()[i];
        EXPECT_EQ(l.rfind("MessState.cpp:", 0), 0u) << l;
        const std::string text = i % 2 ? ": UPDATE MESS FIN" : ": UPDATE MESS";
        EXPECT_TRUE(l.size() > text.size() && l.compare(l.size() - text.size(), text.size(), text) == 0) << l;
    }
}

TEST_F(MessRun, BackdropSlidesUpAndScanLinesCrawl) {
    open();
    const double backY = mess->back->y;
    const double scanY = mess->scanline->y;
    native::Headless::runFrames(10);
    EXPECT_DOUBLE_EQ(mess->back->y, backY - 10);
    EXPECT_DOUBLE_EQ(mess->scanline->y, scanY + 5);
}

}  // namespace
