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
    // The widest run [x0, x1) of fully transparent texels in one row of a picture (empty when there is none).
    struct ClearRun {
        int x0 = 0, x1 = 0;
    };

    // Texels a quad may read: a rectangle of a straight ARGB picture.
    struct Texture {
        const std::uint32_t* pixels;
        int stride;      // pixels per row
        PixelRect area;  // the part that may be read (clipped to the picture)
        // One per picture row, or null: scaled draws pass over target pixels that would only read these texels
        // where that leaves the target exactly as drawing them would.
        const ClearRun* clearRuns;
    };

    // The clear run of each of the picture's rows.
    static void findClearRuns(const std::uint32_t* pixels, int width, int height, ClearRun* runs);

    // Draws the texture's area placed by `toTarget` (texel coordinates to target pixels). Nearest sampling reads the
    // texel under the mapped pixel centre; smoothed sampling interpolates the four nearest texels, clamped to the
    // area, so nothing outside it ever shows. Colour passes through `colour`, then blends with `mode`.
    static void texturedQuad(const PixelSurface& target, const PixelRect& clip, const Texture& texture,
                             const Matrix& toTarget, const ColorOp& colour, BlendMode mode, bool smooth);

    // Blends one straight ARGB colour over a horizontal run of pixels [x0, x1) of row y (already clipped).
    static void solidSpan(const PixelSurface& target, int y, int x0, int x1, std::uint32_t argb, BlendMode mode);
};

}  // namespace native
