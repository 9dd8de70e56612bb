/*
 * Tilesheet keeps a bitmap and a list of tile rectangles that only grows. addTileRect rounds,
 * clips and stores each one; drawTiles passes the sheet itself and the data to Graphics, which can
 * read tiles back by id through _tile.
 */
#include "platform/display/Tilesheet.h"

#include <algorithm>
#include <cmath>

#include "platform/display/Graphics.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "runtime/ClassInfo.h"

namespace native {

Tilesheet::Tilesheet(std::shared_ptr<BitmapData> image) : _bitmap(std::move(image)) {}

int Tilesheet::addTileRect(const Rectangle& rect, const Point* centerPoint) {
    // NaN and infinity become 0, and the clamp to ±1e9 keeps the int cast from overflowing.
    auto whole = [](double v) { return std::isfinite(v) ? static_cast<int>(std::clamp(std::round(v), -1.0e9, 1.0e9)) : 0; };
    // Both edges are rounded rather than x and width: x 1.4 with width 2.4 gives edges 1 and 4
    // (3.8 rounds to 4), so width 3.
    int x0 = whole(rect.x), y0 = whole(rect.y), x1 = whole(rect.x + rect.width), y1 = whole(rect.y + rect.height);
    // A rectangle with its far edge before its near one gets width or height 0.
    Tile t{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0), 0, 0};
    if (centerPoint && std::isfinite(centerPoint->x) && std::isfinite(centerPoint->y)) {
        t.centerX = centerPoint->x;
        t.centerY = centerPoint->y;
    }
    // The centre stays where it was asked for even when clipping moves the corner.
    int w = _bitmap ? _bitmap->get_width() : 0, h = _bitmap ? _bitmap->get_height() : 0;
    // Without a bitmap, w and h are 0, so every tile clips to an empty rectangle at 0, 0.
    int cx0 = std::clamp(t.x, 0, w), cy0 = std::clamp(t.y, 0, h);
    int cx1 = std::clamp(t.x + t.width, 0, w), cy1 = std::clamp(t.y + t.height, 0, h);
    // Bitmap 100 wide, tile x -10 width 30, centre 15: the clip gives x 0, right edge 20, width
    // 20, and centre 15 - 10 = 5, the same bitmap pixel as before.
    t.centerX -= cx0 - t.x;
    t.centerY -= cy0 - t.y;
    t.x = cx0;
    t.y = cy0;
    t.width = cx1 - cx0;
    t.height = cy1 - cy0;
    _tiles.push_back(t);
    // The id is the tile's index in the list.
    return static_cast<int>(_tiles.size()) - 1;
}

void Tilesheet::drawTiles(const std::shared_ptr<Graphics>& graphics, std::vector<double> data, bool smooth,
                          int flags) {
    // The lock is empty when the sheet is not owned by a shared_ptr; then nothing is queued.
    auto self = std::static_pointer_cast<Tilesheet>(weak_from_this().lock());
    if (!graphics || !self) return;
    graphics->drawTiles(self, std::move(data), smooth, flags);
}

const Tilesheet::Tile* Tilesheet::_tile(int id) const {
    // Ids outside 0..numTiles-1 give null.
    if (id < 0 || id >= static_cast<int>(_tiles.size())) return nullptr;
    return &_tiles[static_cast<std::size_t>(id)];
}

RT_CLASS(Tilesheet, void, "native.display.Tilesheet") {
    c.staticField("TILE_RGB", &Tilesheet::TILE_RGB)
        .staticField("TILE_ALPHA", &Tilesheet::TILE_ALPHA)
        .staticField("TILE_TRANS_2x2", &Tilesheet::TILE_TRANS_2x2)
        .staticField("TILE_BLEND_NORMAL", &Tilesheet::TILE_BLEND_NORMAL)
        .staticField("TILE_BLEND_ADD", &Tilesheet::TILE_BLEND_ADD)
        .property("numTiles", &Tilesheet::get_numTiles);
}

}  // namespace native
