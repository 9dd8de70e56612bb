/*
 * A sprite shows one frame of a cached bitmap sheet through the camera draw stacks. The graphic
 * loaders fetch or build the bitmap and record its cache key and frame size; resetHelpers then
 * recomputes the helper rectangles, the origin and the frame count, and updateAtlasInfo follows.
 * set_frame turns an index into a frame id through _framesData. draw appends one quad per visible
 * camera: position, frame id, a 2×2 rotate-and-scale matrix, an optional colour and alpha.
 * calcFrame copies the current frame into framePixels, cached by index and facing. Scratch objects
 * such as _flashRect, _point and _matrix are shared by several methods and are released by
 * destroy.
 */
#include "engine/GxSprite.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/GxAssets.h"
#include "engine/GxCamera.h"
#include "engine/GxG.h"
#include "engine/system/layer/DrawStackItem.h"
#include "engine/system/layer/GxSpriteFrames.h"
#include "engine/system/layer/Node.h"
#include "platform/display/Tilesheet.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "runtime/Numbers.h"

RT_CLASS(GxSprite, GxObject, "engine.GxSprite") {
    // Registers the (x, y, graphic) constructor; the loaders themselves are not exposed as
    // methods.
    c.constructor<double, double, rt::Dynamic>()
        .field("origin", &GxSprite::origin)
        .field("offset", &GxSprite::offset)
        .field("scale", &GxSprite::scale)
        .field("finished", &GxSprite::finished)
        .field("paused", &GxSprite::paused)
        .field("frameWidth", &GxSprite::frameWidth)
        .field("frameHeight", &GxSprite::frameHeight)
        .field("frames", &GxSprite::frames)
        .field("framePixels", &GxSprite::framePixels)
        .field("dirty", &GxSprite::dirty)
        .field("antialiasing", &GxSprite::antialiasing)
        .field("bakedRotation", &GxSprite::bakedRotation)
        .field("_curIndex", &GxSprite::_curIndex)
        .field("_frameID", &GxSprite::_frameID)
        .property("alpha", &GxSprite::get_alpha, &GxSprite::set_alpha)
        .property("color", &GxSprite::get_color, &GxSprite::set_color)
        .property("frame", &GxSprite::get_frame, &GxSprite::set_frame)
        .property("facing", &GxSprite::get_facing, &GxSprite::set_facing)
        .property("pixels", &GxSprite::get_pixels, &GxSprite::set_pixels)
        .property("flipped", &GxSprite::get_flipped)
        .property("simpleRender", &GxSprite::get_simpleRender)
        .method("calcFrame", &GxSprite::calcFrame)
        .method("drawFrame", &GxSprite::drawFrame)
        .method("centerOffsets", &GxSprite::centerOffsets)
        .method("setOriginToCorner", &GxSprite::setOriginToCorner)
        .method("resetHelpers", &GxSprite::resetHelpers)
        .method("isColored", &GxSprite::isColored);
}

GxSprite::GxSprite(double X, double Y, const rt::Dynamic& SimpleGraphic) : GxObject(X, Y) {
    _calculatedPixelsFacing = RIGHT;
    _calculatedPixelsIndex = -1;
    _blendInt = 0;

    // The helpers must exist before applyGraphic, since resetHelpers writes into _flashRect,
    // _flashRect2 and origin.
    _flashPoint = std::make_shared<native::Point>();
    _flashRect = std::make_shared<native::Rectangle>();
    _flashRect2 = std::make_shared<native::Rectangle>();
    _flashPointZero = std::make_shared<native::Point>(0, 0);
    offset = std::make_shared<GxPoint>();
    origin = std::make_shared<GxPoint>();
    scale = std::make_shared<GxPoint>(1, 1);

    // Set directly rather than through set_color, so no colour transform exists at the start.
    _color = 0xFFFFFF;
    set_alpha(1);
    _blend = std::nullopt;
    set_antialiasing(false);
    cameras = nullptr;
    paused = true;
    finished = false;
    set_facing(RIGHT);

    _animations.clear();
    _flipped = 0;
    _curAnim = nullptr;
    _frameTimer = 0;
    _curFrame = 0;
    _curIndex = 0;
    _matrix = std::make_shared<native::Matrix>();
    _callback = nullptr;
    _red = _green = _blue = 1;
    _frameID = 0;
    _additionalAngle = 0;

    // A null graphic loads the default image as a single frame the size of the whole bitmap.
    applyGraphic(SimpleGraphic.isNull() ? rt::Dynamic(GxAssets::imgDefault) : SimpleGraphic, false, false, 0, 0, false,
                 std::nullopt);
}

