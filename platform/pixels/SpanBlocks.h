#pragma once
#include <cstdint>

#include "platform/pixels/BlendMode.h"
#include "platform/pixels/ColorOp.h"

namespace native {

// The vector loop of SpanBlend, written once for any register width. Lanes supplies the register type `Vec`, its
// width in pixels and thin wrappers of the integer instructions; its file decides which instruction set they compile
// to. The arithmetic is the same lane for lane at every width, so every width gives the per-pixel result.
template <class Lanes>
class SpanBlocks {
public:
    // Blends whole blocks of Lanes::width pixels from the start of the run; returns how many pixels it did.
    template <BlendMode M, ColorOp::Kind K>
    static int run(std::uint32_t* out, const std::uint32_t* src, int n, const ColorOp& op) {
        using Vec = typename Lanes::Vec;
        const Vec zero = Lanes::zero();
        const Vec alphaMask = Lanes::set32(static_cast<int>(0xFF000000u));
        const Vec half = Lanes::set16(128);
        const Vec full = Lanes::set16(256);
        // Per 16-bit lane, in memory order of a pixel's bytes: blue, green, red, alpha.
        const Vec mul = Lanes::pixelPattern(static_cast<short>(op.bm), static_cast<short>(op.gm),
                                            static_cast<short>(op.rm), static_cast<short>(op.am));
        // Normal blending with the alpha untouched: an opaque texel replaces the pixel, so a block of them is a store.
        const bool opaqueStores = M == BlendMode::NORMAL && K == ColorOp::ALPHA && op.am == 256;
        int i = 0;
        for (; i + Lanes::width <= n; i += Lanes::width) {
            const Vec s = Lanes::load(src + i);
            const Vec sa = Lanes::bitAnd(s, alphaMask);
            // A block of clear texels changes nothing.
            if (Lanes::allEqual32(sa, zero)) continue;
            if (opaqueStores && Lanes::allEqual32(sa, alphaMask)) {
                Lanes::store(out + i, s);
                continue;
            }
            const Vec d = Lanes::load(out + i);
            const Vec slo = scale(Lanes::unpackLo8(s, zero), mul, half);
            const Vec shi = scale(Lanes::unpackHi8(s, zero), mul, half);
            const Vec wlo = weight(slo), whi = weight(shi);
            Vec result;
            if constexpr (M == BlendMode::ADD) {
                result = Lanes::addSaturate8(d, Lanes::pack16(scale(slo, wlo, half), scale(shi, whi, half)));
            } else {
                const Vec lo = mix(slo, Lanes::unpackLo8(d, zero), wlo, full, half);
                const Vec hi = mix(shi, Lanes::unpackHi8(d, zero), whi, full, half);
                result = Lanes::pack16(lo, hi);
            }
            Lanes::store(out + i, Lanes::bitOr(result, alphaMask));
        }
        return i;
    }

private:
    using Vec = typename Lanes::Vec;

    // (a * b + 128) >> 8 in every 16-bit lane.
    static Vec scale(Vec a, Vec b, Vec half) {
        return Lanes::template shiftRight16<8>(Lanes::add16(Lanes::mul16(a, b), half));
    }
    // Each pixel's alpha in all four of its lanes, stretched from 0..255 to 0..256.
    static Vec weight(Vec c) {
        const Vec w = Lanes::broadcastAlpha(c);
        return Lanes::add16(w, Lanes::template shiftRight16<7>(w));
    }
    // (s * w + d * (256 - w) + 128) >> 8 in every 16-bit lane.
    static Vec mix(Vec s, Vec d, Vec w, Vec full, Vec half) {
        return Lanes::template shiftRight16<8>(
            Lanes::add16(Lanes::add16(Lanes::mul16(s, w), Lanes::mul16(d, Lanes::sub16(full, w))), half));
    }
};

}  // namespace native
