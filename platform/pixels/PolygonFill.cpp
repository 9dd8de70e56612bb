/*
 * Fills polygon contours by scanlines. Every contour point is mapped by the matrix, and each side
 * becomes an edge stored top to bottom with its direction. Horizontal edges are dropped, and a
 * single non-finite point abandons the whole fill. For each pixel row within the clip, the target
 * and the edges' height, the crossings at the row centre are sorted. Each gap between neighbouring
 * crossings that lies inside by the even-odd or nonzero rule is drawn with Raster::solidSpan.
 */
#include "platform/pixels/PolygonFill.h"

#include <algorithm>
#include <cmath>

#include "platform/pixels/Raster.h"

namespace native {

namespace {

struct Edge {
    double x0, y0, x1, y1;
    int dir;  // +1 downwards, -1 upwards
};

}  // namespace

void PolygonFill::fill(const PixelSurface& target, const PixelRect& clip, const std::vector<std::vector<double>>& contours,
                       const Matrix& m, std::uint32_t argb, BlendMode mode, bool nonZero) {
    if (!target.pixels) return;
    std::vector<Edge> edges;
    double minY = INFINITY, maxY = -INFINITY;
    for (const auto& c : contours) {
        std::size_t n = c.size() / 2;
        // Fewer than three points is skipped, and an odd trailing value is ignored by the
        // division.
        if (n < 3) continue;
        for (std::size_t i = 0; i < n; ++i) {
            std::size_t j = (i + 1) % n;
            double ax = m.mapX(c[2 * i], c[2 * i + 1]), ay = m.mapY(c[2 * i], c[2 * i + 1]);
            double bx = m.mapX(c[2 * j], c[2 * j + 1]), by = m.mapY(c[2 * j], c[2 * j + 1]);
            if (!std::isfinite(ax) || !std::isfinite(ay) || !std::isfinite(bx) || !std::isfinite(by)) return;
            // A horizontal edge never crosses a row centre, and it would divide by zero at the
            // crossing step.
            if (ay == by) continue;
            if (ay < by)
                edges.push_back({ax, ay, bx, by, 1});
            else
                edges.push_back({bx, by, ax, ay, -1});
            minY = std::min({minY, ay, by});
            maxY = std::max({maxY, ay, by});
        }
    }
    if (edges.empty()) return;
    PixelRect box = clip.intersect(PixelRect{0, 0, target.width, target.height});
    // Gives the first pixel whose centre is at or past v. For example 2.5 gives 2 and 2.6 gives 3.
    // The clamp keeps the int conversion in range.
    auto edge = [](double v) { return static_cast<int>(std::clamp(std::ceil(v - 0.5), -1.0e9, 1.0e9)); };
    int y0 = std::max(box.y0, edge(minY)), y1 = std::min(box.y1, edge(maxY));

    std::vector<std::pair<double, int>> crossings;
    for (int y = y0; y < y1; ++y) {
        double yc = y + 0.5;
        crossings.clear();
        for (const Edge& e : edges) {
            // The half-open test counts a vertex shared by two edges once.
            if (yc < e.y0 || yc >= e.y1) continue;
            double t = (yc - e.y0) / (e.y1 - e.y0);
            crossings.emplace_back(e.x0 + t * (e.x1 - e.x0), e.dir);
        }
        std::sort(crossings.begin(), crossings.end());
        int winding = 0;
        // The last crossing only closes a span. Winding is updated before testing the gap from
        // crossing i to i + 1.
        for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
            winding += nonZero ? crossings[i].second : 1;
            bool inside = nonZero ? winding != 0 : (winding & 1) != 0;
            if (!inside) continue;
            int xa = std::max(box.x0, edge(crossings[i].first));
            int xb = std::min(box.x1, edge(crossings[i + 1].first));
            Raster::solidSpan(target, y, xa, xb, argb, mode);
        }
    }
}

}  // namespace native
