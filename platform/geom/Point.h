/*
 * Declares the script-visible point of two doubles, with value-style helpers that either change it
 * in place or return a new shared point.
 */
#pragma once
#include <memory>

#include "runtime/Object.h"

namespace native {

// A two-component point of doubles.
class Point : public rt::Object {
public:
    Point(double x = 0, double y = 0) : x(x), y(y) {}

    double x;
    double y;

    double get_length() const;
    std::shared_ptr<Point> clone() const { return std::make_shared<Point>(x, y); }
    void setTo(double nx, double ny) { x = nx; y = ny; }
    // Exact comparison of doubles with no tolerance, so 0.1 + 0.2 does not equal 0.3.
    bool equals(const Point& other) const { return x == other.x && y == other.y; }
    // add and subtract allocate a fresh point and leave both operands unchanged, unlike setTo and
    // offset, which change this point.
    std::shared_ptr<Point> add(const Point& other) const { return std::make_shared<Point>(x + other.x, y + other.y); }
    std::shared_ptr<Point> subtract(const Point& other) const { return std::make_shared<Point>(x - other.x, y - other.y); }
    void offset(double dx, double dy) { x += dx; y += dy; }
    static double distance(const Point& a, const Point& b);
};

using PointPtr = std::shared_ptr<Point>;

}  // namespace native
