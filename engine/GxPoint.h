#pragma once
#include <memory>
#include <string>

#include "platform/geom/Point.h"
#include "runtime/Object.h"

class GxPoint;
using GxPointPtr = std::shared_ptr<GxPoint>;

// A point shared by reference: objects keep several and many operations fill one handed to them, so the copy
// functions return a point to chain with. Every operation that returns "this point" needs the point to be owned
// by a shared_ptr.
class GxPoint : public rt::Object {
public:
    explicit GxPoint(double X = 0, double Y = 0) : x(X), y(Y) {}

    double x;
    double y;

    virtual std::shared_ptr<native::Point> copyToFlash(const std::shared_ptr<native::Point>& FlashPoint);
    virtual GxPointPtr copyFromFlash(const std::shared_ptr<native::Point>& FlashPoint);
    virtual GxPointPtr copyTo(const GxPointPtr& Point);
    virtual GxPointPtr copyFrom(const GxPointPtr& Point);
    virtual GxPointPtr make(double X = 0, double Y = 0);

    // The class's short name ("GxPoint" for a plain point).
    std::string toString() const override;

protected:
    GxPointPtr self() { return std::static_pointer_cast<GxPoint>(shared_from_this()); }
};
