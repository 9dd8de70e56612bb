/*
 * Implements BitmapData's pixel operations on a row-major vector of 0xAARRGGBB words. Each write
 * clips to the bitmap. Each operation that changes pixels bumps the change counter, which
 * _clearRuns compares with the version its cached row data was built for. Drawing goes through a
 * Renderer built over this bitmap, using a RenderState from drawState. Copies, draws and filters
 * read from a separate copy whenever source and destination could share pixels. PNG reading goes
 * through PngFile with size limits; writing goes through SDL_image, using a surface that borrows
 * the pixel buffer.
 */
#include "platform/display/BitmapData.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/display/DisplayObject.h"
#include "platform/display/PngFile.h"
#include "platform/filters/BitmapFilter.h"
#include "platform/geom/ColorTransform.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "platform/pixels/Blend.h"
#include "platform/pixels/Raster.h"
#include "platform/display/Renderer.h"
#include "platform/system/AssetPath.h"
#include "platform/system/Warnings.h"
#include "runtime/ClassInfo.h"

namespace native {

namespace {

// A rectangle of doubles to whole pixels (corners rounded), clipped to width x height.
PixelRect pixelsOf(const Rectangle& r, int width, int height) {
    // Clamping to ±1e9 keeps the int conversion in range, and a non-finite value gives an empty
    // rectangle. For example, x 1.4 with width 2.2 gives corners 1 and 4, so columns 1 to 3 are
    // covered.
    auto corner = [](double v) { return static_cast<int>(std::clamp(std::round(v), -1.0e9, 1.0e9)); };
    if (!std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.width) || !std::isfinite(r.height))
        return {};
    PixelRect p{corner(r.x), corner(r.y), corner(r.x + r.width), corner(r.y + r.height)};
    return p.intersect(PixelRect{0, 0, width, height});
}

// The same rounding and clamping, for a single coordinate.
int pointCoord(double v) { return static_cast<int>(std::clamp(std::round(v), -1.0e9, 1.0e9)); }

bool validSize(int width, int height) {
    return width > 0 && height > 0 && width <= BitmapData::MAX_SIZE && height <= BitmapData::MAX_SIZE;
}

}  // namespace

const Raster::ClearRun* BitmapData::_clearRuns() const {
    if (_pixels.empty()) return nullptr;
    // Rebuilt when the row count differs or the pixels changed since the last build. The size
    // check covers the first call, when both counters are still 0.
    if (_runs.size() != static_cast<std::size_t>(_height) || _runsVersion != _changes) {
        _runs.resize(static_cast<std::size_t>(_height));
        Raster::findClearRuns(_pixels.data(), _width, _height, _runs.data());
        _runsVersion = _changes;
    }
    return _runs.data();
}

// A refused size leaves width and height at 0 with no pixels, so every later operation does
// nothing.
BitmapData::BitmapData(int width, int height, bool transparent, int fillColor) : _transparent(transparent) {
    if (!validSize(width, height)) {
        Warnings::emit("BitmapData: invalid size " + std::to_string(width) + " x " + std::to_string(height) +
                       " (each side must be 1 to " + std::to_string(MAX_SIZE) + ")");
        return;
    }
    _width = width;
    _height = height;
    std::uint32_t fill = static_cast<std::uint32_t>(fillColor);
    // On an opaque bitmap, 0x00123456 is stored as 0xFF123456; a transparent bitmap keeps the
    // given alpha.
    if (!transparent) fill |= 0xFF000000u;
    _pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill);
}

std::shared_ptr<BitmapData> BitmapData::load(const std::string& path) {
    // Checked whole in memory first, so a size the header only claims or a file cut off mid-chunk is refused before
    // the decoder starts (it trusts declared lengths and would inflate stale data for minutes). The decoder then
    // writes straight into the bitmap's own pixels.
    PngFile png;
    std::string problem;
    // The path is resolved through AssetPath before reading. The limits cover file bytes, side
    // length and total pixel count.
    if (!png.read(AssetPath::resolve(path), MAX_FILE_BYTES, MAX_SIZE, MAX_LOAD_PIXELS, problem)) {
        Warnings::emit("BitmapData: cannot load image \"" + path + "\": " + problem);
        return nullptr;
    }
    // A zero-filled transparent bitmap of the decoded size is made first, and the decoder writes
    // into its pixels.
    auto out = std::make_shared<BitmapData>(png.width, png.height, true, 0);
    // On a decode failure the partly written bitmap is dropped.
    if (!png.decode(out->_pixels.data(), problem)) {
        Warnings::emit("BitmapData: cannot load image \"" + path + "\": " + problem);
        return nullptr;
    }
    return out;
}

