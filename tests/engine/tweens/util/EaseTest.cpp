/*
 * Checks every Ease function against tabulated values at t = 0, 0.25, 0.5, 0.75 and 1. It also
 * checks that each function can be reached by name through reflection and reads a null argument as
 * 0. Further cases cover the points where curves switch branch and inputs beyond 1. Values built
 * from powers of a quarter are exact in binary, while the trigonometric and root values keep their
 * double rounding.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/tweens/util/Ease.h"
#include "runtime/ClassInfo.h"
#include "runtime/Reflect.h"

namespace {

struct EaseRow {
    const char* name;
    double (*fn)(double);
    // Entry i is the value at kT[i].
    double at[5];  // t = 0, 0.25, 0.5, 0.75, 1
};

// Worked entries: quadIn(0.25) = 0.25² = 0.0625, quadOut(0.25) = 1 − 0.75² = 0.4375 and
// cubeIn(0.5) = 0.125. Some curves do not meet 0 or 1 exactly at the ends, e.g. expoIn(0) =
// 0.0009765625.
const EaseRow kEase[] = {
        {"quadIn", &Ease::quadIn, {0, 0.0625, 0.25, 0.5625, 1}},
        {"quadOut", &Ease::quadOut, {0, 0.4375, 0.75, 0.9375, 1}},
        {"quadInOut", &Ease::quadInOut, {0, 0.125, 0.5, 0.875, 1}},
        {"cubeIn", &Ease::cubeIn, {0, 0.015625, 0.125, 0.421875, 1}},
        {"cubeOut", &Ease::cubeOut, {0, 0.578125, 0.875, 0.984375, 1}},
        {"cubeInOut", &Ease::cubeInOut, {0, 0.0625, 0.5, 0.9375, 1}},
        {"quartIn", &Ease::quartIn, {0, 0.00390625, 0.0625, 0.31640625, 1}},
        {"quartOut", &Ease::quartOut, {0, 0.68359375, 0.9375, 0.99609375, 1}},
        {"quartInOut", &Ease::quartInOut, {0, 0.03125, 0.5, 0.96875, 1}},
        {"quintIn", &Ease::quintIn, {0, 0.0009765625, 0.03125, 0.2373046875, 1}},
        {"quintOut", &Ease::quintOut, {0, 0.7626953125, 0.96875, 0.9990234375, 1}},
        {"quintInOut", &Ease::quintInOut, {0, 0.015625, 0.5, 0.984375, 1}},
        {"sineIn", &Ease::sineIn, {0, 0.076120467488713262, 0.29289321881345243, 0.61731656763491016, 0.99999999999999989}},
        {"sineOut", &Ease::sineOut, {0, 0.38268343236508978, 0.70710678118654746, 0.92387953251128674, 1}},
        {"sineInOut", &Ease::sineInOut, {0, 0.14644660940672621, 0.49999999999999994, 0.85355339059327373, 1}},
        {"bounceIn", &Ease::bounceIn, {0, 0.02734375, 0.234375, 0.52734375, 1}},
        {"bounceOut", &Ease::bounceOut, {0, 0.47265625, 0.765625, 0.97265625, 1}},
        {"bounceInOut", &Ease::bounceInOut, {0, 0.1171875, 0.5, 0.8828125, 1}},
        {"circIn", &Ease::circIn, {0, 0.031754163448145745, 0.1339745962155614, 0.33856217223385232, 1}},
        {"circOut", &Ease::circOut, {0, 0.66143782776614768, 0.8660254037844386, 0.96824583655185426, 1}},
        {"circInOut", &Ease::circInOut, {-0, 0.066987298107780702, 0.5, 0.9330127018922193, 1}},
        {"expoIn", &Ease::expoIn, {0.0009765625, 0.0055242717280199029, 0.03125, 0.17677669529663689, 1}},
        {"expoOut", &Ease::expoOut, {0, 0.82322330470336313, 0.96875, 0.99447572827198005, 0.9990234375}},
        {"expoInOut", &Ease::expoInOut, {0.00048828125, 0.015625, 0.5, 0.984375, 0.99951171875}},
        {"backIn", &Ease::backIn, {-0, -0.064136562500000008, -0.087697500000000039, 0.18259031249999991, 0.99999999999999978}},
        {"backOut", &Ease::backOut, {2.2204460492503131e-16, 0.81740968750000009, 1.0876975, 1.0641365625000001, 1}},
        {"backInOut", &Ease::backInOut, {-0, -0.04384875000000002, 0.50000000000000011, 1.04384875, 1}},
};

const double kT[5] = {0, 0.25, 0.5, 0.75, 1};

TEST(Ease, EveryFunctionFollowsItsFormulaAcrossTheRun) {
    for (const EaseRow& row : kEase)
        for (int i = 0; i < 5; ++i) EXPECT_NEAR(row.fn(kT[i]), row.at[i], 1e-15) << row.name << " at " << kT[i];
}

TEST(Ease, EveryFunctionIsReachableByNameAndReadsNullAsZero) {
    const rt::Dynamic ease(rt::Type::resolveClass("engine.tweens.util.Ease"));
    for (const EaseRow& row : kEase) {
        const rt::Dynamic f = rt::Reflect::field(ease, row.name);
        ASSERT_TRUE(f.isFunction()) << row.name;
        // Compared exactly: the reflected call must give the same double as the direct call.
        EXPECT_EQ(f.call({rt::Dynamic(0.75)}).asNumber(), row.fn(0.75)) << row.name;
        EXPECT_EQ(f.call({rt::Dynamic()}).asNumber(), row.fn(0)) << row.name;
    }
    // The constant EL is also readable by name.
    EXPECT_DOUBLE_EQ(rt::Reflect::field(ease, "EL").asNumber(), 13.962634015954636);
}

TEST(Ease, BranchEdgesAndInputsOutsideTheRun) {
    EXPECT_EQ(Ease::expoInOut(1), 0.99951171875);  // the formula, not a clamped 1
    EXPECT_EQ(Ease::sineIn(1), 0.9999999999999999);
    // The first bounce touches the top exactly at B1, in the second segment.
    EXPECT_NEAR(Ease::bounceOut(Ease::B1), 1, 1e-15);
    // At the middle quintInOut and backInOut take their second branch.
    EXPECT_EQ(Ease::quintInOut(0.5), 0.5);
    EXPECT_NEAR(Ease::backInOut(0.5), 0.5, 1e-15);
    // Overshoots of the back curves.
    EXPECT_NEAR(Ease::backIn(0.4), -0.0996, 1e-3);
    EXPECT_GT(Ease::backOut(0.6), 1.09);
    // Inputs above 1 go through the formulas.
    EXPECT_TRUE(std::isnan(Ease::circIn(1.25)));
    EXPECT_FALSE(std::isnan(Ease::circOut(1.5)));
    EXPECT_TRUE(std::isnan(Ease::circOut(2.5)));
    // Nothing is clamped: 1.25² = 1.5625.
    EXPECT_DOUBLE_EQ(Ease::quadIn(1.25), 1.5625);
}

}  // namespace
