#pragma once
#include <cstdint>
#include <vector>

#include "platform/display/BlendMode.h"
#include "platform/geom/Matrix.h"
#include "platform/render/PixelRect.h"

namespace native {

class BitmapData;

// Scanline filling of polygons: a pixel is filled when its centre is inside by the chosen rule.
class PolygonFill {
public:
    // Contours are x, y pairs in local space (closed implicitly), placed by `matrix`.
    static void fill(BitmapData& target, const PixelRect& clip, const std::vector<std::vector<double>>& contours,
                     const Matrix& matrix, std::uint32_t argb, BlendMode mode, bool nonZero);
};

}  // namespace native
