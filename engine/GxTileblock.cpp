/*
 * Fills a rectangle with randomly chosen tiles from a tile sheet and draws them as quads in each
 * camera's draw stack. The constructor drops the sprite's default graphic and makes the block
 * inactive and immovable. loadTiles rounds the block up to whole tiles, takes the sheet as the
 * cached graphic, and stores for each kept cell a frame index plus a triple of frame id, x and y,
 * measured from the block's centre. updateFrameData rebuilds tile-sized frames and re-derives each
 * triple's frame id from its saved index. draw turns and scales every triple by the block's
 * transform and writes one quad per tile.
 */
#include "engine/GxTileblock.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/GxAssets.h"
#include "engine/GxCamera.h"
#include "engine/GxG.h"
#include "engine/system/layer/DrawStackItem.h"
#include "engine/system/layer/GxSpriteFrames.h"
#include "engine/system/layer/Node.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "runtime/Numbers.h"

RT_CLASS(GxTileblock, GxSprite, "engine.GxTileblock") {
    c.field("_tileWidth", &GxTileblock::_tileWidth).field("_tileHeight", &GxTileblock::_tileHeight);
}

GxTileblock::GxTileblock(int X, int Y, int Width, int Height) : GxSprite(X, Y) {
    // The sprite's default graphic is dropped: a block shows nothing but its tiles.
    _pixels = nullptr;
    _bitmapDataKey.reset();
    _atlas = nullptr;
    _node = nullptr;
    _framesData = nullptr;
    bakedRotation = 0;
    frameWidth = Width;
    width = Width;
    frameHeight = Height;
    height = Height;
    resetHelpers();
    active = false;
    immovable = true;
    moves = false;
}

GxTileblockPtr GxTileblock::loadTiles(const rt::Dynamic& TileGraphic, int TileWidth, int TileHeight, int Empties) {
    // A null graphic leaves the block as it is.
    if (TileGraphic.isNull()) return selfBlock();
    // An asset id the registry cannot serve would load a blank placeholder pixel as the tile.
    if (const std::string* id = TileGraphic.stringPtr();
        id && !GxG::checkBitmapCache(*id) && !GxAssets::getBitmapData(*id))
        throw rt::Exception("GxTileblock.loadTiles: there is no graphic with the asset id \"" + *id + "\".");

    // The scratch sprite only measures the sheet and counts its frames.
    auto sprite = std::make_shared<GxSprite>();
    sprite->loadGraphic(TileGraphic, true, false, TileWidth, TileHeight);
    const int tileSpriteWidth = rt::toInt(sprite->width);
    const int tileSpriteHeight = rt::toInt(sprite->height);
    if (tileSpriteWidth < 1 || tileSpriteHeight < 1)
        throw rt::Exception("GxTileblock.loadTiles: the tile graphic has no pixels.");
    // A cell is kept when Empties < total times the draw. For example, 4 frames and Empties 4 give
    // total 8, so a cell is kept when the draw times 8 exceeds 4.
    const int total = sprite->frames + Empties;

    // The size is rounded up to whole tiles: a width of 50 with 16-pixel tiles gives 4.125, so 4
    // tiles and a width of 64.
    if (rt::toInt(width) % tileSpriteWidth != 0) width = rt::toInt(width / tileSpriteWidth + 1) * tileSpriteWidth;
    if (rt::toInt(height) % tileSpriteHeight != 0)
        height = rt::toInt(height / tileSpriteHeight + 1) * tileSpriteHeight;
    const int columns = rt::toInt(width / tileSpriteWidth);
    const int rows = rt::toInt(height / tileSpriteHeight);

    // The lists are emptied and reused, so a second loadTiles replaces the previous tiles.
    if (_tileData)
        _tileData->clear();
    else
        _tileData = std::make_shared<std::vector<double>>();
    if (_tileIndices)
        _tileIndices->clear();
    else
        _tileIndices = std::make_shared<std::vector<int>>();

    _tileWidth = sprite->frameWidth;
    _tileHeight = sprite->frameHeight;
    _pixels = GxG::addBitmap(TileGraphic, false, false, std::nullopt, _tileWidth, _tileHeight);
    // The key is read right after addBitmap, before another bitmap call can change it.
    _bitmapDataKey = GxG::_lastBitmapDataKey;
    frameWidth = rt::toInt(width);
    frameHeight = rt::toInt(height);
    resetHelpers();
    // This sets _node and _framesData, which the frame count below depends on.
    updateAtlasInfo();

    // With no frames, every tile gets index 0.
    const int frameCount = _framesData ? static_cast<int>(_framesData->frameIDs.size()) : 0;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const double placeX = column * tileSpriteWidth;
            const double placeY = row * tileSpriteHeight;
            if (!(Empties < total * GxG::random())) continue;
            // A draw of exactly 1 would pick one past the list: the last frame then.
            const int index = std::min(rt::toInt(GxG::random() * frameCount), std::max(frameCount - 1, 0));
            _tileIndices->push_back(index);
            _tileData->push_back(frameIdOf(index));
            // Positions are tile centres measured from the block's centre: column 0 of a block 64
            // wide with 16-pixel tiles gives 0-32+8=-24.
            _tileData->push_back(placeX - _halfWidth + _tileWidth * 0.5);
            _tileData->push_back(placeY - _halfHeight + _tileHeight * 0.5);
        }
    }
    updateFrameData();
    return selfBlock();
}

