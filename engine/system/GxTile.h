#pragma once
#include <functional>
#include <memory>

#include "engine/GxObject.h"

namespace rt {
class ClassInfo;
}
class GxTilemap;
class GxTile;
using GxTilePtr = std::shared_ptr<GxTile>;

// The shared description of one tile type of a tilemap: its collision flags, its callback and, during a test, the
// cell it was last placed on. A tilemap never builds an object per cell; it moves this one onto each cell it tests.
class GxTile : public GxObject {
public:
    using Callback = std::function<void(const GxObjectPtr& Tile, const GxObjectPtr& Object)>;

    GxTile(const std::shared_ptr<GxTilemap>& Tilemap, int Index, double Width, double Height, bool Visible,
           int AllowCollisions);

    Callback callbackFunction;             // when an object meets a tile of this type
    const rt::ClassInfo* filter = nullptr;  // when set, only instances of this class trigger the callback
    std::weak_ptr<GxTilemap> tilemap;      // the owner; weak, as the owner holds its tiles
    int index;
    int mapIndex = 0;  // the cell of the latest callback

    void destroy() override;
};
