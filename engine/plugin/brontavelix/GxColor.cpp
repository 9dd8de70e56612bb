/*
 * Converts and derives 0xAARRGGBB colour ints, and registers every operation so it can be called
 * by name. Packing, unpacking and the text forms work on the four 8-bit channels. RGBtoHSV gives a
 * hue in whole degrees with lightness-based saturation, and HSVtoRGB turns a hue back into
 * channels. The colour wheel and the harmony functions build on that pair: they take a colour's
 * hue, shift it and convert it back. The registered wrappers map a null argument to the header's
 * default and return struct results as anonymous records.
 */
#include "engine/plugin/brontavelix/GxColor.h"

#include <algorithm>
#include <cmath>

#include "engine/GxG.h"
#include "engine/plugin/brontavelix/GxMath.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "runtime/Numbers.h"
#include "runtime/Random.h"

namespace {
// These field names are the names callers see in the records returned through the registration
// below.
rt::Dynamic channelsRecord(const GxColor::Channels& c) {
    return rt::makeAnon({{"alpha", c.alpha}, {"red", c.red}, {"green", c.green}, {"blue", c.blue}});
}
rt::Dynamic hueRecord(const GxColor::Hue& h) {
    return rt::makeAnon(
        {{"hue", h.hue}, {"saturation", h.saturation}, {"lightness", h.lightness}, {"value", h.value}});
}
// Only the analogous and split-complement wrappers pass hues=true, so the triadic record carries
// just the three colours.
rt::Dynamic harmonyRecord(const GxColor::Harmony& h, bool hues) {
    auto record = rt::makeAnon({{"color1", h.color1}, {"color2", h.color2}, {"color3", h.color3}});
    if (hues) {
        record->set("hue1", h.hue1);
        record->set("hue2", h.hue2);
        record->set("hue3", h.hue3);
    }
    return record;
}

// Maps a 0..1 component to 0..255 by scaling it and converting with rt::toInt, so 0.5 becomes
// rt::toInt(127.5).
int channel(double component) { return rt::toInt(component * 255); }
// Each channel is expected in 0..255; nothing is masked, so a larger value would spill into the
// neighbouring channel.
int pack(int alpha, int red, int green, int blue) { return alpha << 24 | red << 16 | green << 8 | blue; }
// Hues wrap at 359, as the complement's wrapping does.
int wrapHue(int hue) { return (hue % 359 + 359) % 359; }
int truncated(double value) { return rt::toInt(value); }
}  // namespace

// The wrappers that take rt::Dynamic arguments let script callers leave out trailing values: a
// null alpha becomes 255, null min and max become 0 and 255, and a null threshold becomes 30.
RT_CLASS(GxColor, void, "engine.plugin.brontavelix.GxColor") {
    c.staticMethod("getColor32", &GxColor::getColor32)
        .staticMethod("getColor24", &GxColor::getColor24)
        .staticMethod("getAlpha", &GxColor::getAlpha)
        .staticMethod("getAlphaFloat", &GxColor::getAlphaFloat)
        .staticMethod("getRed", &GxColor::getRed)
        .staticMethod("getGreen", &GxColor::getGreen)
        .staticMethod("getBlue", &GxColor::getBlue)
        .staticMethod("getRGB", +[](int color) { return channelsRecord(GxColor::getRGB(color)); })
        .staticMethod("colorToHexString", &GxColor::colorToHexString)
        .staticMethod("RGBtoHexString", &GxColor::RGBtoHexString)
        .staticMethod("RGBtoWebString", &GxColor::RGBtoWebString)
        .staticMethod("getColorInfo", &GxColor::getColorInfo)
        .staticMethod("RGBtoHSV", +[](int color) { return hueRecord(GxColor::RGBtoHSV(color)); })
        .staticMethod("HSVtoRGB", +[](double h, double s, double v, const rt::Dynamic& alpha) {
            return GxColor::HSVtoRGB(h, s, v, alpha.isNull() ? 255 : alpha.asInt());
        })
        .staticMethod("interpolateColor", +[](int c1, int c2, int steps, int step, const rt::Dynamic& alpha) {
            return GxColor::interpolateColor(c1, c2, steps, step, alpha.isNull() ? 255 : alpha.asInt());
        })
        .staticMethod("interpolateColorWithRGB", &GxColor::interpolateColorWithRGB)
        .staticMethod("interpolateRGB", &GxColor::interpolateRGB)
        .staticMethod("getRandomColor", +[](const rt::Dynamic& min, const rt::Dynamic& max, const rt::Dynamic& alpha) {
            return GxColor::getRandomColor(min.isNull() ? 0 : min.asInt(), max.isNull() ? 255 : max.asInt(),
                                           alpha.isNull() ? 255 : alpha.asInt());
        })
        .staticMethod("getHSVColorWheel", +[](const rt::Dynamic& alpha) {
            return GxColor::getHSVColorWheel(alpha.isNull() ? 255 : alpha.asInt());
        })
        .staticMethod("getComplementHarmony", &GxColor::getComplementHarmony)
        .staticMethod("getAnalogousHarmony", +[](int color, const rt::Dynamic& threshold) {
            return harmonyRecord(GxColor::getAnalogousHarmony(color, threshold.isNull() ? 30 : threshold.asInt()), true);
        })
        .staticMethod("getSplitComplementHarmony", +[](int color, const rt::Dynamic& threshold) {
            return harmonyRecord(
                GxColor::getSplitComplementHarmony(color, threshold.isNull() ? 30 : threshold.asInt()), true);
        })
        .staticMethod("getTriadicHarmony",
                      +[](int color) { return harmonyRecord(GxColor::getTriadicHarmony(color), false); });
}

