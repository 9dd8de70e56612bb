/*
 * Seeds and converts BoundsAccumulator's extremes through Rectangle. With nothing added
 * toRectangle gives x = INFINITY and width = -INFINITY, so callers check any() first.
 */
#include "platform/geom/BoundsAccumulator.h"

#include "platform/geom/Rectangle.h"

namespace native {

BoundsAccumulator::BoundsAccumulator(const Rectangle& start)
    : minX(start.x), minY(start.y), maxX(start.x + start.width), maxY(start.y + start.height), _any(true) {}

Rectangle BoundsAccumulator::toRectangle() const { return Rectangle(minX, minY, maxX - minX, maxY - minY); }

}  // namespace native
