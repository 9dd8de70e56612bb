/*
 * Turns floating-point colour transform values into the integer ColorOp form and applies that form
 * to one straight ARGB colour. Multipliers become 1/256 fixed point capped at 256 times, and
 * offsets are rounded and capped at plus or minus 512. Both builders set the fields first and then
 * call classify, so that kind matches them.
 */
#include "platform/pixels/ColorOp.h"

#include <algorithm>
#include <cmath>

#include "platform/geom/ColorTransform.h"

namespace native {

namespace {

// Not-positive and NaN multipliers give 0, and large ones stop at 65536. For example 0.5 gives
// 128, 1.0 gives 256 and 300 gives 65536.
int multiplier(double m) {
    if (!(m > 0)) return 0;  // also NaN
    return static_cast<int>(std::lround(std::min(m, 256.0) * 256.0));
}

// Rounds to the nearest whole step, so 1000 gives 512 and -0.4 gives 0.
int offset(double o) {
    if (std::isnan(o)) return 0;
    return static_cast<int>(std::lround(std::clamp(o, -512.0, 512.0)));
}

int clampChannel(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

}  // namespace

ColorOp ColorOp::from(const ColorTransform& ct) {
    ColorOp op;
    op.rm = multiplier(ct.redMultiplier);
    op.gm = multiplier(ct.greenMultiplier);
    op.bm = multiplier(ct.blueMultiplier);
    op.am = multiplier(ct.alphaMultiplier);
    op.ro = offset(ct.redOffset);
    op.go = offset(ct.greenOffset);
    op.bo = offset(ct.blueOffset);
    op.ao = offset(ct.alphaOffset);
    op.classify();
    return op;
}

// Offsets keep their default of 0, so the result is FULL only when some factor is above 1.0.
ColorOp ColorOp::tint(double r, double g, double b, double a) {
    ColorOp op;
    op.rm = multiplier(r);
    op.gm = multiplier(g);
    op.bm = multiplier(b);
    op.am = multiplier(a);
    op.classify();
    return op;
}

void ColorOp::classify() {
    bool noOffsets = ro == 0 && go == 0 && bo == 0 && ao == 0;
    // ALPHA is tested before TINT, so an op that changes only alpha gets the cheaper kind.
    if (noOffsets && rm == 256 && gm == 256 && bm == 256 && am <= 256)
        kind = ALPHA;
    else if (noOffsets && rm <= 256 && gm <= 256 && bm <= 256 && am <= 256)
        kind = TINT;
    else
        kind = FULL;
}

std::uint32_t ColorOp::apply(std::uint32_t c) const {
    // The rounded product is 0..255 before the offset is added. For example alpha 200 with am 128
    // gives (25600 + 128) >> 8 = 100. Even 255 * 65536 fits in an int.
    int a = clampChannel(((static_cast<int>(c >> 24) * am + 128) >> 8) + ao);
    int r = clampChannel(((static_cast<int>((c >> 16) & 0xFF) * rm + 128) >> 8) + ro);
    int g = clampChannel(((static_cast<int>((c >> 8) & 0xFF) * gm + 128) >> 8) + go);
    int b = clampChannel(((static_cast<int>(c & 0xFF) * bm + 128) >> 8) + bo);
    return (static_cast<std::uint32_t>(a) << 24) | (static_cast<std::uint32_t>(r) << 16) |
           (static_cast<std::uint32_t>(g) << 8) | static_cast<std::uint32_t>(b);
}

}  // namespace native