bool BitmapData::savePNG(const std::string& path) const {
    if (_pixels.empty()) {
        Warnings::emit("BitmapData: cannot save \"" + path + "\": the bitmap has no pixels");
        return false;
    }
    // The surface borrows the vector's memory with a pitch of width * 4. ARGB8888 describes the
    // same 32-bit 0xAARRGGBB words.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(_pixels.data()), _width,
                                                              _height, 32, _width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        Warnings::emit("BitmapData: cannot save \"" + path + "\": " + SDL_GetError());
        return false;
    }
    bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!ok) Warnings::emit("BitmapData: cannot save \"" + path + "\": " + IMG_GetError());
    // The surface is freed whether the save worked or not; the pixels stay owned by the vector.
    SDL_FreeSurface(surface);
    return ok;
}

std::shared_ptr<Rectangle> BitmapData::get_rect() const { return std::make_shared<Rectangle>(0, 0, _width, _height); }

int BitmapData::getPixel(int x, int y) const { return getPixel32(x, y) & 0xFFFFFF; }

int BitmapData::getPixel32(int x, int y) const {
    // Outside the bitmap, or with no pixels, the result is 0, the same value as transparent black.
    if (_pixels.empty() || x < 0 || y < 0 || x >= _width || y >= _height) return 0;
    return static_cast<int>(_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) +
                                    static_cast<std::size_t>(x)]);
}

void BitmapData::setPixel(int x, int y, int color) {
    if (_pixels.empty() || x < 0 || y < 0 || x >= _width || y >= _height) return;
    std::uint32_t& p = _pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) +
                               static_cast<std::size_t>(x)];
    // For example, the pixel 0x80FFFFFF with colour 0x00FF00 becomes 0x8000FF00.
    p = (p & 0xFF000000u) | (static_cast<std::uint32_t>(color) & 0xFFFFFFu);
    // Every write bumps the counter, so the clear-run cache is rebuilt before it is next used.
    ++_changes;
}

void BitmapData::setPixel32(int x, int y, int color) {
    if (_pixels.empty() || x < 0 || y < 0 || x >= _width || y >= _height) return;
    std::uint32_t c = static_cast<std::uint32_t>(color);
    if (!_transparent) c |= 0xFF000000u;
    _pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) + static_cast<std::size_t>(x)] = c;
    ++_changes;
}

void BitmapData::fillRect(const Rectangle& rect, int color) {
    // Rounds and clips first, so a rectangle lying fully outside does nothing and bumps nothing.
    PixelRect r = pixelsOf(rect, _width, _height);
    if (_pixels.empty() || r.empty()) return;
    std::uint32_t c = static_cast<std::uint32_t>(color);
    if (!_transparent) c |= 0xFF000000u;
    for (int y = r.y0; y < r.y1; ++y) {
        std::uint32_t* row = _pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(_width);
        std::fill(row + r.x0, row + r.x1, c);
    }
    ++_changes;
}

