#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/GxObject.h"
#include "engine/system/GxTile.h"
#include "engine/system/GxTilemapBuffer.h"
#include "platform/display/BitmapData.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "runtime/Dynamic.h"

class GxCamera;
class GxSprite;
class GxTilemap;
using GxTilemapPtr = std::shared_ptr<GxTilemap>;

// A rectangular grid of tile types, loaded from CSV text or an integer array and drawn from one tile graphic cut
// into equal tiles. It takes part in collision as if every cell were an object: the one GxTile of a cell's type is
// moved onto the cell under test. It can cast rays through the grid and find walkable routes as GxPaths.
//
// Map values without a tile type (negative, or at or above the number of types the graphic gives) are "no tile"
// everywhere: never drawn, never colliding, walkable.
class GxTilemap : public GxObject {
public:
    using IntArray = std::vector<int>;
    using IntArrayPtr = std::shared_ptr<IntArray>;
    using PointList = std::vector<GxPointPtr>;
    // Told about an object meeting a tile; the answer says whether the two count as overlapping.
    using OverlapCallback = std::function<bool(const GxObjectPtr&, const GxObjectPtr&)>;

    static constexpr int OFF = 0;
    static constexpr int AUTO = 1;
    static constexpr int ALT = 2;
    inline static const std::string imgAuto = "assets/data/autotiles.png";
    inline static const std::string imgAutoAlt = "assets/data/autotiles_alt.png";
    // The largest side of the picture bitmapToCSV scales up to.
    static constexpr int MAX_CSV_BITMAP_SIDE = 16384;
    // The most cells a map takes (2048 x 2048; its data and its frame ids take 16 MB each, and it loads within a
    // fraction of a second). Map data over it, CSV text or an array, loads an empty map with a trace line.
    static constexpr int MAX_CELLS = 1 << 22;

    GxTilemap();

    int auto_ = OFF;  // "auto" by name: the auto-tiling mode of the last load
    int widthInTiles = 0;
    int heightInTiles = 0;
    int totalTiles = 0;
    native::PointPtr _flashPoint = std::make_shared<native::Point>();
    native::RectanglePtr _flashRect;
    native::BitmapDataPtr _tiles;
    std::vector<GxTilemapBufferPtr> _buffers;
    IntArrayPtr _data;
    int _tileWidth = 0;
    int _tileHeight = 0;
    std::vector<GxTilePtr> _tileObjects;
    bool _lastVisualDebug = false;
    int _startingIndex = 0;
    native::PointPtr _helperPoint = std::make_shared<native::Point>();
    IntArrayPtr _rectIDs;

    GxTilemap* asTilemap() override { return this; }
    void updateFrameData() override;
    void draw() override;
    void update() override;
    void destroy() override;
    // The cell under the point collides; the caller's point is left as it is.
    bool overlapsPoint(const GxPointPtr& Point, bool ScreenSpace = false,
                       std::shared_ptr<GxCamera> Camera = nullptr) override;
    bool overlapsAt(double X, double Y, const GxBasicPtr& ObjectOrGroup, bool ScreenSpace = false,
                    std::shared_ptr<GxCamera> Camera = nullptr) override;
    bool overlaps(const GxBasicPtr& ObjectOrGroup, bool ScreenSpace = false,
                  std::shared_ptr<GxCamera> Camera = nullptr) override;

