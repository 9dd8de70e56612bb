#pragma once
#include <memory>

#include "runtime/Object.h"

class GxCamera;

// The visible window of one camera over a tilemap: its size in tiles, fixed from the camera's size when made.
class GxTilemapBuffer : public rt::Object {
public:
    // A negative tile count counts as 0; a null camera means the main camera.
    GxTilemapBuffer(double TileWidth, double TileHeight, int WidthInTiles, int HeightInTiles,
                    std::shared_ptr<GxCamera> Camera = nullptr);

    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    bool dirty = true;
    int rows = 0;
    int columns = 0;

    virtual void destroy() {}
};

using GxTilemapBufferPtr = std::shared_ptr<GxTilemapBuffer>;
