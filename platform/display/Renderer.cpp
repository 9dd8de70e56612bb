#include "platform/display/Renderer.h"

#include <cmath>

#include "platform/display/BitmapData.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Tilesheet.h"
#include "platform/pixels/ColorOp.h"
#include "platform/display/DrawList.h"
#include "platform/geom/BoundsAccumulator.h"
#include "platform/pixels/PolygonFill.h"
#include "platform/pixels/Raster.h"
#include "platform/pixels/RenderThreads.h"

namespace native {

namespace {

// Pixels whose centres lie inside the bounding box of a rectangle after a transform.
PixelRect coveredPixels(const Rectangle& r, const Matrix& m) {
    double x0, y0, x1, y1;
    m.mapBounds(r.x, r.y, r.width, r.height, x0, y0, x1, y1);
    auto edge = [](double v) { return static_cast<int>(std::clamp(std::ceil(v - 0.5), -1.0e9, 1.0e9)); };
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) return {};
    return {edge(x0), edge(y0), edge(x1), edge(y1)};
}

// Records of a tile batch placed by one render thread at a time: fewer are placed on the calling thread.
constexpr std::size_t PLACED_PER_SHARE = 1024;

// A tile of a recorded batch: its texels, placement and colour.
struct TileQuad {
    PixelRect area;
    Matrix matrix;
    ColorOp op;
};

// The extent of a recorded tile's rows: a quad lying wholly more than a pixel above or below a band draws nothing in
// it. Kept apart from the quads so that a band's pass over them reads little memory.
struct TileRows {
    double top, bottom;
};

TileRows rowsOf(const PixelRect& area, const Matrix& m) {
    double top = INFINITY, bottom = -INFINITY;
    for (int x : {area.x0, area.x1})
        for (int y : {area.y0, area.y1}) {
            double py = m.mapY(x, y);
            // Left to the rasteriser, which rejects what it cannot place.
            if (!std::isfinite(py)) return {-INFINITY, INFINITY};
            top = std::min(top, py);
            bottom = std::max(bottom, py);
        }
    return {top, bottom};
}

// Whether a draw of the bitmap through m samples the nearest texels of rows stretched along the axes, where passing
// over clear runs pays for finding them (see Raster::Texture). Opaque bitmaps have none.
bool magnifiedOnAxes(const BitmapData& bitmap, const Matrix& m, bool smooth) {
    return !smooth && bitmap.get_transparent() && m.b == 0 && m.c == 0 && std::abs(m.a * m.d) > 1;
}

// Pixels a fill of one colour sets outright: those whose centres lie strictly inside the contours when they are one
// rectangle along the axes (corners in turn, repeats aside), the colour is opaque and blends normally, within the
// clip; empty otherwise.
PixelRect opaqueCover(const std::vector<std::vector<double>>& contours, std::uint32_t colour,
                      const RenderState& state) {
    if ((colour >> 24) != 255 || state.blend != BlendMode::NORMAL) return {};
    const std::vector<double>* shape = nullptr;
    for (const auto& c : contours) {
        if (c.size() / 2 < 3) continue;  // filled as nothing
        if (shape) return {};
        shape = &c;
    }
    if (!shape) return {};
    std::vector<std::pair<double, double>> corners;
    for (std::size_t i = 0; i + 1 < shape->size(); i += 2) {
        const Matrix& m = state.matrix;
        std::pair<double, double> p{m.mapX((*shape)[i], (*shape)[i + 1]), m.mapY((*shape)[i], (*shape)[i + 1])};
        if (!std::isfinite(p.first) || !std::isfinite(p.second)) return {};
        if (corners.empty() || corners.back() != p) corners.push_back(p);
    }
    if (corners.size() == 5 && corners.front() == corners.back()) corners.pop_back();
    if (corners.size() != 4) return {};
    for (std::size_t i = 0; i < 4; ++i) {
        const auto& a = corners[i];
        const auto& b = corners[(i + 1) % 4];
        const auto& c = corners[(i + 2) % 4];
        // Each side along one axis, turning at every corner, and opposite corners apart on both axes.
        if ((a.first == b.first) == (a.second == b.second)) return {};
        if (a.first == c.first || a.second == c.second) return {};
    }
    BoundsAccumulator box;
    for (const auto& p : corners) box.add(p.first, p.second);
    auto after = [](double v) { return static_cast<int>(std::clamp(std::floor(v - 0.5) + 1, -1.0e9, 1.0e9)); };
    auto before = [](double v) { return static_cast<int>(std::clamp(std::ceil(v - 0.5), -1.0e9, 1.0e9)); };
    return PixelRect{after(box.minX), after(box.minY), before(box.maxX), before(box.maxY)}.intersect(state.clip);
}

// The state limited to one band's rows.
RenderState inBand(const RenderState& state, const PixelRect& band) {
    RenderState s = state;
    s.clip = s.clip.intersect(band);
    return s;
}

}  // namespace