void BitmapData::copyPixels(const std::shared_ptr<BitmapData>& source, const Rectangle& sourceRect,
                            const Point& destPoint, const std::shared_ptr<BitmapData>& alphaBitmapData,
                            const Point* alphaPoint, bool mergeAlpha) {
    if (!source || source->_pixels.empty() || _pixels.empty()) return;
    PixelRect wanted{};
    {
        // Rounded like pixelsOf but not clipped, because the unclipped origin places the
        // destination. Checking the sums catches any NaN or infinity, and also a sum that
        // overflows.
        auto corner = [](double v) { return static_cast<int>(std::clamp(std::round(v), -1.0e9, 1.0e9)); };
        if (!std::isfinite(sourceRect.x + sourceRect.y + sourceRect.width + sourceRect.height) ||
            !std::isfinite(destPoint.x + destPoint.y))
            return;
        wanted = {corner(sourceRect.x), corner(sourceRect.y), corner(sourceRect.x + sourceRect.width),
                  corner(sourceRect.y + sourceRect.height)};
    }
    // A source pixel (x, y) lands at (x + dx, y + dy). For example, sourceRect at (5, 5) with
    // destPoint (0, 0) gives dx = -5.
    int dx = pointCoord(destPoint.x) - wanted.x0, dy = pointCoord(destPoint.y) - wanted.y0;
    // Clip in source space to both bitmaps.
    PixelRect src = wanted.intersect(PixelRect{0, 0, source->_width, source->_height});
    // The destination's bounds, expressed in source coordinates: 0 <= x + dx < _width.
    src = src.intersect(PixelRect{-dx, -dy, _width - dx, _height - dy});
    if (src.empty()) return;
    int ax = 0, ay = 0;
    if (alphaBitmapData) {
        Point ap = alphaPoint ? *alphaPoint : Point();
        // The source pixel at wanted's top-left reads the alpha bitmap at alphaPoint.
        ax = pointCoord(ap.x) - wanted.x0;
        ay = pointCoord(ap.y) - wanted.y0;
    }

    // Source and destination may be the same pixels: read from a copy of the region then.
    std::vector<std::uint32_t> copy;
    const std::uint32_t* base = source->_pixels.data();
    int stride = source->_width;
    int ox = 0, oy = 0;
    if (source.get() == this) {
        copy.resize(static_cast<std::size_t>(src.width()) * static_cast<std::size_t>(src.height()));
        for (int y = src.y0; y < src.y1; ++y)
            std::copy_n(base + static_cast<std::ptrdiff_t>(y) * stride + src.x0, src.width(),
                        copy.begin() + static_cast<std::ptrdiff_t>(y - src.y0) * src.width());
        // The copy has its own stride and origin (ox, oy), so the loop below indexes both cases
        // the same way.
        base = copy.data();
        stride = src.width();
        ox = src.x0;
        oy = src.y0;
    }

    bool sourceOpaque = !source->_transparent;
    for (int y = src.y0; y < src.y1; ++y) {
        // Shifted back by ox, so in[x] can take the source x directly.
        const std::uint32_t* in = base + static_cast<std::ptrdiff_t>(y - oy) * stride - ox;
        std::uint32_t* out = _pixels.data() + static_cast<std::ptrdiff_t>(y + dy) * _width + dx;
        for (int x = src.x0; x < src.x1; ++x) {
            std::uint32_t s = in[x];
            // An opaque source's stored alpha is ignored and treated as 0xFF.
            if (sourceOpaque) s |= 0xFF000000u;
            if (alphaBitmapData) {
                std::uint32_t m = static_cast<std::uint32_t>(alphaBitmapData->getPixel32(x + ax, y + ay)) >> 24;
                // Rounds to the nearest: alpha 200 with mask 128 gives (25600 + 127) / 255 = 100.
                // Outside the alpha bitmap, getPixel32 gives 0, so the source alpha becomes 0.
                s = ((((s >> 24) * m + 127) / 255) << 24) | (s & 0xFFFFFFu);
            }
            // Source-over with straight alpha on a transparent destination; on an opaque one it
            // blends by the source alpha.
            if (mergeAlpha)
                out[x] = _transparent ? blend::overStraight(out[x], s) : blend::overOpaque(out[x], s, s >> 24);
            else
                out[x] = _transparent ? s : (s | 0xFF000000u);
        }
    }
    // One bump per call, not per pixel.
    ++_changes;
}

RenderState BitmapData::drawState(const Matrix* matrix, const ColorTransform* colorTransform, BlendMode blendMode,
                                  const Rectangle* clipRect) const {
    RenderState state;
    if (matrix) state.matrix = *matrix;
    if (colorTransform) state.color = *colorTransform;
    state.blend = blendMode;
    // A clipRect that is non-finite or lies outside the bitmap gives an empty clip.
    state.clip = clipRect ? pixelsOf(*clipRect, _width, _height) : PixelRect{0, 0, _width, _height};
    return state;
}

void BitmapData::draw(const std::shared_ptr<BitmapData>& source, const Matrix* matrix,
                      const ColorTransform* colorTransform, BlendMode blendMode, const Rectangle* clipRect,
                      bool smoothing) {
    if (!source || source->_pixels.empty() || _pixels.empty()) return;
    // Drawing a bitmap into itself reads from a copy.
    std::shared_ptr<BitmapData> from = source.get() == this ? clone() : source;
    RenderState state = drawState(matrix, colorTransform, blendMode, clipRect);
    Renderer renderer(*this);
    renderer.drawBitmap(*from, state, smoothing);
}

void BitmapData::draw(const std::shared_ptr<DisplayObject>& source, const Matrix* matrix,
                      const ColorTransform* colorTransform, BlendMode blendMode, const Rectangle* clipRect,
                      bool /*smoothing: each Bitmap keeps its own*/) {
    if (!source || _pixels.empty()) return;
    RenderState state = drawState(matrix, colorTransform, blendMode, clipRect);
    Renderer renderer(*this);
    renderer.renderObject(*source, state, false);
}

std::shared_ptr<BitmapData> BitmapData::clone() const {
    if (_pixels.empty()) {
        // A pixelless bitmap is copied as it is, so the clone keeps its transparency and also has
        // no pixels.
        auto empty = std::make_shared<BitmapData>(*this);
        return empty;
    }
    // Filled with 0, then overwritten by the pixels; the clone's change counter starts again from
    // the constructor's state.
    auto out = std::make_shared<BitmapData>(_width, _height, _transparent, 0);
    out->_pixels = _pixels;
    return out;
}