    // A new sprite showing the tile of cell (X, Y); a NewTile of 0 or more then replaces the cell.
    virtual std::shared_ptr<GxSprite> tileToGxSprite(int X, int Y, int NewTile = 0);
    virtual void updateTile(int Index);
    virtual void autoTile(int Index);
    // Where the segment first enters a colliding cell, in the map's own coordinates; null when nothing blocks it.
    virtual GxPointPtr rayHit(const GxPointPtr& Start, const GxPointPtr& End, double Resolution = 1);
    // True when nothing blocks the segment; otherwise false with the crossing point written into Result.
    virtual bool ray(const GxPointPtr& Start, const GxPointPtr& End, const GxPointPtr& Result = nullptr,
                     double Resolution = 1);
    virtual GxRectPtr getBounds(GxRectPtr Bounds = nullptr);
    virtual void follow(std::shared_ptr<GxCamera> Camera = nullptr, int Border = 0, bool UpdateWorld = true);
    // Types without a tile object are passed over.
    virtual void setTileProperties(int Tile, int AllowCollisions = ANY, GxTile::Callback Callback = nullptr,
                                   const rt::ClassInfo* CallbackFilter = nullptr, int Range = 1);
    // False (nothing changed) for a cell outside the map.
    virtual bool setTileByIndex(int Index, int Tile, bool UpdateGraphics = true);
    virtual bool setTile(int X, int Y, int Tile, bool UpdateGraphics = true);
    // Null when no cell holds the type.
    virtual std::shared_ptr<std::vector<GxPointPtr>> getTileCoords(int Index, bool Midpoint = true);
    virtual IntArrayPtr getTileInstances(int Index);
    // The type of a cell; 0 outside the map.
    virtual int getTileByIndex(int Index);
    virtual int getTile(int X, int Y);
    // Runs the test (or the box test) with the tile of every colliding cell near the object.
    virtual bool overlapsWithCallback(const GxObjectPtr& Object, const OverlapCallback& Callback = nullptr,
                                      bool FlipCallbackParams = false, const GxPointPtr& Position = nullptr);
    // Appends the cell centres of the route from Start back to the flood's start.
    virtual void walkPath(const IntArray& Data, int Start, PointList& Points);
    // Steps from the start to every cell the flood reached (-2 walls, -1 unreached); null when End is unreachable.
    virtual IntArrayPtr computePathDistance(int StartIndex, int EndIndex, bool WideDiagonal);
    virtual void raySimplifyPath(PointList& Points);
    // Drops the nodes that lie on the straight line through their neighbours.
    virtual void simplifyPath(PointList& Points);
    // A walkable route from Start to End, or null when there is none (or either end lies outside the map).
    virtual GxPathPtr findPath(const GxPointPtr& Start, const GxPointPtr& End, bool Simplify = true,
                               bool RaySimplify = false, bool WideDiagonal = true);
    virtual void setDirty(bool Dirty = true);
    // The map data itself; with Simple a new array of 1 for colliding cells and 0 for the others.
    virtual IntArrayPtr getData(bool Simple = false);
    virtual void drawTilemap(const GxTilemapBufferPtr& Buffer, const std::shared_ptr<GxCamera>& Camera);
    // MapData: CSV text, or an array of numbers (widthInTiles and heightInTiles set by the caller first).
    virtual GxTilemapPtr loadMap(const rt::Dynamic& MapData, const rt::Dynamic& TileGraphic, int TileWidth = 0,
                                 int TileHeight = 0, int AutoTile = OFF, int StartingIndex = 0, int DrawIndex = 1,
                                 int CollideIndex = 1);
    // An integer array is used itself, not copied.
    GxTilemapPtr loadMap(const IntArrayPtr& MapData, const rt::Dynamic& TileGraphic, int TileWidth = 0,
                         int TileHeight = 0, int AutoTile = OFF, int StartingIndex = 0, int DrawIndex = 1,
                         int CollideIndex = 1);

    // The tile object of a type, or null for a value that has none.
    GxTilePtr tileObjectOf(int Type) const;

    static std::string arrayToCSV(const IntArray& Data, int Width, bool Invert = false);
    // Refuses (throws) a scale that would make the picture larger than MAX_CSV_BITMAP_SIDE on a side.
    static std::string bitmapToCSV(const native::BitmapDataPtr& Bitmap, bool Invert = false, int Scale = 1,
                                   const std::optional<IntArray>& ColorMap = std::nullopt);
    // "" when the image cannot be had.
    static std::string imageToCSV(const rt::Dynamic& Image, bool Invert = false, int Scale = 1);

private:
    GxTilemapPtr self() { return std::static_pointer_cast<GxTilemap>(shared_from_this()); }
    // The tile object of a type, or a null pointer, without touching reference counts.
    const GxTilePtr& tileRef(int Type) const;
    int cellAt(int Index) const;
    // The type of the cell at column and row; 0 outside the grid.
    int cellAt(int Column, int Row) const;
    bool collides(int Type) const;
    void beginLoad(const rt::Dynamic& TileGraphic, int AutoTile, int StartingIndex);
    // Empties the map, with a trace line naming the refused size.
    void refuseCells(const std::string& What);
    void loadText(std::string_view Text);
    GxTilemapPtr finishLoad(const rt::Dynamic& TileGraphic, int TileWidth, int TileHeight, int AutoTile,
                            int DrawIndex, int CollideIndex);
    // The ray's walk; true with the crossing point in (HitX, HitY) when a cell blocks the segment.
    bool castRay(const GxPoint& Start, const GxPoint& End, double Resolution, double& HitX, double& HitY);
    bool overlapsMembers(const GxBasicPtr& ObjectOrGroup, const GxPointPtr& Position, bool ScreenSpace,
                         const std::shared_ptr<GxCamera>& Camera);
    int _frameCount = 0;  // frames the graphic gives
};
