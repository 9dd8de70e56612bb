/*
 * Registers a tile pair's two fields with the runtime; destroy drops both references.
 */
#include "engine/system/layer/RectanglePointPair.h"

#include "runtime/ClassInfo.h"

RT_CLASS(RectanglePointPair, void, "engine.system.layer.RectanglePointPair") {
    c.field("rect", &RectanglePointPair::rect).field("point", &RectanglePointPair::point);
}

void RectanglePointPair::destroy() {
    rect = nullptr;
    point = nullptr;
}
