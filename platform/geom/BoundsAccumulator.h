#pragma once
#include <algorithm>
#include <cmath>

namespace native {

class Rectangle;

// The smallest axis-aligned box holding every point added so far. Keeps the extremes themselves, so the far edges
// stay exact however many points come in.
class BoundsAccumulator {
public:
    BoundsAccumulator() = default;
    // Starts from a rectangle already known to be inside the box.
    explicit BoundsAccumulator(const Rectangle& start);

    void add(double x, double y) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
        _any = true;
    }
    // A square of half-side `pad` around (x, y).
    void addPadded(double x, double y, double pad) {
        add(x - pad, y - pad);
        add(x + pad, y + pad);
    }

    bool any() const { return _any; }
    Rectangle toRectangle() const;

    double minX = INFINITY;
    double minY = INFINITY;
    double maxX = -INFINITY;
    double maxY = -INFINITY;

private:
    bool _any = false;
};

}  // namespace native
