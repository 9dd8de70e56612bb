/*
 * Records vector drawing as a list of items, each a finished shape or a tile batch, drawn in call
 * order. Pen calls grow the current fill contour while a fill is on and the current line while a
 * line style is on; moves and style changes store these in an open shape, and fill changes or
 * tiles commit that shape to the list. Rendering, bounds and hit tests also take in the open shape
 * and unfinished paths without committing them. Strokes become filled quads in the target's pixel
 * space.
 */
#include "platform/display/Graphics.h"

#include <algorithm>

#include "platform/display/Renderer.h"
#include "platform/display/Tilesheet.h"
#include "platform/geom/BoundsAccumulator.h"
#include "runtime/ClassInfo.h"

namespace native {

namespace {

std::uint32_t argbOf(int color, double alpha) {
    // NaN alpha counts as 0, others are clamped and rounded into the top byte: alpha 0.5 gives
    // lround(127.5) = 128, 0x80.
    double a = std::isnan(alpha) ? 0 : std::clamp(alpha, 0.0, 1.0);
    return (static_cast<std::uint32_t>(std::lround(a * 255)) << 24) | (static_cast<std::uint32_t>(color) & 0xFFFFFFu);
}

// Points that overflowed or came from NaN input leave the box alone.
void grow(BoundsAccumulator& box, double x, double y, double pad) {
    if (std::isfinite(x) && std::isfinite(y)) box.addPadded(x, y, pad);
}

// Even-odd crossing test over all contours at once, so a contour inside another leaves a hole;
// contours under three points are skipped, and edges level with y never cross, so their zero
// divisor is not reached.
bool insideEvenOdd(const std::vector<std::vector<double>>& contours, double x, double y) {
    bool inside = false;
    for (const auto& c : contours) {
        std::size_t n = c.size() / 2;
        if (n < 3) continue;
        for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
            double xi = c[2 * i], yi = c[2 * i + 1], xj = c[2 * j], yj = c[2 * j + 1];
            if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
        }
    }
    return inside;
}

// Outline quads of a polyline, each segment widened to `width` and extended by half of it at both ends. Lines of an
// odd whole width move half a pixel right and down, so that one drawn along whole coordinates covers whole pixels
// (a one-pixel line at y = 10 fills row 10).
void strokeQuads(const std::vector<double>& pts, const Matrix& m, double width,
                 std::vector<std::vector<double>>& out) {
    double h = width / 2;
    // Width 1 rounds to odd and gets the half-pixel shift; width 2 does not.
    double shift = static_cast<long long>(std::lround(width)) % 2 == 1 ? 0.5 : 0.0;
    for (std::size_t i = 0; i + 3 < pts.size(); i += 2) {
        double ax = m.mapX(pts[i], pts[i + 1]) + shift, ay = m.mapY(pts[i], pts[i + 1]) + shift;
        double bx = m.mapX(pts[i + 2], pts[i + 3]) + shift, by = m.mapY(pts[i + 2], pts[i + 3]) + shift;
        double dx = bx - ax, dy = by - ay, len = std::hypot(dx, dy);
        // A zero-length segment takes direction (1, 0), so a lone point still draws a
        // width-by-width square.
        if (len == 0) {
            dx = 1;
            dy = 0;
        } else {
            dx /= len;
            dy /= len;
        }
        // e runs along the segment and n across it, both half the width long, giving square ends.
        double ex = dx * h, ey = dy * h, nx = -dy * h, ny = dx * h;
        out.push_back({ax - ex + nx, ay - ey + ny, bx + ex + nx, by + ey + ny, bx + ex - nx, by + ey - ny,
                       ax - ex - nx, ay - ey - ny});
    }
}

double segmentDistance(double px, double py, double ax, double ay, double bx, double by) {
    double dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
    // The projection is clamped to the segment's ends; a segment of zero length measures to its
    // start.
    double t = len2 > 0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / len2, 0.0, 1.0) : 0.0;
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

}  // namespace

void Graphics::beginFill(int color, double alpha) {
    // Ending the path and committing before the colour changes keeps each shape to one fill
    // colour.
    _endPath();
    _commit();
    _filling = true;
    _fillArgb = argbOf(color, alpha);
}

void Graphics::endFill() {
    _endPath();
    _commit();
    _filling = false;
}

void Graphics::lineStyle(double thickness, int color, double alpha) {
    // The current line keeps its old style and joins the open shape without a commit, so one shape
    // can hold strokes of several styles; NaN thickness turns lines off.
    if (_line.size() >= 4) _open.strokes.push_back({std::move(_line), _lineStyle});
    _line.clear();
    _lineStyle.on = !std::isnan(thickness);
    _lineStyle.thickness = _lineStyle.on ? std::max(0.0, thickness) : 0;
    _lineStyle.argb = argbOf(color, alpha);
}

