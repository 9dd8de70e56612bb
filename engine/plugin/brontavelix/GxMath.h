#pragma once
#include <memory>
#include <vector>

#include "engine/GxRect.h"
#include "platform/geom/Rectangle.h"
#include "runtime/Dynamic.h"

// Static numeric helpers: an approximate square root and arc tangent, point-in-rectangle tests, small random
// helpers, clamps and a sine/cosine table generator. The random helpers (all but miniRand) draw from the runtime's
// clock-seeded source, so replays do not reproduce them. Misuse throws the message text.
class GxMath {
public:
    GxMath() = delete;

    inline static int getrandmax = 0xffffff;
    inline static int mr = 0;  // the state of miniRand
    inline static rt::ArrayPtr cosTable = std::make_shared<rt::Array>();
    inline static rt::ArrayPtr sinTable = std::make_shared<rt::Array>();
    inline static double coefficient1 = 0.7853981633974483;
    inline static double RADTODEG = 57.29577951308232;
    inline static double DEGTORAD = 0.017453292519943295;

    // Newton's iteration with a fixed absolute tolerance of 0.002: close for 1 and more, coarse below 1.
    // NaN for a negative, infinite or NaN value.
    static double sqrt(double val);
    // Fast approximation in radians, exact on the axes and diagonals (error up to about 0.06 in between).
    static double atan2(double y, double x);
    static double vectorLength(double dx, double dy) { return sqrt(dx * dx + dy * dy); }
    static double dotProduct(double ax, double ay, double bx, double by) { return ax * bx + ay * by; }
    static double asDegrees(double radians);
    static double asRadians(double degrees);
    static bool isOdd(double n);
    static bool isEven(double n);
    static int numericComparison(double num1, double num2);

    static int wrapAngle(double angle);
    static int angleLimit(int angle, int min, int max);
    static int maxAdd(int value, int amount, int max);
    // (|value| + |amount|) mod |max|; throws when max is 0.
    static int wrapValue(int value, int amount, int max);

    // Point tests include all four edges.
    static bool pointInCoordinates(int xToCheck, int yToCheck, int xPos, int yPos, int w, int h);
    static bool pointInGxRect(int pointX, int pointY, const GxRectPtr& rect);
    static bool pointInRectangle(int pointX, int pointY, const native::Rectangle& rect);
    static bool mouseInGxRect(bool useWorldCoords, const GxRectPtr& rect);

    static int miniRand();
    // A whole number between min and max, both included. excludes is sorted in place; throws when it leaves no
    // value of the range to draw.
    static int rand(double min = 0, double max = 0xffffff, std::vector<double>* excludes = nullptr);
    static double randFloat(double min = 0, double max = 0xffffff);
    static bool chanceRoll(int chance = 50);
    static double randomSign();

    // Replaces both tables with new ones and returns the sine table.
    static rt::ArrayPtr sinCosGenerator(int length, double sinAmplitude = 1.0, double cosAmplitude = 1.0,
                                        double frequency = 1.0);
    static rt::ArrayPtr getSinTable() { return sinTable; }
    static rt::ArrayPtr getCosTable() { return cosTable; }
};
