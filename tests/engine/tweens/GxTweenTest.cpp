/*
 * Checks how tweens step through an owner's tween list. The fixture sets the global frame time
 * GxG::elapsed to 0.25 and restores it afterwards, so each updateTweens call moves a tween by a
 * quarter of its default 1 s duration. Each tween is made with a callback that counts into
 * `completed` and is added to a GxBasic owner. The tests then read _t, _time, active, _parent and
 * complete after a known number of steps. One table covers every tween type; the other tests cover
 * easing, overshoot, percent, a zero duration, cancel and the owner going away.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/GxBasic.h"
#include "engine/GxG.h"
#include "engine/tweens/GxTween.h"
#include "engine/tweens/util/Ease.h"

namespace {

// Steps of a quarter of the duration (exact in binary), run through the owner's tween list.
class TweenSteps : public ::testing::Test {
protected:
    void SetUp() override {
        // Saved so TearDown can put the global clock back for the tests that follow.
        saved = GxG::elapsed;
        GxG::elapsed = 0.25;
    }
    void TearDown() override {
        // Tweens still attached hold callbacks that capture this fixture, so they are cleared
        // before the fixture goes away.
        owner->clearTweens();
        GxG::elapsed = saved;
    }
    std::shared_ptr<GxTween> attach(int type, GxTween::Easing ease = nullptr, double duration = 1) {
        // The completion callback only counts calls, so tests can check how many times a tween
        // finished.
        auto t = std::make_shared<GxTween>(duration, type, [this] { ++completed; }, std::move(ease));
        owner->addTween(t, true);
        return t;
    }
    std::shared_ptr<GxBasic> owner = std::make_shared<GxBasic>();
    int completed = 0;
    double saved = 0;
};

struct TypeRow {
    const char* name;
    int type;
    double t[8];  // _t after each of eight steps (finish included)
    int completed;
    // Whether t->_parent still points at the owner after the eight steps.
    bool attached;
    bool active;
};

// At 0.25 s per step, the fourth step reaches the 1 s duration. A looping row therefore wraps to 0
// on steps 4 and 8 and completes twice.
const TypeRow kTypes[] = {
    {"default is persist", 0, {0.25, 0.5, 0.75, 1, 1, 1, 1, 1}, 1, true, false},
    {"persist", GxTween::PERSIST, {0.25, 0.5, 0.75, 1, 1, 1, 1, 1}, 1, true, false},
    {"backward alone is persist backward", GxTween::BACKWARD, {0.75, 0.5, 0.25, 0, 0, 0, 0, 0}, 1, true, false},
    {"looping", GxTween::LOOPING, {0.25, 0.5, 0.75, 0, 0.25, 0.5, 0.75, 0}, 2, true, true},
    {"looping backward", GxTween::LOOPING + GxTween::BACKWARD, {0.75, 0.5, 0.25, 0, 0.75, 0.5, 0.25, 0}, 2, true,
     true},
    // At each turn the finished direction's carried-over progress is kept (0 going forward, 1 coming back).
    {"ping-pong", GxTween::PINGPONG, {0.25, 0.5, 0.75, 0, 0.75, 0.5, 0.25, 1}, 2, true, true},
    {"one-shot", GxTween::ONESHOT, {0.25, 0.5, 0.75, 1, 1, 1, 1, 1}, 1, false, false},
    {"one-shot backward", GxTween::ONESHOT + GxTween::BACKWARD, {0.75, 0.5, 0.25, 0, 0, 0, 0, 0}, 1, false, false},
    // Not exactly one type: finished again on every step after the duration.
    {"looping + ping-pong", GxTween::LOOPING + GxTween::PINGPONG, {0.25, 0.5, 0.75, 1, 1, 1, 1, 1}, 5, true, true},
};

TEST_F(TweenSteps, EachTypeRunsItsCourse) {
    for (const TypeRow& row : kTypes) {
        // Reset for each row, and the row's tween is cleared at the end of the loop, so rows do
        // not add up.
        completed = 0;
        auto t = attach(row.type);
        std::vector<double> seen;
        for (int i = 0; i < 8; ++i) {
            owner->updateTweens();
            // With no easing, _t is time over duration, or one minus that when backward.
            seen.push_back(t->_t);
        }
        EXPECT_EQ(seen, std::vector<double>(row.t, row.t + 8)) << row.name;
        EXPECT_EQ(completed, row.completed) << row.name;
        EXPECT_EQ(t->_parent == owner.get(), row.attached) << row.name;
        EXPECT_EQ(t->active, row.active) << row.name;
        if (!row.attached) {
            // A one-shot row expects the tween to be both detached and no longer complete.
            EXPECT_FALSE(t->complete) << row.name << ": a finished one-shot tween is destroyed";
        }
        owner->clearTweens();
    }
}

TEST_F(TweenSteps, PingPongCallsCompleteAtEveryTurnAndAlternates) {
    auto t = attach(GxTween::PINGPONG);
    std::vector<bool> backward;
    for (int i = 0; i < 12; ++i) {
        owner->updateTweens();
        // Sampled after steps 4, 8 and 12, the three turns, where the direction flips true, false,
        // true.
        if (i % 4 == 3) backward.push_back(t->_backward);
    }
    EXPECT_EQ(backward, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(completed, 3);
}

// While the tween runs, _t takes the easing's value: 7.5 forward and 1 − 7.5 = −6.5 backward. On
// the finishing step _t is set to exactly 1 or 0.
TEST_F(TweenSteps, TheEndIsExactWhateverTheEasingGives) {
    const auto wild = [](double) { return 7.5; };
    auto forward = attach(GxTween::PERSIST, wild);
    auto backward = attach(GxTween::PERSIST + GxTween::BACKWARD, wild);
    owner->updateTweens();
    EXPECT_EQ(forward->_t, 7.5);
    EXPECT_EQ(backward->_t, -6.5);
    for (int i = 0; i < 3; ++i) owner->updateTweens();
    EXPECT_EQ(forward->_t, 1);
    EXPECT_EQ(backward->_t, 0);
}

TEST_F(TweenSteps, ALoopCarriesItsOvershootIntoTheEasedProgress) {
    // Two steps of 0.625 s are 1.25 s, so the loop wraps with 0.25 s over. That overshoot eases to
    // quadIn(0.25) = 0.0625, while _time reads 0.
    GxG::elapsed = 0.625;
    auto t = attach(GxTween::LOOPING, &Ease::quadIn);
    owner->updateTweens();
    owner->updateTweens();  // 1.25 s of a 1 s loop
    EXPECT_EQ(t->_t, 0.0625);
    EXPECT_EQ(t->_time, 0);
    EXPECT_TRUE(t->active);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenSteps, PercentAndScale) {
    // With a 2 s duration, four steps are 1 s, so percent and scale are both 0.5.
    // set_percent(0.25) sets _time to 0.25 × 2 = 0.5 and returns 0.5.
    auto t = attach(GxTween::PERSIST, nullptr, 2);
    for (int i = 0; i < 4; ++i) owner->updateTweens();
    EXPECT_EQ(t->get_percent(), 0.5);
    EXPECT_EQ(t->get_scale(), 0.5);
    EXPECT_EQ(t->set_percent(0.25), 0.5);
    EXPECT_EQ(t->_time, 0.5);
}

TEST_F(TweenSteps, ADurationOfZeroNeverRunsNorCompletes) {
    // A zero duration leaves the tween inactive from the start; it stays at the head of the
    // owner's list and never calls its callback.
    auto t = attach(GxTween::ONESHOT, nullptr, 0);
    EXPECT_FALSE(t->active);
    for (int i = 0; i < 3; ++i) owner->updateTweens();
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(owner->_tween, t);
}

TEST_F(TweenSteps, CancelDetachesWithoutDestroying) {
    auto t = attach(GxTween::LOOPING);
    owner->updateTweens();
    // The cancel comes one step into a loop.
    t->cancel();
    EXPECT_FALSE(t->active);
    EXPECT_EQ(t->_parent, nullptr);
    EXPECT_FALSE(owner->get_hasTween());
    EXPECT_TRUE(t->complete);  // still usable: attach and start it again
    owner->addTween(t, true);
    for (int i = 0; i < 4; ++i) owner->updateTweens();
    EXPECT_EQ(completed, 1);
}

TEST(GxTween, AnOwnerThatGoesAwayLeavesItsTweensDetached) {
    // No fixture here, so nothing else holds the owner once its scope ends.
    auto t = std::make_shared<GxTween>(1, GxTween::LOOPING);
    {
        auto owner = std::make_shared<GxBasic>();
        owner->addTween(t, true);
    }
    EXPECT_EQ(t->_parent, nullptr);
    // With no parent left, cancel only deactivates the tween.
    t->cancel();  // no owner to reach
    EXPECT_FALSE(t->active);
}

}  // namespace
