/*
 * Checks the static helpers of GxMath: the iterative square root and arc tangent, small
 * arithmetic, clamping and wrapping, point-in-rectangle tests, the two random sources and the
 * sine/cosine table generator. Most tests call the statics directly and compare against exact or
 * tightly bounded values. Tests that change shared state, such as mr or coefficient1, save it and
 * put it back, and random draws are checked after seeding rt::Random. The last test reaches the
 * same statics through runtime reflection by class name.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "engine/plugin/brontavelix/GxMath.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "runtime/Random.h"
#include "runtime/Reflect.h"

namespace {

constexpr double PI = 3.141592653589793;

// The expected roots are where the iteration stops under its fixed tolerance, not exact roots. For
// example, sqrt(4) gives 2.0000000929222947, which is why the final check insists the result for 4
// is not exactly 2.
TEST(GxMath, SqrtKeepsItsFixedTolerance) {
    struct Case {
        double value, root;
    };
    for (const Case& c : {Case{0, 0}, Case{4, 2.0000000929222947}, Case{9, 3.0000000000001803},
                          Case{2, 1.4142135625249321}, Case{640000, 800}, Case{0.0001, 0.010120237718712673},
                          Case{0.000001, 0.0021208815757705313}}) {
        SCOPED_TRACE(c.value);
        // EXPECT_DOUBLE_EQ allows only four units in the last place, so each case pins the exact
        // value the iteration stops at.
        EXPECT_DOUBLE_EQ(GxMath::sqrt(c.value), c.root);
    }
    EXPECT_NE(GxMath::sqrt(4), 2);
}

TEST(GxMath, SqrtEndsForEveryArgument) {
    const double inf = std::numeric_limits<double>::infinity();
    // Negative numbers, both infinities and NaN all return NaN, so the iteration must end on each
    // of them.
    for (double bad : {-1.0, -1e-300, -inf, inf, std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(bad);
        EXPECT_TRUE(std::isnan(GxMath::sqrt(bad)));
    }
    // Values so large that no step can get below the tolerance settle on the nearest root the doubles allow.
    for (double big : {1e100, 1.0977700000001e109, 1e300, std::numeric_limits<double>::max()}) {
        SCOPED_TRACE(big);
        // The ratio to the library root must be within 1e-15 of 1, about the spacing of doubles
        // near 1.
        EXPECT_NEAR(GxMath::sqrt(big) / std::sqrt(big), 1, 1e-15);
    }
    // A quarter of the smallest value underflows; the answer matches its neighbours'.
    EXPECT_EQ(GxMath::sqrt(std::numeric_limits<double>::denorm_min()), GxMath::sqrt(1e-300));
}

// Axis and diagonal directions must match the exact multiples of pi, while other directions are
// checked only to 1e-4.
TEST(GxMath, Atan2IsExactOnAxesAndDiagonals) {
    EXPECT_DOUBLE_EQ(GxMath::atan2(1, 1), PI / 4);
    EXPECT_DOUBLE_EQ(GxMath::atan2(1, 0), PI / 2);
    EXPECT_DOUBLE_EQ(GxMath::atan2(0, -1), PI);
    EXPECT_DOUBLE_EQ(GxMath::atan2(-1, -1), -3 * PI / 4);
    EXPECT_NEAR(GxMath::atan2(1, 2), 0.5236, 1e-4);
    // Both arguments zero gives NaN.
    EXPECT_TRUE(std::isnan(GxMath::atan2(0, 0)));
}

TEST(GxMath, SmallArithmetic) {
    // The length is compared with GxMath::sqrt(25) rather than 5 because it goes through the same
    // tolerant root.
    EXPECT_DOUBLE_EQ(GxMath::vectorLength(3, 4), GxMath::sqrt(25));
    EXPECT_EQ(GxMath::dotProduct(1, 2, 3, 4), 11);
    EXPECT_DOUBLE_EQ(GxMath::asDegrees(PI), 180);
    EXPECT_DOUBLE_EQ(GxMath::asRadians(90), PI / 2);
    // Parity drops the fraction toward zero: -3.5 counts as -3, which is odd, and 4.9 as 4, which
    // is even.
    EXPECT_TRUE(GxMath::isOdd(-3.5));
    EXPECT_FALSE(GxMath::isEven(-3.5));
    EXPECT_TRUE(GxMath::isEven(4.9));
    EXPECT_EQ(GxMath::numericComparison(1, 2), -1);
    EXPECT_EQ(GxMath::numericComparison(2, 1), 1);
    // A NaN argument compares as equal.
    EXPECT_EQ(GxMath::numericComparison(std::nan(""), 1), 0);
}

TEST(GxMath, ClampsAndWraps) {
    // Results are whole degrees: 179.9 drops to 179, 190.5 comes round to -180, -200 comes round
    // to 180, and -180 is kept.
    EXPECT_EQ(GxMath::wrapAngle(190.5), -180);
    EXPECT_EQ(GxMath::wrapAngle(-200), 180);
    EXPECT_EQ(GxMath::wrapAngle(179.9), 179);
    EXPECT_EQ(GxMath::wrapAngle(-180), -180);
    EXPECT_EQ(GxMath::angleLimit(200, -90, 90), 90);
    EXPECT_EQ(GxMath::angleLimit(-100, -90, 90), -90);
    EXPECT_EQ(GxMath::angleLimit(10, -90, 90), 10);
    // maxAdd caps the sum at the maximum, so 90 + 20 stops at 100 while 50 + 20 stays 70.
    EXPECT_EQ(GxMath::maxAdd(90, 20, 100), 100);
    EXPECT_EQ(GxMath::maxAdd(50, 20, 100), 70);
    EXPECT_EQ(GxMath::wrapValue(-5, 3, 4), 0);
    // 350 + 20 = 370 runs past the maximum 359 and comes round to 11.
    EXPECT_EQ(GxMath::wrapValue(350, 20, 359), 11);
    EXPECT_EQ(GxMath::wrapValue(1, 1, -3), 2);
}

TEST(GxMath, WrapValueRefusesAZeroMaximum) {
    // A zero maximum throws an rt::Exception with exactly this text, and FAIL catches the case
    // where nothing was thrown.
    try {
        GxMath::wrapValue(5, 3, 0);
        FAIL() << "no exception";
    } catch (const rt::Exception& e) {
        EXPECT_STREQ(e.what(), "GxMath.wrapValue: max must not be 0.");
    }
}

TEST(GxMath, PointTestsIncludeEveryEdge) {
    // Every edge counts as inside, so (0, 0) and (10, 10) both lie in the box from (0, 0) to (10,
    // 10).
    EXPECT_TRUE(GxMath::pointInCoordinates(10, 10, 0, 0, 10, 10));
    EXPECT_TRUE(GxMath::pointInCoordinates(0, 0, 0, 0, 10, 10));
    EXPECT_FALSE(GxMath::pointInCoordinates(11, 5, 0, 0, 10, 10));
    EXPECT_FALSE(GxMath::pointInCoordinates(5, -1, 0, 0, 10, 10));

    // GxRect(2, 3, 4, 5) covers x from 2 to 6 and y from 3 to 8, far edges included, so (7, 8) and
    // (6, 9) each fall one pixel outside.
    auto rect = std::make_shared<GxRect>(2, 3, 4, 5);
    EXPECT_TRUE(GxMath::pointInGxRect(6, 8, rect));
    EXPECT_TRUE(GxMath::pointInGxRect(2, 3, rect));
    EXPECT_FALSE(GxMath::pointInGxRect(7, 8, rect));
    EXPECT_FALSE(GxMath::pointInGxRect(6, 9, rect));
    native::Rectangle platformRect(2, 3, 4, 5);
    EXPECT_TRUE(GxMath::pointInRectangle(6, 8, platformRect));
    EXPECT_FALSE(GxMath::pointInRectangle(1, 8, platformRect));

    // With a null rectangle the mouse counts as inside for either flag.
    EXPECT_TRUE(GxMath::mouseInGxRect(true, nullptr));
    EXPECT_TRUE(GxMath::mouseInGxRect(false, nullptr));
}

TEST(GxMath, MiniRandIsADeterministicCycle) {
    // mr is the shared state of miniRand, so it is saved here and put back at the end.
    const int saved = GxMath::mr;
    GxMath::mr = 0;
    // Starting from 0, each call returns a value 75 above the last.
    EXPECT_EQ(GxMath::miniRand(), 74);
    EXPECT_EQ(GxMath::miniRand(), 149);
    EXPECT_EQ(GxMath::miniRand(), 224);
    EXPECT_EQ(GxMath::miniRand(), 299);
    GxMath::mr = 0;
    const int first = GxMath::miniRand();
    // After 65536 calls in all the state is back at 0, so the sequence repeats from its first
    // value.
    for (int i = 1; i < 65536; i++) GxMath::miniRand();
    EXPECT_EQ(GxMath::mr, 0);
    EXPECT_EQ(GxMath::miniRand(), first);
    GxMath::mr = saved;
}

TEST(GxMath, RandIncludesBothBoundsInEitherOrder) {
    rt::Random::seed(3);
    EXPECT_EQ(GxMath::rand(5, 5), 5);
    // Equal bounds return that bound with its fraction dropped, so 2.7 gives 2.
    EXPECT_EQ(GxMath::rand(2.7, 2.7), 2);
    std::set<int> seen;
    // Bounds given high first still produce every integer from 1 to 3, both ends included.
    for (int i = 0; i < 300; i++) seen.insert(GxMath::rand(3, 1));
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
    for (int i = 0; i < 100; i++) {
        const int r = GxMath::rand();
        ASSERT_GE(r, 0);
        // The argument-free form stays within 0 to 0xffffff, the same value read as getrandmax
        // below.
        ASSERT_LE(r, 0xffffff);
    }
}

TEST(GxMath, RandSkipsExclusionsAndSortsThem) {
    rt::Random::seed(5);
    std::vector<double> excludes{1, 0};
    // Excluding 0 and 1 from the range 0 to 2 leaves only 2, and the call sorts the exclusion list
    // in place.
    for (int i = 0; i < 50; i++) ASSERT_EQ(GxMath::rand(0, 2, &excludes), 2);
    EXPECT_EQ(excludes, (std::vector<double>{0, 1}));

    std::vector<double> odd{3, 1, 2.5};  // a fraction excludes nothing
    std::set<int> seen;
    for (int i = 0; i < 300; i++) seen.insert(GxMath::rand(1, 4, &odd));
    EXPECT_EQ(seen, (std::set<int>{2, 4}));
}

TEST(GxMath, RandRefusesExclusionsThatCoverTheRange) {
    // Duplicates and out-of-range entries are tolerated here; the throw comes because 0, 1 and 2
    // are all excluded.
    std::vector<double> all{2, 0, 1, 1, 7};
    EXPECT_THROW(GxMath::rand(0, 2, &all), rt::Exception);
    std::vector<double> halves{0, 1, 2, 3};
    EXPECT_THROW(GxMath::rand(0.5, 2.5, &halves), rt::Exception);  // draws reach 0 to 3
    std::vector<double> some{0, 1, 2};
    // With 0, 1 and 2 excluded, the only draw left is 3.
    EXPECT_EQ(GxMath::rand(0.5, 2.5, &some), 3);
}

TEST(GxMath, RandFloatChanceAndSign) {
    rt::Random::seed(11);
    EXPECT_EQ(GxMath::randFloat(4, 4), 4);
    bool aboveOne = false;
    for (int i = 0; i < 400; i++) {
        const double r = GxMath::randFloat(0, 1);
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 2);
        aboveOne = aboveOne || r > 1;
        const double s = GxMath::randomSign();
        ASSERT_TRUE(s == 1 || s == -1);
        // A chance of 0 never succeeds and a chance of 100 always does.
        ASSERT_FALSE(GxMath::chanceRoll(0));
        ASSERT_TRUE(GxMath::chanceRoll(100));
    }
    EXPECT_TRUE(aboveOne);  // the range reaches one past the larger bound
}

TEST(GxMath, SinCosGeneratorReplacesBothTables) {
    // The call fills two entries of each table and returns the sine table.
    rt::ArrayPtr oldSin = GxMath::sinCosGenerator(2, 1, 1, 1);
    ASSERT_EQ(oldSin->size(), 2u);
    // frq = pi / 2; c = 1 - 1 * frq; s = 1 + c * frq, and again from there.
    const double frq = PI / 2;
    double c = 1 - frq;
    double s = 1 + c * frq;
    EXPECT_DOUBLE_EQ((*GxMath::getCosTable())[0].asNumber(), c);
    EXPECT_DOUBLE_EQ((*oldSin)[0].asNumber(), s);
    c = c - s * frq;
    s = s + c * frq;
    EXPECT_DOUBLE_EQ((*GxMath::getCosTable())[1].asNumber(), c);
    EXPECT_DOUBLE_EQ((*oldSin)[1].asNumber(), s);
    // The returned array is the very object that getSinTable now holds.
    EXPECT_EQ(GxMath::getSinTable(), oldSin);

    // A length of 0 installs empty tables.
    rt::ArrayPtr none = GxMath::sinCosGenerator(0);
    EXPECT_TRUE(none->empty());
    EXPECT_TRUE(GxMath::getCosTable()->empty());
    EXPECT_EQ(oldSin->size(), 2u);  // tables handed out earlier are left as they were
}

TEST(GxMath, StaticsAreReachableByName) {
    const rt::Dynamic cls(rt::Type::resolveClass("engine.plugin.brontavelix.GxMath"));
    ASSERT_FALSE(cls.isNull());
    EXPECT_EQ(rt::Reflect::field(cls, "getrandmax").asInt(), 0xffffff);
    EXPECT_DOUBLE_EQ(rt::Reflect::field(cls, "RADTODEG").asNumber(), 180 / PI);
    // coefficient1 is read by atan2, so it is saved and restored around the change.
    const double saved = GxMath::coefficient1;
    rt::Reflect::setField(cls, "coefficient1", rt::Dynamic(1.0));
    EXPECT_EQ(GxMath::coefficient1, 1.0);
    EXPECT_DOUBLE_EQ(GxMath::atan2(1, 0), 2.0);  // atan2 reads the constant on each call
    GxMath::coefficient1 = saved;
    // The sinTable field read by name is the same array object as the static.
    EXPECT_EQ(rt::Reflect::field(cls, "sinTable").asArray(), GxMath::sinTable);
}

}  // namespace
