/*
 * Computes Point's length and the distance between two points, and registers Point as
 * "native.geom.Point" with x, y and a read-only length.
 */
#include "platform/geom/Point.h"

#include <cmath>

#include "runtime/ClassInfo.h"

namespace native {

double Point::get_length() const { return std::sqrt(x * x + y * y); }

double Point::distance(const Point& a, const Point& b) { return std::hypot(a.x - b.x, a.y - b.y); }

RT_CLASS(Point, void, "native.geom.Point") {
    c.constructor<double, double>().field("x", &Point::x).field("y", &Point::y).property("length", &Point::get_length);
}

}  // namespace native