native::BitmapDataPtr GxSprite::fetchGraphic(const rt::Dynamic& Graphic, bool Unique,
                                             const std::optional<std::string>& Key, int FrameWidth, int FrameHeight) {
    native::BitmapDataPtr bitmap = GxG::addBitmap(Graphic, false, Unique, Key, FrameWidth, FrameHeight);
    // GxG::addBitmap resolves an asset id, a graphic class or a bitmap; anything else throws with
    // the value's text.
    if (!bitmap)
        throw rt::Exception("GxSprite: a graphic must be an asset id, a graphic class or a bitmap, not " +
                            Graphic.toString() + ".");
    return bitmap;
}

GxSpritePtr GxSprite::loadGraphic(const rt::Dynamic& Graphic, bool Animated, bool Reverse, int Width, int Height,
                                  bool Unique, const std::optional<std::string>& Key) {
    applyGraphic(Graphic, Animated, Reverse, Width, Height, Unique, Key);
    return selfSprite();
}

void GxSprite::applyGraphic(const rt::Dynamic& Graphic, bool Animated, bool Reverse, int Width, int Height,
                            bool Unique, const std::optional<std::string>& Key) {
    bakedRotation = 0;
    // This first fetch only sizes the missing frame dimensions. The second fetch, with the frame
    // size, yields the bitmap that is actually kept.
    _pixels = fetchGraphic(Graphic, Unique, Key);
    _bitmapDataKey = GxG::_lastBitmapDataKey;
    _calculatedPixelsIndex = -1;

    // A positive _flipped marks that left-facing frames exist, and resetHelpers doubles the frame
    // count for it.
    _flipped = Reverse ? _pixels->get_width() >> 1 : 0;
    // Animated with no width gives square frames as tall as the sheet: a 64×16 strip becomes 16×16
    // frames. A non-animated graphic uses the whole bitmap.
    if (Width == 0) Width = Animated ? _pixels->get_height() : _pixels->get_width();
    frameWidth = Width;
    width = Width;
    if (Height == 0) Height = Animated ? rt::toInt(width) : _pixels->get_height();

    std::optional<std::string> key = Key;
    // The key gains the frame size, so the same asset at another frame size caches separately:
    // "hero" at 16×16 becomes "heroFrameSize:16_16".
    if (key && (Width != 0 || Height != 0))
        *key += "FrameSize:" + std::to_string(Width) + "_" + std::to_string(Height);

    _pixels = fetchGraphic(Graphic, Unique, key, Width, Height);
    _bitmapDataKey = GxG::_lastBitmapDataKey;
    height = frameHeight = Height;

    resetHelpers();
    updateAtlasInfo();
}

GxSpritePtr GxSprite::makeGraphic(int Width, int Height, int Color, bool Unique, const std::optional<std::string>& Key) {
    bakedRotation = 0;
    // The new bitmap is filled with Color; the frame size is the whole bitmap, so there is one
    // frame.
    _pixels = GxG::createBitmap(Width, Height, Color, Unique, Key);
    _bitmapDataKey = GxG::_lastBitmapDataKey;
    _calculatedPixelsIndex = -1;
    width = frameWidth = _pixels->get_width();
    height = frameHeight = _pixels->get_height();
    resetHelpers();
    updateAtlasInfo();
    return selfSprite();
}

