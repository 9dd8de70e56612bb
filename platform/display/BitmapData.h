#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/pixels/BlendMode.h"
#include "platform/pixels/PixelSurface.h"
#include "platform/pixels/Raster.h"
#include "runtime/Object.h"

namespace native {

class BitmapFilter;
class ColorTransform;
class DisplayObject;
class Matrix;
class Point;
class Rectangle;
struct RenderState;

// A picture of straight (not premultiplied) 32-bit ARGB pixels, 0xAARRGGBB, row by row from the top left.
// Every operation clips to the bitmaps involved. A bitmap that failed to be made, or has been disposed, has no
// pixels: reads give 0, writes do nothing.
class BitmapData : public rt::Object {
public:
    // The largest width or height accepted.
    static constexpr int MAX_SIZE = 16384;
    // The most pixels an image read from a file may have (64 MB of them), and the largest file read.
    static constexpr std::int64_t MAX_LOAD_PIXELS = 4096 * 4096;
    static constexpr std::size_t MAX_FILE_BYTES = 64u << 20;

    // A bitmap filled with fillColor (its alpha forced to 0xFF when not transparent). A size that is not positive
    // or above MAX_SIZE is refused with a warning and gives a bitmap with no pixels.
    BitmapData(int width, int height, bool transparent = true, int fillColor = static_cast<int>(0xFFFFFFFF));

    // A PNG from a path; relative paths resolve through AssetPath. Null, with one warning naming the path, when the
    // file is missing, unreadable, not a regular file, over the limits above or not a whole PNG.
    static std::shared_ptr<BitmapData> load(const std::string& path);

    int get_width() const { return _width; }
    int get_height() const { return _height; }
    bool get_transparent() const { return _transparent; }
    std::shared_ptr<Rectangle> get_rect() const;

    // 0xRRGGBB / 0xAARRGGBB of a pixel; 0 outside.
    int getPixel(int x, int y) const;
    int getPixel32(int x, int y) const;
    // Writes are ignored outside. setPixel keeps the pixel's alpha; on an opaque bitmap alpha is always 0xFF.
    void setPixel(int x, int y, int color);
    void setPixel32(int x, int y, int color);

    // Sets every pixel of the rectangle to the colour, without blending.
    void fillRect(const Rectangle& rect, int color);
    // Copies the source rectangle to destPoint. mergeAlpha false copies the pixels exactly (alpha forced to 0xFF on
    // an opaque bitmap); true blends them source-over. An alpha bitmap, when given, multiplies the source alpha by
    // its own alpha at alphaPoint plus the offset into the source rectangle. Source and destination may be the same
    // bitmap, with overlapping rectangles.
    void copyPixels(const std::shared_ptr<BitmapData>& source, const Rectangle& sourceRect, const Point& destPoint,
                    const std::shared_ptr<BitmapData>& alphaBitmapData = nullptr, const Point* alphaPoint = nullptr,
                    bool mergeAlpha = false);
    // Draws a bitmap, or a display object with its children (its own position, scale and rotation are ignored;
    // `matrix` places it), blended into this bitmap.
    void draw(const std::shared_ptr<BitmapData>& source, const Matrix* matrix = nullptr,
              const ColorTransform* colorTransform = nullptr, BlendMode blendMode = BlendMode::NORMAL,
              const Rectangle* clipRect = nullptr, bool smoothing = false);
    void draw(const std::shared_ptr<DisplayObject>& source, const Matrix* matrix = nullptr,
              const ColorTransform* colorTransform = nullptr, BlendMode blendMode = BlendMode::NORMAL,
              const Rectangle* clipRect = nullptr, bool smoothing = false);
    std::shared_ptr<BitmapData> clone() const;
    // Passes every pixel of the rectangle through the transform (each channel rounded to the nearest integer).
    void colorTransform(const Rectangle& rect, const ColorTransform& transform);
    // Runs the filter over a copy of the source rectangle and writes the result at destPoint.
    void applyFilter(const std::shared_ptr<BitmapData>& source, const Rectangle& sourceRect, const Point& destPoint,
                     const BitmapFilter& filter);
    // The smallest rectangle holding every pixel with (pixel & mask) == color (findColor) or != color (otherwise);
    // an empty rectangle at (0, 0) when there is none.
    std::shared_ptr<Rectangle> getColorBoundsRect(int mask, int color, bool findColor = true) const;
    // Frees the pixels; the object stays usable and behaves as having none.
    void dispose();
    bool isDisposed() const { return _pixels.empty(); }

    // Saves as PNG; false (with a warning) when there are no pixels or the file cannot be written.
    bool savePNG(const std::string& path) const;

    // Direct pixel access for the rasteriser; null when there are no pixels.
    std::uint32_t* _data() { return _pixels.empty() ? nullptr : _pixels.data(); }
    const std::uint32_t* _data() const { return _pixels.empty() ? nullptr : _pixels.data(); }
    // The pixels as the pixel code draws into them (no pixels once disposed).
    PixelSurface _surface() { return {_data(), _width, _height, _width, !_transparent}; }
    // Grows by one with every change of the pixels, so caches of derived data know when to rebuild.
    std::uint64_t _version() const { return _changes; }
    void _touch() { ++_changes; }
    // The clear run of each row (see Raster::findClearRuns), worked out again after the pixels change; null when
    // there are no pixels. Not to be asked for on two threads at once.
    const Raster::ClearRun* _clearRuns() const;

private:
    // The render state of a draw into this bitmap: transform, colour, blend, and the clip within the bitmap.
    RenderState drawState(const Matrix* matrix, const ColorTransform* colorTransform, BlendMode blendMode,
                          const Rectangle* clipRect) const;

    int _width = 0;
    int _height = 0;
    bool _transparent = true;
    std::vector<std::uint32_t> _pixels;
    std::uint64_t _changes = 0;
    mutable std::vector<Raster::ClearRun> _runs;
    mutable std::uint64_t _runsVersion = 0;  // the version _runs were worked out for, when not empty
};

using BitmapDataPtr = std::shared_ptr<BitmapData>;

}  // namespace native
