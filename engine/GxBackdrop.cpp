/*
 * Builds a backdrop's grid of copy offsets once in the constructor, binds one tile spanning the
 * whole graphic in updateFrameData, and in draw shifts the grid for each camera. Each copy goes to
 * the camera's draw stack as one record: position, tile ID, the fixed values 1, 0, 0, 1, the
 * camera's red, green and blue when it is coloured, then a closing 1. The constructor's
 * updateAtlasInfo call ends in updateFrameData, so the tile ID is in place before the first draw
 * once a node exists.
 */
#include "engine/GxBackdrop.h"

#include <cmath>

#include "engine/GxCamera.h"
#include "engine/GxG.h"
#include "engine/system/layer/DrawStackItem.h"
#include "engine/system/layer/Node.h"
#include "platform/display/BitmapData.h"
#include "platform/geom/Rectangle.h"
#include "platform/system/Warnings.h"
#include "runtime/ClassInfo.h"

RT_CLASS(GxBackdrop, GxObject, "engine.GxBackdrop") {
    c.field("_scrollW", &GxBackdrop::_scrollW)
        .field("_scrollH", &GxBackdrop::_scrollH)
        .field("_repeatX", &GxBackdrop::_repeatX)
        .field("_repeatY", &GxBackdrop::_repeatY)
        .field("_tileID", &GxBackdrop::_tileID)
        .field("_numTiles", &GxBackdrop::_numTiles);
}

GxBackdrop::GxBackdrop(const rt::Dynamic& Graphic, double ScrollX, double ScrollY, bool RepeatX, bool RepeatY)
    : GxObject() {
    const native::BitmapDataPtr bitmap = GxG::addBitmap(Graphic);
    _ppoint = std::make_shared<native::Point>(0, 0);
    scrollFactor->x = ScrollX;
    scrollFactor->y = ScrollY;

    // Without pixels to repeat the grid walk would never end.
    if (!bitmap || bitmap->get_width() <= 0 || bitmap->get_height() <= 0) {
        native::Warnings::emit("GxBackdrop: the graphic " + Graphic.toString() +
                               " gives no pixels to repeat; the backdrop shows nothing.");
        // Leaving here keeps _numTiles at 0 and _atlas unset, so draw stops at its atlas check
        // without appending anything.
        return;
    }

    const int bitmapWidth = bitmap->get_width();
    const int bitmapHeight = bitmap->get_height();
    // A repeating axis spans the graphic plus the game's size, so moving the first copy back by up
    // to one period still covers the screen; with a 64-wide bitmap and a 320-wide game, w is 384
    // and the row gets six copies at x 0 to 320, while a non-repeating axis gets just one.
    const double w = bitmapWidth + (RepeatX ? GxG::width : 0);
    const double h = bitmapHeight + (RepeatY ? GxG::height : 0);

    _scrollW = bitmapWidth;
    _scrollH = bitmapHeight;
    _repeatY = RepeatY;
    _repeatX = RepeatX;
    // The key is read from GxG right after addBitmap and before updateAtlasInfo, which looks the
    // graphic up by _bitmapDataKey.
    _bitmapDataKey = GxG::_lastBitmapDataKey;
    updateAtlasInfo(false);

    _numTiles = 0;
    _ppoint->y = 0;
    // Rows are filled in the outer loop, so _tileInfo holds x, y pairs row by row and _numTiles
    // counts them.
    while (_ppoint->y < h) {
        _ppoint->x = 0;
        while (_ppoint->x < w) {
            _tileInfo.push_back(_ppoint->x);
            _tileInfo.push_back(_ppoint->y);
            ++_numTiles;
            _ppoint->x += bitmapWidth;
        }
        _ppoint->x = 0;
        _ppoint->y += bitmapHeight;
    }
}

void GxBackdrop::updateFrameData() {
    if (!_node) return;
    // One tile covering the whole graphic; every copy in draw reuses this single ID.
    _tileID = _node->addTileRect(std::make_shared<native::Rectangle>(0, 0, _scrollW, _scrollH),
                                 std::make_shared<native::Point>(0, 0));
}

namespace {
// The first copy's place on one axis: within (-period, 0] when repeating (a remainder of 0 stays 0).
double firstCopy(double s, bool repeat, int period) {
    if (!repeat) return s;
    // With a period of 64, s = -100 gives -36 and is kept, while s = 100 gives 36 and becomes -28,
    // so the first copy always starts at or before the screen edge.
    double p = std::fmod(s, period);
    if (p > 0) p -= period;
    return p;
}
}  // namespace

void GxBackdrop::draw() {
    if (!cameras) cameras = GxG::cameras;
    if (!cameras) return;
    const std::size_t count = cameras->size();
    // The count is taken once and the size is checked again on each pass, so cameras added during
    // the draw are not visited and removed ones cause no out-of-range read.
    for (std::size_t i = 0; i < count && i < cameras->size(); ++i) {
        const std::shared_ptr<GxCamera>& camera = (*cameras)[i];
        if (!camera || !camera->exists || !camera->visible) continue;

        // A scroll factor of 0 pins the backdrop to the screen; 1 moves it with the world.
        _ppoint->x = firstCopy(x - camera->scroll->x * scrollFactor->x, _repeatX, _scrollW);
        _ppoint->y = firstCopy(y - camera->scroll->y * scrollFactor->y, _repeatY, _scrollH);
        // With no atlas no camera can be drawn, so the whole draw ends here rather than skipping
        // to the next camera.
        if (!_atlas) return;

        const bool colored = camera->isColored();
        DrawStackItem& item = *camera->getDrawStackItem(_atlas, colored, 0);
        // 7 leading values plus the closing 1 make 8; the three colour values make 11.
        const int size = colored ? 11 : 8;
        for (int t = 0; t < _numTiles; ++t) {
            double* quad = item.append(size);
            *quad++ = _ppoint->x + _tileInfo[2 * t];
            *quad++ = _ppoint->y + _tileInfo[2 * t + 1];
            *quad++ = _tileID;
            *quad++ = 1;
            *quad++ = 0;
            *quad++ = 0;
            *quad++ = 1;
            if (colored) {
                *quad++ = camera->red;
                *quad++ = camera->green;
                *quad++ = camera->blue;
            }
            *quad = 1;
        }
    }
}

// Frees the offset storage itself, not only its contents, and drops the point before the base
// class releases the atlas, the node and, with autoClear, the tweens.
void GxBackdrop::destroy() {
    _tileInfo.clear();
    _tileInfo.shrink_to_fit();
    _ppoint = nullptr;
    GxObject::destroy();
}
