#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/Headless.h"
#include "platform/errors/Error.h"
#include "platform/motion/ExpoEaseIn.h"
#include "platform/motion/ExpoEaseOut.h"
#include "platform/motion/LinearEaseNone.h"
#include "platform/motion/QuadEaseInOut.h"
#include "platform/motion/QuadEaseOut.h"
#include "platform/motion/TweenKit.h"
#include "platform/system/TimerClock.h"
#include "platform/system/Warnings.h"
#include "runtime/ClassInfo.h"

namespace {

using motion::TweenKit;

// Something with numeric fields reached by name, as the game's sprites are.
class Mover : public rt::Object {
public:
    double x = 0;
    double y = 0;
};

RT_CLASS(Mover, void, "tests.Mover") { c.field("x", &Mover::x).field("y", &Mover::y); }

rt::Dynamic to(double x) { return rt::makeAnon({{"x", x}}); }

class TweenKitTest : public ::testing::Test {
protected:
    void SetUp() override {
        native::Headless::create(32, 32);
        native::Headless::setFramePeriod(100);
    }
    static void frames(int n) { native::Headless::runFrames(n); }

    std::shared_ptr<Mover> mover = std::make_shared<Mover>();
};

TEST_F(TweenKitTest, FieldsMoveFromTheirStartValueAndHoldTheEnd) {
    int done = 0;
    TweenKit::tween(mover, 1.0, rt::makeAnon({{"x", 100}, {"y", -10}}))
        ->ease(std::make_shared<motion::LinearEaseNone>())
        ->onComplete([&] { ++done; });
    mover->x = 20;  // read when the tween first runs, not when it is made
    frames(5);
    EXPECT_DOUBLE_EQ(mover->x, 60);
    EXPECT_DOUBLE_EQ(mover->y, -5);
    frames(5);
    EXPECT_DOUBLE_EQ(mover->x, 100);
    EXPECT_EQ(done, 1);
    frames(5);
    EXPECT_DOUBLE_EQ(mover->x, 100);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(TweenKit::activeCount(), 0u);
}

TEST_F(TweenKitTest, DefaultEasingIsExponentialOut) {
    TweenKit::tween(mover, 1.0, to(100));
    frames(5);
    EXPECT_NEAR(mover->x, 100 * (1 - std::pow(2.0, -5)), 1e-9);
}

TEST_F(TweenKitTest, EasingCurves) {
    struct Case {
        std::shared_ptr<motion::IEasing> easing;
        double quarter, half;
    };
    for (const Case& c : {Case{std::make_shared<motion::LinearEaseNone>(), 0.25, 0.5},
                          Case{std::make_shared<motion::QuadEaseOut>(), 0.4375, 0.75},
                          Case{std::make_shared<motion::QuadEaseInOut>(), 0.125, 0.5},
                          Case{std::make_shared<motion::ExpoEaseIn>(), std::pow(2.0, -7.5), std::pow(2.0, -5)},
                          Case{std::make_shared<motion::ExpoEaseOut>(), 1 - std::pow(2.0, -2.5), 1 - std::pow(2.0, -5)}}) {
        EXPECT_DOUBLE_EQ(c.easing->calculate(0), 0);
        EXPECT_NEAR(c.easing->calculate(0.25), c.quarter, 1e-12);
        EXPECT_NEAR(c.easing->calculate(0.5), c.half, 1e-12);
        EXPECT_DOUBLE_EQ(c.easing->calculate(1), 1);
    }
}

// Each completion starts the opposite tween, until the chain is reached by pauseAll or by stop.
TEST_F(TweenKitTest, ChainRunsUntilPauseAllOrStopReachesIt) {
    for (bool usePauseAll : {true, false}) {
        auto target = std::make_shared<Mover>();
        int legs = 0;
        std::function<void(double)> leg = [&](double end) {
            TweenKit::tween(target, 0.2, to(end))->onComplete([&, end] {
                ++legs;
                leg(end == 100 ? 0 : 100);
            });
        };
        leg(100);
        frames(20);
        EXPECT_EQ(legs, 10) << usePauseAll;  // each leg starts when the one before it ends
        if (usePauseAll)
            TweenKit::pauseAll();
        else
            TweenKit::stop(target);
        const double x = target->x;
        frames(20);
        EXPECT_EQ(legs, 10) << usePauseAll;
        EXPECT_EQ(target->x, x) << usePauseAll;
        EXPECT_EQ(TweenKit::activeCount(), 0u);
    }
}

TEST_F(TweenKitTest, APendingTimerNeverFiresAfterPauseAll) {
    bool early = false, late = false;
    TweenKit::timer(0.5)->onComplete([&] { early = true; });
    frames(2);
    TweenKit::pauseAll();
    TweenKit::timer(0.3)->onComplete([&] { late = true; });  // started afterwards: runs normally
    frames(3);
    EXPECT_TRUE(late);
    frames(20);
    EXPECT_FALSE(early);
}

TEST_F(TweenKitTest, OnRepeatOncePerOneWayPass) {
    native::Headless::setFramePeriod(25);
    int repeats = 0;
    TweenKit::tween(mover, 0.1, to(10))
        ->ease(std::make_shared<motion::LinearEaseNone>())
        ->repeat()
        ->reverse()
        ->onRepeat([&] { ++repeats; });
    frames(6);  // 150 ms: halfway back in the second pass
    EXPECT_EQ(repeats, 1);
    EXPECT_DOUBLE_EQ(mover->x, 5);
    frames(34);  // 1000 ms: ten passes have ended
    EXPECT_EQ(repeats, 10);
    EXPECT_DOUBLE_EQ(mover->x, 0);
}

TEST_F(TweenKitTest, FiniteRepeatsThenCompletion) {
    struct Case {
        bool reverse;
        double endValue;
    };
    for (const Case& c : {Case{true, 0}, Case{false, 10}}) {
        auto target = std::make_shared<Mover>();
        int repeats = 0, done = 0;
        TweenKit::tween(target, 0.2, to(10))
            ->repeat(3)
            ->reverse(c.reverse)
            ->onRepeat([&] { ++repeats; })
            ->onComplete([&] { ++done; });
        frames(7);
        EXPECT_EQ(repeats, 3);
        EXPECT_EQ(done, 0);
        frames(1);  // four passes of 200 ms
        EXPECT_EQ(done, 1);
        EXPECT_EQ(target->x, c.endValue);
        frames(4);
        EXPECT_EQ(repeats, 3);
    }
}

TEST_F(TweenKitTest, CallbacksMayStopOthersAndStartNewOnesWhileThePollRuns) {
    auto a = std::make_shared<Mover>(), b = std::make_shared<Mover>(), c = std::make_shared<Mover>();
    int bDone = 0;
    TweenKit::tween(a, 0.1, to(1))->onComplete([&] {
        TweenKit::stop(b);
        TweenKit::tween(c, 0.2, to(50))->ease(std::make_shared<motion::LinearEaseNone>());
    });
    TweenKit::tween(b, 0.1, to(1))->onComplete([&] { ++bDone; });  // due in the same poll, but stopped first
    frames(1);
    EXPECT_EQ(a->x, 1);
    EXPECT_EQ(b->x, 0);
    EXPECT_EQ(c->x, 0);  // a tween started by a callback first moves in the next poll
    frames(1);
    EXPECT_EQ(c->x, 25);
    EXPECT_EQ(bDone, 0);
}

TEST_F(TweenKitTest, ANewTweenOfAFieldEndsTheOldOneWithoutItsCompletion) {
    int firstDone = 0;
    TweenKit::tween(mover, 1.0, to(100))->onComplete([&] { ++firstDone; });
    TweenKit::tween(mover, 1.0, rt::makeAnon({{"y", 5}}));  // another field: both run
    frames(2);
    TweenKit::tween(mover, 0.5, to(-1))->ease(std::make_shared<motion::LinearEaseNone>());
    frames(20);
    EXPECT_EQ(firstDone, 0);
    EXPECT_EQ(mover->x, -1);
    EXPECT_EQ(mover->y, 5);
}

TEST_F(TweenKitTest, AFieldTheTargetLacksIsRefused) {
    EXPECT_THROW(TweenKit::tween(mover, 1, rt::makeAnon({{"z", 1}})), native::Error);
    EXPECT_EQ(TweenKit::activeCount(), 0u);
}

// A chain on a part of an object that went away meanwhile (its owner dropped it) ends there, with one warning, and
// the frame goes on.
TEST_F(TweenKitTest, AChainWhoseTargetWentAwayEndsWithAWarning) {
    std::vector<std::string> warnings;
    const auto old = native::Warnings::setSink([&](const std::string& m) { warnings.push_back(m); });
    auto part = std::make_shared<Mover>();
    int completions = 0;
    TweenKit::tween(part, 0.1, to(5))->onComplete([&] {
        part.reset();
        TweenKit::tween(part, 0.1, to(0))->onComplete([&] { ++completions; });
    });
    EXPECT_NO_THROW(frames(5));
    native::Warnings::setSink(old);
    EXPECT_EQ(completions, 0);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("target is null"), std::string::npos) << warnings[0];
    EXPECT_EQ(TweenKit::activeCount(), 0u);
}

// While its clock stands still the kit does nothing: a tween started between two polls at the same time reads its
// start values once the clock has moved, however many frames fall in between.
TEST_F(TweenKitTest, NothingMovesWhileTheClockStandsStill) {
    native::TimerClock::drive(0);
    frames(1);
    TweenKit::tween(mover, 1, to(100))->ease(std::make_shared<motion::LinearEaseNone>());
    frames(3);
    EXPECT_EQ(mover->x, 0);
    mover->x = 20;
    native::TimerClock::advance(500);
    frames(1);
    EXPECT_DOUBLE_EQ(mover->x, 60);
    native::TimerClock::release();
}

}  // namespace
