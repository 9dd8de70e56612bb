#pragma once
#include <cstdint>

namespace native {

class ColorTransform;

// A colour transform in integer form for the pixel loops: multipliers in 1/256 steps (256 = unchanged), offsets
// in channel units. `kind` says how much of it the loops must do.
struct ColorOp {
    enum Kind {
        ALPHA,  // red, green and blue unchanged; alpha multiplied (am <= 256)
        TINT,   // every multiplier <= 256 and no offsets
        FULL,   // anything else: results clamped to 0..255
    };
    int rm = 256, gm = 256, bm = 256, am = 256;
    int ro = 0, go = 0, bo = 0, ao = 0;
    Kind kind = ALPHA;

    static ColorOp from(const ColorTransform& ct);
    // Tint and alpha as drawTiles passes them.
    static ColorOp tint(double r, double g, double b, double a);
    // Sorts the op into the cheapest kind that does it exactly.
    void classify();
    // Whether nothing drawn through it can show (alpha multiplier and offset leave alpha at 0).
    bool invisible() const { return am <= 0 && ao <= 0; }
    // A straight ARGB colour through the op.
    std::uint32_t apply(std::uint32_t argb) const;
};

}  // namespace native
