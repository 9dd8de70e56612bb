#pragma once
#include <cstdint>
#include <vector>

#include "platform/pixels/BlendMode.h"
#include "platform/geom/Matrix.h"
#include "platform/pixels/PixelRect.h"
#include "platform/pixels/PixelSurface.h"

namespace native {

// Scanline filling of polygons: a pixel is filled when its centre is inside by the chosen rule.
class PolygonFill {
public:
    // Contours are x, y pairs in local space (closed implicitly), placed by `matrix`.
    static void fill(const PixelSurface& target, const PixelRect& clip, const std::vector<std::vector<double>>& contours,
                     const Matrix& matrix, std::uint32_t argb, BlendMode mode, bool nonZero);
};

}  // namespace native
