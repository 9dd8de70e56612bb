/*
 * Checks the static handler registry of GxControl. create adds each handler to members in creation
 * order, and the one made last for player 1 becomes player1. The plug-in's draw updates every
 * enabled member. remove drops a member only once, and stop and start disable or enable one member
 * or all of them. Each sprite starts moving at (5, 5) under a handler that stops it instantly, so
 * an x velocity of 0 after draw shows that its handler ran. The registry and the player references
 * are static, so the fixture clears them around every test.
 */
#include "engine/plugin/brontavelix/GxControl.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using H = GxControlHandler;

// Handlers that stop their sprite at once: an update shows as a zeroed velocity.
class GxControlTest : public ::testing::Test {
protected:
    void SetUp() override { GxControl::clear(); }
    void TearDown() override {
        GxControl::clear();
        GxControl::player1 = GxControl::player2 = nullptr;
    }
    static GxSpritePtr moving() {
        auto sprite = std::make_shared<GxSprite>();
        sprite->velocity->make(5, 5);
        return sprite;
    }
    static bool wasUpdated(const GxSpritePtr& sprite) { return sprite->velocity->x == 0; }

    GxControl plugin;
};

TEST_F(GxControlTest, CreatedHandlersAreUpdatedUntilRemoved) {
    const GxSpritePtr a = moving(), b = moving(), c = moving(), d = moving();
    auto first = GxControl::create(a, H::MOVEMENT_INSTANT, H::STOPPING_INSTANT);
    auto second = GxControl::create(b, H::MOVEMENT_INSTANT, H::STOPPING_INSTANT);
    // Player number 0 still makes a member; it just sets no player reference.
    auto unnumbered = GxControl::create(c, H::MOVEMENT_INSTANT, H::STOPPING_INSTANT, 0);
    auto fifth = GxControl::create(d, H::MOVEMENT_INSTANT, H::STOPPING_INSTANT, 5);
    EXPECT_EQ(GxControl::player1, second);  // the latest player 1
    EXPECT_EQ(GxControl::members.size(), 4u);
    EXPECT_EQ(GxControl::members.values(), (std::vector<GxControlHandlerPtr>{first, second, unnumbered, fifth}));
    plugin.draw();
    for (const GxSpritePtr& s : {a, b, c, d}) EXPECT_TRUE(wasUpdated(s));

    EXPECT_TRUE(GxControl::remove(first));
    EXPECT_FALSE(GxControl::remove(first));
    // A handler built directly was never added, so remove finds nothing, even though it drives the
    // same sprite.
    EXPECT_FALSE(GxControl::remove(std::make_shared<H>(a, H::MOVEMENT_INSTANT, H::STOPPING_INSTANT)));
    a->velocity->make(5, 5);
    plugin.draw();
    EXPECT_FALSE(wasUpdated(a));
    EXPECT_EQ(GxControl::player1, second);

    plugin.destroy();  // empties the members; the player references stay
    EXPECT_EQ(GxControl::members.size(), 0u);
    EXPECT_EQ(GxControl::player1, second);
}

TEST_F(GxControlTest, StopAndStartOneOrAll) {
    const GxSpritePtr a = moving(), b = moving();
    auto first = GxControl::create(a, H::MOVEMENT_INSTANT, H::STOPPING_INSTANT, 1);
    auto second = GxControl::create(b, H::MOVEMENT_INSTANT, H::STOPPING_INSTANT, 2);
    // stop without an argument disables every member. start(second) then re-enables only that one.
    GxControl::stop();
    GxControl::start(second);
    plugin.draw();
    EXPECT_FALSE(wasUpdated(a));
    EXPECT_TRUE(wasUpdated(b));
    EXPECT_FALSE(first->enabled);

    // A handler that is not a member is left alone.
    auto outsider = std::make_shared<H>(a, H::MOVEMENT_INSTANT, H::STOPPING_INSTANT);
    GxControl::stop(outsider);
    EXPECT_TRUE(outsider->enabled);
    outsider->enabled = false;
    GxControl::start(outsider);
    EXPECT_FALSE(outsider->enabled);

    // start without an argument enables every member again.
    GxControl::start();
    EXPECT_TRUE(first->enabled);
}

}  // namespace