int GxColor::getColor32(int alpha, int red, int green, int blue) { return pack(alpha, red, green, blue); }
int GxColor::getColor24(int red, int green, int blue) { return red << 16 | green << 8 | blue; }
// The shift is unsigned so that an alpha of 0x80 or more does not drag the sign bit down; the
// other channels mask with 0xFF instead.
int GxColor::getAlpha(int color) { return static_cast<int>(static_cast<unsigned>(color) >> 24); }
double GxColor::getAlphaFloat(int color) { return getAlpha(color) / 255.0; }
int GxColor::getRed(int color) { return (color >> 16) & 0xFF; }
int GxColor::getGreen(int color) { return (color >> 8) & 0xFF; }
int GxColor::getBlue(int color) { return color & 0xFF; }

GxColor::Channels GxColor::getRGB(int color) {
    return {getAlpha(color), getRed(color), getGreen(color), getBlue(color)};
}

// Gives two uppercase digits for 0..255. For 171, r = 11 ('B') and high = 10 ('A'), giving "AB"; 5
// gives "05". A digit outside 0..15 is left out rather than indexed.
std::string GxColor::colorToHexString(int value) {
    static const std::string digits = "0123456789ABCDEF";
    const int r = value % 16;
    const int high = (value - r) / 16;
    std::string out;
    if (high >= 0 && high < 16) out += digits[static_cast<std::size_t>(high)];
    if (r >= 0 && r < 16) out += digits[static_cast<std::size_t>(r)];
    return out;
}

// Alpha comes first, so opaque pure red gives "0xFFFF0000".
std::string GxColor::RGBtoHexString(int color) {
    const Channels c = getRGB(color);
    return "0x" + colorToHexString(c.alpha) + colorToHexString(c.red) + colorToHexString(c.green) +
           colorToHexString(c.blue);
}

// Alpha is dropped, so opaque pure red gives "#FF0000".
std::string GxColor::RGBtoWebString(int color) {
    const Channels c = getRGB(color);
    return "#" + colorToHexString(c.red) + colorToHexString(c.green) + colorToHexString(c.blue);
}

// Builds three lines: the 0x hex form, then the decimal channels, then hue, saturation and
// lightness from RGBtoHSV.
std::string GxColor::getColorInfo(int color) {
    const Channels c = getRGB(color);
    const Hue h = RGBtoHSV(color);
    using rt::numberToString;
    return RGBtoHexString(color) + "\nAlpha: " + std::to_string(c.alpha) + " Red: " + std::to_string(c.red) +
           " Green: " + std::to_string(c.green) + " Blue: " + std::to_string(c.blue) + "\nHue: " +
           numberToString(h.hue) + " Saturation: " + numberToString(h.saturation) +
           " Lightnes: " + numberToString(h.lightness);
}

