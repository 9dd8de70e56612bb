#include <gtest/gtest.h>

#include <memory>

#include "GameRun.h"
#include "engine/GxG.h"
#include "engine/GxSprite.h"
#include "game/BackManager.h"
#include "game/Embed.h"
#include "game/G.h"
#include "platform/Headless.h"

namespace {

class BackManagerRun : public gametest::GameRun {
protected:
    void SetUp() override {
        start("tests.game.GQuietState");
        G::init();
        G::level = 2;
        G::idColor = 1;
    }
    void TearDown() override {
        G::level = 0;
        G::idColor = 0;
        gametest::GameRun::TearDown();
    }
    std::shared_ptr<BackManager> make() {
        auto manager = std::make_shared<BackManager>();
        GxG::get_state()->add(manager);
        return manager;
    }
    // The path of the image a shape shows (its cache key starts with it).
    static std::string imageOf(const GxSpritePtr& s) {
        const std::string key = GxG::getCacheKeyFor(s->get_pixels()).value_or("");
        return key.substr(0, key.find(".png") + 4);
    }
};

TEST_F(BackManagerRun, TwelveHiddenShapesTintedInTurnOnTheCentre) {
    GxG::globalSeed = 0.25;
    auto manager = make();
    EXPECT_EQ(GxG::get_bgColor(), G::paletteColor(2));
    ASSERT_EQ(manager->tab.size(), 12u);
    EXPECT_EQ(manager->length, 12);
    for (int i = 0; i < 12; ++i) {
        const GxSpritePtr& s = manager->tab[i];
        EXPECT_EQ(s->get_color(), G::paletteColor(i % 3) & 0xFFFFFF) << i;
        EXPECT_FALSE(s->exists);
        EXPECT_DOUBLE_EQ(s->scale->x, 0.05);
        EXPECT_DOUBLE_EQ(s->x, 320);
        EXPECT_DOUBLE_EQ(s->y, 240);
        EXPECT_DOUBLE_EQ(s->offset->x, s->width * 0.5);
        EXPECT_DOUBLE_EQ(s->offset->y, s->height * 0.5);
        EXPECT_EQ(imageOf(s), imageOf(manager->tab[0]));
    }
    EXPECT_GE(manager->angleDiff, 45);
    EXPECT_LE(manager->angleDiff, 214);
}

// The image draw: level 1 always shows the first shape; a draw of exactly 1 picks the last image, not one past it.
TEST_F(BackManagerRun, ImageDrawIsClampedAndLevelOneKeepsTheFirst) {
    GxG::globalSeed = 0;  // the next draw is exactly 1
    EXPECT_EQ(imageOf(make()->tab[0]), Embed::BACK3);
    G::level = 1;
    GxG::globalSeed = 0;
    EXPECT_EQ(imageOf(make()->tab[0]), Embed::BACK0);
}

// Launches grow from 0.03 to 4 in 2 s while turning by angleDiff from where the previous shape stopped; the newest
// is drawn last, and a shape is hidden once the shape launched two after it has finished growing.
TEST_F(BackManagerRun, LaunchZoomTurnSortAndKill) {
    auto manager = make();
    const int turn = manager->angleDiff;
    manager->fire();
    const GxSpritePtr first = manager->tab[1];
    EXPECT_EQ(manager->current, 1);
    EXPECT_EQ(first->ID, 1);
    EXPECT_TRUE(first->exists);
    EXPECT_DOUBLE_EQ(first->scale->x, 0.03);
    EXPECT_DOUBLE_EQ(first->angle, 0);
    EXPECT_EQ(manager->members[manager->length - 1], first);

    native::Headless::runFrames(framesFor(1.0));
    EXPECT_GT(first->scale->x, 0.03);
    EXPECT_LT(first->scale->x, 0.5);  // exponential in: still small halfway
    const double reached = first->angle;
    EXPECT_GT(reached, 0);
    manager->fire();
    const GxSpritePtr second = manager->tab[2];
    EXPECT_DOUBLE_EQ(second->angle, reached);  // goes on where the previous shape is
    native::Headless::runFrames(framesFor(1.1));
    EXPECT_DOUBLE_EQ(first->scale->x, 4);
    EXPECT_DOUBLE_EQ(first->scale->y, 4);
    EXPECT_DOUBLE_EQ(first->angle, turn);
    EXPECT_TRUE(first->exists);  // killBack(1) hides nothing

    manager->fire();
    EXPECT_EQ(manager->members[manager->length - 1], manager->tab[3]);
    EXPECT_EQ(manager->members[manager->length - 2], second);
    native::Headless::runFrames(framesFor(2.0));
    EXPECT_FALSE(first->exists);  // hidden when the third launch finished
    EXPECT_TRUE(second->exists);
    EXPECT_TRUE(manager->tab[3]->exists);
    EXPECT_DOUBLE_EQ(second->angle, reached + turn);
}

TEST_F(BackManagerRun, KillBackHidesTheShapeTwoLaunchesBefore) {
    auto manager = make();
    for (auto& s : manager->tab) s->exists = true;
    manager->killBack(1);
    for (auto& s : manager->tab) EXPECT_TRUE(s->exists);
    manager->killBack(14);
    EXPECT_FALSE(manager->tab[0]->exists);
    manager->killBack(3);
    EXPECT_FALSE(manager->tab[1]->exists);
    EXPECT_TRUE(manager->tab[2]->exists);
}

}  // namespace
