/*
 * Copies a point to and from another engine point or a platform point, and sets it in place, with
 * the engine-point members registered for reflection. copyTo and copyToFlash return the target.
 * copyFrom, copyFromFlash and make return this point through self(), which needs a shared_ptr
 * owner.
 */
#include "engine/GxPoint.h"

#include "runtime/ClassInfo.h"

// Registers the two-coordinate constructor; the platform-point copies are not exposed.
RT_CLASS(GxPoint, void, "engine.GxPoint") {
    c.constructor<double, double>()
        .field("x", &GxPoint::x)
        .field("y", &GxPoint::y)
        .method("copyTo", &GxPoint::copyTo)
        .method("copyFrom", &GxPoint::copyFrom)
        .method("make", &GxPoint::make);
}

std::shared_ptr<native::Point> GxPoint::copyToFlash(const std::shared_ptr<native::Point>& FlashPoint) {
    FlashPoint->x = x;
    FlashPoint->y = y;
    return FlashPoint;
}

GxPointPtr GxPoint::copyFromFlash(const std::shared_ptr<native::Point>& FlashPoint) {
    x = FlashPoint->x;
    y = FlashPoint->y;
    return self();
}

GxPointPtr GxPoint::copyTo(const GxPointPtr& Point) {
    Point->x = x;
    Point->y = y;
    return Point;
}

GxPointPtr GxPoint::copyFrom(const GxPointPtr& Point) {
    x = Point->x;
    y = Point->y;
    return self();
}

GxPointPtr GxPoint::make(double X, double Y) {
    x = X;
    y = Y;
    return self();
}

std::string GxPoint::toString() const {
    const rt::ClassInfo* info = classInfo();
    // Falls back to the literal name when the object has no class info.
    return info ? info->shortName() : "GxPoint";
}