native::BitmapDataPtr GxSprite::set_pixels(const native::BitmapDataPtr& Pixels) {
    _pixels = Pixels;
    width = frameWidth = _pixels->get_width();
    height = frameHeight = _pixels->get_height();
    resetHelpers();
    // A bitmap unknown to the cache gets a unique key and is added to the cache under it, so later
    // lookups by key find it.
    _bitmapDataKey = GxG::getCacheKeyFor(Pixels);
    if (!_bitmapDataKey) {
        _bitmapDataKey = GxG::getUniqueBitmapKey();
        GxG::addBitmap(rt::Dynamic(Pixels), false, false, _bitmapDataKey);
    }
    _calculatedPixelsIndex = -1;
    updateAtlasInfo(true);
    return Pixels;
}

// Bakes Rotations copies of a brush, each turned a further 360 / Rotations degrees, into a grid
// sheet cached under a key built from the graphic, the frame, the sheet size and the count;
// bakedRotation records that step.
GxSpritePtr GxSprite::loadRotatedGraphic(const rt::Dynamic& Graphic, int Rotations, int Frame, bool AntiAliasing,
                                         bool EnlargeFrames, const std::optional<std::string>& Key) {
    // A key names the sheet in the bitmap cache: the asset id, the class's name, or the Key given with a bitmap.
    std::string key;
    if (const std::string* id = Graphic.stringPtr())
        key = *id;
    else if (const rt::ClassInfo* graphicClass = Graphic.asClass())
        key = graphicClass->name();
    else if (Graphic.as<native::BitmapData>() && Key)
        key = *Key;
    else
        return nullptr;
    // Fewer than one rotation has no sheet to draw.
    if (Rotations < 1) return nullptr;

    // Worked: 16 rotations give 4 rows and 4 columns; 10 give 3 rows and ceil(10 / 3) = 4 columns.
    const int rows = rt::toInt(std::sqrt(static_cast<double>(Rotations)));
    native::BitmapDataPtr brush = fetchGraphic(Graphic, false, Key);
    // With Frame 0 or more, a square as tall as the sheet is cut out as the brush: on a sheet 16
    // high, Frame 2 is the square at x 32.
    if (Frame >= 0) {
        const native::BitmapDataPtr full = brush;
        const int size = full->get_height();
        brush = std::make_shared<native::BitmapData>(size, size);
        int rx = Frame * size;
        int ry = 0;
        const int fullWidth = full->get_width();
        if (fullWidth > 0 && rx >= fullWidth) {
            ry = rt::toInt(static_cast<double>(rx) / fullWidth) * size;
            rx %= fullWidth;
        }
        _flashRect->setTo(rx, ry, size, size);
        brush->copyPixels(full, *_flashRect, *_flashPointZero);
    }

    // A cell is the brush's larger side; EnlargeFrames adds half so rotated corners fit, turning a
    // 20×10 brush into 30-pixel cells.
    int max = std::max(brush->get_width(), brush->get_height());
    if (EnlargeFrames) max = rt::toInt(max * 1.5);
    const int columns = rt::toInt(std::ceil(static_cast<double>(Rotations) / rows));
    width = columns * max;
    height = rows * max;

    // Worked: 16 rotations of 30-pixel cells with no frame give the suffix ":-1:120x120:16".
    key += ":" + std::to_string(Frame) + ":" + rt::numberToString(width) + "x" + rt::numberToString(height) + ":" +
           std::to_string(Rotations);
    // Checked before createBitmap, so a sheet that is already cached is reused without redrawing.
    const bool skip = GxG::checkBitmapCache(key);

    // One extra pixel per column and per row leaves the one-pixel gaps between cells; cell c
    // starts at c × (max + 1).
    _pixels = GxG::createBitmap(rt::toInt(width) + columns, rt::toInt(height) + rows, 0, true, key);
    _bitmapDataKey = GxG::_lastBitmapDataKey;
    _calculatedPixelsIndex = -1;
    width = frameWidth = _pixels->get_width();
    height = frameHeight = _pixels->get_height();
    bakedRotation = 360.0 / Rotations;

    if (!skip) {
        double rotation = 0;
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                _matrix->identity();
                // The brush centre is moved to the origin, turned, and then moved to the centre of
                // its cell.
                _matrix->translate(-rt::toInt(brush->get_width() * 0.5), -rt::toInt(brush->get_height() * 0.5));
                _matrix->rotate(rotation * std::numbers::pi / 180);
                _matrix->translate(rt::toInt(max * 0.5) + c * (max + 1), rt::toInt(max * 0.5) + r * (max + 1));
                rotation += bakedRotation;
                _pixels->draw(brush, _matrix.get(), nullptr, native::BlendMode::NORMAL, nullptr, AntiAliasing);
            }
        }
    }

    // One cell becomes the frame, and resetHelpers then counts the cells of the sheet.
    frameWidth = frameHeight = max;
    width = height = max;
    resetHelpers();
    // With enlarged frames the hitbox keeps the brush's size and is centred inside the larger
    // frame.
    if (EnlargeFrames) {
        width = brush->get_width();
        height = brush->get_height();
        centerOffsets();
    }
    set_antialiasing(AntiAliasing);
    updateAtlasInfo();
    return selfSprite();
}

