#pragma once
#include <memory>
#include <vector>

#include "platform/display/BitmapData.h"
#include "runtime/Object.h"

namespace native {

class Graphics;
class Point;
class Rectangle;

// A bitmap and a numbered list of tile rectangles, each with a centre, drawn in batches by drawTiles.
class Tilesheet : public rt::Object {
public:
    static constexpr int TILE_RGB = 0x0004;
    static constexpr int TILE_ALPHA = 0x0008;
    static constexpr int TILE_TRANS_2x2 = 0x0010;
    static constexpr int TILE_BLEND_NORMAL = 0;
    static constexpr int TILE_BLEND_ADD = 0x10000;

    struct Tile {
        int x, y, width, height;  // rectangle in the bitmap, clipped to it
        double centerX, centerY;  // from the rectangle's top left
    };

    explicit Tilesheet(std::shared_ptr<BitmapData> image);

    // Adds a tile and returns its id: 0, 1, 2, ... in call order. The rectangle is rounded to whole pixels and
    // clipped to the bitmap; the centre (null = the top-left corner) is measured from the rectangle's top left.
    int addTileRect(const Rectangle& rect, const Point* centerPoint = nullptr);

    // Queues tiles on the graphics. Each record is x, y, id; then a, b, c, d with TILE_TRANS_2x2; then r, g, b
    // with TILE_RGB; then alpha with TILE_ALPHA. A tile-local point (u, v), measured from the tile's centre, lands
    // at (x + a*u + b*v, y + c*u + d*v). Colour = texel * (r, g, b), alpha = texel alpha * alpha. TILE_BLEND_ADD
    // adds instead of blending over. A record with an unknown id is skipped; a partial last record is ignored.
    void drawTiles(const std::shared_ptr<Graphics>& graphics, std::vector<double> data, bool smooth = false,
                   int flags = 0);

    std::shared_ptr<BitmapData> get_bitmap() const { return _bitmap; }
    int get_numTiles() const { return static_cast<int>(_tiles.size()); }
    const Tile* _tile(int id) const;
    const std::vector<Tile>& _tileList() const { return _tiles; }

private:
    std::shared_ptr<BitmapData> _bitmap;
    std::vector<Tile> _tiles;
};

using TilesheetPtr = std::shared_ptr<Tilesheet>;

}  // namespace native
