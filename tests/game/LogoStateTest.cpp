#include <gtest/gtest.h>

#include <memory>

#include "GameRun.h"
#include "engine/GxBackdrop.h"
#include "engine/GxCamera.h"
#include "engine/GxG.h"
#include "engine/GxPoint.h"
#include "engine/GxSprite.h"
#include "engine/GxText.h"
#include "game/LogoState.h"
#include "game/MenuState.h"
#include "platform/Headless.h"

namespace {

class LogoRun : public gametest::GameRun {
protected:
    void SetUp() override {
        start("game.LogoState");
        logo = std::dynamic_pointer_cast<LogoState>(GxG::get_state());
        ASSERT_NE(logo, nullptr);
    }
    // Runs frames until the virtual clock reads at least the given seconds.
    void runUntil(double seconds) {
        while (native::Lib::getTimer() < seconds * 1000) native::Headless::runFrames(1);
    }
    std::shared_ptr<LogoState> logo;
};

TEST_F(LogoRun, CreateLaysOutThreeBrainsHiddenNamesAndOverlays) {
    EXPECT_EQ(GxG::get_bgColor(), static_cast<int>(0xFFFF2D2Du));
    EXPECT_TRUE(GxG::camera->get_antialiasing());
    const double xs[] = {190, 320, 450};
    int i = 0;
    for (const auto& brain : {logo->brain1, logo->brain2, logo->brain3}) {
        EXPECT_DOUBLE_EQ(brain->x, xs[i++]);
        EXPECT_DOUBLE_EQ(brain->y, 220);
        EXPECT_DOUBLE_EQ(brain->offset->x, brain->width * 0.5);
        EXPECT_TRUE(brain->antialiasing);
        EXPECT_TRUE(brain->visible);
    }
    EXPECT_EQ(logo->txt->get_text(), "TAVEN ROSKIL");
    EXPECT_EQ(logo->txt2->get_text(), "MIRO DALVEN");
    EXPECT_DOUBLE_EQ(logo->txt->y, 180);
    EXPECT_DOUBLE_EQ(logo->txt2->y, 240);
    EXPECT_FALSE(logo->txt->visible);
    EXPECT_FALSE(logo->txt2->visible);
    EXPECT_EQ(logo->length, 7);
    EXPECT_EQ(logo->members[5], logo->scanline);
    auto shadow = std::dynamic_pointer_cast<GxSprite>(logo->members[6]);
    ASSERT_NE(shadow, nullptr);
    EXPECT_DOUBLE_EQ(shadow->scale->x * shadow->width, 640);
    EXPECT_DOUBLE_EQ(shadow->scale->y * shadow->height, 480);
}

// One beat per second of the third brain's pulse; names from beat 4; the menu after beat 7, by 7.1 s. Clicks and
// keys change nothing; the scan lines crawl half a pixel per frame.
TEST_F(LogoRun, BeatsOnTheClockThenTheMenu) {
    for (int beat = 1; beat <= 6; ++beat) {
        runUntil(beat - 0.05);
        EXPECT_EQ(logo->timer, beat - 1) << "before beat " << beat;
        click(320, 240);
        key(native::KeyboardEvent::KEY_DOWN, 32);
        key(native::KeyboardEvent::KEY_UP, 32);
        runUntil(beat + 0.05);
        EXPECT_EQ(logo->timer, beat) << "after beat " << beat;
        EXPECT_EQ(logo->brain1->visible, beat < 4);
        EXPECT_EQ(logo->txt->visible, beat >= 4);
        EXPECT_EQ(logo->txt2->visible, beat >= 4);
    }
    runUntil(6.95);
    EXPECT_EQ(GxG::get_state(), logo);
    const GxPointPtr brainScale = logo->brain3->scale;  // the points outlive the sprites' destroy
    const GxPointPtr nameScale = logo->txt->scale;
    runUntil(7.1);
    EXPECT_NE(std::dynamic_pointer_cast<MenuState>(GxG::get_state()), nullptr);
    EXPECT_EQ(logo->timer, 7);
    // The logo's pulses ended with the switch (the menu runs tweens of its own).
    const double brainAt = brainScale->x;
    const double nameAt = nameScale->x;
    native::Headless::runFrames(90);
    EXPECT_EQ(logo->timer, 7);
    EXPECT_DOUBLE_EQ(brainScale->x, brainAt);
    EXPECT_DOUBLE_EQ(nameScale->x, nameAt);
}

TEST_F(LogoRun, ScanLinesCrawlHalfAPixelPerFrame) {
    native::Headless::runFrames(10);
    EXPECT_DOUBLE_EQ(logo->scanline->y, 5);
}

}  // namespace
