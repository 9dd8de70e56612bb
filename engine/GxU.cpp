/*
 * Stateless helpers for the engine: integer rounding, number and time formatting, URL opening,
 * colour packing and RGB/HSB conversion, velocity integration with drag and limits, approximate
 * rotation and angle, distance, and random picks. Colours are 32-bit ints holding alpha, red,
 * green and blue from the high byte down. computeVelocity reads GxG::elapsed and getTicks reads
 * GxGame::_mark. The file-local helpers pack colours, scale alpha, approximate sine, pad numbers,
 * size result arrays and screen URLs for the public functions.
 */
#include "engine/GxU.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>

#include "engine/GxG.h"
#include "engine/GxGame.h"
#include "platform/Lib.h"
#include "runtime/ClassInfo.h"
#include "runtime/Numbers.h"

RT_CLASS(GxU, void, "engine.GxU") {
    c.staticField("MIN_VALUE", &GxU::MIN_VALUE).staticField("MAX_VALUE", &GxU::MAX_VALUE);
}

namespace {

// 32-bit colour assembled without signed shifts.
int packColor(int alpha, int red, int green, int blue) {
    // Shifting unsigned values keeps an alpha above 127 from shifting into the sign bit. Alpha 255
    // with red 255 gives bits FFFF0000, which reads back as a negative int.
    const std::uint32_t bits = (static_cast<std::uint32_t>(alpha) << 24) | (static_cast<std::uint32_t>(red) << 16) |
                               (static_cast<std::uint32_t>(green) << 8) | static_cast<std::uint32_t>(blue);
    return static_cast<int>(bits);
}

// Alphas up to 1 are fractions scaled to a byte, so 0.5 gives 127. Larger values are taken as
// bytes already, so 200 stays 200.
int alphaByte(double Alpha) { return Alpha > 1 ? rt::toInt(Alpha) : rt::toInt(Alpha * 255); }

// The fast parabolic sine of an angle already in radians within [-pi, pi].
double approxSinOfRadians(double r) {
    const double s = r < 0 ? 1.27323954 * r + 0.405284735 * r * r : 1.27323954 * r - 0.405284735 * r * r;
    // Corrects the parabola toward the sine curve; the result stays approximate.
    return s + 0.225 * (s * std::fabs(s) - s);
}

std::string twoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

GxU::FloatArray fourSlots(GxU::FloatArray Results) {
    if (!Results) Results = std::make_shared<std::vector<double>>();
    // Grows a short caller array to four slots; longer arrays keep their extra entries.
    if (Results->size() < 4) Results->resize(4);
    return Results;
}

bool isWebAddress(const std::string& URL) {
    auto startsWith = [&](const char* scheme) {
        const std::string prefix(scheme);
        if (URL.size() <= prefix.size()) return false;
        for (std::size_t i = 0; i < prefix.size(); i++)
            if (std::tolower(static_cast<unsigned char>(URL[i])) != prefix[i]) return false;
        return true;
    };
    // An address is one word: no blanks or control characters.
    const bool oneWord = std::none_of(URL.begin(), URL.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7F; });
    return (startsWith("http://") || startsWith("https://")) && oneWord;
}

}  // namespace

int GxU::floor(double N) {
    const int n = rt::toInt(N);
    // Truncation moves negative fractions up, so one is taken off: -2.5 gives -3, while -2 stays
    // -2 and 2.7 gives 2.
    return (N > 0 || n == N) ? n : n - 1;
}

int GxU::ceil(double N) {
    const int n = rt::toInt(N);
    // Only positive fractions round up: 2.1 gives 3 and -2.7 gives -2.
    return (N > 0 && n != N) ? n + 1 : n;
}

// Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
int GxU::round(double N) { return N > 0 ? rt::toInt(N + 0.5) : rt::toInt(N - 0.5); }

double GxU::roundDecimal(double Value, int Precision) {
    const double m = std::pow(10.0, Precision);
    // For roundDecimal(3.14159, 2), the value scales to 314.159, 314.659 floors to 314, and
    // dividing back gives 3.14.
    return floor(Value * m + 0.5) / m;
}

double GxU::bound(double Value, double Min, double Max) {
    // Min is applied first, so a Min above Max yields Max.
    const double v = Value < Min ? Min : Value;
    return v > Max ? Max : v;
}

int GxU::getTicks() { return GxGame::_mark; }

std::string GxU::formatTicks(int StartTicks, int EndTicks) {
    // The order of the marks does not matter: a difference of 1500 either way reads as 1.5
    // seconds.
    return rt::numberToString(std::fabs(static_cast<double>(EndTicks - StartTicks)) / 1000) + "s";
}

std::string GxU::formatTime(int Seconds, bool WithHundredths) {
    // 125 seconds give "2:05".
    const int minutes = Seconds / 60;
    const int seconds = Seconds % 60;
    std::string text = std::to_string(minutes) + ":" + (seconds < 10 ? "0" : "") + std::to_string(seconds);
    // Seconds are whole, so the hundredths are always 00.
    if (WithHundredths) text += ".00";
    return text;
}