Renderer::Renderer(BitmapData& target) : _bitmap(&target) {}

Renderer::Renderer(const PixelSurface& target) : _surface(target) {}

Renderer::Renderer(BitmapData& target, DrawList& list) : _bitmap(&target), _list(&list) {}

Renderer::Renderer(const PixelSurface& target, DrawList& list) : _surface(target), _list(&list) {}

void Renderer::_changed() {
    if (_markChanges && _bitmap) _bitmap->_touch();
}

PixelSurface Renderer::_pixels() const { return _bitmap ? _bitmap->_surface() : _surface; }

PixelRect Renderer::bounds() const {
    if (_bitmap) return {0, 0, _bitmap->get_width(), _bitmap->get_height()};
    return {0, 0, _surface.width, _surface.height};
}

void Renderer::renderObject(const DisplayObject& object, const RenderState& parent, bool ownTransform) {
    RenderState state;
    state.clip = parent.clip;
    state.color = parent.color;
    if (ownTransform) {
        if (!object.visible || !(object.alpha > 0)) return;
        state.matrix = object._localMatrix().then(parent.matrix);
        state.color.alphaMultiplier *= std::min(object.alpha, 1.0);
        state.blend = object.blendMode != BlendMode::NORMAL ? object.blendMode : parent.blend;
    } else {
        state.matrix = parent.matrix;
        state.blend = parent.blend;
        if (const Rectangle* sr = object._scrollRectRaw()) {
            Matrix scroll(1, 0, 0, 1, -sr->x, -sr->y);
            state.matrix = scroll.then(parent.matrix);
        }
    }
    if (const Rectangle* sr = object._scrollRectRaw())
        state.clip = state.clip.intersect(coveredPixels(*sr, state.matrix));
    if (state.clip.empty()) return;

    object._renderContent(*this, state);
    if (auto container = dynamic_cast<const DisplayObjectContainer*>(&object))
        for (const auto& child : container->_childList()) renderObject(*child, state, true);
}

void Renderer::drawBitmap(const BitmapData& bitmap, const RenderState& state, bool smooth, const PixelRect* source) {
    if (bitmap.isDisposed()) return;
    Raster::Texture tex{bitmap._data(), bitmap.get_width(), {0, 0, bitmap.get_width(), bitmap.get_height()},
                        magnifiedOnAxes(bitmap, state.matrix, smooth) ? bitmap._clearRuns() : nullptr};
    if (source) tex.area = source->intersect(tex.area);
    if (_list) {
        _list->add([tex, state, smooth](Renderer& r, const PixelRect& band) {
            r._drawTexture(tex, inBand(state, band), smooth);
        });
        return;
    }
    _drawTexture(tex, state, smooth);
}

void Renderer::_drawTexture(const Raster::Texture& tex, const RenderState& state, bool smooth) {
    Raster::texturedQuad(_pixels(), state.clip, tex, state.matrix, ColorOp::from(state.color), state.blend, smooth);
    _changed();
}

void Renderer::fillPolygons(const std::vector<std::vector<double>>& contours, std::uint32_t argb,
                            const RenderState& state, bool nonZero) {
    if (_list) {
        // Contours are often built for this one call, so the command keeps its own copy.
        const PixelRect covers = _list->empty() ? opaqueCover(contours, ColorOp::from(state.color).apply(argb), state)
                                                : PixelRect{};
        _list->add([contours, argb, state, nonZero](Renderer& r, const PixelRect& band) {
            r.fillPolygons(contours, argb, inBand(state, band), nonZero);
        }, covers);
        return;
    }
    ColorOp op = ColorOp::from(state.color);
    std::uint32_t colour = op.apply(argb);
    if ((colour >> 24) == 0) return;
    PolygonFill::fill(_pixels(), state.clip, contours, state.matrix, colour, state.blend, nonZero);
    _changed();
}