GxColor::Hue GxColor::RGBtoHSV(int color) {
    const Channels c = getRGB(color);
    const double r = c.red / 255.0, g = c.green / 255.0, b = c.blue / 255.0;
    const double min = std::min({r, g, b}), max = std::max({r, g, b});
    const double lightness = (max + min) / 2;
    const double delta = max - min;
    double hue = 0, saturation = 0;
    // A grey, with all channels equal, has delta 0 and keeps hue and saturation at 0.
    if (delta != 0) {
        // For pure red, max 1 and min 0 give lightness 0.5, so the second branch applies and gives
        // 1 / (2 - 1 - 0) = 1.
        saturation = lightness < 0.5 ? delta / (max + min) : delta / (2 - max - min);
        const double dR = ((max - r) / 6 + delta / 2) / delta;
        const double dG = ((max - g) / 6 + delta / 2) / delta;
        const double dB = ((max - b) / 6 + delta / 2) / delta;
        // For pure red, dB and dG are both 1/6 + 1/2, so hue is 0. For pure green, the g branch
        // gives 1/3 + dR - dB = 1/3, which is 120 degrees.
        if (r == max)
            hue = dB - dG;
        else if (g == max)
            hue = 1.0 / 3 + dR - dB;
        else
            hue = 2.0 / 3 + dG - dR;
        if (hue < 0) hue += 1;
        if (hue > 1) hue -= 1;
    }
    // Rounds to whole degrees, so a fraction just under 1 rounds up to 360; value is filled with
    // the lightness.
    return {std::floor(hue * 360 + 0.5), saturation, lightness, lightness};
}

int GxColor::HSVtoRGB(double hue, double saturation, double value, int alpha) {
    // Zero saturation is grey: all three channels take the value, so HSVtoRGB(0, 0, 1) is opaque
    // white.
    if (saturation == 0) {
        const int v = channel(value);
        return pack(alpha, v, v, v);
    }
    // RGBtoHSV rounds a hue just below 360 up to 360, which must still read as red.
    const double h = std::fmod(hue, 360.0);
    const double x = h / 60;
    // Each 60-degree sector decides which channel is full, which is p and which ramps with f. For
    // hue 90, x = 1.5, sector 1 and f = 0.5, so with saturation 1 and value 1 the result is r = q
    // = 0.5, g = 1, b = p = 0.
    const int sector = truncated(x);
    const double f = x - sector;
    const double p = value * (1 - saturation);
    const double q = value * (1 - saturation * f);
    const double t = value * (1 - saturation * (1 - f));
    double r, g, b;
    // A NaN hue, or a sector outside 0..5, reaches default, which logs and returns 0.
    switch (std::isnan(x) ? -1 : sector) {
        case 0: r = value, g = t, b = p; break;
        case 1: r = q, g = value, b = p; break;
        case 2: r = p, g = value, b = t; break;
        case 3: r = p, g = q, b = value; break;
        case 4: r = t, g = p, b = value; break;
        case 5: r = value, g = p, b = q; break;
        default:
            GxG::log(rt::Dynamic("GxColor Error: HSVtoRGB : Unknown color"));
            return 0;
    }
    return pack(alpha, channel(r), channel(g), channel(b));
}

int GxColor::interpolateColor(int color1, int color2, int steps, int currentStep, int alpha) {
    const Channels a = getRGB(color1), b = getRGB(color2);
    // Moves each channel currentStep/steps of the way from color1 to color2 and truncates. Red
    // going from 255 to 0 with steps 4 and step 1 gives 255 - 63.75, so 191. Alpha comes from the
    // argument, not from either colour.
    const auto mix = [&](int c1, int c2) { return truncated(c1 + static_cast<double>(currentStep) * (c2 - c1) / steps); };
    return pack(alpha, mix(a.red, b.red), mix(a.green, b.green), mix(a.blue, b.blue));
}

int GxColor::interpolateColorWithRGB(int color, int red2, int green2, int blue2, int steps, int currentStep) {
    const Channels a = getRGB(color);
    const auto mix = [&](int c1, int c2) { return truncated(c1 + static_cast<double>(currentStep) * (c2 - c1) / steps); };
    // Uses the same arithmetic, but the result is 24-bit, so its alpha byte is 0.
    return getColor24(mix(a.red, red2), mix(a.green, green2), mix(a.blue, blue2));
}

int GxColor::interpolateRGB(int red1, int green1, int blue1, int red2, int green2, int blue2, int steps,
                            int currentStep) {
    const auto mix = [&](int c1, int c2) { return truncated(static_cast<double>(c2 - c1) * currentStep / steps + c1); };
    return getColor24(mix(red1, red2), mix(green1, green2), mix(blue1, blue2));
}

