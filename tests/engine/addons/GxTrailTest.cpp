/*
 * Tests GxTrail, which follows a sprite with a fixed number of copies showing its recent
 * positions. The copies are ordered newest first and fade in alpha along the trail. Each
 * postUpdate counts frames and records the sprite's position and angle every `delay` frames. Tests
 * also cover growing and shrinking the trail and swapping the graphic of every copy.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/GxG.h"
#include "engine/addons/GxTrail.h"
#include "platform/display/BitmapData.h"

namespace {

class GxTrailTest : public ::testing::Test {
protected:
    void SetUp() override {
        GxG::clearBitmapCache();
        sprite = std::make_shared<GxSprite>(10, 20, rt::Dynamic(image));
    }
    void TearDown() override { GxG::clearBitmapCache(); }

    GxSpritePtr member(const GxTrail& trail, int i) { return trail.memberAt<GxSprite>(i); }

    native::BitmapDataPtr image = std::make_shared<native::BitmapData>(4, 4, true, static_cast<int>(0xFFFF0000u));
    GxSpritePtr sprite;
};

// With the default length of 10, copy i gets alpha 0.4 - 0.05 i. For i = 8 that is zero only on
// paper; floating point leaves a tiny positive rest.
TEST_F(GxTrailTest, AlphasFallByTheDifference) {
    auto trail = std::make_shared<GxTrail>(sprite, rt::Dynamic(image));
    ASSERT_EQ(trail->trailLength, 10);
    for (int i = 0; i < 9; ++i) {
        EXPECT_NEAR(member(*trail, i)->get_alpha(), 0.4 - 0.05 * i, 1e-12) << i;
        EXPECT_TRUE(member(*trail, i)->alive) << i;
    }
    EXPECT_GT(member(*trail, 8)->get_alpha(), 0);  // a tiny positive rest stays alive
    EXPECT_EQ(member(*trail, 9)->get_alpha(), 0);   // clamped from -0.05 and killed
    EXPECT_FALSE(member(*trail, 9)->alive);

    // An increase of 0 or less leaves the length unchanged.
    trail->increaseLength(0);
    trail->increaseLength(-3);
    EXPECT_EQ(trail->trailLength, 10);
}

TEST_F(GxTrailTest, RecordsEveryDelayFramesNewestFirst) {
    // Length 3, delay 2: of six postUpdate calls, frames 2, 4 and 6 record a position.
    auto trail = std::make_shared<GxTrail>(sprite, rt::Dynamic(image), 3, 2);
    for (int frame = 1; frame <= 6; ++frame) {
        sprite->x = 100 + frame;
        sprite->angle = 10.0 * frame;
        trail->postUpdate();
        if (frame == 1) {
            EXPECT_FALSE(member(*trail, 0)->exists);  // nothing shows before the first recording
        }
    }
    // Recordings at frames 2, 4 and 6.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(member(*trail, i)->exists) << i;
        // Copy 0 holds frame 6 (x 106, angle 60) and copy 2 holds frame 2 (x 102, angle 20). y
        // stays at the sprite's 20 throughout.
        EXPECT_EQ(member(*trail, i)->x, 106 - 2 * i) << i;
        EXPECT_EQ(member(*trail, i)->y, 20) << i;
        EXPECT_EQ(member(*trail, i)->angle, 60 - 20 * i) << i;
    }

    // Without rotations the angles stay as they were.
    trail->changeValuesEnabled(false);
    sprite->angle = 500;
    // Two more frames make a new recording. The sprite's x is still 106, and its angle of 500 is
    // not taken, so copy 0 stays at 60.
    trail->postUpdate();
    trail->postUpdate();
    EXPECT_EQ(member(*trail, 0)->angle, 60);
    EXPECT_EQ(member(*trail, 0)->x, 106);
}

TEST_F(GxTrailTest, DecreaseLengthRemovesOneSpriteAndResets) {
    auto trail = std::make_shared<GxTrail>(sprite, rt::Dynamic(image), 3, 1);
    trail->postUpdate();
    ASSERT_TRUE(member(*trail, 0)->exists);
    // Asking to remove 5 removes only one copy (3 becomes 2). It also empties the recorded
    // positions and hides the copies still left.
    trail->decreaseLength(5);
    EXPECT_EQ(trail->trailLength, 2);
    EXPECT_EQ(member(*trail, 2), nullptr);
    EXPECT_NE(member(*trail, 1), nullptr);
    EXPECT_TRUE(trail->recentPositions.empty());
    EXPECT_FALSE(member(*trail, 0)->exists);

    trail->decreaseLength();
    trail->decreaseLength();
    EXPECT_EQ(trail->trailLength, 0);
    trail->decreaseLength();  // an empty trail has nothing to remove
    EXPECT_EQ(trail->trailLength, 0);
    // With no copies left, a frame records no position.
    trail->postUpdate();
    EXPECT_TRUE(trail->recentPositions.empty());
}

TEST_F(GxTrailTest, ChangeGraphicReloadsEveryTrailSprite) {
    auto trail = std::make_shared<GxTrail>(sprite, rt::Dynamic(image), 2);
    auto wide = std::make_shared<native::BitmapData>(9, 3, true, 0);
    trail->changeGraphic(rt::Dynamic(wide));
    // Each copy is reloaded from the 9 x 3 bitmap, so its frame width becomes 9.
    for (int i = 0; i < 2; ++i) EXPECT_EQ(member(*trail, i)->frameWidth, 9);
}

}  // namespace