std::string GxU::formatMoney(double Amount, bool WithCents, bool EnglishFormat) {
    int n = floor(Amount);
    std::string text;
    std::string separator;
    // Groups of three digits are taken from the low end. An amount below 1 leaves the whole part
    // empty.
    while (n > 0) {
        // The first group gets no separator; each later group is joined in front of the text built
        // so far.
        if (!text.empty()) separator = EnglishFormat ? "," : ".";
        const int group = n - floor(n / 1000.0) * 1000;
        n = floor(n / 1000.0);
        std::string groupText = std::to_string(group);
        // Only groups with more digits above them are zero-padded, so 1005 gives "1" and "005".
        if (n > 0) {
            if (group < 100) groupText = "0" + groupText;
            if (group < 10) groupText = "0" + groupText;
        }
        text = groupText + separator + text;
    }
    if (WithCents) {
        // Cents are truncated, not rounded: 1234567.891 yields 89, so the English result is
        // "1,234,567.89".
        const int cents = rt::toInt(Amount * 100) - rt::toInt(Amount) * 100;
        text += (EnglishFormat ? "." : ",") + twoDigits(cents);
    }
    return text;
}

std::string GxU::formatArray(const rt::ArrayPtr& Items) {
    // A null array formats as an empty string.
    return Items ? formatArray(*Items) : std::string();
}

void GxU::openURL(const std::string& URL) {
    // Anything other than an http or https address without blanks or control characters is logged
    // and not opened.
    if (!isWebAddress(URL)) {
        GxG::log("GxU.openURL: only http and https addresses are opened; ignored \"" + URL + "\"");
        return;
    }
    native::Lib::getURL(URL);
}

int GxU::makeColor(int Red, int Green, int Blue, double Alpha) {
    // Each component is masked to its low byte, so 300 becomes 44.
    return packColor(alphaByte(Alpha), Red & 0xFF, Green & 0xFF, Blue & 0xFF);
}

int GxU::makeColorFromHSB(double Hue, double Saturation, double Brightness, double Alpha) {
    double red, green, blue;
    if (Saturation == 0) {
        red = green = blue = Brightness;
    } else {
        // Hue is in degrees, with 360 wrapping to 0. Dividing by 60 picks one of six sectors, and
        // f is the position inside it.
        double h = Hue == 360 ? 0 : Hue;
        h /= 60;
        const int i = rt::toInt(h);
        const double f = h - i;
        const double p = Brightness * (1 - Saturation);
        const double q = Brightness * (1 - Saturation * f);
        const double t = Brightness * (1 - Saturation * (1 - f));
        // Hue 90 at full saturation and brightness gives h 1.5, sector 1 and f 0.5. Red is then q
        // = 0.5, green 1 and blue 0, packed as 127, 255, 0.
        switch (i) {
            case 0: red = Brightness; green = t; blue = p; break;
            case 1: red = q; green = Brightness; blue = p; break;
            case 2: red = p; green = Brightness; blue = t; break;
            case 3: red = p; green = q; blue = Brightness; break;
            case 4: red = t; green = p; blue = Brightness; break;
            case 5: red = Brightness; green = p; blue = q; break;
            // A sector outside 0 to 5 gives black, e.g. hue 400, which lands in sector 6.
            default: red = green = blue = 0; break;
        }
    }
    return packColor(alphaByte(Alpha), rt::toInt(red * 255), rt::toInt(green * 255), rt::toInt(blue * 255));
}

GxU::FloatArray GxU::getRGBA(int Color, FloatArray Results) {
    Results = fourSlots(std::move(Results));
    std::vector<double>& out = *Results;
    // The masks keep one byte each, whatever the sign of Color.
    out[0] = (Color >> 16) & 0xFF;
    out[1] = (Color >> 8) & 0xFF;
    out[2] = Color & 0xFF;
    // Alpha goes through an unsigned shift because a colour with alpha above 127 is a negative
    // int; it comes back as a fraction, with 255 giving 1.
    out[3] = static_cast<double>((static_cast<std::uint32_t>(Color) >> 24) & 0xFF) / 255;
    return Results;
}

GxU::FloatArray GxU::getHSB(int Color, FloatArray Results) {
    Results = fourSlots(std::move(Results));
    const double red = static_cast<double>((Color >> 16) & 0xFF) / 255;
    const double green = static_cast<double>((Color >> 8) & 0xFF) / 255;
    const double blue = static_cast<double>(Color & 0xFF) / 255;
    const double high = red > green ? (red > blue ? red : blue) : (green > blue ? green : blue);
    const double low = red < green ? (red < blue ? red : blue) : (green < blue ? green : blue);
    // Black has saturation 0 and therefore hue 0.
    const double saturation = high != 0 ? (high - low) / high : 0;
    double hue = 0;
    // The hue formula depends on which channel is highest. Pure red (0xFF0000) gives hue 0,
    // saturation 1 and brightness 1.
    if (saturation != 0) {
        if (high == red)
            hue = (green - blue) / (high - low);
        else if (high == green)
            hue = (blue - red) / (high - low) + 2;
        else
            hue = (red - green) / (high - low) + 4;
        hue *= 60;
        // Wraps negative hues into the range 0 to 360: (1, 0, 0.5) gives -30, which becomes 330.
        if (hue < 0) hue += 360;
    }
    std::vector<double>& out = *Results;
    out[0] = hue;
    out[1] = saturation;
    // Brightness is the highest channel.
    out[2] = high;
    out[3] = static_cast<double>((static_cast<std::uint32_t>(Color) >> 24) & 0xFF) / 255;
    return Results;
}

