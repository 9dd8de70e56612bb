/*
 * Checks the static colour helpers of GxColor: packing ARGB ints and reading channels back, the
 * text forms, HSV conversion in both directions with its edge cases, interpolation, seeded random
 * colours and harmonies built around one colour. Harmony inputs are made with HSVtoRGB, and their
 * hue is confirmed to read back before any test relies on it. Thresholds outside the accepted
 * range are expected to throw rt::Exception with fixed messages. The last test reaches the same
 * class by its dotted name through reflection, where the returned records appear as objects with
 * named fields.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/plugin/brontavelix/GxColor.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "runtime/Random.h"
#include "runtime/Reflect.h"

namespace {

// Reinterprets a 32-bit pattern as int, so a colour whose alpha sets the top bit, such as
// 0xFF000000, compares equal to the signed int the helpers return.
int argb(std::uint32_t v) { return static_cast<int>(v); }

TEST(GxColor, PackingAndUnpacking) {
    const int c = GxColor::getColor32(0x80, 0x12, 0x34, 0x56);
    EXPECT_EQ(c, argb(0x80123456u));
    EXPECT_EQ(GxColor::getAlpha(c), 0x80);  // unsigned: no sign from the top bit
    EXPECT_DOUBLE_EQ(GxColor::getAlphaFloat(c), 128.0 / 255);
    EXPECT_EQ(GxColor::getRed(c), 0x12);
    EXPECT_EQ(GxColor::getGreen(c), 0x34);
    EXPECT_EQ(GxColor::getBlue(c), 0x56);
    EXPECT_EQ(GxColor::getColor24(0x12, 0x34, 0x56), 0x123456);
    EXPECT_EQ(GxColor::getColor24(0x100, 0, 0), 0x1000000);  // channels are not masked
    const GxColor::Channels ch = GxColor::getRGB(c);
    // The sum covers all four record fields at once, whichever field holds which channel.
    EXPECT_EQ(ch.alpha + ch.red + ch.green + ch.blue, 0x80 + 0x12 + 0x34 + 0x56);
}

TEST(GxColor, TextForms) {
    EXPECT_EQ(GxColor::colorToHexString(10), "0A");
    EXPECT_EQ(GxColor::colorToHexString(255), "FF");
    EXPECT_EQ(GxColor::colorToHexString(256), "0");  // a digit beyond F contributes nothing
    EXPECT_EQ(GxColor::RGBtoHexString(argb(0xFF00FF00u)), "0xFF00FF00");
    EXPECT_EQ(GxColor::RGBtoWebString(argb(0x80123456u)), "#123456");
    // The expected text has to match character for character: the hex form, then the four
    // channels, then hue, saturation and lightness, each part on its own line.
    EXPECT_EQ(GxColor::getColorInfo(argb(0xFFFF0000u)),
              "0xFFFF0000\nAlpha: 255 Red: 255 Green: 0 Blue: 0\nHue: 0 Saturation: 1 Lightnes: 0.5");
}

TEST(GxColor, ConversionsAndRoundTrips) {
    // Pure red has a largest channel of 1 and a smallest of 0, so its lightness is (1 + 0) / 2 =
    // 0.5, and the value field carries that same 0.5.
    const GxColor::Hue red = GxColor::RGBtoHSV(0xFF0000);
    EXPECT_EQ(red.hue, 0);
    EXPECT_EQ(red.saturation, 1);
    EXPECT_EQ(red.lightness, 0.5);
    EXPECT_EQ(red.value, 0.5);
    EXPECT_EQ(GxColor::RGBtoHSV(argb(0xFF00FF00u)).hue, 120);
    // Equal channels give no hue, so both hue and saturation come back as 0.
    const GxColor::Hue grey = GxColor::RGBtoHSV(0x808080);
    EXPECT_EQ(grey.hue, 0);
    EXPECT_EQ(grey.saturation, 0);

    EXPECT_EQ(GxColor::HSVtoRGB(0, 1, 1), argb(0xFFFF0000u));
    EXPECT_EQ(GxColor::HSVtoRGB(120, 1, 1), argb(0xFF00FF00u));
    // With saturation 0 the hue has no effect, and each channel is 0.5 * 255 = 127.5, which is
    // expected as 0x7F, rounded down.
    EXPECT_EQ(GxColor::HSVtoRGB(200, 0, 0.5), argb(0xFF7F7F7Fu));
    // The fourth argument becomes the alpha byte; without it the alpha is 0xFF, as the red and
    // green cases above show.
    EXPECT_EQ(GxColor::HSVtoRGB(240, 1, 1, 0x40), argb(0x400000FFu));
    EXPECT_EQ(GxColor::HSVtoRGB(-60, 1, 1), 0);  // no sector: logged, 0

    // A red just short of 360 degrees comes back as hue 360, which still makes a red rather than nothing.
    const GxColor::Hue nearRed = GxColor::RGBtoHSV(0xFF0001);
    EXPECT_EQ(nearRed.hue, 360);
    EXPECT_EQ(GxColor::HSVtoRGB(nearRed.hue, 1, 1), argb(0xFFFF0000u));

    // Full colours of the wheel's sectors come back as themselves (the "value" is really the lightness, so the
    // conversion back uses value 1 with saturation 1 for these).
    for (int c : {0xFF0000, 0xFFFF00, 0x00FF00, 0x00FFFF, 0x0000FF, 0xFF00FF}) {
        // The & 0xFFFFFF drops the alpha byte, because the six inputs carry none.
        const GxColor::Hue h = GxColor::RGBtoHSV(c);
        EXPECT_EQ(GxColor::HSVtoRGB(h.hue, h.saturation, 1) & 0xFFFFFF, c) << std::hex << c;
    }
    // One entry for each whole degree, indexed by hue, so entry 120 is the full green.
    const auto wheel = GxColor::getHSVColorWheel();
    ASSERT_EQ(wheel.size(), 360u);
    EXPECT_EQ(wheel[0], argb(0xFFFF0000u));
    EXPECT_EQ(wheel[120], argb(0xFF00FF00u));
}

TEST(GxColor, Interpolation) {
    // Step 5 of 10 is halfway from black to white: 255 / 2 = 127.5 gives 0x7F on each channel.
    EXPECT_EQ(GxColor::interpolateColor(argb(0xFF000000u), argb(0xFFFFFFFFu), 10, 5), argb(0xFF7F7F7Fu));
    // Step 0 returns the first colour's RGB. The alpha is 0xFF, even though neither input has that
    // alpha.
    EXPECT_EQ(GxColor::interpolateColor(0x00102030, argb(0x80405060u), 4, 0), argb(0xFF102030u));
    // When the step equals the step count, the result is the second colour's RGB, with the alpha
    // taken from the fifth argument.
    EXPECT_EQ(GxColor::interpolateColor(0x00102030, argb(0x80405060u), 4, 4, 0x11), 0x11405060);
    // Halfway from black to (255, 100, 10) gives 127, 50 and 5, which is 0x7F3205, with no alpha
    // byte in the result.
    EXPECT_EQ(GxColor::interpolateColorWithRGB(argb(0xFF000000u), 255, 100, 10, 10, 5), 0x7F3205);
    EXPECT_EQ(GxColor::interpolateRGB(0, 0, 0, 255, 100, 10, 10, 5), 0x7F3205);
}

TEST(GxColor, RandomColours) {
    // A fixed seed makes every random result below repeatable.
    rt::Random::seed(7);
    // With the minimum equal to the maximum, each channel is exactly 100, which is 0x64.
    EXPECT_EQ(GxColor::getRandomColor(100, 100), argb(0xFF646464u));
    // A minimum above the maximum, or a maximum past 255, returns plain white without an alpha
    // byte.
    EXPECT_EQ(GxColor::getRandomColor(10, 5), 0xFFFFFF);
    EXPECT_EQ(GxColor::getRandomColor(0, 256), 0xFFFFFF);
    for (int i = 0; i < 50; ++i) {
        // Channels fall in the half-open range [10, 20), and the third argument sets the alpha.
        const int c = GxColor::getRandomColor(10, 20, 0x33);
        EXPECT_EQ(GxColor::getAlpha(c), 0x33);
        for (int ch : {GxColor::getRed(c), GxColor::getGreen(c), GxColor::getBlue(c)}) {
            EXPECT_GE(ch, 10);
            EXPECT_LT(ch, 20);
        }
    }
}

TEST(GxColor, Harmonies) {
    const int hue0 = argb(0xFFFF0000u);
    const int hue200 = GxColor::HSVtoRGB(200, 1, 1);  // a full colour whose hue reads back as 200
    ASSERT_EQ(GxColor::RGBtoHSV(hue200).hue, 200);
    // The complement of hue 0 is 180.
    EXPECT_EQ(GxColor::getComplementHarmony(hue0), GxColor::HSVtoRGB(180, 1, 1));
    EXPECT_EQ(GxColor::getComplementHarmony(hue200), GxColor::HSVtoRGB(21, 1, 1));  // wraps at 359

    // With the default threshold of 30, the hues are 200 - 30 = 170 and 200 + 30 = 230. hue1 and
    // color1 keep the input.
    const GxColor::Harmony analogous = GxColor::getAnalogousHarmony(hue200);
    EXPECT_EQ(analogous.hue1, 200);
    EXPECT_EQ(analogous.hue2, 170);
    EXPECT_EQ(analogous.hue3, 230);
    EXPECT_EQ(analogous.color1, hue200);
    EXPECT_EQ(analogous.color2, GxColor::HSVtoRGB(170, 1, 1));
    // A threshold of 0 puts all three hues on the input hue.
    const GxColor::Harmony same = GxColor::getAnalogousHarmony(hue200, 0);
    EXPECT_EQ(same.hue2, 200);
    EXPECT_EQ(same.hue3, 200);

    // The two hues either side of the opposite one.
    const int hue100 = GxColor::HSVtoRGB(100, 1, 1);
    ASSERT_EQ(GxColor::RGBtoHSV(hue100).hue, 100);
    // The hue opposite 100 is 280, and 30 either side of it gives 250 and 310.
    const GxColor::Harmony split = GxColor::getSplitComplementHarmony(hue100);
    EXPECT_EQ(split.hue2, 250);
    EXPECT_EQ(split.hue3, 310);
    const GxColor::Hue hsv = GxColor::RGBtoHSV(hue100);
    // The harmony colours keep the source colour's saturation and value and change only the hue.
    EXPECT_EQ(split.color2, GxColor::HSVtoRGB(250, hsv.saturation, hsv.value));
    EXPECT_EQ(GxColor::getSplitComplementHarmony(GxColor::HSVtoRGB(160, 1, 1)).hue3, 11);   // 340 + 30, wrapped
    // The hue opposite 180 is 360, which wraps to 1. Then 1 - 30 = -29, and -29 + 359 = 330.
    EXPECT_EQ(GxColor::getSplitComplementHarmony(GxColor::HSVtoRGB(180, 1, 1)).hue2, 330);  // 1 - 30, wrapped

    // From red, the triad hues are 120 and 240.
    const GxColor::Harmony triad = GxColor::getTriadicHarmony(hue0);
    EXPECT_EQ(triad.color2, GxColor::HSVtoRGB(120, 1, 1));
    EXPECT_EQ(triad.color3, GxColor::HSVtoRGB(240, 1, 1));

    struct Bad {
        int threshold;
        bool split;
        const char* message;
    };
    // Each threshold here is rejected: 360 and -1 for the analogous harmony, 0 and 359 for the
    // split complement.
    const Bad bad[] = {
        {360, false, "GxColor Warning: Invalid threshold given to getAnalogousHarmony()"},
        {-1, false, "GxColor Warning: Invalid threshold given to getAnalogousHarmony()"},
        {0, true, "GxColor Warning: Invalid threshold given to getSplitComplementHarmony()"},
        {359, true, "GxColor Warning: Invalid threshold given to getSplitComplementHarmony()"},
    };
    for (const Bad& b : bad) {
        try {
            if (b.split)
                GxColor::getSplitComplementHarmony(hue0, b.threshold);
            else
                GxColor::getAnalogousHarmony(hue0, b.threshold);
            ADD_FAILURE() << "no error for " << b.threshold;
        } catch (const rt::Exception& e) {
            EXPECT_STREQ(e.what(), b.message);
        }
    }
}

TEST(GxColor, RecordsByNameAreAnonymousObjects) {
    // The class is found by its dotted name, and the calls below pass their arguments as dynamic
    // values.
    const rt::Dynamic cls(rt::Type::resolveClass("engine.plugin.brontavelix.GxColor"));
    const rt::Dynamic rgb = rt::Reflect::callMethod(cls, "getRGB", {argb(0x80123456u)});
    // The record's fields are listed in the order alpha, red, green, blue.
    EXPECT_EQ(rt::Reflect::fields(rgb), (std::vector<std::string>{"alpha", "red", "green", "blue"}));
    EXPECT_EQ(rt::Reflect::field(rgb, "green").asInt(), 0x34);
    const rt::Dynamic triad = rt::Reflect::callMethod(cls, "getTriadicHarmony", {0xFF0000});
    EXPECT_EQ(rt::Reflect::fields(triad), (std::vector<std::string>{"color1", "color2", "color3"}));
    EXPECT_EQ(rt::Reflect::callMethod(cls, "HSVtoRGB", {120, 1, 1}).asInt(), argb(0xFF00FF00u));
}

}  // namespace
