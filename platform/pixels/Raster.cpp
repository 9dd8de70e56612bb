#include "platform/pixels/Raster.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/geom/BoundsAccumulator.h"
#include "platform/pixels/Blend.h"
#include "platform/pixels/SpanBlend.h"
#include "platform/pixels/TexelGather.h"

namespace native {

namespace {

// Texel coordinates of a target point: u = u0 + ux*X + uy*Y, v = v0 + vx*X + vy*Y; rux and rvx are 1/ux and
// 1/vx (0 when those are 0).
struct Inverse {
    double u0, ux, uy, v0, vx, vy;
    double rux, rvx;
};

// floor and ceil of values already kept within +-1e9, without a library call.
inline int floorInt(double v) {
    int i = static_cast<int>(v);
    return i - (v < i);
}
inline int ceilInt(double v) {
    int i = static_cast<int>(v);
    return i + (v > i);
}

// A pixel index from a coordinate that may be far outside any picture.
double bounded(double v) { return std::clamp(v, -1.0e9, 1.0e9); }
int toPixel(double v) { return static_cast<int>(bounded(v)); }

// Narrows [x0, x1) to the pixels whose centre Xc = X + 0.5 gives lo <= base + step*Xc < hi (inv = 1 / step).
inline void narrow(double base, double step, double inv, double lo, double hi, int& x0, int& x1) {
    if (step == 0) {
        if (!(base >= lo && base < hi)) x1 = x0;
        return;
    }
    double a = bounded((lo - base) * inv - 0.5), b = bounded((hi - base) * inv - 0.5);
    if (step > 0) {
        x0 = std::max(x0, ceilInt(a));
        x1 = std::min(x1, ceilInt(b));
    } else {
        x0 = std::max(x0, floorInt(b) + 1);
        x1 = std::min(x1, floorInt(a) + 1);
    }
}

// 16.16 fixed point (coordinates here stay far inside the 64-bit range).
inline std::int64_t fixed(double v) { return static_cast<std::int64_t>(bounded(v) * 65536.0 + 0.5); }

// The two texel rows a smoothed sample at v falls between, and its weight towards the second.
struct SampleRows {
    const std::uint32_t* r0;
    const std::uint32_t* r1;
    std::uint32_t fy;
};

inline SampleRows sampleRows(const Raster::Texture& tex, std::int64_t v) {
    const PixelRect& a = tex.area;
    std::int64_t vv = v - 32768;
    int iy0 = static_cast<int>(vv >> 16);
    int iy1 = std::clamp(iy0 + 1, a.y0, a.y1 - 1);
    iy0 = std::clamp(iy0, a.y0, a.y1 - 1);
    return {tex.pixels + static_cast<std::ptrdiff_t>(iy0) * tex.stride,
            tex.pixels + static_cast<std::ptrdiff_t>(iy1) * tex.stride, static_cast<std::uint32_t>((vv >> 8) & 0xFF)};
}

// Interpolates four straight texels of the two rows at u, weighting colours by their alpha so transparent texels
// add no colour.
inline std::uint32_t bilinearIn(const Raster::Texture& tex, const SampleRows& rows, std::int64_t u) {
    const PixelRect& a = tex.area;
    std::int64_t uu = u - 32768;
    int ix0 = static_cast<int>(uu >> 16);
    const std::uint32_t fx = static_cast<std::uint32_t>((uu >> 8) & 0xFF), fy = rows.fy;
    int ix1 = std::clamp(ix0 + 1, a.x0, a.x1 - 1);
    ix0 = std::clamp(ix0, a.x0, a.x1 - 1);
    std::uint32_t t[4] = {rows.r0[ix0], rows.r0[ix1], rows.r1[ix0], rows.r1[ix1]};
    std::uint32_t w[4] = {(256 - fx) * (256 - fy), fx * (256 - fy), (256 - fx) * fy, fx * fy};  // sum 65536
    // One colour under varying alpha (shadows, soft edges): the alpha-weighted mean below gives that colour back
    // exactly, so only the alpha is worked out.
    const std::uint32_t rgb = t[0] & 0xFFFFFFu;
    if ((((t[1] ^ rgb) | (t[2] ^ rgb) | (t[3] ^ rgb)) & 0xFFFFFFu) == 0) {
        std::uint32_t sa = 0;  // at most 65536 x 255
        for (int i = 0; i < 4; ++i) sa += w[i] * (t[i] >> 24);
        return sa == 0 ? 0 : (((sa + 32768) >> 16) << 24) | rgb;
    }
    std::uint64_t sa = 0, sr = 0, sg = 0, sb = 0;
    for (int i = 0; i < 4; ++i) {
        std::uint64_t wa = static_cast<std::uint64_t>(w[i]) * (t[i] >> 24);
        sa += wa;
        sr += wa * ((t[i] >> 16) & 0xFF);
        sg += wa * ((t[i] >> 8) & 0xFF);
        sb += wa * (t[i] & 0xFF);
    }
    if (sa == 0) return 0;
    std::uint32_t outA = static_cast<std::uint32_t>((sa + 32768) >> 16);
    double scale = 1.0 / static_cast<double>(sa);
    auto c = [&](std::uint64_t s) {
        return std::min<std::uint32_t>(255, static_cast<std::uint32_t>(static_cast<double>(s) * scale + 0.5));
    };
    return (outA << 24) | (c(sr) << 16) | (c(sg) << 8) | c(sb);
}

inline std::uint32_t bilinear(const Raster::Texture& tex, std::int64_t u, std::int64_t v) {
    return bilinearIn(tex, sampleRows(tex, v), u);
}

enum class Path { UNIT, AXIS, GENERAL, SMOOTH };

// Whether a texel of alpha 0 through the op leaves an opaque target as it is, normal or additive: its alpha stays 0,
// so it weighs nothing.
template <ColorOp::Kind K>
bool clearStaysClear(const ColorOp& op) {
    return K != ColorOp::FULL || op.ao <= 0;
}

// Of a run of n pixels reading texel (u + du * i) >> 16, clamped into [lo, hi], the pixels [i0, i1) whose texel lies
// in [g0, g1) (a part of [lo, hi]). The texel index only grows (or only falls) along the run, so they are one range.
void clearPixels(std::int64_t u, std::int64_t du, int n, int lo, int hi, int g0, int g1, int& i0, int& i1) {
    // Fixed-point bounds of the run, open where it reaches the clamped end (clamped texels are then inside).
    constexpr std::int64_t FAR = std::numeric_limits<std::int64_t>::max() / 4;
    const std::int64_t low = g0 <= lo ? -FAR : std::int64_t(g0) << 16, high = g1 > hi ? FAR : std::int64_t(g1) << 16;
    auto inside = [&](std::int64_t f) { return f >= low && f < high; };
    i0 = i1 = 0;
    if (du == 0) {
        if (inside(u)) i1 = n;
        return;
    }
    // The first i with u + du * i >= bound (du > 0), or < bound (du < 0), within [0, n].
    auto firstPast = [&](std::int64_t bound, bool rising) -> std::int64_t {
        if (bound == FAR) return rising ? n : 0;
        if (bound == -FAR) return rising ? 0 : n;
        std::int64_t d = bound - u;
        std::int64_t i;
        if (rising)  // smallest i with du * i >= d
            i = d <= 0 ? 0 : (d + du - 1) / du;
        else  // smallest i with u + du * i < bound, i.e. (-du) * i > -d
            i = -d < 0 ? 0 : (-d) / (-du) + 1;
        return std::clamp<std::int64_t>(i, 0, n);
    };
    if (du > 0) {
        i0 = static_cast<int>(firstPast(low, true));
        i1 = static_cast<int>(firstPast(high, true));
    } else {
        i0 = static_cast<int>(firstPast(high, false));
        i1 = static_cast<int>(firstPast(low, false));
    }
    if (i1 < i0) i1 = i0;
}

// Nearest sampling onto an opaque target with normal or additive blending: the hot path of every frame. Each row's
// run is found exactly, its texels are fetched (in place for unscaled tiles, gathered otherwise) and blended as a
// run.
template <Path P, BlendMode M, ColorOp::Kind K>
void fastQuad(std::uint32_t* target, int targetWidth, const Raster::Texture& tex, const Inverse& inv,
              const PixelRect& box, const ColorOp& op) {
    constexpr int CHUNK = 256;
    std::uint32_t gathered[CHUNK];
    const PixelRect& area = tex.area;
    for (int y = box.y0; y < box.y1; ++y) {
        double yc = y + 0.5;
        double ub = inv.u0 + inv.uy * yc, vb = inv.v0 + inv.vy * yc;
        int x0 = box.x0, x1 = box.x1;
        narrow(ub, inv.ux, inv.rux, area.x0, area.x1, x0, x1);
        if constexpr (P == Path::GENERAL || P == Path::SMOOTH) {
            narrow(vb, inv.vx, inv.rvx, area.y0, area.y1, x0, x1);
        } else {
            if (!(vb >= area.y0 && vb < area.y1)) continue;
        }
        if (x0 >= x1) continue;
        std::uint32_t* out = target + static_cast<std::ptrdiff_t>(y) * targetWidth;
        if constexpr (P == Path::UNIT) {
            const std::uint32_t* row =
                tex.pixels + static_cast<std::ptrdiff_t>(std::clamp(floorInt(vb), area.y0, area.y1 - 1)) * tex.stride;
            int offset = floorInt(ub + x0 + 0.5) - x0;
            x0 = std::max(x0, area.x0 - offset);
            x1 = std::min(x1, area.x1 - offset);
            if (x0 < x1) SpanBlend::run<M, K>(out + x0, row + offset + x0, x1 - x0, op);
        } else if constexpr (P == Path::AXIS) {
            const int ty = std::clamp(floorInt(vb), area.y0, area.y1 - 1);
            const std::uint32_t* row = tex.pixels + static_cast<std::ptrdiff_t>(ty) * tex.stride;
            std::int64_t u = fixed(ub + inv.ux * (x0 + 0.5)), du = fixed(inv.ux);
            // Pixels reading only the row's clear run are passed over: the rest is drawn as two parts.
            int skip0 = x1 - x0, skip1 = x1 - x0;
            if (tex.clearRuns && clearStaysClear<K>(op)) {
                const Raster::ClearRun& run = tex.clearRuns[ty];
                const int g0 = std::max(run.x0, area.x0), g1 = std::min(run.x1, area.x1);
                if (g0 < g1) clearPixels(u, du, x1 - x0, area.x0, area.x1 - 1, g0, g1, skip0, skip1);
            }
            for (int x = x0; x < x1;) {
                if (x == x0 + skip0 && skip1 > skip0) {
                    u += du * (skip1 - skip0);
                    x = x0 + skip1;
                    if (x >= x1) break;
                }
                int n = std::min(CHUNK, x1 - x);
                if (x < x0 + skip0) n = std::min(n, x0 + skip0 - x);
                TexelGather::row(row, area.x0, area.x1 - 1, u, du, n, gathered);
                u += du * n;
                SpanBlend::run<M, K>(out + x, gathered, n, op);
                x += n;
            }
        } else if constexpr (P == Path::SMOOTH) {
            std::int64_t u = fixed(ub + inv.ux * (x0 + 0.5)), du = fixed(inv.ux);
            std::int64_t v = fixed(vb + inv.vx * (x0 + 0.5)), dv = fixed(inv.vx);
            // Unturned, a row samples between the same two texel rows throughout.
            const SampleRows rows = sampleRows(tex, v);
            for (int x = x0; x < x1; x += CHUNK) {
                int n = std::min(CHUNK, x1 - x);
                if (dv == 0) {
                    for (int i = 0; i < n; ++i, u += du) gathered[i] = bilinearIn(tex, rows, u);
                } else {
                    for (int i = 0; i < n; ++i, u += du, v += dv) gathered[i] = bilinear(tex, u, v);
                }
                SpanBlend::run<M, K>(out + x, gathered, n, op);
            }
        } else {
            std::int64_t u = fixed(ub + inv.ux * (x0 + 0.5)), du = fixed(inv.ux);
            std::int64_t v = fixed(vb + inv.vx * (x0 + 0.5)), dv = fixed(inv.vx);
            for (int x = x0; x < x1; x += CHUNK) {
                int n = std::min(CHUNK, x1 - x);
                TexelGather::general(tex.pixels, tex.stride, area, u, du, v, dv, n, gathered);
                u += du * n;
                v += dv * n;
                SpanBlend::run<M, K>(out + x, gathered, n, op);
            }
        }
    }
}

using FastFn = void (*)(std::uint32_t*, int, const Raster::Texture&, const Inverse&, const PixelRect&,
                        const ColorOp&);

template <Path P, BlendMode M>
FastFn pickKind(ColorOp::Kind k) {
    switch (k) {
        case ColorOp::ALPHA: return &fastQuad<P, M, ColorOp::ALPHA>;
        case ColorOp::TINT: return &fastQuad<P, M, ColorOp::TINT>;
        case ColorOp::FULL: break;
    }
    return &fastQuad<P, M, ColorOp::FULL>;
}

template <Path P>
FastFn pickBlend(BlendMode m, ColorOp::Kind k) {
    return m == BlendMode::ADD ? pickKind<P, BlendMode::ADD>(k) : pickKind<P, BlendMode::NORMAL>(k);
}

// Every other case: transparent targets and the less common blend modes, nearest or smoothed.
void genericQuad(const PixelSurface& target, const Raster::Texture& tex, const Inverse& inv, const PixelRect& box,
                 const ColorOp& op, BlendMode mode, bool smooth) {
    const PixelRect& area = tex.area;
    bool opaque = target.opaque;
    std::uint32_t* pixels = target.pixels;
    int width = target.stride;
    for (int y = box.y0; y < box.y1; ++y) {
        double yc = y + 0.5;
        double ub = inv.u0 + inv.uy * yc, vb = inv.v0 + inv.vy * yc;
        int x0 = box.x0, x1 = box.x1;
        narrow(ub, inv.ux, inv.rux, area.x0, area.x1, x0, x1);
        narrow(vb, inv.vx, inv.rvx, area.y0, area.y1, x0, x1);
        if (x0 >= x1) continue;
        std::uint32_t* out = pixels + static_cast<std::ptrdiff_t>(y) * width;
        std::int64_t u = fixed(ub + inv.ux * (x0 + 0.5)), du = fixed(inv.ux);
        std::int64_t v = fixed(vb + inv.vx * (x0 + 0.5)), dv = fixed(inv.vx);
        for (int x = x0; x < x1; ++x, u += du, v += dv) {
            std::uint32_t t =
                smooth ? bilinear(tex, u, v)
                       : tex.pixels[static_cast<std::ptrdiff_t>(TexelGather::clampIndex(v, area.y0, area.y1 - 1)) *
                                        tex.stride +
                                    TexelGather::clampIndex(u, area.x0, area.x1 - 1)];
            out[x] = blend::general(out[x], op.apply(t), mode, opaque);
        }
    }
}

}  // namespace

void Raster::texturedQuad(const PixelSurface& target, const PixelRect& clip, const Texture& tex, const Matrix& m,
                          const ColorOp& colour, BlendMode mode, bool smooth) {
    std::uint32_t* pixels = target.pixels;
    if (!pixels || !tex.pixels || tex.area.empty() || colour.invisible()) return;
    double det = m.a * m.d - m.b * m.c;
    if (det == 0 || !std::isfinite(det) || !std::isfinite(m.tx) || !std::isfinite(m.ty)) return;

    // Pixels the quad may touch: its bounding box, clipped.
    const PixelRect& a = tex.area;
    double xs[4] = {double(a.x0), double(a.x1), double(a.x0), double(a.x1)};
    double ys[4] = {double(a.y0), double(a.y0), double(a.y1), double(a.y1)};
    BoundsAccumulator corners;
    for (int i = 0; i < 4; ++i) corners.add(m.mapX(xs[i], ys[i]), m.mapY(xs[i], ys[i]));
    // Generous on the far side: a centre lying exactly on it may still be inside (the exact test is per row).
    PixelRect box{toPixel(std::ceil(corners.minX - 0.5)), toPixel(std::ceil(corners.minY - 0.5)),
                  toPixel(std::floor(corners.maxX - 0.5)) + 1, toPixel(std::floor(corners.maxY - 0.5)) + 1};
    box = box.intersect(clip).intersect(PixelRect{0, 0, target.width, target.height});
    if (box.empty()) return;

    // Inverse: texel = M^-1 (X - tx, Y - ty).
    Inverse inv;
    inv.ux = m.d / det;
    inv.uy = -m.c / det;
    inv.vx = -m.b / det;
    inv.vy = m.a / det;
    inv.u0 = -(inv.ux * m.tx + inv.uy * m.ty);
    inv.v0 = -(inv.vx * m.tx + inv.vy * m.ty);
    inv.rux = inv.ux != 0 ? 1 / inv.ux : 0;
    inv.rvx = inv.vx != 0 ? 1 / inv.vx : 0;

    bool fast = target.opaque && (mode == BlendMode::NORMAL || mode == BlendMode::ADD);
    if (fast) {
        FastFn fn;
        if (smooth)
            fn = pickBlend<Path::SMOOTH>(mode, colour.kind);
        else if (inv.uy == 0 && inv.vx == 0)
            fn = inv.ux == 1 && inv.vy == 1 ? pickBlend<Path::UNIT>(mode, colour.kind)
                                            : pickBlend<Path::AXIS>(mode, colour.kind);
        else
            fn = pickBlend<Path::GENERAL>(mode, colour.kind);
        fn(pixels, target.stride, tex, inv, box, colour);
    } else {
        genericQuad(target, tex, inv, box, colour, mode, smooth);
    }
}

void Raster::findClearRuns(const std::uint32_t* pixels, int width, int height, ClearRun* runs) {
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y) * width;
        ClearRun best;
        for (int x = 0; x < width;) {
            if (row[x] >> 24) {
                ++x;
                continue;
            }
            int end = x + 1;
            while (end < width && (row[end] >> 24) == 0) ++end;
            if (end - x > best.x1 - best.x0) best = {x, end};
            x = end;
        }
        runs[y] = best;
    }
}

void Raster::solidSpan(const PixelSurface& target, int y, int x0, int x1, std::uint32_t argb, BlendMode mode) {
    std::uint32_t* pixels = target.pixels;
    if (!pixels || x0 >= x1) return;
    std::uint32_t* out = pixels + static_cast<std::ptrdiff_t>(y) * target.stride;
    bool opaque = target.opaque;
    std::uint32_t sa = argb >> 24;
    if (opaque && mode == BlendMode::NORMAL) {
        if (sa == 255)
            std::fill(out + x0, out + x1, argb);
        else
            for (int x = x0; x < x1; ++x) out[x] = blend::overOpaque(out[x], argb, sa);
    } else {
        for (int x = x0; x < x1; ++x) out[x] = blend::general(out[x], argb, mode, opaque);
    }
}

}  // namespace native
