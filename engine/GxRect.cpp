/*
 * Tests two rectangles for overlap and copies rectangles field by field, to or from another engine
 * rectangle or a platform rectangle, with the engine-rectangle members registered for reflection.
 * The copy-into methods return the target. copyFrom, copyFromFlash and make return this rectangle
 * through self(), which needs a shared_ptr owner.
 */
#include "engine/GxRect.h"

#include "runtime/ClassInfo.h"

RT_CLASS(GxRect, void, "engine.GxRect") {
    // Edge properties are registered read-only, with getters only.
    c.constructor<double, double, double, double>()
        .field("x", &GxRect::x)
        .field("y", &GxRect::y)
        .field("width", &GxRect::width)
        .field("height", &GxRect::height)
        .property("left", &GxRect::get_left)
        .property("right", &GxRect::get_right)
        .property("top", &GxRect::get_top)
        .property("bottom", &GxRect::get_bottom)
        .method("overlaps", &GxRect::overlaps)
        .method("copyTo", &GxRect::copyTo)
        .method("copyFrom", &GxRect::copyFrom)
        .method("make", &GxRect::make);
}

bool GxRect::overlaps(const GxRectPtr& Rect) const {
    // Each far edge must lie strictly past the other rectangle's near edge. Worked: (0,0,10,10)
    // against (10,0,5,5) gives 15 > 0 but 0 + 10 > 10 is false, so they do not overlap.
    return Rect->x + Rect->width > x && x + width > Rect->x && Rect->y + Rect->height > y &&
           y + height > Rect->y;
}

std::shared_ptr<native::Rectangle> GxRect::copyToFlash(const std::shared_ptr<native::Rectangle>& FlashRect) {
    FlashRect->x = x;
    FlashRect->y = y;
    FlashRect->width = width;
    FlashRect->height = height;
    return FlashRect;
}

GxRectPtr GxRect::copyFromFlash(const std::shared_ptr<native::Rectangle>& FlashRect) {
    x = FlashRect->x;
    y = FlashRect->y;
    width = FlashRect->width;
    height = FlashRect->height;
    return self();
}

GxRectPtr GxRect::copyTo(const GxRectPtr& Rect) {
    Rect->x = x;
    Rect->y = y;
    Rect->width = width;
    Rect->height = height;
    return Rect;
}

GxRectPtr GxRect::copyFrom(const GxRectPtr& Rect) {
    x = Rect->x;
    y = Rect->y;
    width = Rect->width;
    height = Rect->height;
    return self();
}

GxRectPtr GxRect::make(double X, double Y, double Width, double Height) {
    x = X;
    y = Y;
    width = Width;
    height = Height;
    return self();
}
