/*
 * Static numeric helpers: a square root by Newton's iteration, a fast arc tangent, rectangle
 * containment tests, random draws and a sine/cosine table built by a recurrence. All state lives
 * in statics shared by every caller: mr steps miniRand through a fixed sequence, and each
 * sinCosGenerator call replaces cosTable and sinTable. The registration block makes the static
 * fields reachable by name through the runtime's reflection.
 */
#include "engine/plugin/brontavelix/GxMath.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <string>

#include "engine/GxG.h"
#include "engine/system/input/GxMouse.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "runtime/Numbers.h"
#include "runtime/Random.h"

RT_CLASS(GxMath, void, "engine.plugin.brontavelix.GxMath") {
    c.staticField("getrandmax", &GxMath::getrandmax)
        .staticField("mr", &GxMath::mr)
        .staticField("cosTable", &GxMath::cosTable)
        .staticField("sinTable", &GxMath::sinTable)
        .staticField("coefficient1", &GxMath::coefficient1)
        .staticField("RADTODEG", &GxMath::RADTODEG)
        .staticField("DEGTORAD", &GxMath::DEGTORAD);
}

namespace {
constexpr double PI = 3.141592653589793;
}

double GxMath::sqrt(double val) {
    if (std::isnan(val) || val < 0 || std::isinf(val)) return std::numeric_limits<double>::quiet_NaN();
    if (val == 0) return 0;
    // A quarter of the smallest values underflows to 0, which would divide by zero.
    double b = val * 0.25;
    if (b == 0) b = val;
    // For very large values the step can never shrink below the tolerance: the iteration then settles on one
    // value or swings between two, and the value reached is as close as the doubles allow.
    double before = std::numeric_limits<double>::quiet_NaN();
    while (true) {
        const double q = val / b;
        const double next = (b + q) * 0.5;
        const double step = next - q;
        // step is half the gap between b and val / b, so the loop ends once those two lie within
        // 0.004 of each other; next == b catches a fixed point and next == before a swing between
        // two values.
        if (std::fabs(step) <= 0.002 || next == b || next == before) return next;
        before = b;
        b = next;
    }
}

// The result is linear in r on each half-plane: with x >= 0, (1, 0) gives r = 1 and 0, (1, 1)
// gives r = 0 and c1, (0, 1) gives r = -1 and 2 * c1; with x < 0, (-1, 1) gives 3 * c1 and (-1, 0)
// gives 4 * c1. A negative y flips the sign.
double GxMath::atan2(double y, double x) {
    const double c1 = coefficient1;
    const double c2 = 3 * c1;
    const double ay = std::fabs(y);
    double angle;
    if (x >= 0) {
        const double r = (x - ay) / (x + ay);
        angle = c1 - c1 * r;
    } else {
        const double r = (x + ay) / (ay - x);
        angle = c2 - c1 * r;
    }
    return y < 0 ? -angle : angle;
}

double GxMath::asDegrees(double radians) { return radians * (180 / PI); }

double GxMath::asRadians(double degrees) { return degrees * (PI / 180); }

bool GxMath::isOdd(double n) { return (rt::toInt(n) & 1) != 0; }

bool GxMath::isEven(double n) { return (rt::toInt(n) & 1) == 0; }

int GxMath::numericComparison(double num1, double num2) {
    if (num1 < num2) return -1;
    if (num1 > num2) return 1;
    return 0;
}

// Values past a limit are not wrapped by 360 but set to the opposite limit: 190 and 500 both give
// -180.
int GxMath::wrapAngle(double angle) {
    if (angle > 180) return -180;
    if (angle < -180) return 180;
    return rt::toInt(angle);
}

int GxMath::angleLimit(int angle, int min, int max) {
    if (angle > max) return max;
    if (angle < min) return min;
    return angle;
}

int GxMath::maxAdd(int value, int amount, int max) {
    const int sum = value + amount;
    return sum > max ? max : sum;
}

// Example: value -7, amount 3 and max 5 give (7 + 3) mod 5 = 0; max -5 gives the same.
int GxMath::wrapValue(int value, int amount, int max) {
    if (max == 0) throw rt::Exception("GxMath.wrapValue: max must not be 0.");
    const int sum = rt::toInt(std::fabs(static_cast<double>(value))) + rt::toInt(std::fabs(static_cast<double>(amount)));
    const int modulus = rt::toInt(std::fabs(static_cast<double>(max)));
    return sum % modulus;
}