void GxSprite::resetHelpers() {
    const int bitmapWidth = _pixels ? _pixels->get_width() : 0;
    const int bitmapHeight = _pixels ? _pixels->get_height() : 0;
    _flashRect->setTo(0, 0, frameWidth, frameHeight);
    _flashRect2->setTo(0, 0, bitmapWidth, bitmapHeight);
    origin->make(frameWidth * 0.5, frameHeight * 0.5);

    // Frames are counted over the spaced grid: a 68×17 sheet of 16×16 frames gives 68 / 17 × 17 /
    // 17 = 4.
    frames = rt::toInt(bitmapWidth / static_cast<double>(frameWidth + 1) * bitmapHeight / (frameHeight + 1));
    if (frames == 0) frames = 1;
    if (_flipped > 0) frames *= 2;

    _curIndex = 0;
    // The frame id goes back to index 0 only when frame data already exists.
    if (_framesData) _frameID = frameIdOf(0);
    _halfWidth = frameWidth * 0.5;
    _halfHeight = frameHeight * 0.5;
}

void GxSprite::updateFrameData() {
    // Needs a node and a frame at least one pixel in each dimension.
    if (!_node || frameWidth < 1 || frameHeight < 1) return;
    // A graphic of several frames is the cached copy with a one-pixel gap after every frame.
    if (frames > 1)
        _framesData = _node->addSpriteFramesData(frameWidth, frameHeight, nullptr, 0, 0, 0, 0, 1, 1);
    else
        _framesData = _node->addSpriteFramesData(frameWidth, frameHeight);
    // Keeps the current index's id after the frame data is rebuilt.
    _frameID = frameIdOf(_curIndex);
}

int GxSprite::frameIdOf(int Index) const {
    // A missing table or an out-of-range index gives id 0.
    if (!_framesData || Index < 0 || Index >= static_cast<int>(_framesData->frameIDs.size())) return 0;
    return _framesData->frameIDs[static_cast<std::size_t>(Index)];
}

int GxSprite::set_color(int Color) {
    // The top byte is dropped, and an unchanged colour returns before anything is recomputed.
    // Worked: 0xFF8040 gives r 1.0, g 128/255 ≈ 0.50 and b 64/255 ≈ 0.25.
    Color &= 0xFFFFFF;
    if (Color == _color) return Color;
    _color = Color;
    const double r = (Color >> 16) / 255.0;
    const double g = ((Color >> 8) & 0xFF) / 255.0;
    const double b = (Color & 0xFF) / 255.0;
    // White at full alpha leaves the transform neutral and unused; any other colour or alpha fills
    // its multipliers, alpha included.
    if (alpha == 1 && Color == 0xFFFFFF) {
        if (_colorTransform) {
            _colorTransform->redMultiplier = _colorTransform->greenMultiplier = 1;
            _colorTransform->blueMultiplier = _colorTransform->alphaMultiplier = 1;
        }
        _useColorTransform = false;
    } else {
        if (!_colorTransform) _colorTransform = std::make_shared<native::ColorTransform>();
        _colorTransform->redMultiplier = r;
        _colorTransform->greenMultiplier = g;
        _colorTransform->blueMultiplier = b;
        _colorTransform->alphaMultiplier = alpha;
        _useColorTransform = true;
    }
    // Marks the frame for recomputation; draw reads _red, _green and _blue for coloured quads.
    dirty = true;
    _red = r;
    _green = g;
    _blue = b;
    return _color;
}

