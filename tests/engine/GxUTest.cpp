/*
 * Tests the GxU helpers group by group: rounding and clamping, velocity under acceleration, drag
 * and a cap, headings and rotation around a point, distance, text formatting of times, money and
 * arrays, ARGB and HSB colours, seeded randomness and shuffling, array search and truncation, the
 * frame tick count and URL opening. Tests that depend on global state set it first and restore it
 * after: GxUElapsed fixes GxG::elapsed at 0.016 s, the random tests seed rt::Random, and the tick
 * and URL tests restore GxGame::_mark and the warning sink.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/GxG.h"
#include "engine/GxGame.h"
#include "engine/GxU.h"
#include "platform/system/Warnings.h"
#include "runtime/Random.h"

namespace {

// Headings compared modulo 360: -179.9999... and 180 are the same direction.
double headingDifference(double a, double b) { return std::fabs(std::remainder(a - b, 360.0)); }

class GxUElapsed : public ::testing::Test {
protected:
    // computeVelocity reads GxG::elapsed, so a fixed 0.016 s step makes the expected values exact;
    // TearDown restores the game's value.
    void SetUp() override {
        saved = GxG::elapsed;
        GxG::elapsed = 0.016;
    }
    void TearDown() override { GxG::elapsed = saved; }
    double saved = 0;
};

TEST(GxU, RoundingTable) {
    struct Case {
        double n;
        int floor, ceil, round;
    };
    // round takes halves away from zero (2.5 to 3, -2.5 to -3), while floor and ceil follow the
    // number line for negatives (-0.2 floors to -1, ceils to 0).
    for (const Case& c : {Case{-2.5, -3, -2, -3}, Case{-2, -2, -2, -2}, Case{2.1, 2, 3, 2}, Case{2.5, 2, 3, 3},
                          Case{0, 0, 0, 0}, Case{-0.2, -1, 0, 0}, Case{7.9999, 7, 8, 8}}) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(GxU::floor(c.n), c.floor);
        EXPECT_EQ(GxU::ceil(c.n), c.ceil);
        EXPECT_EQ(GxU::round(c.n), c.round);
    }
}

TEST(GxU, RoundDecimalWorksOnTheStoredDouble) {
    // 1.005 is stored slightly below 1.005, so 100.4999... rounds down and the result is 1, not
    // 1.01.
    EXPECT_EQ(GxU::roundDecimal(1.005, 2), 1);
    EXPECT_DOUBLE_EQ(GxU::roundDecimal(3.14159, 3), 3.142);
    // Unlike GxU::round(-2.5), a negative half here goes up: -1.5 gives -1.
    EXPECT_EQ(GxU::roundDecimal(-1.5, 0), -1);
}

TEST(GxU, BoundMinAndMax) {
    EXPECT_EQ(GxU::bound(5, 0, 3), 3);
    EXPECT_EQ(GxU::bound(-5, 0, 3), 0);
    EXPECT_EQ(GxU::bound(2, 0, 3), 2);
    EXPECT_EQ(GxU::bound(2, 5, 3), 3);  // the upper limit wins when the limits cross
    EXPECT_EQ(GxU::min(1, 2), 1);
    EXPECT_EQ(GxU::max(1, 2), 2);
}

TEST(GxU, ExtremeValues) {
    // MIN_VALUE is the smallest positive double, a subnormal, while MAX_VALUE is the literal
    // 1.79e+308, a little below the largest double.
    EXPECT_EQ(GxU::MIN_VALUE, std::numeric_limits<double>::denorm_min());
    EXPECT_EQ(GxU::MAX_VALUE, 1.79e+308);
}

TEST_F(GxUElapsed, ComputeVelocityTable) {
    struct Case {
        double velocity, acceleration, drag, max, expected;
    };
    // Each step changes velocity by rate × 0.016: drag 100 takes off 1.6, so 5 becomes 3.4, and 1
    // would pass 0 and stops there; acceleration 100 adds 1.6, and with -100 the change is -1.6
    // whatever the drag.
    for (const Case& c : {Case{5, 0, 100, 0, 3.4},       // drag slows down
                          Case{-5, 0, 100, 0, -3.4},     // on either side
                          Case{1, 0, 100, 0, 0},         // and stops at 0, never past it
                          Case{0, 100, 0, 0, 1.6},       // acceleration
                          Case{5, -100, 1000, 0, 3.4},   // drag is ignored while accelerating
                          Case{0, 1000, 0, 5, 5},        // capped
                          Case{0, -1000, 0, 5, -5},      // on both sides
                          Case{10, 0, 0, 10, 10},        // a velocity of exactly the cap stays
                          Case{20000, 0, 0, 0, 20000}})  // a cap of 0 means none
    {
        SCOPED_TRACE(testing::Message() << c.velocity << " " << c.acceleration << " " << c.drag << " " << c.max);
        EXPECT_NEAR(GxU::computeVelocity(c.velocity, c.acceleration, c.drag, c.max), c.expected, 1e-12);
    }
}

TEST(GxU, GetAngleInTheFourQuadrants) {
    struct Case {
        double x, y, heading;
    };
    auto origin = std::make_shared<GxPoint>(0, 0);
    // Headings run clockwise from straight up, with up as negative y: (1, 0) is 90 and (0, 1) is
    // 180; a zero-length vector gives 0.
    for (const Case& c : {Case{0, -1, 0}, Case{1, -1, 45}, Case{1, 0, 90}, Case{1, 1, 135}, Case{0, 1, 180},
                          Case{-1, 1, 225}, Case{-1, 0, 270}, Case{-1, -1, 315}, Case{0, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        const double angle = GxU::getAngle(origin, std::make_shared<GxPoint>(c.x, c.y));
        EXPECT_LT(headingDifference(angle, c.heading), 1e-6);
        // Results lie in (-180, 180], so (0, 1) comes out near -180, which headingDifference
        // counts as 180.
        EXPECT_GT(angle, -180);
        EXPECT_LE(angle, 180);
    }
}

TEST(GxU, GetAngleKeepsItsApproximateConstants) {
    auto from = std::make_shared<GxPoint>(0, 0);
    EXPECT_NEAR(GxU::getAngle(from, std::make_shared<GxPoint>(0, 1)), -179.99999996631, 1e-9);
    // Between axes and diagonals the heading is approximate: (1, 2) is about 153.43 degrees.
    EXPECT_NEAR(GxU::getAngle(from, std::make_shared<GxPoint>(1, 2)), 150, 0.01);
}

TEST(GxU, RotatePointTurnsClockwiseWithinTheApproximation) {
    // (0, 10) turned 90 degrees about the origin lands on (10, 0).
    GxPointPtr p = GxU::rotatePoint(0, 10, 0, 0, 90);
    EXPECT_NEAR(p->x, 10, 0.01);
    EXPECT_NEAR(p->y, 0, 0.01);

    // Speed turned to a heading, as path following uses it: (speed sin a, -speed cos a).
    auto into = std::make_shared<GxPoint>();
    EXPECT_EQ(GxU::rotatePoint(0, 100, 0, 0, 30, into), into);
    EXPECT_NEAR(into->x, 50, 0.15);
    EXPECT_NEAR(into->y, -86.6, 0.15);

    // 720 + 180 is two full turns and a half, so (12, 5) turns through (2, 5) to (-8, 5).
    p = GxU::rotatePoint(12, 5, 2, 5, 720 + 180);  // angles wrap
    EXPECT_NEAR(p->x, -8, 0.01);
    EXPECT_NEAR(p->y, 5, 0.01);
}

TEST(GxU, GetDistance) {
    // Offsets of 3 and 4 form a 3-4-5 triangle, so the distance is exactly 5.
    EXPECT_EQ(GxU::getDistance(std::make_shared<GxPoint>(1, 1), std::make_shared<GxPoint>(4, 5)), 5);
}

TEST(GxU, FormattingTable) {
    // Seconds split into minutes and a zero-padded two-digit second count; passing true adds
    // hundredths.
    EXPECT_EQ(GxU::formatTime(75), "1:15");
    EXPECT_EQ(GxU::formatTime(5, true), "0:05.00");
    EXPECT_EQ(GxU::formatTime(600), "10:00");
    // formatTicks uses the gap between its two tick values, 2500 ms in either order, shown in
    // seconds without trailing zeros.
    EXPECT_EQ(GxU::formatTicks(1000, 3500), "2.5s");
    EXPECT_EQ(GxU::formatTicks(3500, 1000), "2.5s");
    EXPECT_EQ(GxU::formatTicks(0, 2000), "2s");

    struct Money {
        double amount;
        bool cents, english;
        const char* text;
    };
    // English style separates thousands with commas and decimals with a point, and the other style
    // swaps them; an amount below 1 has no leading zero, as in ".50".
    for (const Money& m : {Money{1234567.891, true, true, "1,234,567.89"}, Money{1234567.891, true, false, "1.234.567,89"},
                           Money{1000.0625, true, true, "1,000.06"}, Money{1000005, false, true, "1,000,005"},
                           Money{999, true, true, "999.00"}, Money{0.5, true, true, ".50"}}) {
        SCOPED_TRACE(m.text);
        EXPECT_EQ(GxU::formatMoney(m.amount, m.cents, m.english), m.text);
    }
}

TEST(GxU, FormatArray) {
    // A null array and an empty one both give an empty string; a null element prints as "null" and
    // elements are joined by ", ".
    EXPECT_EQ(GxU::formatArray(rt::ArrayPtr()), "");
    EXPECT_EQ(GxU::formatArray(std::make_shared<rt::Array>()), "");
    auto items = std::make_shared<rt::Array>(rt::Array{rt::Dynamic(1), rt::Dynamic("a"), rt::Dynamic(), rt::Dynamic(2.5)});
    EXPECT_EQ(GxU::formatArray(items), "1, a, null, 2.5");
    // A vector of objects prints each object's class name.
    EXPECT_EQ(GxU::formatArray(std::vector<GxPointPtr>{std::make_shared<GxPoint>()}), "GxPoint");
}

TEST(GxU, ColourPacking) {
    // Colours pack as alpha, red, green, blue from the top byte down, and alpha defaults to
    // opaque.
    EXPECT_EQ(static_cast<unsigned>(GxU::makeColor(255, 0, 0)), 0xFFFF0000u);
    EXPECT_EQ(static_cast<unsigned>(GxU::makeColor(255, 0, 0, 128)) >> 24, 128u);
    // An alpha of 0.5 is read as a fraction of 255, 127.5 kept as 127, whereas 128 above was taken
    // as a byte.
    EXPECT_EQ(static_cast<unsigned>(GxU::makeColor(255, 0, 0, 0.5)) >> 24, 127u);
    EXPECT_EQ(static_cast<unsigned>(GxU::makeColor(0x1FF, 0x102, 3, 0)), 0x00FF0203u);  // channels masked to a byte

    EXPECT_EQ(static_cast<unsigned>(GxU::makeColorFromHSB(0, 1, 1)), 0xFFFF0000u);
    // A hue of 360 wraps round to red, the same as 0.
    EXPECT_EQ(static_cast<unsigned>(GxU::makeColorFromHSB(360, 1, 1)), 0xFFFF0000u);
    EXPECT_EQ(static_cast<unsigned>(GxU::makeColorFromHSB(120, 1, 1)), 0xFF00FF00u);
    EXPECT_EQ(static_cast<unsigned>(GxU::makeColorFromHSB(240, 1, 1, 0.5)), 0x7F0000FFu);
    // Zero saturation gives a grey of 0.5 × 255 = 127.5 in each channel, stored as 0x7F.
    EXPECT_EQ(static_cast<unsigned>(GxU::makeColorFromHSB(30, 0, 0.5)), 0xFF7F7F7Fu);

    GxU::FloatArray rgba = GxU::getRGBA(static_cast<int>(0x80102030u));
    // getRGBA returns red, green and blue as 0-255 values and alpha as a fraction: the top byte
    // 0x80 becomes 128 / 255.
    EXPECT_EQ(*rgba, (std::vector<double>{16, 32, 48, 128.0 / 255}));
    auto reused = std::make_shared<std::vector<double>>(4, 0.0);
    // Given a vector to fill, getRGBA writes into it and returns that same vector.
    EXPECT_EQ(GxU::getRGBA(0x010203, reused), reused);
    EXPECT_EQ((*reused)[2], 3);

    GxU::FloatArray hsb = GxU::getHSB(GxU::makeColorFromHSB(240, 0.5, 0.8));
    // The HSB round trip is approximate because the packed channels are whole bytes.
    EXPECT_NEAR((*hsb)[0], 240, 0.5);
    EXPECT_NEAR((*hsb)[1], 0.5, 0.01);
    EXPECT_NEAR((*hsb)[2], 0.8, 0.01);
    EXPECT_EQ((*hsb)[3], 1);
    EXPECT_EQ((*GxU::getHSB(static_cast<int>(0xFF808080u)))[1], 0);
}

TEST(GxU, SrandWrapsIn32BitsAndKeepsTheSign) {
    // Results are exact fractions over 2147483647 and can be negative, as the second case shows.
    EXPECT_DOUBLE_EQ(GxU::srand(0.5), 1073672203.0 / 2147483647);
    EXPECT_DOUBLE_EQ(GxU::srand(0.25), -1610682357.0 / 2147483647);
    EXPECT_EQ(GxU::srand(0), 0);
}

TEST(GxU, ShuffleSwapsElementsInPlace) {
    rt::Random::seed(42);
    std::vector<int> items{1, 2, 3, 4, 5, 6, 7, 8};
    std::vector<int> before = items;
    // Zero swaps return the same vector untouched.
    EXPECT_EQ(&GxU::shuffle(items, 0), &items);
    EXPECT_EQ(items, before);
    GxU::shuffle(items, 50);
    EXPECT_NE(items, before);
    // After 50 swaps under seed 42 the order differs, but the same elements remain, each as often
    // as before.
    EXPECT_EQ(std::multiset<int>(items.begin(), items.end()), std::multiset<int>(before.begin(), before.end()));
    std::vector<int> none;
    EXPECT_TRUE(GxU::shuffle(none, 5).empty());
}

TEST(GxU, GetRandomPicksWithinItsRange) {
    rt::Random::seed(7);
    std::vector<GxPointPtr> empty;
    EXPECT_EQ(GxU::getRandom(empty), nullptr);
    EXPECT_TRUE(GxU::getRandom(rt::ArrayPtr()).isNull());

    std::vector<int> items{10, 11, 12, 13, 14};
    std::set<int> seen;
    // A start of 2 with a length of 10 is held to the three slots that exist, 2 to 4.
    for (int i = 0; i < 200; i++) seen.insert(GxU::getRandom(items, 2, 10));
    EXPECT_EQ(seen, (std::set<int>{12, 13, 14}));
    seen.clear();
    // A negative start is treated as 0, so a length of 2 covers 10 and 11.
    for (int i = 0; i < 200; i++) seen.insert(GxU::getRandom(items, -3, 2));
    EXPECT_EQ(seen, (std::set<int>{10, 11}));

    auto dynamicItems = std::make_shared<rt::Array>(rt::Array{rt::Dynamic("only")});
    EXPECT_EQ(GxU::getRandom(dynamicItems).toString(), "only");
    // A start past the only element gives a null value.
    EXPECT_TRUE(GxU::getRandom(dynamicItems, 1).isNull());
}

TEST(GxU, ArrayIndexOfAndSetArrayLength) {
    auto p = std::make_shared<GxPoint>();
    std::vector<GxPointPtr> points{std::make_shared<GxPoint>(), p, p};
    // Pointers match by identity: p is found at 1, or at 2 when the search starts there.
    EXPECT_EQ(GxU::ArrayIndexOf(points, p), 1);
    EXPECT_EQ(GxU::ArrayIndexOf(points, p, 2), 2);
    EXPECT_EQ(GxU::ArrayIndexOf(points, std::make_shared<GxPoint>()), -1);  // another object, not a value
    rt::Array values{rt::Dynamic(1), rt::Dynamic(2.0)};
    EXPECT_EQ(GxU::ArrayIndexOf(values, rt::Dynamic(2)), 1);  // equal by the runtime's comparison

    std::vector<int> items{1, 2, 3, 4, 5};
    // SetArrayLength only shortens: a longer length or a negative one leaves all five items.
    GxU::SetArrayLength(items, 7);
    EXPECT_EQ(items.size(), 5u);
    GxU::SetArrayLength(items, -1);
    EXPECT_EQ(items.size(), 5u);
    GxU::SetArrayLength(items, 2);
    EXPECT_EQ(items, (std::vector<int>{1, 2}));
}

TEST(GxU, GetTicksReadsTheFrameMark) {
    const int saved = GxGame::_mark;
    GxGame::_mark = 12345;
    EXPECT_EQ(GxU::getTicks(), 12345);
    GxGame::_mark = saved;
}

TEST(GxU, OpenUrlHandsOnlyWebAddressesToThePlatform) {
    // The platform warns about every address it refuses; these must not even reach it.
    std::vector<std::string> warnings;
    // Captures warnings in a local vector while the addresses are tried; the previous sink is put
    // back before checking.
    native::Warnings::Sink previous = native::Warnings::setSink([&](const std::string& m) { warnings.push_back(m); });
    for (const char* address : {"", "file:///etc/passwd", "javascript:alert(1)", "ftp://example.org", "http://",
                                "https:/example.org", "http://example.org/a b", "http://example.org/\n; rm -rf ~",
                                "xdg-open http://example.org"})
        GxU::openURL(address);
    native::Warnings::setSink(previous);
    // The streamed message is evaluated only when the expectation fails, so front() is read only
    // when a warning exists.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

}  // namespace