void Renderer::drawTiles(const Tilesheet& sheet, const std::vector<double>& data, bool smooth, int flags,
                         const RenderState& state) {
    auto bitmap = sheet.get_bitmap();
    if (!bitmap || bitmap->isDisposed()) return;
    const bool trans2x2 = (flags & Tilesheet::TILE_TRANS_2x2) != 0;
    const bool rgb = (flags & Tilesheet::TILE_RGB) != 0;
    const bool alpha = (flags & Tilesheet::TILE_ALPHA) != 0;
    const BlendMode mode = (flags & Tilesheet::TILE_BLEND_ADD) ? BlendMode::ADD : state.blend;
    const std::size_t stride = 3 + (trans2x2 ? 4 : 0) + (rgb ? 3 : 0) + (alpha ? 1 : 0);
    const Matrix& outer = state.matrix;
    const ColorTransform& ct = state.color;
    const bool plainOuterColour = ct.redOffset == 0 && ct.greenOffset == 0 && ct.blueOffset == 0 &&
                                  ct.alphaOffset == 0;

    Raster::Texture tex{bitmap->_data(), bitmap->get_width(), {},
                        magnifiedOnAxes(*bitmap, outer, smooth) ? bitmap->_clearRuns() : nullptr};
    // Places record n: its texels, matrix and colour; false for a record naming no drawable tile.
    auto place = [&](std::size_t n, TileQuad& quad) {
        const double* rec = data.data() + n * stride;
        double fid = rec[2];
        if (!(fid >= 0) || fid >= sheet.get_numTiles()) return false;
        const Tilesheet::Tile* tile = sheet._tile(static_cast<int>(fid));
        if (!tile || tile->width <= 0 || tile->height <= 0) return false;
        std::size_t k = 3;
        double a = 1, b = 0, c = 0, d = 1;
        if (trans2x2) {
            a = rec[k]; b = rec[k + 1]; c = rec[k + 2]; d = rec[k + 3];
            k += 4;
        }
        double r = 1, g = 1, bl = 1, al = 1;
        if (rgb) {
            r = rec[k]; g = rec[k + 1]; bl = rec[k + 2];
            k += 3;
        }
        if (alpha) al = rec[k];

        // Texel (tu, tv) -> tile-local (tu - ox, tv - oy) -> (x + a*u + b*v, y + c*u + d*v) -> outer matrix.
        double ox = tile->x + tile->centerX, oy = tile->y + tile->centerY;
        Matrix local(a, c, b, d, rec[0] - a * ox - b * oy, rec[1] - c * ox - d * oy);
        quad.matrix = local.then(outer);
        if (plainOuterColour) {
            quad.op = ColorOp::tint(r * ct.redMultiplier, g * ct.greenMultiplier, bl * ct.blueMultiplier,
                                    al * ct.alphaMultiplier);
        } else {
            ColorTransform combined(r, g, bl, al);
            combined.concat(ct);
            quad.op = ColorOp::from(combined);
        }
        quad.area = {tile->x, tile->y, tile->x + tile->width, tile->y + tile->height};
        return true;
    };
    const std::size_t count = data.size() / stride;
    if (!_list) {
        TileQuad quad;
        for (std::size_t n = 0; n < count; ++n) {
            if (!place(n, quad)) continue;
            tex.area = quad.area;
            Raster::texturedQuad(_pixels(), state.clip, tex, quad.matrix, quad.op, mode, smooth);
        }
        _changed();
        return;
    }
    // Recording keeps each tile as a placed quad with the rows it may reach, so a band skips the others cheaply. A
    // record naming no tile reaches no rows. Large batches are placed by the render threads, each a share of the
    // records.
    std::vector<TileQuad> quads(count);
    std::vector<TileRows> rows(count);
    auto placeShare = [&](std::size_t from, std::size_t to) {
        for (std::size_t n = from; n < to; ++n)
            rows[n] = place(n, quads[n]) ? rowsOf(quads[n].area, quads[n].matrix) : TileRows{INFINITY, -INFINITY};
    };
    const int shares = static_cast<int>(std::min<std::size_t>(count / PLACED_PER_SHARE, 4 * RenderThreads::count()));
    if (shares > 1)
        RenderThreads::run(shares, [&](int i) { placeShare(count * i / shares, count * (i + 1) / shares); });
    else
        placeShare(0, count);
    _list->add([quads = std::move(quads), rows = std::move(rows), bitmap, tex, state, mode,
                smooth](Renderer& r, const PixelRect& band) {
        PixelRect clip = state.clip.intersect(band);
        Raster::Texture t = tex;
        for (std::size_t i = 0; i < quads.size(); ++i) {
            if (rows[i].bottom + 1 < clip.y0 || rows[i].top - 1 > clip.y1) continue;
            const TileQuad& q = quads[i];
            t.area = q.area;
            Raster::texturedQuad(r._pixels(), clip, t, q.matrix, q.op, mode, smooth);
        }
        r._changed();
    });
}

}  // namespace native
