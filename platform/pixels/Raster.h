#pragma once
#include <cstdint>

#include "platform/pixels/BlendMode.h"
#include "platform/geom/Matrix.h"
#include "platform/pixels/ColorOp.h"
#include "platform/pixels/PixelRect.h"
#include "platform/pixels/PixelSurface.h"

namespace native {

// The software rasteriser's two primitives. A pixel is covered when its centre lies inside the shape.
class Raster {
public:
    // Texels a quad may read: a rectangle of a straight ARGB picture.
    struct Texture {
        const std::uint32_t* pixels;
        int stride;      // pixels per row
        PixelRect area;  // the part that may be read (clipped to the picture)
    };

    // Draws the texture's area placed by `toTarget` (texel coordinates to target pixels). Nearest sampling reads the
    // texel under the mapped pixel centre; smoothed sampling interpolates the four nearest texels, clamped to the
    // area, so nothing outside it ever shows. Colour passes through `colour`, then blends with `mode`.
    static void texturedQuad(const PixelSurface& target, const PixelRect& clip, const Texture& texture,
                             const Matrix& toTarget, const ColorOp& colour, BlendMode mode, bool smooth);

    // Blends one straight ARGB colour over a horizontal run of pixels [x0, x1) of row y (already clipped).
    static void solidSpan(const PixelSurface& target, int y, int x0, int x1, std::uint32_t argb, BlendMode mode);
};

}  // namespace native
