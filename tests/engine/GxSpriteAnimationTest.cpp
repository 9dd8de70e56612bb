/*
 * Drives GxSprite's frame animation one step at a time. Each step calls postUpdate with
 * GxG::elapsed fixed at 0.016 and reads the frame shown. An animation callback logs every reported
 * name, frame position and sheet index. The fixture saves the global elapsed time and random seed
 * before each test and restores them after it.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/GxG.h"
#include "engine/GxSprite.h"
#include "engine/system/GxAnim.h"
#include "platform/display/BitmapData.h"

namespace {

using Call = std::tuple<std::optional<std::string>, int, int>;

// Fixture holding one sprite per test and the log of its callback reports.
class GxSpriteAnimationTest : public ::testing::Test {
protected:
    // The globals are saved before they are overwritten, so TearDown can put back whatever was
    // there before.
    void SetUp() override {
        savedElapsed = GxG::elapsed;
        savedSeed = GxG::globalSeed;
        GxG::elapsed = 0.016;
        sprite = std::make_shared<GxSprite>();
        // The callback only appends to calls, so a test can compare the whole sequence of reports.
        sprite->addAnimationCallback([this](const std::optional<std::string>& name, int frame, int index) {
            calls.emplace_back(name, frame, index);
        });
    }
    void TearDown() override {
        GxG::elapsed = savedElapsed;
        GxG::globalSeed = savedSeed;
    }

    // Runs steps and returns the frame index shown after each.
    std::vector<int> steps(int count) {
        std::vector<int> shown;
        for (int i = 0; i < count; i++) {
            sprite->postUpdate();
            shown.push_back(sprite->get_frame());
        }
        return shown;
    }

    std::shared_ptr<GxSprite> sprite;
    std::vector<Call> calls;
    double savedElapsed = 0;
    double savedSeed = 0;
};

TEST_F(GxSpriteAnimationTest, ANewSpriteIsPausedWithNoAnimation) {
    EXPECT_TRUE(sprite->paused);
    EXPECT_EQ(sprite->get_curAnim(), std::nullopt);
    EXPECT_EQ(sprite->getAnimation("walk"), nullptr);
}

TEST_F(GxSpriteAnimationTest, TheRecordKeepsNameFramesDelayAndLooping) {
    sprite->addAnimation("walk", {4, 5, 6}, 10, false);
    auto anim = sprite->getAnimation("walk");
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->name, "walk");
    EXPECT_EQ(anim->frames, (std::vector<int>{4, 5, 6}));
    // A rate of 10 frames a second is stored as a delay of 1 / 10 = 0.1 s, and a zero or negative
    // rate gives a delay of 0.
    EXPECT_DOUBLE_EQ(anim->delay, 0.1);
    EXPECT_FALSE(anim->looped);
    EXPECT_EQ(GxAnim("still", {1}, 0).delay, 0);
    EXPECT_EQ(GxAnim("still", {1}, -5).delay, 0);
}

TEST_F(GxSpriteAnimationTest, ALoopingSequenceAtTenFramesPerSecond) {
    // Delay 0.1 and steps of 0.016: the frame changes at the 7th step (0.112 > 0.1), then every 6 steps as the
    // remainder carries over (0.012 + 0.096 = 0.108, 0.008 + 0.096 = 0.104).
    sprite->addAnimation("walk", {4, 5, 6}, 10);
    sprite->play("walk");
    EXPECT_FALSE(sprite->paused);
    // play shows the first listed frame, 4, at once, before any step runs.
    EXPECT_EQ(sprite->get_frame(), 4);
    EXPECT_EQ(sprite->get_curAnim(), "walk");

    const std::vector<int> shown = steps(24);
    const std::vector<int> expected = {4, 4, 4, 4, 4, 4, 5, 5, 5, 5, 5, 5,   // steps 1-12
                                       6, 6, 6, 6, 6, 6, 4, 4, 4, 4, 4, 4};  // steps 13-24
    EXPECT_EQ(shown, expected);
    // Wrapping round set finished: the name reads as none although the animation keeps cycling.
    EXPECT_TRUE(sprite->finished);
    // After the wrap at step 19, six more steps move on to frame 5.
    EXPECT_EQ(sprite->get_curAnim(), std::nullopt);
    EXPECT_EQ(steps(6).back(), 5);
}

TEST_F(GxSpriteAnimationTest, TheCallbackRunsOnEveryFrameChangeWithNameFrameAndIndex) {
    sprite->addAnimation("walk", {4, 5, 6}, 10);
    sprite->play("walk");
    steps(1);  // play marked the first frame: reported at the next update
    steps(18);
    // Across 19 steps the reports come at step 1 (the first frame) and at the changes on steps 7,
    // 13 and 19, whose positions run 1, 2, then wrap to 0.
    const std::vector<Call> expected = {{"walk", 0, 4}, {"walk", 1, 5}, {"walk", 2, 6}, {"walk", 0, 4}};
    EXPECT_EQ(calls, expected);
}

TEST_F(GxSpriteAnimationTest, SeveralFramesInOneStepReportOnlyTheLast) {
    sprite->addAnimation("walk", {4, 5, 6, 7}, 10);
    sprite->play("walk");
    steps(1);
    calls.clear();
    GxG::elapsed = 0.25;  // 0.016 + 0.25 passes two delays
    steps(1);
    // Only one report arrives, for position 2 (frame 6), and position 1 is skipped.
    EXPECT_EQ(calls, (std::vector<Call>{{"walk", 2, 6}}));
}

TEST_F(GxSpriteAnimationTest, ATimerExactlyAtTheDelayDoesNotChangeTheFrame) {
    sprite->addAnimation("blink", {1, 2}, 4);  // delay 0.25
    sprite->play("blink");
    GxG::elapsed = 0.125;
    // The timer must go past 0.25: at two steps it equals 0.25 and the frame holds, and the third
    // step, at 0.375, moves to 2.
    EXPECT_EQ(steps(3), (std::vector<int>{1, 1, 2}));
}

TEST_F(GxSpriteAnimationTest, ANonLoopingAnimationStopsOnItsLastFrameUntilPlayedAgain) {
    sprite->addAnimation("once", {1, 2, 3}, 10, false);
    sprite->play("once");
    // 30 steps would cycle the three frames several times, but a non-looping animation holds frame
    // 3 at position 2.
    EXPECT_EQ(steps(30).back(), 3);
    EXPECT_TRUE(sprite->finished);
    EXPECT_EQ(sprite->get_curAnim(), std::nullopt);
    EXPECT_EQ(sprite->_curFrame, 2);

    // Finished: playing the same name starts it over.
    sprite->play("once");
    EXPECT_EQ(sprite->get_frame(), 1);
    EXPECT_FALSE(sprite->finished);
    EXPECT_EQ(sprite->get_curAnim(), "once");
}

TEST_F(GxSpriteAnimationTest, PlayingThePlayingAnimationContinuesItUnlessForced) {
    sprite->addAnimation("walk", {4, 5, 6}, 10);
    sprite->play("walk");
    steps(7);
    sprite->paused = true;
    sprite->play("walk");  // only unpauses
    EXPECT_FALSE(sprite->paused);
    // Seven steps put the sprite at position 1 (frame 5), and the unforced play leaves it there.
    EXPECT_EQ(sprite->get_frame(), 5);
    EXPECT_EQ(sprite->_curFrame, 1);

    sprite->play("walk", true);
    EXPECT_EQ(sprite->get_frame(), 4);
    EXPECT_EQ(sprite->_curFrame, 0);
    // A forced play restarts at position 0 and clears the timer.
    EXPECT_EQ(sprite->_frameTimer, 0);

    sprite->set_curAnim("other");  // unknown: see the next test
    sprite->addAnimation("run", {9}, 10);
    // set_curAnim plays the named record and returns its name, and run's single frame 9 is shown.
    EXPECT_EQ(sprite->set_curAnim("run"), "run");
    EXPECT_EQ(sprite->get_frame(), 9);
    EXPECT_EQ(sprite->get_curAnim(), "run");
}

TEST_F(GxSpriteAnimationTest, AnUnknownNameShowsFrameZeroAndKeepsTheCurrentRecord) {
    sprite->play("nothing");
    EXPECT_TRUE(sprite->paused);  // not unpaused by a failed play
    EXPECT_EQ(sprite->_curAnim, nullptr);

    sprite->addAnimation("walk", {4, 5, 6}, 10);
    sprite->play("walk");
    steps(7);
    sprite->play("nothing");
    // An unknown name shows frame 0 but keeps walk as the current record.
    EXPECT_EQ(sprite->get_frame(), 0);
    EXPECT_EQ(sprite->_curAnim, sprite->getAnimation("walk"));
    EXPECT_EQ(sprite->get_curAnim(), "walk");
}

TEST_F(GxSpriteAnimationTest, AZeroFrameRateIsFinishedAtOnceAndNeverAdvances) {
    sprite->addAnimation("pose", {7, 8}, 0);
    sprite->play("pose");
    // A delay of 0 marks the animation finished as soon as it plays, and it stays on its first
    // frame, 7, for 100 steps.
    EXPECT_TRUE(sprite->finished);
    EXPECT_EQ(sprite->get_curAnim(), std::nullopt);
    EXPECT_EQ(steps(100).back(), 7);
}

TEST_F(GxSpriteAnimationTest, AnEmptyFrameListShowsIndexZero) {
    // The frame is set beforehand. With an empty list, index 0 stays shown for 20 steps.
    sprite->set_frame(0);
    sprite->addAnimation("none", {}, 10);
    sprite->play("none");
    EXPECT_EQ(sprite->get_frame(), 0);
    EXPECT_EQ(steps(20).back(), 0);
}

TEST_F(GxSpriteAnimationTest, ReplacingAnAnimationKeepsThePlayingRecord) {
    sprite->addAnimation("walk", {4, 5, 6}, 10);
    sprite->play("walk");
    auto playing = sprite->getAnimation("walk");
    sprite->addAnimation("walk", {1}, 10);
    // Adding under the same name stores a new record, but the playing record stays current and
    // keeps its three frames, so 7 steps show 5.
    EXPECT_NE(sprite->getAnimation("walk"), playing);
    EXPECT_EQ(sprite->_curAnim, playing);
    EXPECT_EQ(steps(7).back(), 5);
}

TEST_F(GxSpriteAnimationTest, ChoosingAFrameStopsTheAnimationAndReportsNoName) {
    sprite->addAnimation("walk", {4, 5, 6}, 10);
    sprite->play("walk");
    steps(1);
    calls.clear();
    // Choosing a frame by hand drops the current record, and the next update reports once, with no
    // name, position 0 and index 0.
    sprite->set_frame(0);
    EXPECT_EQ(sprite->_curAnim, nullptr);
    EXPECT_EQ(steps(20).back(), 0);
    EXPECT_EQ(calls, (std::vector<Call>{{std::nullopt, 0, 0}}));
}

TEST_F(GxSpriteAnimationTest, BakedRotationPicksTheFrameOfTheAngle) {
    struct Case {
        double angle, additional;
        int index;
    };
    sprite->bakedRotation = 22.5;
    sprite->addAnimation("walk", {4, 5, 6}, 10);
    sprite->play("walk");  // ignored while the rotation is baked
    // With bakedRotation at 22.5, the frame is the angle plus the additional angle, wrapped into 0
    // to 360 and divided by 22.5, then rounded to the nearest whole number. So 30 gives 1, 10 + 24
    // = 34 gives 2, 370 wraps to 10 and gives 0, and -10 (350) and -725 (355) both give 16.
    for (const Case& c : {Case{-10, 0, 16}, Case{0, 0, 0}, Case{370, 0, 0}, Case{30, 0, 1}, Case{10, 24, 2},
                          Case{-725, 0, 16}}) {
        sprite->angle = c.angle;
        sprite->_additionalAngle = c.additional;
        steps(1);
        EXPECT_EQ(sprite->get_frame(), c.index) << "angle " << c.angle << " + " << c.additional;
    }
}

TEST_F(GxSpriteAnimationTest, RandomFrameDrawsFromTheFirstRowIncludingTheSpacingColumns) {
    // Three 32-pixel frames: the cached copy is 99 wide, 99 / 32 = 3.09, so the draws run from 0 to 3.
    sprite->loadGraphic(rt::Dynamic(std::make_shared<native::BitmapData>(96, 32)), true, false, 0, 0, false,
                        std::string("randomFrameSheet"));
    // The draw range comes from the cached copy's width, not from the source's 96.
    ASSERT_EQ(sprite->get_pixels()->get_width(), 99);
    sprite->addAnimation("walk", {1, 2}, 10);
    sprite->play("walk");
    // A fixed seed makes the 1000 draws repeatable.
    GxG::globalSeed = 0.5;
    std::vector<int> seen(4, 0);
    for (int i = 0; i < 1000; i++) {
        sprite->randomFrame();
        ASSERT_GE(sprite->get_frame(), 0);
        ASSERT_LE(sprite->get_frame(), 3);
        seen[static_cast<size_t>(sprite->get_frame())]++;
    }
    // randomFrame drops the current animation and marks the sprite dirty, and each index from 0 to
    // 3 is drawn at least once.
    EXPECT_EQ(sprite->_curAnim, nullptr);
    EXPECT_TRUE(sprite->dirty);
    for (int count : seen) EXPECT_GT(count, 0);
}

TEST_F(GxSpriteAnimationTest, DestroyDestroysEveryStoredAnimation) {
    sprite->addAnimation("walk", {4, 5, 6}, 10);
    sprite->addAnimation("run", {1, 2}, 10);
    auto walk = sprite->getAnimation("walk");
    auto run = sprite->getAnimation("run");
    sprite->destroy();
    // destroy empties each stored record's frame list but keeps its name.
    EXPECT_TRUE(walk->frames.empty());
    EXPECT_TRUE(run->frames.empty());
    EXPECT_EQ(walk->name, "walk");
}

}  // namespace