int GxColor::getRandomColor(int min, int max, int alpha) {
    // Out-of-range limits log a warning and return 0xFFFFFF, which is white with alpha 0, instead
    // of a random colour.
    if (max > 255) {
        GxG::log(rt::Dynamic("GxColor Warning: getRandomColor - max value too high"));
        return 0xFFFFFF;
    }
    if (min > max) {
        GxG::log(rt::Dynamic("GxColor Warning: getRandomColor - min value higher than max"));
        return 0xFFFFFF;
    }
    // Each channel is drawn separately as min plus a truncated share of max - min, so when min
    // equals max the result is a grey of that level.
    const int red = min + truncated(rt::Random::next() * (max - min));
    const int green = min + truncated(rt::Random::next() * (max - min));
    const int blue = min + truncated(rt::Random::next() * (max - min));
    return pack(alpha, red, green, blue);
}

std::vector<int> GxColor::getHSVColorWheel(int alpha) {
    std::vector<int> wheel;
    wheel.reserve(360);
    // Index i holds hue i at full saturation and value 1, so the 360 entries start at pure red.
    for (int i = 0; i < 360; ++i) wheel.push_back(HSVtoRGB(i, 1.0, 1.0, alpha));
    return wheel;
}

int GxColor::getComplementHarmony(int color) {
    // Only the input's hue is kept; the complement always comes back at saturation 1, value 1 and
    // alpha 255.
    const int h = truncated(RGBtoHSV(color).hue);
    return HSVtoRGB(GxMath::wrapValue(h, 180, 359), 1.0, 1.0);
}

GxColor::Harmony GxColor::getAnalogousHarmony(int color, int threshold) {
    // Thresholds from 0 to 359 are accepted; anything else throws rather than logging.
    if (threshold > 359 || threshold < 0)
        throw rt::Exception("GxColor Warning: Invalid threshold given to getAnalogousHarmony()");
    const int h = truncated(RGBtoHSV(color).hue);
    // Both neighbours go through GxMath::wrapValue with a limit of 359: the warmer hue is offset
    // by 359 - threshold and the colder one by threshold.
    const int warmer = GxMath::wrapValue(h, 359 - threshold, 359);
    const int colder = GxMath::wrapValue(h, threshold, 359);
    return {color, HSVtoRGB(warmer, 1.0, 1.0), HSVtoRGB(colder, 1.0, 1.0), h, warmer, colder};
}

GxColor::Harmony GxColor::getSplitComplementHarmony(int color, int threshold) {
    // The bounds here are strict, 1..358, unlike the analogous harmony's.
    if (threshold >= 359 || threshold <= 0)
        throw rt::Exception("GxColor Warning: Invalid threshold given to getSplitComplementHarmony()");
    const Hue hsv = RGBtoHSV(color);
    const int h = truncated(hsv.hue);
    const int opposite = GxMath::wrapValue(h, 180, 359);
    // Either side of the opposite hue (adding the hue again would turn the pair away from the complement).
    const int warmer = wrapHue(opposite - threshold);
    // With opposite 10 and threshold 30, warmer is wrapHue(-20) = (-20 % 359 + 359) % 359 = 339,
    // and colder is 40.
    const int colder = wrapHue(opposite + threshold);
    // Every call writes this trace to the log.
    GxG::log(rt::Dynamic("hue: " + std::to_string(h) + " opposite: " + std::to_string(opposite) +
                         " warmer: " + std::to_string(warmer) + " colder: " + std::to_string(colder)));
    // Unlike the other harmonies, the two new colours keep the input's saturation and its
    // lightness-based value.
    return {color,
            HSVtoRGB(warmer, hsv.saturation, hsv.value),
            HSVtoRGB(colder, hsv.saturation, hsv.value),
            h,
            warmer,
            colder};
}

GxColor::Harmony GxColor::getTriadicHarmony(int color) {
    const int h = truncated(RGBtoHSV(color).hue);
    const int t1 = GxMath::wrapValue(h, 120, 359);
    const int t2 = GxMath::wrapValue(t1, 120, 359);
    // The second hue is wrapped from the first, giving three hues 120 degrees apart; the Harmony
    // hue fields stay 0.
    return {color, HSVtoRGB(t1, 1.0, 1.0), HSVtoRGB(t2, 1.0, 1.0), 0, 0, 0};
}
