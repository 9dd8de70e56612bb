#pragma once
#include "platform/pixels/BlendMode.h"
#include "platform/geom/ColorTransform.h"
#include "platform/geom/Matrix.h"
#include "platform/pixels/PixelRect.h"

namespace native {

// What a display object draws with: its transform from local coordinates to target pixels, the colour transform
// gathered down the tree (alpha multiplies into alphaMultiplier), the pixels it may touch, and its blend mode.
struct RenderState {
    Matrix matrix;
    ColorTransform color;
    PixelRect clip;
    BlendMode blend = BlendMode::NORMAL;
};

}  // namespace native
