#pragma once
#include <cstdint>
#include <vector>

#include "platform/display/RenderState.h"
#include "platform/pixels/PixelSurface.h"
#include "platform/pixels/Raster.h"

namespace native {

class BitmapData;
class DisplayObject;
class DrawList;
class Tilesheet;

// Draws display objects and their primitives into one target: a bitmap, or pixels it does not own (a window's
// surface). Display objects call these from their _renderContent hook (a text field draws its glyph bitmap with
// drawBitmap).
class Renderer {
public:
    explicit Renderer(BitmapData& target);
    // Draws into pixels owned elsewhere; nothing is marked changed.
    explicit Renderer(const PixelSurface& target);
    // Records the drawing into `list` instead of doing it (see DrawList); the target's size still bounds it.
    Renderer(BitmapData& target, DrawList& list);
    Renderer(const PixelSurface& target, DrawList& list);

    // The whole target as a clip rectangle.
    PixelRect bounds() const;

    // Draws an object and its children; `parent` is the state of the space the object sits in. With
    // ownTransform false the object's own position, scale, rotation, alpha and visibility are skipped (drawing an
    // object into a bitmap).
    void renderObject(const DisplayObject& object, const RenderState& parent, bool ownTransform = true);

    // A bitmap through the state's matrix, colour transform and blend mode; `source` picks part of it.
    void drawBitmap(const BitmapData& bitmap, const RenderState& state, bool smooth, const PixelRect* source = nullptr);
    // Fills polygons (each contour of x, y pairs, closed) given in local coordinates with a straight ARGB colour,
    // by the even-odd rule or, with nonZero, the non-zero winding rule.
    void fillPolygons(const std::vector<std::vector<double>>& contours, std::uint32_t argb, const RenderState& state,
                      bool nonZero = false);
    // A tile batch (see Tilesheet::drawTiles for the record layout).
    void drawTiles(const Tilesheet& sheet, const std::vector<double>& data, bool smooth, int flags,
                   const RenderState& state);

private:
    friend class DrawList;

    // Draws texels prepared by drawBitmap.
    void _drawTexture(const Raster::Texture& tex, const RenderState& state, bool smooth);
    // Marks the target changed after a draw (see BitmapData::_touch), unless a band replay leaves that to its caller.
    void _changed();
    // The pixels drawn into; a bitmap's are asked for at each draw.
    PixelSurface _pixels() const;

    BitmapData* _bitmap = nullptr;  // the target when it is a bitmap
    PixelSurface _surface;          // the target otherwise
    DrawList* _list = nullptr;  // set while recording
    bool _markChanges = true;
};

}  // namespace native
