/*
 * Constructs a tile as a fixed, non-moving object at the origin with the given size and flags, and
 * frees its callback and owner link on destroy.
 */
#include "engine/system/GxTile.h"

#include "engine/GxTilemap.h"
#include "runtime/ClassInfo.h"

RT_CLASS(GxTile, GxObject, "engine.system.GxTile") {
    c.field("index", &GxTile::index).field("mapIndex", &GxTile::mapIndex);
}

GxTile::GxTile(const std::shared_ptr<GxTilemap>& Tilemap, int Index, double Width, double Height, bool Visible,
               int AllowCollisions)
    : GxObject(0, 0, Width, Height), tilemap(Tilemap), index(Index) {
    immovable = true;
    moves = false;
    visible = Visible;
    allowCollisions = AllowCollisions;
}

void GxTile::destroy() {
    // The callback is dropped before the base teardown, so anything its closure holds is released
    // with the tile.
    callbackFunction = nullptr;
    tilemap.reset();
    GxObject::destroy();
}
