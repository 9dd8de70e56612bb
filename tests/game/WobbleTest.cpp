#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "GameRun.h"
#include "engine/GxSprite.h"
#include "game/Wobble.h"
#include "platform/Headless.h"
#include "platform/motion/TweenKit.h"

namespace {

class WobbleRun : public gametest::GameRun {
protected:
    void SetUp() override {
        start("tests.game.GQuietState");
        front = std::make_shared<GxSprite>(0, 100);
        echo = std::make_shared<GxSprite>(0, 100);
    }
    // Runs frames until the clock has advanced by about the given seconds (17 ms frames).
    static void runFor(double seconds) { native::Headless::runFrames(static_cast<int>(std::lround(seconds * 1000 / 17))); }

    GxSpritePtr front, echo;
};

// The three chains of a front text: between its start height and 32 below, between 14 and -10 degrees, between
// scale 0.85 and 1; the vertical chain never drifts.
TEST_F(WobbleRun, FrontChainsPingPongWithoutDrift) {
    auto wobble = std::make_shared<Wobble>(front);
    wobble->start();
    double lowest = 100, highest = 100, minAngle = 0, maxAngle = 0, minScale = 1, maxScale = 1;
    for (int frame = 0; frame < 600; ++frame) {  // about ten seconds
        native::Headless::runFrames(1);
        lowest = std::max(lowest, front->y);
        highest = std::min(highest, front->y);
        minAngle = std::min(minAngle, front->angle);
        maxAngle = std::max(maxAngle, front->angle);
        minScale = std::min(minScale, front->scale->x);
        maxScale = std::max(maxScale, front->scale->x);
        EXPECT_DOUBLE_EQ(front->scale->x, front->scale->y);
    }
    EXPECT_NEAR(highest, 100, 0.2);
    EXPECT_NEAR(lowest, 132, 0.2);
    EXPECT_NEAR(maxAngle, 14, 0.1);
    EXPECT_NEAR(minAngle, -10, 0.1);
    EXPECT_NEAR(minScale, 0.85, 0.01);
    EXPECT_NEAR(maxScale, 1, 0.01);
}

// Quadratic in-out from the value when the tween starts, on the kit's clock.
TEST_F(WobbleRun, HalvesEaseInAndOut) {
    auto wobble = std::make_shared<Wobble>(front);
    wobble->bobDown();
    int frames = 0;
    for (int n : {4, 9, 18, 30}) {
        native::Headless::runFrames(n - frames);
        frames = n;
        const double k = std::min(17.0 * n / 600, 1.0);
        const double eased = k < 0.5 ? 2 * k * k : 1 - 2 * (1 - k) * (1 - k);
        EXPECT_NEAR(front->y, 100 + 32 * eased, 1e-9) << n << " frames";
    }
}

// The echo's vertical targets are the front's height when each half starts.
TEST_F(WobbleRun, EchoFollowsTheFrontHeight) {
    auto frontWobble = std::make_shared<Wobble>(front);
    auto echoWobble = std::make_shared<Wobble>(echo, front);
    frontWobble->bobDown();
    runFor(0.3);
    const double frontHalfway = front->y;
    echoWobble->bobDown();
    native::Headless::runFrames(36);  // 612 ms: the half has just ended
    EXPECT_NEAR(echo->y, frontHalfway + 32, 0.01);
}

// The king breathes twice as fast as a text; the chains end when the kit is paused.
TEST_F(WobbleRun, ScaleSecondsAndPause) {
    auto wobble = std::make_shared<Wobble>(front, nullptr, 0.3);
    wobble->shrink();
    runFor(0.32);
    EXPECT_NEAR(front->scale->x, 0.85, 0.005);
    motion::TweenKit::pauseAll();
    const double y = front->scale->x;
    runFor(1);
    EXPECT_EQ(front->scale->x, y);
}

}  // namespace
