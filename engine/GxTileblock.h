#pragma once
#include <memory>
#include <vector>

#include "engine/GxSprite.h"

class GxTileblock;
using GxTileblockPtr = std::shared_ptr<GxTileblock>;

// An immovable sprite that fills its rectangle with tiles drawn at random from a tile graphic, some places left
// empty on request. It keeps the chosen tiles, not a picture of them, and draws one quad per tile, transformed
// like a single sprite.
class GxTileblock : public GxSprite {
public:
    // A block without a graphic: it draws nothing until tiles are loaded.
    GxTileblock(int X, int Y, int Width, int Height);

    int _tileWidth = 0;
    int _tileHeight = 0;
    // Per placed tile: the frame id, then x and y of its centre relative to the block's centre.
    std::shared_ptr<std::vector<double>> _tileData;
    // Per placed tile: its index in the frame list.
    std::shared_ptr<std::vector<int>> _tileIndices;

    void updateFrameData() override;
    void draw() override;
    void destroy() override;

    // Grows the block to whole tiles and places a random tile on each place (with Empties, some stay empty: each
    // with the chance Empties / (frames + Empties)). A null graphic changes nothing; an unknown asset id throws.
    virtual GxTileblockPtr loadTiles(const rt::Dynamic& TileGraphic, int TileWidth = 0, int TileHeight = 0,
                                     int Empties = 0);

private:
    GxTileblockPtr selfBlock() { return std::static_pointer_cast<GxTileblock>(shared_from_this()); }
};
