/*
 * Draws a background sprite as one stretched tile per camera. Each visible, existing camera gets a
 * quad appended to its draw stack item for the sprite's atlas, scaled to the camera's width and
 * height. The quad is tinted by the sprite's colour, multiplied by the camera's colour when that
 * camera is coloured.
 */
#include "engine/system/BGSprite.h"

#include "engine/GxCamera.h"
#include "engine/GxG.h"
#include "engine/system/layer/DrawStackItem.h"
#include "runtime/ClassInfo.h"

RT_CLASS(BGSprite, GxSprite, "engine.system.BGSprite") {}

BGSprite::BGSprite() : GxSprite(0, 0) {
    // A zero scroll factor keeps the background fixed whatever a camera scrolls.
    scrollFactor->x = 0;
    scrollFactor->y = 0;
}

BGSpritePtr BGSprite::make() {
    auto sprite = std::make_shared<BGSprite>();
    sprite->makeGraphic(1, 1, 0, true, GxG::getUniqueBitmapKey("bg_graphic_"));
    return sprite;
}

void BGSprite::draw() {
    if (!_atlas) return;
    // Without cameras of its own the sprite draws to the game's camera list.
    if (!cameras) cameras = GxG::cameras;
    if (!cameras) return;
    const bool spriteColored = _color < 0xFFFFFF;
    // These offsets are scaled by each camera's size. With the origin at the sprite's middle both
    // are 0, and the translation is exactly half the camera's width and height.
    const double ox = origin->x - _halfWidth;
    const double oy = origin->y - _halfHeight;
    for (std::size_t i = 0; i < cameras->size(); ++i) {
        const std::shared_ptr<GxCamera>& camera = (*cameras)[i];
        if (!camera || !camera->visible || !camera->exists) continue;
        const bool cameraColored = camera->isColored();
        DrawStackItem& item = *camera->getDrawStackItem(_atlas, spriteColored || cameraColored, _blendInt);
        const double w = camera->get_width();
        const double h = camera->get_height();

        // Eleven values when colour is carried, eight otherwise: translation, frame, the 2 by 2
        // scale matrix, optional colour, then alpha.
        double* quad = item.append(item.colored ? 11 : 8);
        *quad++ = w / 2 - w * ox;
        *quad++ = h / 2 - h * oy;
        *quad++ = _frameID;
        *quad++ = w;
        *quad++ = 0;
        *quad++ = 0;
        *quad++ = h;
        if (item.colored) {
            *quad++ = cameraColored ? _red * camera->red : _red;
            *quad++ = cameraColored ? _green * camera->green : _green;
            *quad++ = cameraColored ? _blue * camera->blue : _blue;
        }
        *quad = alpha;
        // The visible count rises once per camera drawn to.
        ++GxBasic::_VISIBLECOUNT;
    }
}
