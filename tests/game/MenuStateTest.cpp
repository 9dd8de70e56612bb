#include <gtest/gtest.h>

#include <memory>

#include "GameRun.h"
#include "engine/GxBackdrop.h"
#include "engine/GxG.h"
#include "engine/GxPoint.h"
#include "engine/GxSound.h"
#include "engine/GxSprite.h"
#include "engine/GxText.h"
#include "engine/system/input/GxMouse.h"
#include "game/G.h"
#include "game/MenuState.h"
#include "game/MessState.h"
#include "platform/Headless.h"

namespace {

class MenuRun : public gametest::GameRun {
protected:
    void SetUp() override {
        // A run in progress, which the menu must reset.
        G::score = 12;
        G::pv = 1;
        G::level = 7;
        G::timerFire = 4;
        G::idColor = 2;
        G::started = true;
        start("game.MenuState");
        native::Headless::runFrames(1);
        menu = std::dynamic_pointer_cast<MenuState>(GxG::get_state());
        ASSERT_NE(menu, nullptr);
    }
    void TearDown() override {
        menu.reset();
        G::isMenu = false;
        G::reset();
        G::level = 0;
        G::timerFire = 0;
        GameRun::TearDown();
    }
    GxSpritePtr member(int i) const { return std::dynamic_pointer_cast<GxSprite>(menu->members[i]); }
    std::shared_ptr<MenuState> menu;
};

TEST_F(MenuRun, EveryVisitStartsANewRun) {
    EXPECT_EQ(G::score, 0);
    EXPECT_EQ(G::pv, 5);
    EXPECT_EQ(G::level, 1);
    EXPECT_EQ(G::timerFire, 19);  // the machine gun's delay
    EXPECT_EQ(G::idColor, 0);
    EXPECT_FALSE(G::started);
    EXPECT_TRUE(G::isMenu);
    ASSERT_TRUE(G::textz);
    EXPECT_EQ(GxG::get_bgColor(), static_cast<int>(0xFFFF2D2Du));
    EXPECT_TRUE(GxG::mouse->_updateCursorContainer);
    ASSERT_NE(GxG::music, nullptr);
    EXPECT_FALSE(GxG::music->survive);
    EXPECT_EQ(menu->inc, 0);
}

// Bars, texts, enemies, scan lines and vignette, in that order.
TEST_F(MenuRun, LayoutAndDrawOrder) {
    ASSERT_EQ(menu->length, 11);
    EXPECT_EQ(menu->members[0], menu->spr);
    EXPECT_EQ(menu->members[1], menu->spr2);
    EXPECT_EQ(menu->members[2], menu->spr3);
    const char* texts[] = {"RING 818 FOR", "PAVLUPAVLU", "WASD + HOLD MOUSE"};
    const int sizes[] = {32, 96, 32};
    for (int i = 0; i < 3; ++i) {
        auto text = std::dynamic_pointer_cast<GxText>(menu->members[3 + i]);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->get_text(), texts[i]);
        EXPECT_EQ(text->get_size(), sizes[i]);
        EXPECT_EQ(text->get_alignment(), "center");
        EXPECT_EQ(text->get_color() & 0xFFFFFF, 0x970884);
    }
    EXPECT_EQ(menu->members[4], menu->title);
    EXPECT_DOUBLE_EQ(member(5)->y, 480 - 45);
    // The bars hang from the title's first height (90), centred, 1.4 screens wide.
    const double barYs[] = {20, 220, 420};
    int i = 0;
    for (const auto& bar : {menu->spr, menu->spr2, menu->spr3}) {
        EXPECT_EQ(bar->width, 896);
        EXPECT_EQ(bar->height, 102);
        EXPECT_DOUBLE_EQ(bar->offset->x, 448);
        EXPECT_DOUBLE_EQ(bar->x, 320);
        EXPECT_NEAR(bar->y, barYs[i++], 1.0);  // one frame of bobbing
    }
    for (int e = 6; e < 9; ++e) EXPECT_EQ(member(e)->frameWidth, 124);
    EXPECT_EQ(member(7)->get_color() & 0xFFFFFF, 0);  // the middle enemy is tinted black
    EXPECT_EQ(menu->members[9], menu->scanline);
    EXPECT_DOUBLE_EQ(member(10)->scale->x * member(10)->width, 640);
    EXPECT_DOUBLE_EQ(member(10)->scale->y * member(10)->height, 480);
}

// The title drops from above to its resting height in 1.6 s; the enemies march 200 pixels apart at one speed and
// are off the screen for good after 12 s.
TEST_F(MenuRun, TitleDropsInAndEnemiesMarchAcross) {
    EXPECT_LT(menu->title->y, -300);
    native::Headless::runFrames(framesFor(1.6) - 1);
    EXPECT_NEAR(menu->title->y, 480 * 0.25 + 20, 2.0);
    const double lead = member(6)->x;
    EXPECT_NEAR(member(7)->x, lead - 200, 0.5);
    EXPECT_NEAR(member(8)->x, lead - 200 * 2, 0.5);
    native::Headless::runFrames(framesFor(10.5));
    const double ends[] = {640 + 600, 640 + 400, 640 + 200};
    for (int e = 0; e < 3; ++e) EXPECT_DOUBLE_EQ(member(6 + e)->x, ends[e]);
    native::Headless::runFrames(60);
    for (int e = 0; e < 3; ++e) EXPECT_DOUBLE_EQ(member(6 + e)->x, ends[e]);
}

// A click during the title's drop leaves at once for the talk screen; the menu's tweens never resume.
TEST_F(MenuRun, ClickLeadsToTheTalkScreen) {
    const auto title = menu->title;
    const auto enemy = member(6);
    native::Headless::runFrames(10);
    click(320, 240);
    native::Headless::runFrames(2);
    EXPECT_NE(std::dynamic_pointer_cast<MessState>(GxG::get_state()), nullptr);
    EXPECT_EQ(menu->inc, 1);
    EXPECT_FALSE(G::isMenu);
    const double titleY = title->y;
    const double enemyX = enemy->x;
    native::Headless::runFrames(60);
    EXPECT_DOUBLE_EQ(title->y, titleY);
    EXPECT_DOUBLE_EQ(enemy->x, enemyX);
}

TEST_F(MenuRun, ScanLinesCrawlHalfAPixelPerFrame) {
    const double y = menu->scanline->y;
    native::Headless::runFrames(10);
    EXPECT_DOUBLE_EQ(menu->scanline->y, y + 5);
}

}  // namespace