void GxTileblock::updateFrameData() {
    if (!_node || _tileWidth < 1 || _tileHeight < 1) return;
    // The frames are rebuilt at the tile's size, so the ids in the triples may change.
    _framesData = _node->addSpriteFramesData(_tileWidth, _tileHeight, nullptr, 0, 0, 0, 0, 1, 1);
    if (!_tileData || !_tileIndices) return;
    for (std::size_t i = 0; i < _tileIndices->size() && i * 3 < _tileData->size(); ++i)
        (*_tileData)[i * 3] = frameIdOf((*_tileIndices)[i]);
}

void GxTileblock::draw() {
    // Until loadTiles gives the block an atlas, nothing is drawn.
    if (!_atlas) return;
    // While flickering, every other call is skipped.
    if (_flickerTimer != 0) {
        _flicker = !_flicker;
        if (_flicker) return;
    }
    if (!cameras) cameras = GxG::cameras;
    if (!cameras) return;
    const bool tinted = _color < 0xFFFFFF;

    double csx = 1, ssy = 0, ssx = 0, csy = 1, x1 = 0, y1 = 0;
    // A simple sprite keeps the identity matrix and no origin shift.
    if (!simpleRenderSprite()) {
        const double radians = angle * std::numbers::pi / 180;
        csx = scale->x * std::cos(radians);
        ssy = scale->y * std::sin(radians);
        ssx = scale->x * std::sin(radians);
        csy = scale->y * std::cos(radians);
        x1 = origin->x - _halfWidth;
        y1 = origin->y - _halfHeight;
    }

    for (std::size_t i = 0; i < cameras->size(); ++i) {
        const std::shared_ptr<GxCamera> camera = (*cameras)[i];
        if (!camera) continue;
        const bool cameraColored = camera->isColored();
        DrawStackItem& item = *camera->getDrawStackItem(_atlas, tinted || cameraColored, _blendInt);
        if (!camera->visible || !camera->exists || !onScreenSprite(camera)) continue;

        // The anchor is the block's origin on screen for this camera.
        const double anchorX = x - scrollFactor->x * camera->scroll->x - offset->x + origin->x;
        const double anchorY = y - scrollFactor->y * camera->scroll->y - offset->y + origin->y;
        const double red = cameraColored ? _red * camera->red : _red;
        const double green = cameraColored ? _green * camera->green : _green;
        const double blue = cameraColored ? _blue * camera->blue : _blue;

        const std::size_t tiles = _tileData ? _tileData->size() / 3 : 0;
        for (std::size_t t = 0; t < tiles; ++t) {
            const double tx = (*_tileData)[t * 3 + 1] + x1;
            const double ty = (*_tileData)[t * 3 + 2] + y1;
            // Each quad takes 8 values: position x and y, frame id, the 2x2 matrix and alpha. A
            // coloured item adds red, green and blue before alpha, making 11.
            double* quad = item.append(item.colored ? 11 : 8);
            *quad++ = anchorX + tx * csx - ty * ssy;
            *quad++ = anchorY + ty * csy + tx * ssx;
            *quad++ = (*_tileData)[t * 3];
            *quad++ = csx;
            *quad++ = -ssy;
            *quad++ = ssx;
            *quad++ = csy;
            if (item.colored) {
                *quad++ = red;
                *quad++ = green;
                *quad++ = blue;
            }
            *quad = alpha;
        }
        // The whole block counts as one visible object per camera.
        ++GxBasic::_VISIBLECOUNT;
        if (GxG::visualDebug && !ignoreDrawDebug) drawDebug(camera);
    }
}

void GxTileblock::destroy() {
    // The tile lists are released before the sprite is destroyed.
    _tileData = nullptr;
    _tileIndices = nullptr;
    GxSprite::destroy();
}