void Graphics::moveTo(double x, double y) {
    // A move ends the current contour and line, so later segments start new ones.
    _endPath();
    _penX = x;
    _penY = y;
}

void Graphics::lineTo(double x, double y) {
    if (_filling) {
        // The first segment after a move starts at the pen.
        if (_contour.empty()) _contour = {_penX, _penY};
        _contour.push_back(x);
        _contour.push_back(y);
    }
    if (_lineStyle.on) {
        if (_line.empty()) _line = {_penX, _penY};
        _line.push_back(x);
        _line.push_back(y);
    }
    _penX = x;
    _penY = y;
}

void Graphics::drawRect(double x, double y, double width, double height) {
    moveTo(x, y);
    lineTo(x + width, y);
    lineTo(x + width, y + height);
    lineTo(x, y + height);
    // Closing back to the corner and moving there ends the outline, so the next drawing starts
    // fresh.
    lineTo(x, y);
    moveTo(x, y);
}

void Graphics::drawCircle(double x, double y, double radius) { drawEllipse(x - radius, y - radius, 2 * radius, 2 * radius); }

void Graphics::drawEllipse(double x, double y, double width, double height) {
    double rx = width / 2, ry = height / 2, cx = x + rx, cy = y + ry;
    if (!std::isfinite(rx) || !std::isfinite(ry)) return;
    // Enough segments that the outline stays within a fraction of a pixel of the curve at this size.
    int n = std::clamp(static_cast<int>(std::ceil(std::sqrt(std::max(std::fabs(rx), std::fabs(ry))) * 6)), 12, 256);
    moveTo(cx + rx, cy);
    // The last step is at angle 2π, so the outline returns to where it began.
    for (int i = 1; i <= n; ++i) {
        double t = 2 * M_PI * i / n;
        lineTo(cx + rx * std::cos(t), cy + ry * std::sin(t));
    }
    moveTo(cx + rx, cy);
}

void Graphics::clear() {
    _items.clear();
    _open = Shape();
    _contour.clear();
    _line.clear();
    _filling = false;
    _lineStyle = LineStyle();
    _penX = _penY = 0;
}

void Graphics::drawTiles(const std::shared_ptr<Tilesheet>& sheet, std::vector<double> data, bool smooth, int flags) {
    // Tiles with no sheet are ignored; committing first keeps them in order after earlier shapes.
    if (!sheet) return;
    _endPath();
    _commit();
    _items.push_back({nullptr, std::make_shared<TileBatch>(TileBatch{sheet, std::move(data), smooth, flags})});
}

void Graphics::_endPath() {
    // A contour needs three points and a line two; shorter ones are dropped.
    if (_contour.size() >= 6) _open.contours.push_back(std::move(_contour));
    _contour.clear();
    if (_line.size() >= 4) _open.strokes.push_back({std::move(_line), _lineStyle});
    _line.clear();
}

void Graphics::_commit() {
    if (_open.empty()) return;
    // The fill flag and colour are read at commit time, which is why fill changes commit first.
    _open.filled = _filling;
    _open.fillArgb = _fillArgb;
    _items.push_back({std::make_shared<Shape>(std::move(_open)), nullptr});
    _open = Shape();
}

void Graphics::_renderShape(const Shape& shape, Renderer& renderer, const RenderState& state) const {
    if (shape.filled && !shape.contours.empty()) renderer.fillPolygons(shape.contours, shape.fillArgb, state);
    if (shape.strokes.empty()) return;
    // Line width scales with the square root of the determinant: a uniform scale of 2 gives det 4,
    // factor 2, so thickness 3 draws 6 pixels wide, and never under 1.
    double scale = std::sqrt(std::fabs(state.matrix.a * state.matrix.d - state.matrix.b * state.matrix.c));
    RenderState flat = state;
    // The quads are already in pixel space, so they draw with a fresh default matrix instead of
    // the object's.
    flat.matrix = Matrix();
    for (const Stroke& s : shape.strokes) {
        std::vector<std::vector<double>> quads;
        strokeQuads(s.points, state.matrix, std::max(1.0, s.style.thickness * scale), quads);
        renderer.fillPolygons(quads, s.style.argb, flat, true);
    }
}

void Graphics::_render(Renderer& renderer, const RenderState& state) const {
    for (const Item& item : _items) {
        if (item.shape)
            _renderShape(*item.shape, renderer, state);
        else
            renderer.drawTiles(*item.tiles->sheet, item.tiles->data, item.tiles->smooth, item.tiles->flags, state);
    }
    // What is being drawn now shows as well, without waiting for endFill.
    if (_open.empty() && _contour.size() < 6 && _line.size() < 4) return;
    // A copy, so drawing never commits the pending shape.
    Shape pending = _open;
    if (_contour.size() >= 6) pending.contours.push_back(_contour);
    if (_line.size() >= 4) pending.strokes.push_back({_line, _lineStyle});
    pending.filled = _filling;
    pending.fillArgb = _fillArgb;
    _renderShape(pending, renderer, state);
}