bool GxMath::pointInCoordinates(int xToCheck, int yToCheck, int xPos, int yPos, int w, int h) {
    return xToCheck >= xPos && xToCheck <= xPos + w && yToCheck >= yPos && yToCheck <= yPos + h;
}

bool GxMath::pointInGxRect(int pointX, int pointY, const GxRectPtr& rect) {
    return pointX >= rect->x && pointX <= rect->get_right() && pointY >= rect->y && pointY <= rect->get_bottom();
}

bool GxMath::pointInRectangle(int pointX, int pointY, const native::Rectangle& rect) {
    return pointX >= rect.x && pointX <= rect.get_right() && pointY >= rect.y && pointY <= rect.get_bottom();
}

// A missing rectangle accepts any pointer. World coordinates are floored to whole pixels first;
// screen coordinates are used as they are.
bool GxMath::mouseInGxRect(bool useWorldCoords, const GxRectPtr& rect) {
    if (!rect) return true;
    const GxMousePtr& mouse = GxG::mouse;
    if (!mouse) return false;  // no pointer before the input devices exist
    if (useWorldCoords)
        return pointInGxRect(rt::toInt(std::floor(mouse->x)), rt::toInt(std::floor(mouse->y)), rect);
    return pointInGxRect(mouse->screenX, mouse->screenY, rect);
}

// The result depends only on mr, which steps through 0..65535 and wraps: mr 0 gives 75 - 1 = 74,
// mr 873 gives 65550 mod 65537 - 1 = 12.
int GxMath::miniRand() {
    const int result = ((mr + 1) * 75) % 65537 - 1;
    mr++;
    if (mr == 65536) mr = 0;
    return result;
}

// The span is widened by 1 so the floor can reach high: with 1 and 6 the draw is floor(1 + 6 * r).
// Swapped bounds are reordered; equal bounds skip the random source.
int GxMath::rand(double min, double max, std::vector<double>* excludes) {
    if (min == max) return rt::toInt(std::floor(min));
    const double low = min < max ? min : max;
    const double high = min < max ? max : min;
    auto draw = [&] { return rt::toInt(std::floor(low + (high + 1 - low) * rt::Random::next())); };
    if (!excludes) return draw();

    std::sort(excludes->begin(), excludes->end(), [](double a, double b) { return numericComparison(a, b) < 0; });
    // The draw reaches every whole number from floor(low) up to the last one below high + 1.
    const double first = std::floor(low);
    // Example: low 1.5 and high 3.2 give first 1 and last ceil(4.2) - 1 = 4, the same values
    // floor(1.5 + 2.7 * r) can take.
    const double last = std::ceil(high + 1) - 1;
    std::set<double> excludedInRange;
    for (double e : *excludes)
        if (e >= first && e <= last && e == std::floor(e)) excludedInRange.insert(e);
    // Without this check the redraw loop below could never end.
    if (static_cast<double>(excludedInRange.size()) >= last - first + 1)
        throw rt::Exception("GxMath.rand: the excludes leave no value from " + rt::numberToString(first) + " to " +
                            rt::numberToString(last) + " to draw.");
    while (true) {
        const int candidate = draw();
        if (std::find(excludes->begin(), excludes->end(), static_cast<double>(candidate)) == excludes->end())
            return candidate;
    }
}

double GxMath::randFloat(double min, double max) {
    if (min == max) return min;
    const double r = rt::Random::next();
    return min < max ? min + (max - min + 1) * r : max + (min - max + 1) * r;
}

bool GxMath::chanceRoll(int chance) {
    if (chance <= 0) return false;
    if (chance >= 100) return true;
    // With 30, the result is true when the draw times 100 is below 30.
    return chance > rt::Random::next() * 100;
}

double GxMath::randomSign() { return rt::Random::next() > 0.5 ? 1 : -1; }

// Each step advances (c, s) like a small rotation by frq, updating s from the already updated c;
// frq spreads frequency * PI over length steps. A length below 1 leaves both tables empty.
rt::ArrayPtr GxMath::sinCosGenerator(int length, double sinAmplitude, double cosAmplitude, double frequency) {
    cosTable = std::make_shared<rt::Array>();
    sinTable = std::make_shared<rt::Array>();
    if (length < 1) return sinTable;
    const double frq = frequency * PI / length;
    double s = sinAmplitude;
    double c = cosAmplitude;
    for (int i = 0; i < length; i++) {
        c = c - s * frq;
        s = s + c * frq;
        cosTable->emplace_back(c);
        sinTable->emplace_back(s);
    }
    return sinTable;
}
