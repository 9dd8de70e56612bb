// Run-time changes of a sprite's graphic, its kept bitmap filters and the pixel-exact point test.
#include <algorithm>
#include <numbers>

#include "engine/GxCamera.h"
#include "engine/GxG.h"
#include "engine/GxSprite.h"
#include "platform/display/Graphics.h"
#include "platform/display/Sprite.h"
#include "runtime/Numbers.h"

// Fills the area held in _flashRect2, which stamp always leaves covering the whole bitmap. dirty
// is raised only when the frame is drawn into a bitmap apart from _pixels. The atlas copy is then
// refreshed from the changed bitmap.
void GxSprite::fill(int Color) {
    _pixels->fillRect(*_flashRect2, Color);
    if (framePixels != _pixels) dirty = true;
    _calculatedPixelsIndex = -1;
    updateAtlasInfo(true);
}

void GxSprite::drawLine(double StartX, double StartY, double EndX, double EndY, int Color, int Thickness) {
    // The shared scratch surface is made by GxG.init; a sprite drawing before that makes it.
    if (!GxG::flashGfxSprite) {
        GxG::flashGfxSprite = std::make_shared<native::Sprite>();
        GxG::flashGfx = GxG::flashGfxSprite->get_graphics();
    }
    native::Graphics& gfx = *GxG::flashGfx;
    // The scratch graphics object is shared by every sprite, so it is cleared first; otherwise
    // lines drawn earlier would be drawn again into this bitmap.
    gfx.clear();
    gfx.moveTo(StartX, StartY);
    // A colour without alpha bits draws opaque.
    double alpha = static_cast<double>(static_cast<unsigned>(Color) >> 24) / 255.0;
    if (alpha == 0) alpha = 1;
    gfx.lineStyle(Thickness, Color, alpha);
    gfx.lineTo(EndX, EndY);
    // The vector line is rasterised into _pixels through the scratch sprite. The graphic changed,
    // so the frame is marked dirty and the atlas is refilled.
    _pixels->draw(GxG::flashGfxSprite);
    dirty = true;
    _calculatedPixelsIndex = -1;
    updateAtlasInfo(true);
}

void GxSprite::stamp(const GxSpritePtr& Brush, int X, int Y) {
    // The brush renders its current frame first, so framePixels holds what it shows now.
    Brush->drawFrame();
    const native::BitmapDataPtr source = Brush->framePixels;
    // The straight copy is used only when it gives the same picture as a transformed draw: no live
    // rotation, a scale of 1 and no blend. Its top-left corner goes to X,Y, with alpha merged.
    if ((Brush->angle == 0 || Brush->bakedRotation > 0) && Brush->scale->x == 1 && Brush->scale->y == 1 &&
        !Brush->_blend) {
        _flashPoint->setTo(X, Y);
        _flashRect2->setTo(0, 0, source->get_width(), source->get_height());
        _pixels->copyPixels(source, *_flashRect2, *_flashPoint, nullptr, nullptr, true);
        // _flashRect2 goes back to the whole bitmap, because fill relies on it.
        _flashRect2->setTo(0, 0, _pixels->get_width(), _pixels->get_height());
    } else {
        _matrix->identity();
        // The brush is turned and scaled about its origin, then moved so that an unrotated,
        // unscaled brush would still have its top-left at X,Y. For example, with origin (8,8) and
        // X=10, pixel 0 goes to -8, then to 18-8=10.
        _matrix->translate(-Brush->origin->x, -Brush->origin->y);
        _matrix->scale(Brush->scale->x, Brush->scale->y);
        if (Brush->angle != 0) _matrix->rotate(Brush->angle * std::numbers::pi / 180);
        _matrix->translate(X + Brush->origin->x, Y + Brush->origin->y);
        _pixels->draw(source, _matrix.get(), nullptr, Brush->_blend.value_or(native::BlendMode::NORMAL), nullptr,
                      Brush->antialiasing);
    }
    _calculatedPixelsIndex = -1;
    updateAtlasInfo(true);
}

// Only exact 32-bit matches, alpha included, are replaced. Positions are collected in row-major
// order. The result is nullopt when FetchPositions is false, and an empty vector when positions
// were asked for but nothing matched.
std::optional<std::vector<GxPointPtr>> GxSprite::replaceColor(int Color, int NewColor, bool FetchPositions) {
    std::optional<std::vector<GxPointPtr>> positions;
    if (FetchPositions) positions.emplace();
    const int columns = _pixels->get_width();
    const int rows = _pixels->get_height();
    for (int row = 0; row < rows; row++) {
        for (int column = 0; column < columns; column++) {
            if (_pixels->getPixel32(column, row) != Color) continue;
            _pixels->setPixel32(column, row, NewColor);
            if (positions) positions->push_back(std::make_shared<GxPoint>(column, row));
            dirty = true;
        }
    }
    updateAtlasInfo(true);
    return positions;
}

