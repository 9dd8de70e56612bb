/*
 * Declares Bitmap, a DisplayObject whose content is a shared BitmapData at its origin. It carries
 * pixel snapping and smoothing choices and overrides the drawing, bounds and hit-test hooks.
 */
#pragma once
#include <memory>

#include "platform/display/BitmapData.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/PixelSnapping.h"

namespace native {

// A display object showing a BitmapData with its top-left at the object's origin.
class Bitmap : public DisplayObject {
public:
    explicit Bitmap(std::shared_ptr<BitmapData> bitmapData = nullptr, PixelSnapping pixelSnapping = PixelSnapping::AUTO,
                    bool smoothing = false);

    // Shared with other owners; when it is null or disposed, the object has no content.
    std::shared_ptr<BitmapData> bitmapData;
    PixelSnapping pixelSnapping;
    bool smoothing;

    void _renderContent(Renderer& renderer, const RenderState& state) const override;
    bool _contentBounds(Rectangle& out) const override;
    bool _hitContent(double localX, double localY) const override;
};

using BitmapPtr = std::shared_ptr<Bitmap>;

}  // namespace native
