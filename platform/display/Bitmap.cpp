/*
 * Draws a Bitmap's shared BitmapData through the Renderer, optionally snapping the translation to
 * whole pixels. Bounds and hit tests both use the bitmap's rectangle at the local origin. A null
 * or disposed bitmap draws nothing, has no bounds and is never hit.
 */
#include "platform/display/Bitmap.h"

#include <cmath>

#include "platform/display/Renderer.h"
#include "runtime/ClassInfo.h"

namespace native {

Bitmap::Bitmap(std::shared_ptr<BitmapData> data, PixelSnapping snapping, bool smooth)
    : bitmapData(std::move(data)), pixelSnapping(snapping), smoothing(smooth) {}

void Bitmap::_renderContent(Renderer& renderer, const RenderState& state) const {
    if (!bitmapData || bitmapData->isDisposed()) return;
    const Matrix& m = state.matrix;
    // Exact comparisons: any rotation, scale or skew, however small, turns AUTO snapping off.
    bool translationOnly = m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1;
    // For example, tx 10.6 and ty 3.4 under ALWAYS draw at 11 and 3. Only the copied state is
    // changed.
    if (pixelSnapping == PixelSnapping::ALWAYS || (pixelSnapping == PixelSnapping::AUTO && translationOnly)) {
        RenderState snapped = state;
        snapped.matrix.tx = std::round(m.tx);
        snapped.matrix.ty = std::round(m.ty);
        renderer.drawBitmap(*bitmapData, snapped, smoothing);
        return;
    }
    renderer.drawBitmap(*bitmapData, state, smoothing);
}

bool Bitmap::_contentBounds(Rectangle& out) const {
    if (!bitmapData || bitmapData->isDisposed()) return false;
    // Local bounds from (0, 0) to the bitmap's current width and height.
    out = Rectangle(0, 0, bitmapData->get_width(), bitmapData->get_height());
    return true;
}

bool Bitmap::_hitContent(double localX, double localY) const {
    Rectangle r;
    // The hit test reuses the content bounds, so its edge rule is that of Rectangle::contains.
    return _contentBounds(r) && r.contains(localX, localY);
}

// Only bitmapData and smoothing are exposed to the runtime; pixelSnapping is not.
RT_CLASS(Bitmap, DisplayObject, "native.display.Bitmap") {
    c.field("bitmapData", &Bitmap::bitmapData).field("smoothing", &Bitmap::smoothing);
}

}  // namespace native
