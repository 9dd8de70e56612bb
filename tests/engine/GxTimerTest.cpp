/*
 * Drives GxTimer through the headless game's frame loop and checks when timers fire, what they
 * store and how the shared TimerManager lists them. Most tests set GxG::timeScale to 15.625, so
 * each step is 0.016 × 15.625 = 0.25 s and periods land on whole frames. firings() records each
 * increase of a timer's loop counter against the frame it happened in, so fire times can be
 * compared as lists. The table checks fire frames, the stored loop count, the finished flag seen
 * by each callback and whether the timer is still listed. The other tests cover pausing,
 * restarting, callbacks that start or stop timers, state switches and a missing manager.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "HeadlessGame.h"
#include "engine/GxTimer.h"
#include "engine/plugin/TimerManager.h"

namespace {

// Timers run by the game's own loop: one step per frame, GxG::elapsed = 0.016 s times the time scale.
class GxTimerTest : public enginetest::HeadlessGame {
protected:
    // The manager the tests inspect for listed timers; the first test checks it is active,
    // invisible and starts with no timers.
    std::shared_ptr<TimerManager> manager() { return GxTimer::get_manager(); }

    // The frame numbers (from 1) at which a timer fired, over n frames.
    std::vector<int> firings(const GxTimerPtr& timer, int n) {
        std::vector<int> at;
        for (int frame = 1; frame <= n; ++frame) {
            // Loop count before the frame; the loop below pushes the frame number once per firing,
            // so two firings in one step come out as {1, 1}.
            const int before = timer->_loopsCounter;
            frames(1);
            for (int k = before; k < timer->_loopsCounter; ++k) at.push_back(frame);
        }
        return at;
    }
};

TEST_F(GxTimerTest, TheFacadeMakesOneManagerThatIsUpdatedButNeverDrawn) {
    auto m = manager();
    ASSERT_NE(m, nullptr);
    EXPECT_FALSE(m->visible);
    EXPECT_TRUE(m->active);
    EXPECT_TRUE(m->_timers.empty());
}

struct TimerCase {
    const char* name;
    double timeScale;  // 15.625 makes a step exactly 0.25 s
    double time;
    int loops;
    int frames;
    std::vector<int> firedAt;
    int storedLoops;
    bool finished;
};

class TimerTable : public GxTimerTest, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(TimerTable, FiresOnTheVirtualClock) {
    const TimerCase& c = GetParam();
    GxG::timeScale = c.timeScale;
    std::vector<bool> finishedAtCall;
    auto timer = std::make_shared<GxTimer>();
    // The callback records t->finished at each firing, so the test can tell which firing saw the
    // timer already stopped.
    timer->start(c.time, c.loops, [&](const GxTimerPtr& t) { finishedAtCall.push_back(t->finished); });
    // Zero and negative loop counts are stored as 1, as the ZeroLoops and NegativeLoops cases
    // expect.
    EXPECT_EQ(timer->loops, c.storedLoops);

    EXPECT_EQ(firings(timer, c.frames), c.firedAt);
    EXPECT_EQ(timer->finished, c.finished);
    ASSERT_EQ(finishedAtCall.size(), c.firedAt.size());
    // Only the last firing of a finished timer sees it stopped.
    for (std::size_t i = 0; i < finishedAtCall.size(); ++i)
        EXPECT_EQ(finishedAtCall[i], c.finished && i + 1 == finishedAtCall.size()) << i;
    const auto& listed = manager()->_timers;
    // A finished timer has left the manager's list, and a running one sits there exactly once.
    EXPECT_EQ(std::count(listed.begin(), listed.end(), timer), c.finished ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TimerTable,
    ::testing::Values(TimerCase{"ThreeLoopsOfOneSecond", 15.625, 1, 3, 14, {4, 8, 12}, 3, true},
                      TimerCase{"TwoFiringsInOneLongStep", 15.625, 0.1, 2, 1, {1, 1}, 2, true},
                      TimerCase{"ZeroLoopsStoresOne", 15.625, 1, 0, 8, {4}, 1, true},
                      TimerCase{"NegativeLoopsStoresOne", 31.25, 1, -5, 4, {2}, 1, true},
                      TimerCase{"DoubleTimeScaleHalvesThePeriod", 31.25, 1, 3, 7, {2, 4, 6}, 3, true},
                      TimerCase{"StillRunning", 15.625, 1, 5, 9, {4, 8}, 5, false},
                      TimerCase{"TimeStoodStill", 0, 1, 1, 10, {}, 1, false},
                      TimerCase{"ZeroPeriodNeverFires", 15.625, 0, 1, 10, {}, 1, false}),
    [](const ::testing::TestParamInfo<TimerCase>& info) { return std::string(info.param.name); });

TEST_F(GxTimerTest, ALongStepLeavesTheRemainderInTheCounter) {
    GxG::timeScale = 15.625;
    auto timer = std::make_shared<GxTimer>()->start(0.1, 2);
    frames(1);
    EXPECT_TRUE(timer->finished);
    // One 0.25 s step covers two 0.1 s periods, and 0.25 - 0.2 = 0.05 stays in the counter after
    // the second firing ends the timer.
    EXPECT_NEAR(timer->_timeCounter, 0.05, 1e-12);
}

TEST_F(GxTimerTest, PauseAndResumeCyclesKeepTheSpeedAndOneEntry) {
    GxG::timeScale = 15.625;
    std::vector<std::string> seen;
    auto timer = std::make_shared<GxTimer>();
    timer->start(1, 10, [&](const GxTimerPtr&) { seen.push_back("fired"); });
    auto other = [&](const GxTimerPtr&) { seen.push_back("other"); };

    // Four cycles of two running steps and three paused ones: eight running steps in all, so two firings.
    for (int cycle = 0; cycle < 4; ++cycle) {
        frames(2);
        timer->paused = true;
        frames(3);
        timer->start(5, 9, other);  // only resumes: the arguments are ignored
        EXPECT_EQ(std::count(manager()->_timers.begin(), manager()->_timers.end(), timer), 1) << cycle;
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"fired", "fired"}));
    EXPECT_EQ(timer->time, 1);
    EXPECT_EQ(timer->loops, 10);
    EXPECT_EQ(timer->_loopsCounter, 2);
    // Eight running steps of 0.25 s are exactly 2 s, two whole periods, so nothing is left over.
    EXPECT_DOUBLE_EQ(timer->_timeCounter, 0);
}

TEST_F(GxTimerTest, RestartingARunningTimerStartsItAfreshWithOneEntry) {
    GxG::timeScale = 15.625;
    auto timer = std::make_shared<GxTimer>()->start(1, 2);
    // Three steps leave 0.75 s counted; the restart clears this, so the next firings come four and
    // eight frames later rather than one frame later.
    frames(3);
    timer->start(1, 2);
    EXPECT_EQ(manager()->_timers.size(), 1u);
    EXPECT_EQ(firings(timer, 8), (std::vector<int>{4, 8}));
}

TEST_F(GxTimerTest, ATimerStartedByACallbackIsFirstUpdatedInTheNextStep) {
    GxG::timeScale = 15.625;
    auto second = std::make_shared<GxTimer>();
    auto first = std::make_shared<GxTimer>()->start(0.25, 1, [&](const GxTimerPtr&) { second->start(0.25, 1); });
    frames(1);
    EXPECT_TRUE(first->finished);
    EXPECT_FALSE(second->finished);
    // The callback ran during the manager's pass, and the timer it started was not advanced in
    // that same pass.
    EXPECT_EQ(second->_timeCounter, 0);
    frames(1);
    EXPECT_TRUE(second->finished);
}

TEST_F(GxTimerTest, ATimerStoppingItselfDoesNotMakeThePassSkipAnother) {
    GxG::timeScale = 15.625;
    std::vector<GxTimerPtr> timers;
    // Odd indexes get 0.25 s and finish in the first step, leaving the list mid-pass; the even
    // ones with 1 s must each still have counted 0.25 s.
    for (int i = 0; i < 4; ++i) timers.push_back(std::make_shared<GxTimer>()->start(i % 2 ? 0.25 : 1, 1));
    frames(1);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(timers[i]->finished, i % 2 == 1) << i;
        EXPECT_DOUBLE_EQ(timers[i]->_timeCounter, i % 2 ? 0 : 0.25) << i;
    }
    EXPECT_EQ(manager()->_timers.size(), 2u);
}

TEST_F(GxTimerTest, AStateSwitchStopsEveryTimerAndDropsItsCallback) {
    GxG::timeScale = 15.625;
    int calls = 0;
    auto a = std::make_shared<GxTimer>()->start(1, 3, [&](const GxTimerPtr&) { ++calls; });
    auto b = std::make_shared<GxTimer>()->start(2, 1, [&](const GxTimerPtr&) { ++calls; });
    GxG::switchState(std::make_shared<OtherTracedState>());
    // Ten steps are 2.5 s, long enough for both timers to fire had they survived the switch.
    frames(10);
    EXPECT_TRUE(a->finished);
    EXPECT_TRUE(b->finished);
    EXPECT_FALSE(a->_callback);
    EXPECT_FALSE(b->_callback);
    EXPECT_TRUE(manager()->_timers.empty());
    EXPECT_EQ(calls, 0);
}

TEST_F(GxTimerTest, WithoutAManagerStartAndStopChangeOnlyTheTimer) {
    GxG::plugins.clear();
    // With the plugins cleared there is no manager to list the timer; start() with no arguments
    // stores a 1 s period, one loop and no callback.
    auto timer = std::make_shared<GxTimer>()->start();
    EXPECT_EQ(timer->time, 1);
    EXPECT_EQ(timer->loops, 1);
    EXPECT_FALSE(timer->_callback);
    frames(100);
    // Nothing advances an unlisted timer, so 100 frames count no loop.
    EXPECT_EQ(timer->_loopsCounter, 0);
    timer->stop();
    EXPECT_TRUE(timer->finished);
}

TEST(GxTimerValues, ProgressLoopsAndTimeLeft) {
    GxTimer timer;
    EXPECT_EQ(timer.get_progress(), 0);  // time 0: no division
    EXPECT_EQ(timer.get_loopsLeft(), 0);
    timer.time = 2;
    timer.loops = 5;
    timer._timeCounter = 0.5;
    timer._loopsCounter = 2;
    // Progress is 0.5 / 2 = 0.25, with 2 - 0.5 = 1.5 s left in this loop and 5 - 2 = 3 loops left.
    EXPECT_DOUBLE_EQ(timer.get_progress(), 0.25);
    EXPECT_DOUBLE_EQ(timer.get_timeLeft(), 1.5);
    EXPECT_EQ(timer.get_loopsLeft(), 3);
}

}  // namespace