double GxU::computeVelocity(double Velocity, double Acceleration, double Drag, double Max) {
    const double elapsed = GxG::elapsed;
    // Acceleration takes precedence; drag applies only while acceleration is 0.
    if (Acceleration != 0) {
        Velocity += Acceleration * elapsed;
    } else if (Drag != 0) {
        const double drag = Drag * elapsed;
        // Drag pulls toward zero and stops there instead of crossing it. Velocity 10 with drag 100
        // and elapsed 0.05 gives 5, while velocity 3 gives 0.
        if (Velocity - drag > 0)
            Velocity -= drag;
        else if (Velocity + drag < 0)
            Velocity += drag;
        else
            return 0;
    }
    // A Max of 0 means no limit; otherwise the speed is clamped to ±Max.
    if (Velocity != 0 && Max != 0) {
        if (Velocity > Max)
            Velocity = Max;
        else if (Velocity < -Max)
            Velocity = -Max;
    }
    return Velocity;
}

GxPointPtr GxU::rotatePoint(double X, double Y, double PivotX, double PivotY, double Angle, GxPointPtr Point) {
    // The angle in degrees is negated and turned into radians, then wrapped into the range the
    // sine approximation takes.
    double r = Angle * -0.017453293;
    while (r < -3.14159265) r += 6.28318531;
    while (r > 3.14159265) r -= 6.28318531;
    const double s = approxSinOfRadians(r);
    // The cosine comes from the same sine approximation a quarter turn ahead, wrapped again.
    double r2 = r + 1.57079632;
    if (r2 > 3.14159265) r2 -= 6.28318531;
    const double c = approxSinOfRadians(r2);

    // A null Point gets a new one; otherwise the given one is overwritten and returned.
    if (!Point) Point = std::make_shared<GxPoint>();
    const double dx = X - PivotX;
    const double dy = Y - PivotY;
    Point->x = PivotX + c * dx - s * dy;
    Point->y = PivotY - s * dx - c * dy;
    return Point;
}

double GxU::getAngle(const GxPointPtr& Point1, const GxPointPtr& Point2) {
    const double dx = Point2->x - Point1->x;
    const double dy = Point2->y - Point1->y;
    // Coincident points give 0.
    if (dx == 0 && dy == 0) return 0;
    const double ay = std::fabs(dy);
    // Approximates the direction from a ratio of the offsets instead of an exact arctangent.
    double a = dx >= 0 ? 0.7853981625 - 0.7853981625 * (dx - ay) / (dx + ay)
                       : 2.3561944875 - 0.7853981625 * (dx + ay) / (ay - dx);
    if (dy < 0) a = -a;
    a *= 57.2957796;
    // Shifts the result so that 0 faces negative y: straight right gives 90, straight down
    // (positive dy) 180, straight left -90 and straight up 0.
    return a > 90 ? a - 270 : a + 90;
}

double GxU::getDistance(const GxPointPtr& Point1, const GxPointPtr& Point2) {
    const double dx = Point1->x - Point2->x;
    const double dy = Point1->y - Point2->y;
    return std::sqrt(dx * dx + dy * dy);
}

double GxU::srand(double Seed) {
    // The result depends only on Seed, so the same seed always gives the same next value.
    const int product = rt::toInt(Seed * 2147483647) * 69621;
    return static_cast<double>(product % 2147483647) / 2147483647;
}

rt::Dynamic GxU::getRandom(const rt::ArrayPtr& Objects, int StartIndex, int Length) {
    // A null array gives a null Dynamic.
    return Objects ? getRandom(*Objects, StartIndex, Length) : rt::Dynamic();
}

int GxU::randomIndex(std::size_t count, int StartIndex, int Length) {
    if (StartIndex < 0) StartIndex = 0;
    if (Length < 0) Length = 0;
    // The count is computed in long long, so a StartIndex past the end gives a negative count
    // rather than wrapping.
    const long long available = static_cast<long long>(count) - StartIndex;
    // A Length of 0, or one reaching past the end, means the rest of the array: count 10, start 7
    // and length 5 pick among indices 7 to 9.
    if (Length == 0 || Length > available) Length = static_cast<int>(available);
    // Returns -1 when no element lies in range, including for an empty array.
    if (Length <= 0) return -1;
    return rt::toInt(rt::Random::next() * Length) + StartIndex;
}
