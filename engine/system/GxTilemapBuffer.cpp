/*
 * Sizes one camera's window over a tilemap in tiles and pixels: enough tiles to cover the camera's
 * width and height plus one more column and row, but never more than the map has.
 */
#include "engine/system/GxTilemapBuffer.h"

#include <algorithm>
#include <cmath>

#include "engine/GxCamera.h"
#include "engine/GxG.h"
#include "runtime/ClassInfo.h"
#include "runtime/Numbers.h"

RT_CLASS(GxTilemapBuffer, void, "engine.system.GxTilemapBuffer") {
    c.field("x", &GxTilemapBuffer::x)
        .field("y", &GxTilemapBuffer::y)
        .field("width", &GxTilemapBuffer::width)
        .field("height", &GxTilemapBuffer::height)
        .field("dirty", &GxTilemapBuffer::dirty)
        .field("rows", &GxTilemapBuffer::rows)
        .field("columns", &GxTilemapBuffer::columns);
}

GxTilemapBuffer::GxTilemapBuffer(double TileWidth, double TileHeight, int WidthInTiles, int HeightInTiles,
                                 std::shared_ptr<GxCamera> Camera) {
    WidthInTiles = std::max(WidthInTiles, 0);
    HeightInTiles = std::max(HeightInTiles, 0);
    // With no camera passed and no main camera, the camera size counts as 0, giving at most one
    // column and one row when the tiles have a size.
    if (!Camera) Camera = GxG::camera;
    const double cameraWidth = Camera ? Camera->get_width() : 0;
    const double cameraHeight = Camera ? Camera->get_height() : 0;
    // A tile size below 1 would make the window unbounded: it spans the whole map then.
    columns = TileWidth > 0 ? rt::toInt(std::ceil(cameraWidth / TileWidth)) + 1 : WidthInTiles;
    rows = TileHeight > 0 ? rt::toInt(std::ceil(cameraHeight / TileHeight)) + 1 : HeightInTiles;
    // Example: a 320-wide camera over 16-wide tiles gives ceil(20) + 1 = 21 columns; a map only 10
    // tiles wide caps that at 10.
    columns = std::min(columns, WidthInTiles);
    rows = std::min(rows, HeightInTiles);
    // The pixel size is the tile size times the capped count, so it can be smaller than the camera
    // when the map is.
    width = rt::toInt(TileWidth * columns);
    height = rt::toInt(TileHeight * rows);
    dirty = true;
}
