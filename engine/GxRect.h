#pragma once
#include <memory>

#include "platform/geom/Rectangle.h"
#include "runtime/Object.h"

class GxRect;
using GxRectPtr = std::shared_ptr<GxRect>;

// A rectangle shared by reference. The edge properties are computed on every read, so they follow any change of
// the four fields at once. Operations that return "this rectangle" need it to be owned by a shared_ptr.
class GxRect : public rt::Object {
public:
    explicit GxRect(double X = 0, double Y = 0, double Width = 0, double Height = 0)
        : x(X), y(Y), width(Width), height(Height) {}

    double x;
    double y;
    double width;
    double height;

    // Strict: rectangles that only share an edge or a corner do not overlap, and an empty one overlaps nothing.
    virtual bool overlaps(const GxRectPtr& Rect) const;
    virtual std::shared_ptr<native::Rectangle> copyToFlash(const std::shared_ptr<native::Rectangle>& FlashRect);
    virtual GxRectPtr copyFromFlash(const std::shared_ptr<native::Rectangle>& FlashRect);
    virtual GxRectPtr copyTo(const GxRectPtr& Rect);
    virtual GxRectPtr copyFrom(const GxRectPtr& Rect);
    virtual GxRectPtr make(double X = 0, double Y = 0, double Width = 0, double Height = 0);
    virtual double get_bottom() const { return y + height; }
    virtual double get_top() const { return y; }
    virtual double get_right() const { return x + width; }
    virtual double get_left() const { return x; }

protected:
    GxRectPtr self() { return std::static_pointer_cast<GxRect>(shared_from_this()); }
};