void BitmapData::colorTransform(const Rectangle& rect, const ColorTransform& ct) {
    PixelRect r = pixelsOf(rect, _width, _height);
    if (_pixels.empty() || r.empty()) return;
    // One table per channel: every channel value through the transform, rounded to the nearest.
    std::uint8_t lut[4][256];
    // Index 0 is blue because it serves the lowest byte of 0xAARRGGBB; index 3 serves alpha.
    const double mul[4] = {ct.blueMultiplier, ct.greenMultiplier, ct.redMultiplier, ct.alphaMultiplier};
    const double off[4] = {ct.blueOffset, ct.greenOffset, ct.redOffset, ct.alphaOffset};
    for (int ch = 0; ch < 4; ++ch)
        for (int v = 0; v < 256; ++v)
            lut[ch][v] = static_cast<std::uint8_t>(ColorTransform::applyChannel(v, mul[ch], off[ch]));
    for (int y = r.y0; y < r.y1; ++y) {
        std::uint32_t* row = _pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(_width);
        for (int x = r.x0; x < r.x1; ++x) {
            std::uint32_t p = row[x];
            // An opaque bitmap keeps alpha 0xFF, whatever the alpha multiplier and offset.
            std::uint32_t a = _transparent ? lut[3][p >> 24] : 0xFFu;
            row[x] = (a << 24) | (std::uint32_t(lut[2][(p >> 16) & 0xFF]) << 16) |
                     (std::uint32_t(lut[1][(p >> 8) & 0xFF]) << 8) | lut[0][p & 0xFF];
        }
    }
    ++_changes;
}

void BitmapData::applyFilter(const std::shared_ptr<BitmapData>& source, const Rectangle& sourceRect,
                             const Point& destPoint, const BitmapFilter& filter) {
    if (!source || source->_pixels.empty() || _pixels.empty()) return;
    PixelRect wanted{};
    if (!std::isfinite(sourceRect.x + sourceRect.y + sourceRect.width + sourceRect.height)) return;
    wanted = {pointCoord(sourceRect.x), pointCoord(sourceRect.y), pointCoord(sourceRect.x + sourceRect.width),
              pointCoord(sourceRect.y + sourceRect.height)};
    PixelRect src = wanted.intersect(PixelRect{0, 0, source->_width, source->_height});
    if (src.empty()) return;
    // The filter reads a private copy, so it may write over the pixels it reads.
    BitmapData copy(src.width(), src.height(), source->_transparent, 0);
    for (int y = src.y0; y < src.y1; ++y)
        std::copy_n(source->_pixels.data() + static_cast<std::ptrdiff_t>(y) * source->_width + src.x0, src.width(),
                    copy._pixels.data() + static_cast<std::ptrdiff_t>(y - src.y0) * src.width());
    // The write is moved by however much clipping cut from the top-left. For example, wanted.x0 =
    // -3 clipped to 0 moves it 3 pixels right, so every pixel lands where it would have without
    // clipping.
    filter.apply(copy, *this, pointCoord(destPoint.x) + (src.x0 - wanted.x0),
                 pointCoord(destPoint.y) + (src.y0 - wanted.y0));
    // Bumped here, whatever the filter wrote.
    ++_changes;
}

std::shared_ptr<Rectangle> BitmapData::getColorBoundsRect(int mask, int color, bool findColor) const {
    // The colour is masked too, so bits outside the mask never take part in the comparison.
    std::uint32_t m = static_cast<std::uint32_t>(mask), c = static_cast<std::uint32_t>(color) & m;
    // The bounds start inverted; x1 still below 0 afterwards means no pixel matched, which is
    // always the case with no pixels.
    int x0 = _width, y0 = _height, x1 = -1, y1 = -1;
    for (int y = 0; y < _height; ++y) {
        const std::uint32_t* row = _pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(_width);
        for (int x = 0; x < _width; ++x) {
            if (((row[x] & m) == c) != findColor) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    }
    if (x1 < 0) return std::make_shared<Rectangle>();
    // The maxima are inclusive, hence the + 1.
    return std::make_shared<Rectangle>(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
}

void BitmapData::dispose() {
    // Swapping with an empty vector frees the memory, which clear would keep.
    std::vector<std::uint32_t>().swap(_pixels);
    _width = 0;
    _height = 0;
    // _clearRuns then returns null, because the pixels are empty.
    ++_changes;
}

// Registers the four-argument constructor and the basic pixel methods with the runtime; the
// drawing and copying operations are not registered.
RT_CLASS(BitmapData, void, "native.display.BitmapData") {
    c.constructor<int, int, bool, int>()
        .property("width", &BitmapData::get_width)
        .property("height", &BitmapData::get_height)
        .property("transparent", &BitmapData::get_transparent)
        .property("rect", &BitmapData::get_rect)
        .method("getPixel", &BitmapData::getPixel)
        .method("getPixel32", &BitmapData::getPixel32)
        .method("setPixel", &BitmapData::setPixel)
        .method("setPixel32", &BitmapData::setPixel32)
        .method("clone", &BitmapData::clone)
        .method("dispose", &BitmapData::dispose);
}

}  // namespace native