void Graphics::_shapeBounds(const Shape& shape, BoundsAccumulator& box) {
    // Unfilled contours add nothing; stroke points are padded by half the thickness.
    if (shape.filled)
        for (const auto& c : shape.contours)
            for (std::size_t i = 0; i + 1 < c.size(); i += 2) grow(box, c[i], c[i + 1], 0);
    for (const Stroke& s : shape.strokes)
        for (std::size_t i = 0; i + 1 < s.points.size(); i += 2)
            grow(box, s.points[i], s.points[i + 1], s.style.thickness / 2);
}

void Graphics::_tileBounds(const TileBatch& batch, BoundsAccumulator& box) {
    bool t2 = batch.flags & Tilesheet::TILE_TRANS_2x2;
    // Each record is x, y and tile id, plus four matrix values, three colour values and one alpha
    // as the flags ask: TILE_TRANS_2x2 with TILE_ALPHA gives 8; a trailing partial record is
    // skipped.
    std::size_t stride = 3 + (t2 ? 4 : 0) + ((batch.flags & Tilesheet::TILE_RGB) ? 3 : 0) +
                         ((batch.flags & Tilesheet::TILE_ALPHA) ? 1 : 0);
    for (std::size_t i = 0; i + stride <= batch.data.size(); i += stride) {
        const double* r = batch.data.data() + i;
        // The negated test also drops NaN ids.
        if (!(r[2] >= 0) || r[2] >= batch.sheet->get_numTiles()) continue;
        const Tilesheet::Tile* tile = batch.sheet->_tile(static_cast<int>(r[2]));
        double a = t2 ? r[3] : 1, b = t2 ? r[4] : 0, c = t2 ? r[5] : 0, d = t2 ? r[6] : 1;
        // Corners are offset by the tile's centre and pass through the record's 2x2 matrix before
        // the position is added.
        double us[2] = {-tile->centerX, tile->width - tile->centerX};
        double vs[2] = {-tile->centerY, tile->height - tile->centerY};
        for (double u : us)
            for (double v : vs) grow(box, r[0] + a * u + b * v, r[1] + c * u + d * v, 0);
    }
}

bool Graphics::_bounds(Rectangle& out) const {
    BoundsAccumulator box;
    for (const Item& item : _items) {
        if (item.shape) _shapeBounds(*item.shape, box);
        else _tileBounds(*item.tiles, box);
    }
    Shape pending = _open;
    if (_contour.size() >= 6) pending.contours.push_back(_contour);
    if (_line.size() >= 4) pending.strokes.push_back({_line, _lineStyle});
    pending.filled = _filling;
    _shapeBounds(pending, box);
    if (!box.any()) return false;
    out = box.toRectangle();
    return true;
}

bool Graphics::_hitTest(double x, double y) const {
    auto hitShape = [&](const Shape& s) {
        // Fills hit by the even-odd rule, strokes within half their thickness and never under half
        // a pixel, all in local space.
        if (s.filled && insideEvenOdd(s.contours, x, y)) return true;
        for (const Stroke& st : s.strokes)
            for (std::size_t i = 0; i + 3 < st.points.size(); i += 2)
                if (segmentDistance(x, y, st.points[i], st.points[i + 1], st.points[i + 2], st.points[i + 3]) <=
                    std::max(0.5, st.style.thickness / 2))
                    return true;
        return false;
    };
    for (const Item& item : _items) {
        if (item.shape) {
            if (hitShape(*item.shape)) return true;
            continue;
        }
        BoundsAccumulator box;
        _tileBounds(*item.tiles, box);
        // Tile batches hit anywhere in their bounding box, not just on tile pixels.
        if (box.any() && box.toRectangle().contains(x, y)) return true;
    }
    Shape pending = _open;
    if (_contour.size() >= 6) pending.contours.push_back(_contour);
    if (_line.size() >= 4) pending.strokes.push_back({_line, _lineStyle});
    pending.filled = _filling;
    return hitShape(pending);
}

RT_CLASS(Graphics, void, "native.display.Graphics") {
    c.method("beginFill", &Graphics::beginFill)
        .method("endFill", &Graphics::endFill)
        .method("lineStyle", &Graphics::lineStyle)
        .method("moveTo", &Graphics::moveTo)
        .method("lineTo", &Graphics::lineTo)
        .method("drawRect", &Graphics::drawRect)
        .method("clear", &Graphics::clear);
}

}  // namespace native
