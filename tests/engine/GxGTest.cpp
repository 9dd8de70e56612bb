/*
 * Tests the GxG helpers that need no running game: the seeded random generator, checked against a
 * table of exact results, and the shuffle and getRandom functions built on it. It also covers log
 * text formatting, the library name string and the volume setter with its handler. Each draw
 * replaces GxG::globalSeed with the value it returns, so every random test sets the seed itself
 * first.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/GxG.h"
#include "runtime/Dynamic.h"

namespace {

// One table row: a starting seed and the exact double that random() must return from it.
struct RandomCase {
    double seed;
    double next;
};

class GxGRandom : public ::testing::TestWithParam<RandomCase> {};

// Values worked out independently with the same integer arithmetic; compared bit for bit.
TEST_P(GxGRandom, NextValueFromSeed) {
    GxG::globalSeed = GetParam().seed;
    const double value = GxG::random();
    EXPECT_EQ(value, GetParam().next);
    // The drawn value is also stored as the new seed, so the next draw continues from it.
    EXPECT_EQ(GxG::globalSeed, value);
}

// The last two rows produce exactly 1.0, the upper end that shuffle and getRandom must map to the
// last index, not one past it.
INSTANTIATE_TEST_SUITE_P(
    Table, GxGRandom,
    ::testing::Values(RandomCase{0.5, 0.4999675804283319},
                      // negative product, negative remainder: the quotient plus 1
                      RandomCase{0.25, 0.24996757984625528}, RandomCase{0.1, 0.09997406420296713},
                      RandomCase{0.9, 0.8999610966536966}, RandomCase{1.0, 0.9999675806611625},
                      // the product is -2147483647: remainder 0, so exactly 1
                      RandomCase{0.20641760421284364, 1.0},
                      // truncates to 0: remainder 0, so exactly 1
                      RandomCase{1e-10, 1.0}));

// One swap draws two values. The loop recomputes those two draws from the same starting seed,
// restoring globalSeed around each, to show that shuffle made exactly two draws.
TEST(GxG, ShuffleDrawsTwicePerSwapAndNeverIndexesPastTheEnd) {
    std::vector<int> values{1, 2, 3, 4};
    GxG::globalSeed = 1e-10;  // first draw 1.0, then 0.99996758...: both index the last element
    GxG::shuffle(values, 1);
    EXPECT_EQ(values, (std::vector<int>{1, 2, 3, 4}));
    double expected = 1e-10;
    for (int i = 0; i < 2; ++i) {
        const double saved = GxG::globalSeed;
        GxG::globalSeed = expected;
        expected = GxG::random();
        GxG::globalSeed = saved;
    }
    EXPECT_EQ(GxG::globalSeed, expected);
}

// Zero or negative times and an empty vector make no draws, so the seed stays at 0.5.
TEST(GxG, ShuffleWithNoTimesOrNoElementsDrawsNothing) {
    std::vector<int> values{1, 2, 3};
    std::vector<int> empty;
    GxG::globalSeed = 0.5;
    for (int times : {0, -3}) GxG::shuffle(values, times);
    GxG::shuffle(empty, 5);
    EXPECT_EQ(values, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(GxG::globalSeed, 0.5);
}

// The expected pair comes from two draws scaled by the length 8 and truncated. The seed is then
// reset to 0.5, so shuffle sees the same two draws.
TEST(GxG, ShuffleSwapsTheDrawnPair) {
    std::vector<int> values{0, 1, 2, 3, 4, 5, 6, 7};
    GxG::globalSeed = 0.5;
    const int i = static_cast<int>(GxG::random() * 8);
    const int j = static_cast<int>(GxG::random() * 8);
    std::vector<int> expected = values;
    std::swap(expected[i], expected[j]);
    GxG::globalSeed = 0.5;
    GxG::shuffle(values, 1);
    EXPECT_EQ(values, expected);
}

TEST(GxG, GetRandomStaysInsideTheRange) {
    const std::vector<int> values{10, 11, 12, 13, 14};
    // Length beyond the end: elements 3 and 4 only; a draw of exactly 1.0 gives the last one.
    GxG::globalSeed = 1e-10;
    EXPECT_EQ(GxG::getRandom(values, 3, 10), 14);
    GxG::globalSeed = 0.1;
    EXPECT_EQ(GxG::getRandom(values, 3, 10), 13);
    EXPECT_EQ(GxG::getRandom(values, 5), 0);  // nothing left: null
    EXPECT_EQ(GxG::getRandom(std::vector<int>{}), 0);
    GxG::globalSeed = 0.5;
    EXPECT_EQ(GxG::getRandom(values, -4, -1), 12);  // negatives count as 0: the whole array
}

// A null Dynamic gives an error text and array elements are joined with a comma and a space. An
// empty array gives an empty string, and a number prints as plain text.
TEST(GxG, LogText) {
    EXPECT_EQ(GxG::logText(rt::Dynamic()), "ERROR: null object");
    EXPECT_EQ(GxG::logText(rt::Dynamic::array({1, "a"})), "1, a");
    EXPECT_EQ(GxG::logText(rt::Dynamic::array({})), "");
    EXPECT_EQ(GxG::logText(2.5), "2.5");
}

TEST(GxG, LibraryName) { EXPECT_EQ(GxG::getLibraryName(), "VexaGx v1.09"); }

// setVolume returns its argument unchanged but stores it clamped to 0 to 1. The handler hears the
// stored value, or 0 while mute is set, giving 1, 0 and 0 for the three calls.
TEST(GxG, SetVolumeClampsAndTellsTheHandler) {
    std::vector<double> heard;
    GxG::volumeHandler = [&](double v) { heard.push_back(v); };
    GxG::mute = false;
    EXPECT_EQ(GxG::setVolume(1.4), 1.4);
    EXPECT_EQ(GxG::volume, 1);
    GxG::setVolume(-1);
    EXPECT_EQ(GxG::volume, 0);
    GxG::mute = true;
    GxG::setVolume(0.3);
    EXPECT_EQ(GxG::volume, 0.3);
    EXPECT_EQ(heard, (std::vector<double>{1, 0, 0}));
    // The handler and mute are globals, so they are cleared for later tests.
    GxG::volumeHandler = nullptr;
    GxG::mute = false;
}

}  // namespace