double GxSprite::set_alpha(double Alpha) {
    // Clamped into 0..1, so 1.4 becomes 1.
    Alpha = std::clamp(Alpha, 0.0, 1.0);
    if (Alpha != alpha) alpha = Alpha;
    return alpha;
}

int GxSprite::set_facing(int Direction) {
    // Marks dirty only on an actual change of direction.
    if (facing != Direction) dirty = true;
    facing = Direction;
    return Direction;
}

std::optional<native::BlendMode> GxSprite::set_blend(std::optional<native::BlendMode> Value) {
    // Only additive blending maps to the tilesheet's add flag; every other mode gives 0, which
    // draw passes when it picks a draw stack item.
    _blendInt = Value == native::BlendMode::ADD ? native::Tilesheet::TILE_BLEND_ADD : 0;
    _blend = Value;
    return Value;
}

bool GxSprite::set_antialiasing(bool Value) {
    antialiasing = Value;
    return Value;
}

int GxSprite::set_frame(int Frame) {
    _curAnim = nullptr;
    // Stops any animation, and the index wraps: with 4 frames, Frame 6 shows index 2.
    _curIndex = frames != 0 ? Frame % frames : 0;
    _frameID = frameIdOf(_curIndex);
    dirty = true;
    return Frame;
}

void GxSprite::centerOffsets(bool MovePosition) {
    // Centres the hitbox in the frame: a 32-wide frame around a 20-wide hitbox gives an offset of
    // 6. MovePosition shifts the sprite by the same amount.
    offset->x = (frameWidth - width) * 0.5;
    offset->y = (frameHeight - height) * 0.5;
    if (MovePosition) {
        x += offset->x;
        y += offset->y;
    }
}

void GxSprite::setOriginToCorner() { origin->make(0, 0); }

bool GxSprite::simpleRenderSprite() {
    // Simple means unrotated, or rotated through a baked sheet, and unscaled.
    return ((angle == 0 && _additionalAngle == 0) || bakedRotation > 0) && scale->x == 1 && scale->y == 1;
}

