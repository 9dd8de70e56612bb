#pragma once
#include <string>
#include <vector>

#include "runtime/Dynamic.h"

// Static colour helpers on 0xAARRGGBB ints: packing and unpacking, text forms, RGB to hue/saturation/lightness and
// back, interpolation, random colours, a colour wheel and harmonies. Never instantiated; every operation is also
// reachable by name (records then come back as anonymous objects). The "HSV" of the names is lightness-based.
class GxColor {
public:
    GxColor() = delete;

    struct Channels {
        int alpha = 0, red = 0, green = 0, blue = 0;
    };
    struct Hue {
        double hue = 0;  // whole degrees, 0 to 360
        double saturation = 0;
        double lightness = 0;
        double value = 0;  // the same as lightness
    };
    // The triadic harmony leaves the hues at 0.
    struct Harmony {
        int color1 = 0, color2 = 0, color3 = 0;
        int hue1 = 0, hue2 = 0, hue3 = 0;
    };

    static int getColor32(int alpha, int red, int green, int blue);
    static int getColor24(int red, int green, int blue);
    static int getAlpha(int color);
    static double getAlphaFloat(int color);
    static int getRed(int color);
    static int getGreen(int color);
    static int getBlue(int color);
    static Channels getRGB(int color);

    static std::string colorToHexString(int value);
    static std::string RGBtoHexString(int color);
    static std::string RGBtoWebString(int color);
    static std::string getColorInfo(int color);

    static Hue RGBtoHSV(int color);
    // Hues are taken modulo 360 (RGBtoHSV can give 360); logs and gives 0 for a hue of -60 or below.
    static int HSVtoRGB(double hue, double saturation, double value, int alpha = 255);

    static int interpolateColor(int color1, int color2, int steps, int currentStep, int alpha = 255);
    static int interpolateColorWithRGB(int color, int red2, int green2, int blue2, int steps, int currentStep);
    static int interpolateRGB(int red1, int green1, int blue1, int red2, int green2, int blue2, int steps,
                              int currentStep);

    static int getRandomColor(int min = 0, int max = 255, int alpha = 255);
    static std::vector<int> getHSVColorWheel(int alpha = 255);

    static int getComplementHarmony(int color);
    static Harmony getAnalogousHarmony(int color, int threshold = 30);
    static Harmony getSplitComplementHarmony(int color, int threshold = 30);
    static Harmony getTriadicHarmony(int color);
};
