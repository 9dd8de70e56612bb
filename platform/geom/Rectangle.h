#pragma once
#include <memory>

#include "runtime/Object.h"

namespace native {

class Point;

// An axis-aligned rectangle of doubles: (x, y) is the top-left corner; empty when width or height is not positive.
class Rectangle : public rt::Object {
public:
    Rectangle(double x = 0, double y = 0, double width = 0, double height = 0)
        : x(x), y(y), width(width), height(height) {}

    double x;
    double y;
    double width;
    double height;

    double get_left() const { return x; }
    double get_top() const { return y; }
    double get_right() const { return x + width; }
    double get_bottom() const { return y + height; }

    std::shared_ptr<Rectangle> clone() const { return std::make_shared<Rectangle>(x, y, width, height); }
    void setTo(double nx, double ny, double nw, double nh) { x = nx; y = ny; width = nw; height = nh; }
    bool isEmpty() const { return !(width > 0) || !(height > 0); }
    void setEmpty() { x = y = width = height = 0; }
    bool contains(double px, double py) const { return px >= x && py >= y && px < x + width && py < y + height; }
    bool containsPoint(const Point& p) const;
    bool containsRect(const Rectangle& r) const;
    bool equals(const Rectangle& r) const { return x == r.x && y == r.y && width == r.width && height == r.height; }
    bool intersects(const Rectangle& r) const;
    // The overlap of both rectangles; an empty rectangle at (0, 0) when they do not overlap.
    std::shared_ptr<Rectangle> intersection(const Rectangle& r) const;
    // The smallest rectangle holding both; an empty one does not count.
    std::shared_ptr<Rectangle> unionRect(const Rectangle& r) const;
    void offset(double dx, double dy) { x += dx; y += dy; }
    void inflate(double dx, double dy) { x -= dx; y -= dy; width += 2 * dx; height += 2 * dy; }
};

using RectanglePtr = std::shared_ptr<Rectangle>;

}  // namespace native