void GxSprite::setClipping(int Width, int Height) {
    // The old bitmap is kept in a scratch sprite before makeGraphic replaces _pixels.
    auto temp = std::make_shared<GxSprite>();
    temp->set_pixels(_pixels);
    const double dx = Width - frameWidth;
    const double dy = Height - frameHeight;
    // A bitmap of this sprite's own: the shared transparent bitmap of this size would be drawn over for every
    // sprite that uses it.
    makeGraphic(Width, Height, 0, true,
                GxG::getUniqueBitmapKey("clipping:" + std::to_string(Width) + "x" + std::to_string(Height)));
    // The old picture is centred in the new size, and the sprite moves by half the change so the
    // picture stays in place on screen. For example, frameWidth 20 to Width 30 gives dx=10: the
    // picture is stamped at 5 and x drops by 5. A smaller size crops equally on both sides.
    stamp(temp, rt::toInt(dx * 0.5), rt::toInt(dy * 0.5));
    x -= dx * 0.5;
    y -= dy * 0.5;
    temp->destroy();
}

void GxSprite::addFilter(const native::BitmapFilterPtr& Filter, const GxPointPtr& SizeIncrease, bool ApplyToPixels) {
    if (ApplyToPixels) {
        // Baked into the graphic once, not kept.
        _pixels->applyFilter(_pixels, *_flashRect, *_flashPointZero, *Filter);
    } else {
        if (SizeIncrease)
            setClipping(frameWidth + rt::toInt(SizeIncrease->x), frameHeight + rt::toInt(SizeIncrease->y));
        filters.push_back(Filter);
    }
    _calculatedPixelsIndex = -1;
    updateAtlasInfo(true);
    // The frame is redrawn, so the kept filters show at once.
    drawFrame(true);
}

void GxSprite::removeFilter(const native::BitmapFilterPtr& Filter) {
    if (filters.empty() || !Filter) return;
    // Filters are matched by pointer identity, and only the first match is removed.
    const auto found = std::find(filters.begin(), filters.end(), Filter);
    if (found != filters.end()) filters.erase(found);
    drawFrame(true);
}

void GxSprite::removeAllFilters() {
    if (filters.empty()) return;
    filters.clear();
    drawFrame(true);
    _calculatedPixelsIndex = -1;
    updateAtlasInfo(true);
}

bool GxSprite::pixelsOverlapPoint(const GxPointPtr& Point, int Mask, std::shared_ptr<GxCamera> Camera) {
    if (!Camera) Camera = GxG::camera;
    // Without a camera there is no screen to test against.
    if (!Camera || !Camera->scroll) return false;

    // _point is the sprite's top-left on screen, allowing for its scroll factor and offset.
    // _flashPoint is the tested point in frame-local coordinates, using the camera's full scroll.
    _point->x = x - Camera->scroll->x * scrollFactor->x - offset->x;
    _point->y = y - Camera->scroll->y * scrollFactor->y - offset->y;
    _flashPoint->x = Point->x - Camera->scroll->x - _point->x;
    _flashPoint->y = Point->y - Camera->scroll->y - _point->y;
    // The far edges count as inside: they sample the spacing column and row.
    if (_flashPoint->x < 0 || _flashPoint->x > frameWidth || _flashPoint->y < 0 || _flashPoint->y > frameHeight)
        return false;

    // The frame's cell in the spaced layout; a reversed graphic wraps at its half width.
    const int rowWidth = _flipped != 0 ? _flipped : _pixels->get_width();
    int cellX = _curIndex * (frameWidth + 1);
    int cellY = 0;
    if (rowWidth > 0 && cellX >= rowWidth) {
        // Frame cells are frameWidth+1 apart. For example, with frameWidth 15, frame 3 and a row
        // 40 wide: cellX is 48, so cellY is 1*16=16 and cellX becomes 8.
        cellY = rt::toInt(static_cast<double>(cellX) / rowWidth) * (frameHeight + 1);
        cellX %= rowWidth;
    }
    const bool mirrored = _flipped != 0 && facing == LEFT;
    // A mirrored frame is sampled from its right edge backwards.
    const int pixelX = rt::toInt(mirrored ? cellX + frameWidth - _flashPoint->x : cellX + _flashPoint->x);
    const int pixelY = rt::toInt(cellY + _flashPoint->y);
    const unsigned pixel = static_cast<unsigned>(_pixels->getPixel32(pixelX, pixelY));
    // The pixel's alpha (0..255) must reach Mask. With Mask 255, only fully opaque pixels count as
    // a hit.
    return static_cast<int>((pixel >> 24) & 0xFF) >= Mask;
}
