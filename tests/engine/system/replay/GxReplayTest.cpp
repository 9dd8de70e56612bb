/*
 * Tests the replay text format and its parsing. The first line is a seed above 0 and at most 1.
 * Each later line records one step: the step number, "k" with comma-separated code:value pairs,
 * then "m" with an optional x, y, button, wheel mouse sample. FrameRecord reads and writes a
 * single line. GxReplay loads a whole text, refusing it over a size limit, with an invalid seed or
 * an out-of-range number, and keeps only steps in strictly rising order. It saves the frames back
 * in the same form.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/system/replay/FrameRecord.h"
#include "engine/system/replay/GxReplay.h"
#include "runtime/Exception.h"
#include "runtime/Numbers.h"

namespace {

// A frame as comparable text: its line plus whether keys and a mouse sample exist at all.
struct Parsed {
    // Keys and mouse are optional so that "no key part" can be told apart from a list of items.
    int frame;
    std::optional<std::vector<std::pair<int, int>>> keys;
    std::optional<std::vector<int>> mouse;
    bool operator==(const Parsed&) const = default;
};

// Keys stay empty when the record has none, and a mouse sample is copied only when the record
// holds one.
Parsed parse(const std::string& line) {
    auto record = std::make_shared<FrameRecord>()->load(line);
    Parsed p{record->frame, std::nullopt, std::nullopt};
    if (record->keys) {
        p.keys.emplace();
        for (const auto& pair : *record->keys) p.keys->emplace_back(pair->code, pair->value);
    }
    if (record->mouse) p.mouse = std::vector<int>{record->mouse->x, record->mouse->y, record->mouse->button,
                                                  record->mouse->wheel};
    return p;
}

using Keys = std::vector<std::pair<int, int>>;
using Mouse = std::vector<int>;

// Keys follow "k" as code:value items and the mouse sample follows "m". Bad content inside the int
// range never refuses a line: it reads 0 or drops the item.
TEST(FrameRecordTest, LoadReadsEveryOddLineLeniently) {
    const struct {
        const char* line;
        Parsed expected;
    } cases[] = {
        {"12k65:1m100,200,1,0", {12, Keys{{65, 1}}, Mouse{100, 200, 1, 0}}},
        {"14k65:-1,66:2m", {14, Keys{{65, -1}, {66, 2}}, std::nullopt}},
        {"123k", {123, std::nullopt, std::nullopt}},                    // no "m"
        {"12km1,2,3", {12, std::nullopt, std::nullopt}},               // three numbers: no sample
        {"12km1,2,3,4,5", {12, std::nullopt, Mouse{1, 2, 3, 4}}},      // extra numbers ignored
        {"12k65:1:0,65,67:1m", {12, Keys{{67, 1}}, std::nullopt}},     // malformed items skipped
        {"12k65:xm", {12, Keys{{65, 0}}, std::nullopt}},               // unreadable value reads 0
        {"0x10k65:1m", {16, Keys{{65, 1}}, std::nullopt}},             // hexadecimal step
        {"abck65:1m", {0, Keys{{65, 1}}, std::nullopt}},               // unreadable step reads 0
        {"7km1,2,0,0\r", {7, std::nullopt, Mouse{1, 2, 0, 0}}},        // a carriage return is ignored
        {"7km\r", {7, std::nullopt, std::nullopt}},
    };
    for (const auto& c : cases) EXPECT_EQ(parse(c.line), c.expected) << c.line;
}

TEST(FrameRecordTest, SaveWritesTheFrameLine) {
    auto keys = std::vector<CodeValuePairPtr>{std::make_shared<CodeValuePair>(65, -1),
                                              std::make_shared<CodeValuePair>(66, 2)};
    // The step 14.7 is written as 14; a record without a mouse ends in "m", and one without keys
    // reads "km".
    EXPECT_EQ(std::make_shared<FrameRecord>()->create(14.7, keys)->save(), "14k65:-1,66:2m");
    EXPECT_EQ(std::make_shared<FrameRecord>()
                  ->create(13, std::nullopt, std::make_shared<MouseRecord>(100, -201, 0, -3))
                  ->save(),
              "13km100,-201,0,-3");
}

// frameRecord counts by position, not by step: index 1 is step 13.
TEST(GxReplayTest, SaveAndLoadRoundTripTheExampleText) {
    const std::string text = "0.5\n12k65:1m100,200,1,0\n13km100,201,0,0\n14k65:-1,66:2m\n";
    GxReplay replay;
    ASSERT_TRUE(replay.load(text));
    EXPECT_EQ(replay.seed, 0.5);
    EXPECT_EQ(replay.frameCount, 3);
    EXPECT_EQ(replay.frameRecord(1)->frame, 13);
    EXPECT_FALSE(replay.frameRecord(1)->keys);
    EXPECT_EQ(replay.save(), text);
}

// With no frames, save gives nothing rather than a text holding only the seed.
TEST(GxReplayTest, AReplayWithoutFramesSavesNothing) {
    GxReplay replay;
    replay.create(0.25);
    EXPECT_EQ(replay.save(), std::nullopt);
    ASSERT_TRUE(replay.load("0.25\n9km\n"));  // lines of three characters or fewer are skipped
    EXPECT_EQ(replay.frameCount, 0);
    EXPECT_EQ(replay.save(), std::nullopt);
}

// A fixed generator seed keeps the 2000 random seeds the same on every run. The edge cases are 1,
// the largest double below 1 and the smallest subnormal. Each seed must survive save and load bit
// for bit.
TEST(GxReplayTest, TheSeedReadsBackExactly) {
    std::mt19937_64 source(7);
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<double> seeds{0.5, 1, 1.234e-05, std::nextafter(1.0, 0.0), 4.9e-324};
    for (int i = 0; i < 2000; ++i) seeds.push_back(unit(source));
    for (double seed : seeds) {
        // The uniform draw can return 0, which a replay refuses as a seed.
        if (seed <= 0) continue;
        GxReplay replay;
        // A frame is loaded first because a replay without frames saves nothing.
        ASSERT_TRUE(replay.load("0.5\n1k65:1m\n"));
        replay.seed = seed;
        GxReplay loaded;
        ASSERT_TRUE(loaded.load(*replay.save()));
        ASSERT_EQ(loaded.seed, seed) << rt::numberToString(seed);
    }
    // Texts with the seed cut to ten digits still load.
    GxReplay old;
    ASSERT_TRUE(old.load("0.123456789\n1k65:1m\n"));
    EXPECT_EQ(old.seed, 0.123456789);
    // Windows line endings load too.
    ASSERT_TRUE(old.load("1.234e-05\r\n1k65:1m\r\n"));
    EXPECT_EQ(old.seed, 1.234e-05);
}

// A refused text changes neither the seed, the frames nor the playback position, here 2.
TEST(GxReplayTest, AFirstLineThatIsNoSeedIsRefusedAndNothingChanges) {
    for (const char* first : {"", "abc", "0", "-0.5", "1.5", "inf", "NaN", "1e400"}) {
        GxReplay replay;
        ASSERT_TRUE(replay.load("0.5\n3k65:1m\n"));
        replay.frame = 2;
        EXPECT_FALSE(replay.load(std::string(first) + "\n1k66:1m\n")) << first;
        EXPECT_EQ(replay.seed, 0.5);
        EXPECT_EQ(replay.frameCount, 1);
        EXPECT_EQ(replay.frameRecord(0)->frame, 3);
        EXPECT_EQ(replay.frame, 2);
    }
}

// A number that does not fit an int refuses the whole text instead of wrapping (a step wrapped to a smaller one
// would hold up every later frame); the limits themselves load.
TEST(GxReplayTest, ANumberOutsideTheIntRangeRefusesTheText) {
    // The lines push in turn the step, a hex step, a key code, a key value, a mouse y and a wheel
    // just past the int range.
    for (const char* line : {"99999999999k65:1m", "0x100000000km1,2,0,0", "-2147483649km1,2,0,0", "12k2147483648:1m",
                             "12k65:-2147483649m", "12km1,99999999999,0,0", "12km1,2,3,4294967296"}) {
        GxReplay replay;
        ASSERT_TRUE(replay.load("0.5\n3k65:1m\n"));
        EXPECT_FALSE(replay.load(std::string("0.5\n1k65:1m\n") + line + "\n")) << line;
        EXPECT_EQ(replay.frameCount, 1);
        EXPECT_EQ(replay.frameRecord(0)->frame, 3);
    }
    GxReplay replay;
    ASSERT_TRUE(replay.load("0.5\n1k-2147483648:2147483647m-2147483648,2147483647,0,0\n2147483647km\n"));
    EXPECT_EQ(replay.save(), "0.5\n1k-2147483648:2147483647m-2147483648,2147483647,0,0\n2147483647km\n");
    // Alone, FrameRecord::load throws on the overlong step, while GxReplay::load reports the same
    // line as false.
    EXPECT_THROW(std::make_shared<FrameRecord>()->load("99999999999k"), rt::Exception);
}

// Blank lines are skipped, so only the size decides: one byte over MAX_TEXT_BYTES is refused, and
// exactly the limit loads.
TEST(GxReplayTest, ATextOverTheSizeLimitIsRefused) {
    std::string text = "0.5\n";
    while (text.size() <= GxReplay::MAX_TEXT_BYTES) text += std::string(4096, '\n');
    GxReplay replay;
    EXPECT_FALSE(replay.load(text));
    text.resize(GxReplay::MAX_TEXT_BYTES);
    EXPECT_TRUE(replay.load(text));
}

TEST(GxReplayTest, FramesWhoseStepDoesNotAscendAreDroppedAtLoad) {
    GxReplay replay;
    // Each step must exceed the last one kept. -1, the second 4, 2, the garbage line (read as step
    // 0) and 5 are dropped, leaving 4, 6 and 9.
    ASSERT_TRUE(replay.load("0.5\n-1k65:1m\n4k65:1m\n4k66:1m\n2k67:1m\ngarbage\n6k68:1m\n5k69:1m\n9k70:1m\n"));
    std::vector<int> steps;
    for (int i = 0; i < replay.frameCount; ++i) steps.push_back(replay.frameRecord(i)->frame);
    EXPECT_EQ(steps, (std::vector<int>{4, 6, 9}));
    EXPECT_EQ(replay.frameCount, 3);
}

TEST(GxReplayTest, PlaybackAfterDestroyFinishesAtOnce) {
    GxReplay replay;
    ASSERT_TRUE(replay.load("0.5\n3k65:1m\n"));
    // After destroy, playNextFrame ends playback at once instead of playing step 3.
    replay.destroy();
    replay.playNextFrame();
    EXPECT_TRUE(replay.finished);
}

// Capacity starts at 100 and doubles once the frame count reaches it. 99 frames fit in 100, the
// 100th grows it to 200, 200 frames to 400, and 400 to 800.
TEST(GxReplayTest, CapacityDoublesAsFramesAreStored) {
    GxReplay replay;
    std::string text = "0.5\n";
    std::vector<int> capacities;
    for (int step = 0; step < 400; ++step) {
        text += std::to_string(step) + "k65:1m\n";
        if (step == 98 || step == 99 || step == 199 || step == 399) {
            ASSERT_TRUE(replay.load(text));
            capacities.push_back(replay._capacity);
        }
    }
    EXPECT_EQ(capacities, (std::vector<int>{100, 200, 400, 800}));
}

}  // namespace
