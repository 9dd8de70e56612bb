#pragma once
#include <memory>

#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "runtime/Object.h"

// One registered tile of a tile sheet: its rectangle in the sheet's bitmap and its centre point, measured from the
// rectangle's corner (null when the tile was registered without one).
class RectanglePointPair : public rt::Object {
public:
    RectanglePointPair(native::RectanglePtr rect, native::PointPtr point)
        : rect(std::move(rect)), point(std::move(point)) {}

    native::RectanglePtr rect;
    native::PointPtr point;

    virtual void destroy();
};

using RectanglePointPairPtr = std::shared_ptr<RectanglePointPair>;
