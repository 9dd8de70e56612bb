/*
 * Exposes a frame set's geometry to the runtime by name and lets it drop its tile ids; frameIDs
 * itself is not listed in the registration.
 */
#include "engine/system/layer/GxSpriteFrames.h"

#include "runtime/ClassInfo.h"

RT_CLASS(GxSpriteFrames, void, "engine.system.layer.GxSpriteFrames") {
    c.field("width", &GxSpriteFrames::width)
        .field("height", &GxSpriteFrames::height)
        .field("halfFrameNumber", &GxSpriteFrames::halfFrameNumber)
        .field("startX", &GxSpriteFrames::startX)
        .field("startY", &GxSpriteFrames::startY)
        .field("endX", &GxSpriteFrames::endX)
        .field("endY", &GxSpriteFrames::endY)
        .field("xSpacing", &GxSpriteFrames::xSpacing)
        .field("ySpacing", &GxSpriteFrames::ySpacing)
        .field("pointX", &GxSpriteFrames::pointX)
        .field("pointY", &GxSpriteFrames::pointY);
}

// Only the id list is emptied; the geometry fields stay readable after destroy.
void GxSpriteFrames::destroy() { frameIDs.clear(); }
