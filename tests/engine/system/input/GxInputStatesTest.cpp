#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InputFixture.h"

namespace {

using inputtest::InputFixture;

constexpr int KEY_A = 65;
constexpr int KEY_SPACE = 32;

// One frame: the key events delivered at its start ('D' down, 'U' up, in order), then the state code and the
// A flag that game code sees during that frame's step.
struct KeyFrame {
    std::string events;
    int code;
    bool flag;
};

struct KeyCase {
    const char* name;
    std::vector<KeyFrame> frames;
};

class KeyTransitions : public InputFixture, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyTransitions, EachPressAndReleaseIsNewToExactlyOneStep) {
    std::vector<int> codes;
    std::vector<bool> flags;
    onStep([&] {
        codes.push_back(GxG::keys->slot(KEY_A)->current);
        flags.push_back(GxG::keys->A);
        // The name-based reads agree with the code and the flag.
        EXPECT_EQ(GxG::keys->justPressed("A"), codes.back() == 2);
        EXPECT_EQ(GxG::keys->justReleased("A"), codes.back() == -1);
        EXPECT_EQ(GxG::keys->pressed("A"), flags.back());
    });
    std::vector<int> wantCodes;
    std::vector<bool> wantFlags;
    for (const KeyFrame& f : GetParam().frames) {
        for (char e : f.events) key(e == 'D', KEY_A);
        frames();
        wantCodes.push_back(f.code);
        wantFlags.push_back(f.flag);
    }
    EXPECT_EQ(codes, wantCodes);
    EXPECT_EQ(flags, wantFlags);
}

INSTANTIATE_TEST_SUITE_P(
    Table, KeyTransitions,
    ::testing::Values(
        KeyCase{"HeldThenReleased",
                {{"D", 2, true}, {"", 1, true}, {"", 1, true}, {"U", -1, false}, {"", 0, false}, {"", 0, false}}},
        KeyCase{"DownAndUpBeforeOneUpdate", {{"DU", -1, false}, {"", 0, false}}},
        KeyCase{"DownUpDownBeforeOneUpdate", {{"DUD", 2, true}, {"", 1, true}}},
        // A second down for a code that is still 2 makes it 1: that press is no longer new.
        KeyCase{"RepeatedDownBeforeAgeing", {{"DD", 1, true}, {"", 1, true}}},
        KeyCase{"RepeatedDownAfterOneStep", {{"D", 2, true}, {"D", 1, true}}},
        KeyCase{"ReleaseOfAnIdleKey", {{"U", 0, false}}}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST_F(InputFixture, RecordIsAbsentWhenAllKeysAreUpAndListsTheOthersInSlotOrder) {
    auto& keys = *GxG::keys;
    EXPECT_FALSE(keys.record().has_value());

    keyDown(KEY_A);
    keyDown(KEY_SPACE);
    frames();
    auto pairs = keys.record();
    ASSERT_TRUE(pairs.has_value());
    ASSERT_EQ(pairs->size(), 2u);
    EXPECT_EQ((*pairs)[0]->code, KEY_SPACE);
    EXPECT_EQ((*pairs)[0]->value, 2);
    EXPECT_EQ((*pairs)[1]->code, KEY_A);
    EXPECT_EQ((*pairs)[1]->value, 2);
    EXPECT_TRUE(keys.any());
    auto down = keys.getIsDown();
    ASSERT_EQ(down.size(), 2u);
    EXPECT_EQ(down[0]->name, "SPACE");
    EXPECT_EQ(down[1]->name, "A");

    keyUp(KEY_SPACE);
    frames();
    pairs = keys.record();
    ASSERT_EQ(pairs->size(), 2u);
    EXPECT_EQ((*pairs)[0]->value, -1);
    EXPECT_EQ((*pairs)[1]->value, 1);

    keyUp(KEY_A);
    frames();
    // Only just-released keys: nothing is down any more, but the releases are still recorded.
    EXPECT_FALSE(keys.any());
    EXPECT_TRUE(keys.getIsDown().empty());
    ASSERT_TRUE(keys.record().has_value());
    EXPECT_EQ(keys.record()->size(), 1u);

    frames();
    EXPECT_FALSE(keys.record().has_value());
}

TEST_F(InputFixture, ResetClearsCodesLastCodesAndFlags) {
    keyDown(KEY_A);
    keyDown(KEY_SPACE);
    frames();
    auto& keys = *GxG::keys;
    keys.dynamicFields().set("EXTRA", true);
    GxG::resetInput();
    EXPECT_FALSE(keys.A);
    EXPECT_FALSE(keys.SPACE);
    EXPECT_FALSE(keys.any());
    EXPECT_EQ(keys.slot(KEY_A)->last, 0);
    EXPECT_EQ(keys.slot(KEY_A)->current, 0);
    // A key that goes down again after the reset is new at once.
    keyDown(KEY_A);
    frames();
    EXPECT_EQ(keys.slot(KEY_A)->current, 2);
}

TEST_F(InputFixture, PlaybackAppliesRecordedStatesWithoutTouchingLastOrClearingFlags) {
    auto& keys = *GxG::keys;
    keys.slot(KEY_SPACE)->last = 1;
    keys.SPACE = true;
    keys.playback({std::make_shared<CodeValuePair>(KEY_A, 2), std::make_shared<CodeValuePair>(KEY_SPACE, -1)});
    EXPECT_EQ(keys.slot(KEY_A)->current, 2);
    EXPECT_TRUE(keys.A);
    EXPECT_EQ(keys.slot(KEY_SPACE)->current, -1);
    EXPECT_EQ(keys.slot(KEY_SPACE)->last, 1);
    EXPECT_TRUE(keys.SPACE);  // playback never clears a flag; the replay resets the devices before each step
}

TEST_F(InputFixture, PlaybackSkipsPairsOutsideTheTableOrOnEmptySlots) {
    auto& keys = *GxG::keys;
    const auto before = keys.record();
    const std::vector<CodeValuePairPtr> hostile = {
        std::make_shared<CodeValuePair>(-1, 2),      std::make_shared<CodeValuePair>(256, 2),
        std::make_shared<CodeValuePair>(100000, 1),  std::make_shared<CodeValuePair>(-2147483647 - 1, 1),
        std::make_shared<CodeValuePair>(1, 2),       // no key has code 1
        std::make_shared<CodeValuePair>(112, 2),     // F1 has a flag but no code
        nullptr};
    keys.playback(hostile);
    EXPECT_FALSE(keys.record().has_value());
    EXPECT_FALSE(before.has_value());
    EXPECT_FALSE(keys.F1);
    EXPECT_TRUE(keys.dynamicFields().keys().empty());
}

TEST_F(InputFixture, AnUnregisteredOrTooLargeKeyCodeChangesNothing) {
    keyDown(1);
    keyDown(256);
    keyDown(-5);
    keyDown(112);  // F1: a flag, but no code in the table
    frames();
    EXPECT_FALSE(GxG::keys->record().has_value());
    EXPECT_FALSE(GxG::keys->F1);
}

}  // namespace