void GxSprite::calcFrame(bool UpdatePixels) {
    if (UpdatePixels) {
        // Skips the copy when the cached index and facing still match.
        if (_calculatedPixelsIndex == _curIndex && _calculatedPixelsFacing == facing) return;
        // Reallocated only when the frame size has changed.
        if (!framePixels || framePixels->get_width() != frameWidth || framePixels->get_height() != frameHeight)
            framePixels = std::make_shared<native::BitmapData>(frameWidth, frameHeight, true, 0);

        // Frame i sits at column i * (frameWidth + 1), wrapping onto the next spaced row at the bitmap's width.
        const int rowWidth = _pixels->get_width();
        // Worked: 16-pixel frames on a sheet 68 wide, index 5, give cellX 85, so cellY = 1 × 17 =
        // 17 and cellX = 85 % 68 = 17.
        int cellX = _curIndex * (frameWidth + 1);
        int cellY = 0;
        if (rowWidth > 0 && cellX >= rowWidth) {
            cellY = rt::toInt(static_cast<double>(cellX) / rowWidth) * (frameHeight + 1);
            cellX %= rowWidth;
        }
        _flashRect->x = cellX;
        _flashRect->y = cellY;
        framePixels->copyPixels(_pixels, *_flashRect, *_flashPointZero);
        _calculatedPixelsIndex = _curIndex;
        _calculatedPixelsFacing = facing;

        // Left-facing sprites with flipped frames get the copied frame mirrored horizontally in
        // place.
        if (_flipped != 0 && facing == LEFT) {
            const native::BitmapDataPtr unflipped = framePixels->clone();
            framePixels->fillRect(*framePixels->get_rect(), 0);
            native::Matrix mirror;
            mirror.scale(-1, 1);
            mirror.translate(unflipped->get_width(), 0);
            framePixels->draw(unflipped, &mirror);
        }

        // The rectangle returns to (0, 0), still frame-sized, so the colour transform and filters
        // cover all of framePixels.
        _flashRect->x = 0;
        _flashRect->y = 0;
        if (_useColorTransform) framePixels->colorTransform(*_flashRect, *_colorTransform);
    }

    // The callback receives the animation name, the frame and the index on every call, including
    // calls without a pixel update.
    if (_callback) _callback(playingAnimationName(), _curFrame, _curIndex);
    dirty = false;

    if (framePixels)
        for (const native::BitmapFilterPtr& filter : filters)
            if (filter) framePixels->applyFilter(framePixels, *_flashRect, *_flashPointZero, *filter);
}

// Force is ignored; the index-and-facing cache check still applies.
void GxSprite::drawFrame(bool /*Force*/) { calcFrame(true); }

void GxSprite::draw() {
    if (!_atlas) return;
    // While the flicker timer runs, every other call is skipped.
    if (_flickerTimer != 0) {
        _flicker = !_flicker;
        if (_flicker) return;
    }
    // A pending frame, colour or facing change is settled before drawing.
    if (dirty) calcFrame();

    // A sprite without its own camera list adopts the global list for this draw and every later
    // one.
    if (!cameras) cameras = GxG::cameras;
    if (!cameras) return;
    // The colour is masked to 24 bits, so any colour other than white counts as coloured.
    const bool spriteColored = _color < 0xFFFFFF;
    const bool simple = simpleRenderSprite();
    const bool mirrored = _flipped != 0 && facing == LEFT;

    // The rotation terms are the same for every camera.
    double csx = 1, ssy = 0, ssx = 0, csy = 1, x2 = 0, y2 = 0;
    if (!simple) {
        const double theta = -(angle + _additionalAngle) * std::numbers::pi / 180;
        const double cosine = std::cos(theta);
        const double sine = std::sin(theta);
        csx = cosine * scale->x;
        ssy = sine * scale->y;
        ssx = sine * scale->x;
        csy = cosine * scale->y;
        const double x1 = origin->x - _halfWidth;
        const double y1 = origin->y - _halfHeight;
        x2 = csx * x1 + ssy * y1;
        y2 = csy * y1 - ssx * x1;
    }

    for (std::size_t i = 0; i < cameras->size(); ++i) {
        const std::shared_ptr<GxCamera>& camera = (*cameras)[i];
        if (!camera || !camera->visible || !camera->exists || !onScreenSprite(camera)) continue;

        const bool cameraColored = camera->isColored();
        DrawStackItem& item = *camera->getDrawStackItem(_atlas, spriteColored || cameraColored, _blendInt);
        // The origin's screen position: world position minus the scaled camera scroll, minus
        // offset, plus origin.
        const double px = x - scrollFactor->x * camera->scroll->x - offset->x + origin->x;
        const double py = y - scrollFactor->y * camera->scroll->y - offset->y + origin->y;

        // Values are appended in the order x, y, frame id, the four matrix terms, then r, g and b
        // when the item is coloured, then alpha; the count must match that order.
        double* quad = item.append(item.colored ? 11 : 8);
        *quad++ = px - x2;
        *quad++ = py - y2;
        *quad++ = _frameID;
        *quad++ = mirrored ? -csx : csx;
        *quad++ = ssy;
        *quad++ = mirrored ? ssx : -ssx;
        *quad++ = csy;
        if (item.colored) {
            *quad++ = cameraColored ? _red * camera->red : _red;
            *quad++ = cameraColored ? _green * camera->green : _green;
            *quad++ = cameraColored ? _blue * camera->blue : _blue;
        }
        *quad = alpha;

        // Counted once for each camera the sprite is drawn to.
        ++GxBasic::_VISIBLECOUNT;
        if (GxG::visualDebug && !ignoreDrawDebug) drawDebug(camera);
    }
}

