#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ActorRun.h"
#include "engine/GxG.h"
#include "engine/plugin/brontavelix/GxVelocity.h"
#include "game/Bonus.h"
#include "game/Embed.h"
#include "game/G.h"
#include "game/MessUp.h"
#include "platform/Headless.h"

namespace {

class Bonuses : public gametest::ActorRun {
protected:
    BonusPtr spawn(double x, double y) {
        auto bonus = Bonus::create();
        bonus->placeAt(x, y);
        level->bonusGroup->add(bonus);
        return bonus;
    }
    static std::string imageOf(const GxSpritePtr& s) {
        const std::string key = GxG::getCacheKeyFor(s->get_pixels()).value_or("");
        const auto png = key.find(".png");
        return png == std::string::npos ? "" : key.substr(0, png + 4);
    }
    // The labels in the enemy group.
    std::vector<MessUpPtr> labels() const {
        std::vector<MessUpPtr> out;
        for (const auto& m : level->enemyGroup->members)
            if (auto label = std::dynamic_pointer_cast<MessUp>(m)) out.push_back(label);
        return out;
    }
};

// A heart when the draw is below 15 % or the fire delay is already at its shortest; otherwise one frame off the
// fire delay. Either way a sound, a label where the bonus was, and the bonus is gone.
TEST_F(Bonuses, PickUpForEachBranch) {
    struct Case {
        double seed;
        int timerFire;
        bool heart;
    };
    for (const Case c : {Case{0.1, 10, true}, Case{0.5, 10, false}, Case{0.5, 6, true}, Case{0.5, 7, false}}) {
        SCOPED_TRACE(testing::Message() << c.seed << " " << c.timerFire);
        G::timerFire = c.timerFire;
        G::pv = 5;
        level->hudHearts = 0;
        for (const auto& label : labels()) level->enemyGroup->remove(label, true);
        const auto& p = level->player;
        auto bonus = spawn(p->x, p->y);
        bonus->ptDest = std::make_shared<GxPoint>(p->x + 400, p->y);
        GxG::globalSeed = c.seed;
        native::Headless::runFrames(1);

        EXPECT_FALSE(bonus->exists);
        EXPECT_EQ(G::pv, c.heart ? 6 : 5);
        EXPECT_EQ(level->hudHearts, c.heart ? 1 : 0);
        EXPECT_EQ(G::timerFire, c.heart ? c.timerFire : c.timerFire - 1);
        auto shown = labels();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(imageOf(shown[0]), c.heart ? Embed::LIFEUP : Embed::FIREUP);
        EXPECT_EQ(shown[0]->get_color(), G::paletteColor(0) & 0xFFFFFF);
        EXPECT_DOUBLE_EQ(shown[0]->x, p->x);  // where the bonus was when touched, before its step
        level->bonusGroup->remove(bonus, true);
    }
}

// The second destination is at least 260 px away and counts only after the 0.4 s window; reaching it ends the
// bonus.
TEST_F(Bonuses, TwoDestinationsThenGone) {
    auto bonus = spawn(40, 40);
    bonus->ptDest = std::make_shared<GxPoint>(bonus->x + bonus->origin->x, bonus->y + bonus->origin->y);
    native::Headless::runFrames(1);
    EXPECT_EQ(bonus->inc, 1);
    EXPECT_TRUE(bonus->changingDir);
    EXPECT_GE(GxVelocity::distanceToPoint(bonus, bonus->ptDest), 255);  // it has already glided one step

    auto onDest = [&] {
        bonus->x = bonus->ptDest->x - bonus->origin->x;
        bonus->y = bonus->ptDest->y - bonus->origin->y;
    };
    onDest();
    native::Headless::runFrames(1);
    EXPECT_EQ(bonus->inc, 1);  // within the window
    EXPECT_TRUE(bonus->exists);

    native::Headless::runFrames(framesFor(0.45));  // still there once the window has passed
    EXPECT_EQ(bonus->inc, 2);
    EXPECT_FALSE(bonus->exists);
}

// A screen with no point 260 px away would make the draws go on for ever: the farthest corner serves instead.
TEST_F(Bonuses, SmallScreenTakesTheFarthestCorner) {
    G::width = 120;
    G::height = 100;
    auto bonus = spawn(10, 10);
    bonus->getPtDest();
    EXPECT_DOUBLE_EQ(bonus->ptDest->x, 120);
    EXPECT_DOUBLE_EQ(bonus->ptDest->y, 100);
}

TEST_F(Bonuses, GlidesAndSpins) {
    auto bonus = spawn(100, 100);
    const double angle = bonus->angle;
    native::Headless::runFrames(1);
    EXPECT_NEAR(std::hypot(bonus->velocity->x, bonus->velocity->y), 110, 2);
    EXPECT_DOUBLE_EQ(bonus->angle, angle + 2);
    EXPECT_DOUBLE_EQ(bonus->width, 20);
    EXPECT_EQ(bonus->get_color(), G::paletteColor(0) & 0xFFFFFF);
}

// A label joins the enemy group, rises 55 px and is removed and killed after 0.8 s.
TEST_F(Bonuses, LabelRemovedAfterEightTenths) {
    auto label = MessUp::create(100, 200, "fireup");
    ASSERT_EQ(labels().size(), 1u);
    EXPECT_DOUBLE_EQ(label->angle, -15);
    EXPECT_DOUBLE_EQ(label->scale->x, 0.6);
    native::Headless::runFrames(framesFor(0.77));
    EXPECT_EQ(labels().size(), 1u);
    EXPECT_TRUE(label->exists);
    EXPECT_DOUBLE_EQ(label->y, 145);
    EXPECT_DOUBLE_EQ(label->angle, 5);
    native::Headless::runFrames(framesFor(0.05));
    EXPECT_TRUE(labels().empty());
    EXPECT_FALSE(label->exists);
}

TEST_F(Bonuses, LabelPicturesAndTints) {
    struct Case {
        const char* name;
        double seed;
        const std::string& image;
        int colour;
    };
    const std::string none;
    for (const Case c : {Case{"fireup", 0.5, Embed::FIREUP, 0}, Case{"lifeup", 0.5, Embed::LIFEUP, 0},
                         Case{"dead", 0.3, Embed::DEAD, 1}, Case{"dead", 0.7, Embed::KILL, 1},
                         Case{"other", 0.5, none, -1}}) {
        SCOPED_TRACE(testing::Message() << c.name << " " << c.seed);
        GxG::globalSeed = c.seed;
        auto label = MessUp::create(10, 10, c.name);
        if (c.image.empty())
            for (const std::string* picture : {&Embed::FIREUP, &Embed::LIFEUP, &Embed::DEAD, &Embed::KILL})
                EXPECT_NE(imageOf(label), *picture);
        else
            EXPECT_EQ(imageOf(label), c.image);
        if (c.colour >= 0) EXPECT_EQ(label->get_color(), G::paletteColor(c.colour) & 0xFFFFFF);
        else EXPECT_EQ(label->get_color(), 0xFFFFFF);
        EXPECT_DOUBLE_EQ(label->offset->x, label->width * 0.5);
    }
}

}  // namespace
