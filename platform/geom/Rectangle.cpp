/*
 * Implements the rectangle tests and set operations that need Point or allocate a result.
 * intersection carries the overlap logic: intersects only asks whether its result is empty. Both
 * intersection and unionRect return fresh shared rectangles and leave the operands unchanged.
 */
#include "platform/geom/Rectangle.h"

#include <algorithm>

#include "platform/geom/Point.h"
#include "runtime/ClassInfo.h"

namespace native {

bool Rectangle::containsPoint(const Point& p) const { return contains(p.x, p.y); }

bool Rectangle::containsRect(const Rectangle& r) const {
    // An empty rectangle is never contained, even one lying inside; edges may touch, so a
    // rectangle contains an equal copy of itself.
    if (r.isEmpty()) return false;
    return r.x >= x && r.y >= y && r.x + r.width <= x + width && r.y + r.height <= y + height;
}

bool Rectangle::intersects(const Rectangle& r) const { return !intersection(r)->isEmpty(); }

std::shared_ptr<Rectangle> Rectangle::intersection(const Rectangle& r) const {
    double x0 = std::max(x, r.x), y0 = std::max(y, r.y);
    double x1 = std::min(x + width, r.x + r.width), y1 = std::min(y + height, r.y + r.height);
    // Rectangles that only share an edge give x1 == x0 and count as disjoint, and the negated
    // tests also treat NaN as no overlap. Example: (0, 0, 10, 10) and (5, 5, 10, 10) overlap in
    // (5, 5, 5, 5).
    if (!(x1 > x0) || !(y1 > y0)) return std::make_shared<Rectangle>();
    return std::make_shared<Rectangle>(x0, y0, x1 - x0, y1 - y0);
}

std::shared_ptr<Rectangle> Rectangle::unionRect(const Rectangle& r) const {
    // Skipping an empty side keeps a zero-size rectangle at (0, 0) from stretching the union out
    // to the origin.
    if (isEmpty()) return r.clone();
    if (r.isEmpty()) return clone();
    double x0 = std::min(x, r.x), y0 = std::min(y, r.y);
    double x1 = std::max(x + width, r.x + r.width), y1 = std::max(y + height, r.y + r.height);
    return std::make_shared<Rectangle>(x0, y0, x1 - x0, y1 - y0);
}

RT_CLASS(Rectangle, void, "native.geom.Rectangle") {
    c.constructor<double, double, double, double>()
        .field("x", &Rectangle::x)
        .field("y", &Rectangle::y)
        .field("width", &Rectangle::width)
        .field("height", &Rectangle::height)
        .property("left", &Rectangle::get_left)
        .property("top", &Rectangle::get_top)
        .property("right", &Rectangle::get_right)
        .property("bottom", &Rectangle::get_bottom);
}

}  // namespace native