bool GxSprite::onScreenSprite(std::shared_ptr<GxCamera> Camera) {
    if (!Camera) Camera = GxG::camera;
    if (!Camera || !Camera->scroll) return false;
    // The frame's top-left corner in screen space, written into the shared _point.
    _point->x = x - Camera->scroll->x * scrollFactor->x - offset->x;
    _point->y = y - Camera->scroll->y * scrollFactor->y - offset->y;
    // Simple sprites use a rectangle test: a 16-wide frame at screen x -10 still shows, because
    // -10 + 16 > 0.
    if (simpleRenderSprite())
        return _point->x + frameWidth > 0 && _point->x < Camera->get_width() && _point->y + frameHeight > 0 &&
               _point->y < Camera->get_height();

    _point->x += frameWidth * 0.5;
    _point->y += frameHeight * 0.5;
    // Otherwise a square of half-side radius around the frame centre is tested. It uses the larger
    // scale times the larger frame side, which covers any rotation.
    const double radius = std::max(std::fabs(scale->x), std::fabs(scale->y)) * std::max(frameWidth, frameHeight);
    return _point->x + radius > 0 && _point->x - radius < Camera->get_width() && _point->y + radius > 0 &&
           _point->y - radius < Camera->get_height();
}

bool GxSprite::onScreen(std::shared_ptr<GxCamera> Camera) { return onScreenSprite(std::move(Camera)); }

bool GxSprite::overlapsPoint(const GxPointPtr& Point, bool ScreenSpace, std::shared_ptr<GxCamera> Camera) {
    // Unscaled sprites use the plain object test.
    if (scale->x == 1 && scale->y == 1) return GxObject::overlapsPoint(Point, ScreenSpace, Camera);

    // The hitbox grows evenly on each side: width 20 at scale 2 gives growX 10, so x runs strictly
    // from x - 10 to x + 30.
    const double growX = width * 0.5 * (scale->x - 1);
    const double growY = height * 0.5 * (scale->y - 1);
    if (!ScreenSpace)
        return x - growX < Point->x && Point->x < x + width + growX && y - growY < Point->y &&
               Point->y < y + height + growY;

    if (!Camera) Camera = GxG::camera;
    if (!Camera || !Camera->scroll) return false;
    // In screen space the point moves by the full camera scroll, while the sprite goes through
    // getScreenXY with its scroll factor.
    const double pointX = Point->x - Camera->scroll->x;
    const double pointY = Point->y - Camera->scroll->y;
    getScreenXY(_point, Camera);
    return _point->x - growX < pointX && pointX < _point->x + width + growX && _point->y - growY < pointY &&
           pointY < _point->y + height + growY;
}

void GxSprite::postUpdate() {
    GxObject::postUpdate();
    // The animation advances after the object's own post-update step.
    updateAnimation();
}

void GxSprite::destroy() {
    // After this the helpers, origin, offset and scale are null, so the drawing and overlap
    // methods must not run again; framePixels is disposed before it is released.
    destroyAnimations();
    _animations.clear();
    _flashPoint = nullptr;
    _flashRect = nullptr;
    _flashRect2 = nullptr;
    _flashPointZero = nullptr;
    offset = nullptr;
    origin = nullptr;
    scale = nullptr;
    _curAnim = nullptr;
    _matrix = nullptr;
    _callback = nullptr;
    _colorTransform = nullptr;
    _blend = std::nullopt;
    if (framePixels) framePixels->dispose();
    framePixels = nullptr;
    GxObject::destroy();
}
