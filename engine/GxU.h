#pragma once
#include <cstddef>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/GxPoint.h"
#include "runtime/Convert.h"
#include "runtime/Dynamic.h"
#include "runtime/Random.h"

// Static helpers: rounding and clamping, colour packing, text formatting, the velocity rule of the motion step,
// a fast approximate rotation and heading, and array helpers. Angles are degrees, 0 up, growing clockwise on
// screen. The random picks draw from the runtime's clock-seeded source, so replays do not reproduce them.
class GxU {
public:
    GxU() = delete;

    inline static double MIN_VALUE = std::numeric_limits<double>::denorm_min();
    inline static double MAX_VALUE = 1.79e+308;

    static int floor(double N);
    static int ceil(double N);
    static int round(double N);
    static double roundDecimal(double Value, int Precision);
    static double min(double N1, double N2) { return N1 <= N2 ? N1 : N2; }
    static double max(double N1, double N2) { return N1 >= N2 ? N1 : N2; }
    static double bound(double Value, double Min, double Max);

    static int getTicks();
    static std::string formatTicks(int StartTicks, int EndTicks);
    static std::string formatTime(int Seconds, bool WithHundredths = false);
    static std::string formatMoney(double Amount, bool WithCents = true, bool EnglishFormat = true);
    // Only http and https addresses are handed to the system; anything else is logged and ignored.
    static void openURL(const std::string& URL);

    static int makeColor(int Red, int Green, int Blue, double Alpha = 1);
    static int makeColorFromHSB(double Hue, double Saturation, double Brightness, double Alpha = 1);
    using FloatArray = std::shared_ptr<std::vector<double>>;
    static FloatArray getRGBA(int Color, FloatArray Results = nullptr);
    static FloatArray getHSB(int Color, FloatArray Results = nullptr);

    static double computeVelocity(double Velocity, double Acceleration, double Drag, double Max);
    static GxPointPtr rotatePoint(double X, double Y, double PivotX, double PivotY, double Angle,
                                  GxPointPtr Point = nullptr);
    static double getAngle(const GxPointPtr& Point1, const GxPointPtr& Point2);
    static double getDistance(const GxPointPtr& Point1, const GxPointPtr& Point2);

    static double srand(double Seed);

    // The text forms of the elements joined by ", "; the empty text for no array or an empty one.
    static std::string formatArray(const rt::ArrayPtr& Items);
    template <class T> static std::string formatArray(const std::vector<T>& Items);

    template <class T> static std::vector<T>& shuffle(std::vector<T>& Objects, int HowManyTimes);
    // An element picked at random from StartIndex on, or a default (null) value when there is none to pick.
    template <class T> static T getRandom(const std::vector<T>& Objects, int StartIndex = 0, int Length = 0);
    static rt::Dynamic getRandom(const rt::ArrayPtr& Objects, int StartIndex = 0, int Length = 0);
    template <class T, class U> static int ArrayIndexOf(const std::vector<T>& Items, const U& Item, int Start = 0);
    // Shortens the array to Length by removing elements from the end; never grows it.
    template <class T> static void SetArrayLength(std::vector<T>& Items, int Length);

private:
    // The index getRandom picks in [0, count), or -1 when StartIndex and Length leave nothing to pick.
    static int randomIndex(std::size_t count, int StartIndex, int Length);
};

template <class T>
std::string GxU::formatArray(const std::vector<T>& Items) {
    std::string text;
    for (std::size_t i = 0; i < Items.size(); i++) {
        if (i > 0) text += ", ";
        text += rt::toDynamic<T>(Items[i]).toString();
    }
    return text;
}

template <class T>
std::vector<T>& GxU::shuffle(std::vector<T>& Objects, int HowManyTimes) {
    // An empty array has nothing to swap (drawing an index would reach past its end).
    if (Objects.empty()) return Objects;
    const double length = static_cast<double>(Objects.size());
    for (int i = 0; i < HowManyTimes; i++) {
        const std::size_t first = static_cast<std::size_t>(length * rt::Random::next());
        const std::size_t second = static_cast<std::size_t>(length * rt::Random::next());
        T held = Objects[first];
        Objects[first] = Objects[second];
        Objects[second] = std::move(held);
    }
    return Objects;
}

template <class T>
T GxU::getRandom(const std::vector<T>& Objects, int StartIndex, int Length) {
    const int index = randomIndex(Objects.size(), StartIndex, Length);
    return index < 0 ? T{} : Objects[static_cast<std::size_t>(index)];
}

template <class T, class U>
int GxU::ArrayIndexOf(const std::vector<T>& Items, const U& Item, int Start) {
    for (std::size_t i = Start > 0 ? static_cast<std::size_t>(Start) : 0; i < Items.size(); i++)
        if (Items[i] == Item) return static_cast<int>(i);
    return -1;
}

template <class T>
void GxU::SetArrayLength(std::vector<T>& Items, int Length) {
    if (Length < 0 || static_cast<std::size_t>(Length) >= Items.size()) return;
    while (Items.size() > static_cast<std::size_t>(Length)) Items.pop_back();
}
