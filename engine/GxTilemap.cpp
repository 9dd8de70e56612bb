/*
 * Holds a tile map as a grid of integer tile types, with one GxTile object per type that carries
 * its visibility, collision flags and overlap callback. Loading runs beginLoad (check the graphic,
 * set the auto-tiling mode and starting index), then CSV parsing or adoption of an int array, then
 * finishLoad, which auto-tiles, sizes tiles, counts frames and rebuilds the tile objects.
 * updateFrameData turns each cell's type into a frame id in _rectIDs, and draw reads those ids
 * through one buffer per camera; drawing returns early until frame data exists. Overlap tests, ray
 * casts and path finding all map world coordinates onto the shared _data, widthInTiles and
 * heightInTiles. setTileByIndex with UpdateGraphics keeps _rectIDs and the buffers in step with
 * edited cells.
 */
#include "engine/GxTilemap.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>

#include "engine/GxAssets.h"
#include "engine/GxCamera.h"
#include "engine/GxG.h"
#include "engine/GxSprite.h"
#include "engine/GxTypedGroup.h"
#include "engine/system/layer/DrawStackItem.h"
#include "engine/system/layer/GxSpriteFrames.h"
#include "engine/system/layer/Node.h"
#include "platform/display/Graphics.h"
#include "platform/display/Sprite.h"
#include "platform/geom/Matrix.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "runtime/Numbers.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"

// Registers the class with the runtime reflection as "engine.GxTilemap" and exposes these members
// by name; the script name "auto" maps to the C++ field auto_.
RT_CLASS(GxTilemap, GxObject, "engine.GxTilemap") {
    c.field("auto", &GxTilemap::auto_)
        .field("widthInTiles", &GxTilemap::widthInTiles)
        .field("heightInTiles", &GxTilemap::heightInTiles)
        .field("totalTiles", &GxTilemap::totalTiles)
        .field("_tileWidth", &GxTilemap::_tileWidth)
        .field("_tileHeight", &GxTilemap::_tileHeight)
        .field("_startingIndex", &GxTilemap::_startingIndex)
        .method("getTile", &GxTilemap::getTile)
        .method("setTile", &GxTilemap::setTile)
        .method("getTileByIndex", &GxTilemap::getTileByIndex)
        .method("setTileByIndex", &GxTilemap::setTileByIndex)
        .method("setDirty", &GxTilemap::setDirty)
        .staticField("OFF", &GxTilemap::OFF)
        .staticField("AUTO", &GxTilemap::AUTO)
        .staticField("ALT", &GxTilemap::ALT)
        .staticField("imgAuto", &GxTilemap::imgAuto)
        .staticField("imgAutoAlt", &GxTilemap::imgAutoAlt);
}

namespace {

// An asset id that is neither cached nor served by the registry would load as a blank placeholder: refused.
void requireGraphic(const rt::Dynamic& Graphic, const char* Who) {
    const std::string* id = Graphic.stringPtr();
    if (id && !GxG::checkBitmapCache(*id) && !GxAssets::getBitmapData(*id))
        throw rt::Exception(std::string(Who) + ": there is no graphic with the asset id \"" + *id + "\".");
    if (!id && !Graphic.asClass() && !Graphic.as<native::BitmapData>())
        throw rt::Exception(std::string(Who) + ": a tile graphic must be an asset id, a graphic class or a bitmap, not " +
                            Graphic.toString() + ".");
}

// Values joined as CSV: ", " between the values of a row, "\n" between rows, no final newline.
class CsvWriter {
public:
    // A separator goes before every value except the very first, so the text never ends in one.
    // Example: value(1, true), value(2, false), value(3, true) gives "1, 2\n3".
    void value(int v, bool firstOfRow) {
        if (!_empty) _out << (firstOfRow ? "\n" : ", ");
        _out << v;
        _empty = false;
    }
    std::string text() const { return _out.str(); }

private:
    std::ostringstream _out;
    bool _empty = true;
};

// A window bound from a coordinate: floor, clamped to [0, limit] before any conversion to int.
int clampedCell(double value, int limit) {
    // The negated test also sends NaN to 0, and values at or above the limit return the limit
    // before the cast, so a huge double never overflows int. Example with limit 10: 3.7 gives 3,
    // -2 gives 0, 1e20 gives 10. A limit below zero is returned unchanged for any positive value.
    if (!(value > 0)) return 0;
    return value >= limit ? limit : static_cast<int>(value);
}

}  // namespace

// cameras starts null so draw picks up GxG::cameras on its first call; the current visual-debug
// flag is stored so update can tell when it is toggled.
GxTilemap::GxTilemap() : GxObject(0, 0, 0, 0) {
    immovable = true;
    moves = false;
    cameras = nullptr;
    _lastVisualDebug = GxG::visualDebug;
}

GxTilePtr GxTilemap::tileObjectOf(int Type) const { return tileRef(Type); }

// Out-of-range types get a reference to a static empty pointer, which lets callers hold a const
// reference without a temporary; tileObjectOf returns a copy of the same pointer.
const GxTilePtr& GxTilemap::tileRef(int Type) const {
    static const GxTilePtr none;
    if (Type < 0 || static_cast<std::size_t>(Type) >= _tileObjects.size()) return none;
    return _tileObjects[static_cast<std::size_t>(Type)];
}

// Any index outside the data, and a map with no data, read as type 0.
int GxTilemap::cellAt(int Index) const {
    if (!_data || Index < 0 || static_cast<std::size_t>(Index) >= _data->size()) return 0;
    return (*_data)[static_cast<std::size_t>(Index)];
}

// The column and row are checked against the grid first, so a column past the row's end does not
// wrap into the next row. Example: with width 10, (10, 0) reads 0 instead of cell (0, 1).
int GxTilemap::cellAt(int Column, int Row) const {
    if (Column < 0 || Column >= widthInTiles || Row < 0 || Row >= heightInTiles) return 0;
    return cellAt(Row * widthInTiles + Column);
}

// Any nonzero allowCollisions counts as solid; a type with no tile object never collides.
bool GxTilemap::collides(int Type) const {
    const GxTilePtr& tile = tileRef(Type);
    return tile && tile->allowCollisions != 0;
}

// ---- Loading ----

GxTilemapPtr GxTilemap::loadMap(const rt::Dynamic& MapData, const rt::Dynamic& TileGraphic, int TileWidth,
                                int TileHeight, int AutoTile, int StartingIndex, int DrawIndex, int CollideIndex) {
    // A string is parsed as CSV text, which sets the grid size itself; an array is converted value
    // by value and handed to the int-array overload.
    if (const std::string* text = MapData.stringPtr()) {
        beginLoad(TileGraphic, AutoTile, StartingIndex);
        loadText(*text);
        return finishLoad(TileGraphic, TileWidth, TileHeight, AutoTile, DrawIndex, CollideIndex);
    }
    if (const rt::ArrayPtr values = MapData.asArray()) {
        // Refused before any value is converted.
        if (values->size() > MAX_CELLS) {
            beginLoad(TileGraphic, AutoTile, StartingIndex);
            refuseCells(std::to_string(values->size()) + " values");
            return finishLoad(TileGraphic, TileWidth, TileHeight, AutoTile, DrawIndex, CollideIndex);
        }
        // The converted array goes through the int-array overload, which needs widthInTiles and
        // heightInTiles to be set before the call.
        auto data = std::make_shared<IntArray>();
        data->reserve(values->size());
        for (const rt::Dynamic& value : *values) data->push_back(value.asInt());
        return loadMap(data, TileGraphic, TileWidth, TileHeight, AutoTile, StartingIndex, DrawIndex, CollideIndex);
    }
    throw rt::Exception("Unexpected MapData format '" + rt::Type::typeName(MapData) +
                        "' passed into loadMap. Map data must be CSV string or Array<Int>.");
}

GxTilemapPtr GxTilemap::loadMap(const IntArrayPtr& MapData, const rt::Dynamic& TileGraphic, int TileWidth,
                                int TileHeight, int AutoTile, int StartingIndex, int DrawIndex, int CollideIndex) {
    // A null array throws the same message as an unknown format.
    if (!MapData)
        throw rt::Exception("Unexpected MapData format 'TNull' passed into loadMap. Map data must be CSV string or "
                            "Array<Int>.");
    // An over-long array skips the size check below, so it ends in a traced refusal and an empty
    // map rather than an exception.
    const bool tooLong = MapData->size() > MAX_CELLS;
    // Every cell of the grid must be in the array, or reads would run past its end.
    const std::int64_t cells = static_cast<std::int64_t>(widthInTiles) * heightInTiles;
    // The product is taken in 64 bits so it cannot overflow. Example: a 4 x 3 grid needs at least
    // 12 values; 10 values throw, 15 are accepted and the last three are never read through the
    // grid.
    if (!tooLong && (widthInTiles <= 0 || heightInTiles < 0 || cells > static_cast<std::int64_t>(MapData->size())))
        throw rt::Exception("GxTilemap.loadMap: array data needs widthInTiles above 0 and widthInTiles x "
                            "heightInTiles (" + std::to_string(widthInTiles) + " x " + std::to_string(heightInTiles) +
                            ") within its " + std::to_string(MapData->size()) + " values.");
    // Nothing is changed until the size check has passed; requireGraphic inside beginLoad can
    // still throw.
    beginLoad(TileGraphic, AutoTile, StartingIndex);
    if (tooLong)
        refuseCells(std::to_string(MapData->size()) + " values");
    else
        _data = MapData;
    return finishLoad(TileGraphic, TileWidth, TileHeight, AutoTile, DrawIndex, CollideIndex);
}

void GxTilemap::beginLoad(const rt::Dynamic& TileGraphic, int AutoTile, int StartingIndex) {
    requireGraphic(TileGraphic, "GxTilemap.loadMap");
    auto_ = AutoTile;
    // A starting index below 1 becomes 0.
    _startingIndex = StartingIndex >= 1 ? StartingIndex : 0;
}

// Leaves an empty array and a 0 x 0 grid, so finishLoad sets totalTiles to 0 and no cell is ever
// read.
void GxTilemap::refuseCells(const std::string& What) {
    RT_TRACE("GxTilemap.loadMap: map data of " + What + " is above the limit of " + std::to_string(MAX_CELLS) +
             " cells; the map is left empty.");
    _data = std::make_shared<IntArray>();
    widthInTiles = 0;
    heightInTiles = 0;
}

void GxTilemap::loadText(std::string_view Text) {
    // Splits on '\n' and passes on only lines that contain a comma; an empty line or a one-value
    // line such as "5" is skipped and does not count as a row.
    const auto eachRow = [Text](auto&& visit) {
        for (std::size_t start = 0;;) {
            const std::size_t end = Text.find('\n', start);
            const std::string_view line = Text.substr(start, end == std::string_view::npos ? end : end - start);
            // A line of fewer than two cells is no row.
            if (line.find(',') != std::string_view::npos) visit(line);
            if (end == std::string_view::npos) return;
            start = end + 1;
        }
    };
    // The size first: rows padded to the first row's width can declare far more cells than the text holds.
    std::size_t width = 0, rows = 0;
    // The first pass only counts: the width is the comma count of the first row plus one, and
    // every row that passes the filter is counted.
    eachRow([&](std::string_view line) {
        if (rows++ == 0) width = static_cast<std::size_t>(std::count(line.begin(), line.end(), ',')) + 1;
    });
    // The limit is compared as width > MAX_CELLS / rows so that width x rows is never computed
    // when it could overflow.
    if (rows > 0 && width > MAX_CELLS / rows) {
        refuseCells(std::to_string(width) + " x " + std::to_string(rows));
        return;
    }
    _data = std::make_shared<IntArray>();
    _data->reserve(width * rows);
    // Each row gives exactly width values. Example: "1,2,3\n4,5" gives width 3 and data
    // 1,2,3,4,5,0. In the second row, after 4 and 5 start is 4, past the line's size 3, so the
    // third value is padding. Values past the width are dropped, and an empty or unparsable field
    // reads 0.
    eachRow([&](std::string_view line) {
        std::size_t start = 0;
        for (std::size_t k = 0; k < width; ++k) {
            if (start > line.size()) {
                _data->push_back(0);  // a short row is padded
                continue;
            }
            const std::size_t comma = line.find(',', start);
            const std::size_t end = comma == std::string_view::npos ? line.size() : comma;
            _data->push_back(rt::parseInt(line.substr(start, end - start)).value_or(0));
            start = end + 1;
        }
    });
    // Each load takes its width from its own first row: a width left from an earlier map would drop columns.
    widthInTiles = static_cast<int>(width);
    heightInTiles = static_cast<int>(rows);
}

GxTilemapPtr GxTilemap::finishLoad(const rt::Dynamic& TileGraphic, int TileWidth, int TileHeight, int AutoTile,
                                   int DrawIndex, int CollideIndex) {
    // totalTiles counts every stored value, so it can be more than widthInTiles x heightInTiles
    // for array data.
    totalTiles = static_cast<int>(_data->size());
    // Auto-tiling fixes the starting, draw and collide indices at 1, which makes type 0 an
    // invisible, non-solid gap. Every cell is then turned into a neighbour code, in index order.
    if (AutoTile > 0) {
        _startingIndex = 1;
        DrawIndex = 1;
        CollideIndex = 1;
        for (int i = 0; i < totalTiles; ++i) autoTile(i);
    }

    native::BitmapDataPtr graphic = GxG::addBitmap(TileGraphic);
    // The tile width defaults to the graphic's height, which suits a single strip of square tiles,
    // and the height defaults to the width.
    _tileWidth = TileWidth >= 1 ? TileWidth : graphic->get_height();
    _tileHeight = TileHeight >= 1 ? TileHeight : _tileWidth;
    if (_tileWidth < 1 || _tileHeight < 1) throw rt::Exception("GxTilemap.loadMap: the tile graphic has no pixels.");
    // Types are counted on the graphic itself: the gaps of the spaced copy would add types without a tile.
    _frameCount = (graphic->get_width() / _tileWidth) * (graphic->get_height() / _tileHeight);

    _tiles = GxG::addBitmap(TileGraphic, false, false, std::nullopt, _tileWidth, _tileHeight);
    _bitmapDataKey = GxG::_lastBitmapDataKey;

    // Tile objects left from an earlier load are destroyed before the new set is built.
    for (const GxTilePtr& tile : _tileObjects)
        if (tile) tile->destroy();
    _tileObjects.clear();
    // One tile object for each frame plus the types below the starting index. Example: 4 frames
    // with starting index 1 gives types 0 to 4. Type i is visible when i >= DrawIndex and takes
    // the map's own allowCollisions when i >= CollideIndex, NONE otherwise.
    const int types = _frameCount + _startingIndex;
    const GxTilemapPtr me = self();
    for (int i = 0; i < types; ++i)
        _tileObjects.push_back(std::make_shared<GxTile>(me, i, _tileWidth, _tileHeight, i >= DrawIndex,
                                                        i >= CollideIndex ? allowCollisions : NONE));

    updateAtlasInfo();
    // The map's size in pixels comes from the grid, not from the number of stored values.
    width = static_cast<double>(widthInTiles) * _tileWidth;
    height = static_cast<double>(heightInTiles) * _tileHeight;
    return me;
}

// Zero cells stay empty. Each other cell gets bit 1 for a filled cell above, 2 right, 4 down and 8
// left, with a map edge counting as filled, and stores the sum plus 1, giving 1 to 16. Example: a
// cell away from the edges whose only filled neighbours are above and left gets 1 + 8 = 9 and
// stores 10.
void GxTilemap::autoTile(int Index) {
    if (!_data || Index < 0 || Index >= static_cast<int>(_data->size()) || (*_data)[Index] == 0) return;
    const int w = widthInTiles;
    if (w <= 0) return;
    IntArray& data = *_data;
    data[Index] = 0;
    const int column = Index % w;
    int value = 0;
    if (Index - w < 0 || cellAt(Index - w) > 0) value += 1;
    if (column >= w - 1 || cellAt(Index + 1) > 0) value += 2;
    if (Index + w >= totalTiles || cellAt(Index + w) > 0) value += 4;
    if (column <= 0 || cellAt(Index - 1) > 0) value += 8;

    // In ALT mode a fully enclosed cell looks at its diagonals instead. An empty lower-left gives
    // 1, upper-left 2, upper-right 4 and lower-right 8; when several are empty, the last test that
    // matches wins.
    if (auto_ == ALT && value == 15) {
        if (column > 0 && Index + w < totalTiles && cellAt(Index + w - 1) <= 0) value = 1;
        if (column > 0 && Index - w >= 0 && cellAt(Index - w - 1) <= 0) value = 2;
        if (column < w - 1 && Index - w >= 0 && cellAt(Index - w + 1) <= 0) value = 4;
        if (column < w - 1 && Index + w < totalTiles && cellAt(Index + w + 1) <= 0) value = 8;
    }
    data[Index] = value + 1;
}

void GxTilemap::updateFrameData() {
    // Does nothing before the map has a node and a tile size. Otherwise _rectIDs is rebuilt as one
    // entry per stored value, all -1, and each entry is then filled by updateTile.
    if (!_node || _tileWidth < 1 || _tileHeight < 1) return;
    _framesData = _node->addSpriteFramesData(_tileWidth, _tileHeight, std::make_shared<native::Point>(0, 0), 0, 0, 0,
                                             0, 1, 1);
    _rectIDs = std::make_shared<IntArray>(static_cast<std::size_t>(std::max(totalTiles, 0)), -1);
    for (int i = 0; i < totalTiles; ++i) updateTile(i);
}

// -1 marks a cell that draws nothing: no _rectIDs entry, a type without a tile object, an
// invisible tile, or a frame outside the graphic.
void GxTilemap::updateTile(int Index) {
    if (!_rectIDs || Index < 0 || static_cast<std::size_t>(Index) >= _rectIDs->size()) return;
    const int type = cellAt(Index);
    const GxTilePtr& tile = tileRef(type);
    int id = -1;
    if (tile && tile->visible) {
        // A type without a frame of its own (below the starting index) draws nothing.
        const int frame = type - _startingIndex;
        if (_framesData && frame >= 0 && frame < _frameCount &&
            static_cast<std::size_t>(frame) < _framesData->frameIDs.size())
            id = _framesData->frameIDs[static_cast<std::size_t>(frame)];
    }
    (*_rectIDs)[static_cast<std::size_t>(Index)] = id;
}

// ---- Cells and properties ----

int GxTilemap::getTileByIndex(int Index) { return cellAt(Index); }

// The index is computed without a column check, so an X past the width reads into the next row.
// Example: with width 10, getTile(12, 0) reads cell (2, 1).
int GxTilemap::getTile(int X, int Y) { return cellAt(Y * widthInTiles + X); }

bool GxTilemap::setTile(int X, int Y, int Tile, bool UpdateGraphics) {
    // Only the upper bounds are checked here; setTileByIndex refuses indices outside the data.
    if (X >= widthInTiles || Y >= heightInTiles) return false;
    return setTileByIndex(Y * widthInTiles + X, Tile, UpdateGraphics);
}

bool GxTilemap::setTileByIndex(int Index, int Tile, bool UpdateGraphics) {
    if (!_data || Index < 0 || static_cast<std::size_t>(Index) >= _data->size()) return false;
    (*_data)[static_cast<std::size_t>(Index)] = Tile;
    // Without UpdateGraphics only the value changes: _rectIDs and the buffers keep showing the old
    // tile.
    if (!UpdateGraphics) return true;
    setDirty();
    if (auto_ == OFF) {
        updateTile(Index);
        return true;
    }
    // With auto-tiling the cell and its up to eight neighbours are re-coded and refreshed. The
    // stored Tile is replaced by its neighbour code unless it is 0. Example: setTileByIndex(i, 5)
    // in AUTO mode leaves a value from 1 to 16 in cell i, not 5.
    const int w = widthInTiles;
    if (w <= 0) return true;
    const int row = Index / w;
    const int column = Index % w;
    for (int r = row - 1; r <= row + 1; ++r) {
        for (int c = column - 1; c <= column + 1; ++c) {
            if (r < 0 || r >= heightInTiles || c < 0 || c >= w) continue;
            autoTile(r * w + c);
            updateTile(r * w + c);
        }
    }
    return true;
}

// Returns null, not an empty array, when no cell has the type; cellAt keeps a grid larger than the
// data from reading past its end.
GxTilemap::IntArrayPtr GxTilemap::getTileInstances(int Index) {
    IntArrayPtr found;
    const int cells = widthInTiles * heightInTiles;
    for (int i = 0; i < cells; ++i) {
        if (cellAt(i) != Index) continue;
        if (!found) found = std::make_shared<IntArray>();
        found->push_back(i);
    }
    return found;
}

// Each point is a cell's top-left corner in world space, or its centre with Midpoint. Example:
// 16-pixel tiles, width 10, cell 13 is column 3, row 1, giving (x + 48, y + 16), or (x + 56, y +
// 24) with Midpoint.
std::shared_ptr<std::vector<GxPointPtr>> GxTilemap::getTileCoords(int Index, bool Midpoint) {
    const IntArrayPtr cells = getTileInstances(Index);
    if (!cells) return nullptr;
    auto points = std::make_shared<std::vector<GxPointPtr>>();
    for (const int cell : *cells) {
        auto point = std::make_shared<GxPoint>(x + (cell % widthInTiles) * _tileWidth,
                                               y + (cell / widthInTiles) * _tileHeight);
        if (Midpoint) {
            point->x += _tileWidth * 0.5;
            point->y += _tileHeight * 0.5;
        }
        points->push_back(point);
    }
    return points;
}

void GxTilemap::setTileProperties(int Tile, int AllowCollisions, GxTile::Callback Callback,
                                  const rt::ClassInfo* CallbackFilter, int Range) {
    // A range of 0 or less still sets the one type Tile. Example: Tile 3 with Range 2 sets types 3
    // and 4; types with no tile object are skipped.
    if (Range <= 0) Range = 1;
    for (int type = Tile; type < Tile + Range; ++type) {
        const GxTilePtr tile = tileObjectOf(type);
        if (!tile) continue;
        tile->allowCollisions = AllowCollisions;
        tile->callbackFunction = Callback;
        tile->filter = CallbackFilter;
    }
}

GxTilemap::IntArrayPtr GxTilemap::getData(bool Simple) {
    // Unless Simple is set this returns the map's own array, shared rather than copied.
    if (!Simple || !_data) return _data;
    // The simple form has 1 for each cell whose type has allowCollisions above 0 and 0 for every
    // other cell, unknown types included.
    auto simple = std::make_shared<IntArray>(_data->size(), 0);
    for (std::size_t i = 0; i < _data->size(); ++i) {
        const GxTilePtr tile = tileObjectOf((*_data)[i]);
        (*simple)[i] = tile && tile->allowCollisions > 0 ? 1 : 0;
    }
    return simple;
}

GxRectPtr GxTilemap::getBounds(GxRectPtr Bounds) {
    // A given rectangle is reused and filled in; only a null one makes a new rectangle.
    if (!Bounds) Bounds = std::make_shared<GxRect>();
    Bounds->make(x, y, width, height);
    return Bounds;
}

void GxTilemap::follow(std::shared_ptr<GxCamera> Camera, int Border, bool UpdateWorld) {
    if (!Camera) Camera = GxG::camera;
    if (!Camera) return;
    // The bounds are inset by Border tiles on every side. Example: 16-pixel tiles, a 320 x 240 map
    // at (0, 0) and Border 1 give (16, 16, 288, 208).
    Camera->setBounds(x + Border * _tileWidth, y + Border * _tileHeight, width - 2.0 * Border * _tileWidth,
                      height - 2.0 * Border * _tileHeight, UpdateWorld);
}

void GxTilemap::setDirty(bool Dirty) {
    // Marks the buffer of every camera; empty buffer slots are skipped.
    for (const GxTilemapBufferPtr& buffer : _buffers)
        if (buffer) buffer->dirty = Dirty;
}

void GxTilemap::update() {
    // A change of the visual-debug flag marks the buffers dirty so the debug outlines appear or
    // vanish.
    if (GxG::visualDebug != _lastVisualDebug) {
        _lastVisualDebug = GxG::visualDebug;
        setDirty();
    }
}

// Tiles and buffers are destroyed before their lists are cleared, and the base object is destroyed
// last.
void GxTilemap::destroy() {
    _flashPoint = nullptr;
    _flashRect = nullptr;
    _tiles = nullptr;
    for (const GxTilePtr& tile : _tileObjects)
        if (tile) tile->destroy();
    _tileObjects.clear();
    for (const GxTilemapBufferPtr& buffer : _buffers)
        if (buffer) buffer->destroy();
    _buffers.clear();
    _data = nullptr;
    _helperPoint = nullptr;
    _rectIDs = nullptr;
    GxObject::destroy();
}

std::shared_ptr<GxSprite> GxTilemap::tileToGxSprite(int X, int Y, int NewTile) {
    // Reads the cell through the bounds-checked cellAt, so coordinates outside the grid give type
    // 0.
    const int type = cellAt(X, Y);
    const GxTilePtr tile = tileObjectOf(type);
    const int frame = type - _startingIndex;
    std::optional<native::Rectangle> source;
    if (tile && tile->visible && _tiles && frame >= 0 && frame < _frameCount) {
        // The frame layout of the spaced copy: frame i at column i x (width + 1), wrapping onto spaced rows.
        const int bitmapWidth = _tiles->get_width();
        // Example: 16-pixel tiles on a 68-pixel-wide copy: frame 5 starts at 5 x 17 = 85, which is
        // at least 68, so ry = 1 x 17 = 17 and rx = 85 % 68 = 17.
        int rx = frame * (_tileWidth + 1);
        int ry = 0;
        if (bitmapWidth > 0 && rx >= bitmapWidth) {
            ry = (rx / bitmapWidth) * (_tileHeight + 1);
            rx %= bitmapWidth;
        }
        source = native::Rectangle(rx, ry, _tileWidth, _tileHeight);
    }

    auto sprite = std::make_shared<GxSprite>();
    // The size is at least 1 x 1 even when the tile size is 0. A type that draws nothing leaves
    // the sprite blank, because source stays empty.
    sprite->makeGraphic(std::max(_tileWidth, 1), std::max(_tileHeight, 1), 0, true);
    sprite->x = X * _tileWidth + x;
    sprite->y = Y * _tileHeight + y;
    if (source) sprite->get_pixels()->copyPixels(_tiles, *source, native::Point(0, 0));
    sprite->dirty = true;
    // The atlas holds the blank graphic packed by makeGraphic: it is redrawn with the copied tile.
    sprite->updateAtlasInfo(true);
    // Replacing the tile happens after the pixels are copied, so the sprite always shows the old
    // tile.
    if (NewTile >= 0) setTile(X, Y, NewTile);
    return sprite;
}

// ---- Overlap, collision and rays ----

bool GxTilemap::overlapsWithCallback(const GxObjectPtr& Object, const OverlapCallback& Callback,
                                     bool FlipCallbackParams, const GxPointPtr& Position) {
    // The grid must lie within the data (widthInTiles and heightInTiles are public and may have been changed).
    if (!Object || !_data || _tileWidth < 1 || _tileHeight < 1 ||
        static_cast<std::int64_t>(widthInTiles) * heightInTiles > static_cast<std::int64_t>(_data->size()))
        return false;
    // Position, when given, stands in for the map's own x and y.
    const double X = Position ? Position->x : x;
    const double Y = Position ? Position->y : y;

    // The window runs from the object's first cell to one past the cells its width and height
    // span. Example: 16-pixel tiles, an object at 20 with width 10 relative to the map: left is 1
    // and the end is 1 + 1 + 1 = 3, so columns 1 and 2 are tested.
    const double left = std::floor((Object->x - X) / _tileWidth);
    const double top = std::floor((Object->y - Y) / _tileHeight);
    const int firstColumn = clampedCell(left, widthInTiles);
    const int firstRow = clampedCell(top, heightInTiles);
    const int endColumn = clampedCell(left + std::ceil(Object->width / _tileWidth) + 1, widthInTiles);
    const int endRow = clampedCell(top + std::ceil(Object->height / _tileHeight) + 1, heightInTiles);

    // Each solid tile's last position trails its position by the map's own movement since its last
    // position.
    const double dX = X - last->x;
    const double dY = Y - last->y;
    bool results = false;
    for (int row = firstRow; row < endRow; ++row) {
        for (int column = firstColumn; column < endColumn; ++column) {
            const int index = row * widthInTiles + column;
            const int type = (*_data)[static_cast<std::size_t>(index)];
            // Negative types and types without a tile object are never tested.
            if (type < 0) continue;
            const GxTilePtr& tile = tileRef(type);
            if (!tile) continue;
            // The tile's own callback fires only when it is set and the object passes the tile's
            // class filter, if it has one.
            const bool admitted = tile->callbackFunction && (!tile->filter || tile->filter->isInstance(Object.get()));

            // A non-solid tile can fire its callback but never counts as an overlap and is never
            // positioned.
            if (tile->allowCollisions == 0) {
                if (admitted) {
                    tile->mapIndex = index;
                    tile->callbackFunction(tile, Object);
                }
                continue;
            }
            tile->x = X + column * _tileWidth;
            tile->y = Y + row * _tileHeight;
            tile->last->x = tile->x - dX;
            tile->last->y = tile->y - dY;

            bool found;
            // A given Callback decides the overlap, with the object first when FlipCallbackParams
            // is set. Otherwise the test is a strict box overlap, so shared edges do not count.
            if (Callback)
                found = FlipCallbackParams ? Callback(Object, tile) : Callback(tile, Object);
            else
                found = Object->x + Object->width > tile->x && Object->x < tile->x + tile->width &&
                        Object->y + Object->height > tile->y && tile->y + tile->height > Object->y;
            if (!found) continue;
            if (admitted) {
                tile->mapIndex = index;
                tile->callbackFunction(tile, Object);
            }
            results = true;
        }
    }
    return results;
}

bool GxTilemap::overlapsMembers(const GxBasicPtr& ObjectOrGroup, const GxPointPtr& Position, bool ScreenSpace,
                                const std::shared_ptr<GxCamera>& Camera) {
    if (auto group = std::dynamic_pointer_cast<GxTypedGroup>(ObjectOrGroup)) {
        bool results = false;
        // Members that do not exist are skipped, and nested groups are searched recursively; the
        // result is true if any object overlaps.
        for (int i = 0; i < group->length; ++i) {
            GxBasicPtr member = group->memberAt<GxBasic>(i);
            if (!member || !member->exists) continue;
            if (auto object = std::dynamic_pointer_cast<GxObject>(member)) {
                if (overlapsWithCallback(object, nullptr, false, Position)) results = true;
            } else if (overlapsMembers(member, Position, ScreenSpace, Camera)) {
                results = true;
            }
        }
        return results;
    }
    if (auto object = std::dynamic_pointer_cast<GxObject>(ObjectOrGroup))
        return overlapsWithCallback(object, nullptr, false, Position);
    return false;
}

bool GxTilemap::overlaps(const GxBasicPtr& ObjectOrGroup, bool ScreenSpace, std::shared_ptr<GxCamera> Camera) {
    return overlapsMembers(ObjectOrGroup, nullptr, ScreenSpace, Camera);
}

bool GxTilemap::overlapsAt(double X, double Y, const GxBasicPtr& ObjectOrGroup, bool ScreenSpace,
                           std::shared_ptr<GxCamera> Camera) {
    // The shared _point carries the position, so its earlier value is overwritten.
    _point->x = X;
    _point->y = Y;
    return overlapsMembers(ObjectOrGroup, _point, ScreenSpace, Camera);
}

bool GxTilemap::overlapsPoint(const GxPointPtr& Point, bool ScreenSpace, std::shared_ptr<GxCamera> Camera) {
    if (!Point || _tileWidth < 1 || _tileHeight < 1) return false;
    double px = Point->x;
    double py = Point->y;
    double left = x;
    double top = y;
    // In screen space the point is shifted by the camera scroll and the map origin by scroll times
    // scrollFactor. Example: scroll x 100, scrollFactor 0.5, map x 0, point x 150: px is 50 and
    // left is -50, so the column is floor(100 / 16) = 6.
    if (ScreenSpace) {
        if (!Camera) Camera = GxG::camera;
        const double scrollX = Camera && Camera->scroll ? Camera->scroll->x : 0;
        const double scrollY = Camera && Camera->scroll ? Camera->scroll->y : 0;
        px -= scrollX;
        py -= scrollY;
        _point->x = x - scrollFactor->x * scrollX;
        _point->y = y - scrollFactor->y * scrollY;
        left = _point->x;
        top = _point->y;
    }
    const double column = std::floor((px - left) / _tileWidth);
    const double row = std::floor((py - top) / _tileHeight);
    // A point off the grid misses. A point on the grid hits only if its type's allowCollisions is
    // above 0.
    if (!(column >= 0 && column < widthInTiles && row >= 0 && row < heightInTiles)) return false;
    const GxTilePtr tile = tileObjectOf(cellAt(static_cast<int>(column), static_cast<int>(row)));
    return tile && tile->allowCollisions > 0;
}

bool GxTilemap::castRay(const GxPoint& Start, const GxPoint& End, double Resolution, double& HitX, double& HitY) {
    if (_tileWidth < 1 || _tileHeight < 1) return false;
    if (!(Resolution > 0)) Resolution = 1;
    // The segment is sampled at steps of the smaller tile side divided by Resolution. Example: 16
    // x 8 tiles, Resolution 1 and length 100 give step 8 and ceil(12.5) = 13 samples, k = 0 to 12,
    // so the end point itself is never sampled.
    const double step = std::min(_tileWidth, _tileHeight) / Resolution;
    const double dx = End.x - Start.x;
    const double dy = End.y - Start.y;
    const double steps = std::ceil(std::sqrt(dx * dx + dy * dy) / step);
    // A zero-length segment gives 0 steps and a non-finite one fails the finite test: both report
    // no hit.
    if (!(steps >= 1) || !std::isfinite(steps)) return false;
    const double sx = dx / steps;
    const double sy = dy / steps;
    const double startX = Start.x - x;
    const double startY = Start.y - y;

    for (double k = 0; k < steps; ++k) {
        const double cx = startX + k * sx;
        const double cy = startY + k * sy;
        // Samples outside the map are skipped, not treated as the end of the ray.
        if (cx < 0 || cx > width || cy < 0 || cy > height) continue;
        const int column = static_cast<int>(std::floor(cx / _tileWidth));
        const int row = static_cast<int>(std::floor(cy / _tileHeight));
        if (!collides(cellAt(column, row))) continue;

        // Where the segment enters the cell: its vertical edge first, else its horizontal one (both strict).
        const double cellX = static_cast<double>(column) * _tileWidth;
        const double cellY = static_cast<double>(row) * _tileHeight;
        // The previous sample (lx, ly) is the start of the line that is intersected with the
        // cell's near edge: its left edge when moving right, its right edge when moving left. With
        // sx zero, ry is not finite, the strict test fails and the horizontal edge is tried.
        const double lx = cx - sx;
        const double ly = cy - sy;
        const double qx = cellX + (dx < 0 ? _tileWidth : 0);
        const double ry = ly + sy * (qx - lx) / sx;
        if (cellY < ry && ry < cellY + _tileHeight) {
            HitX = qx;
            HitY = ry;
            return true;
        }
        const double qy = cellY + (dy < 0 ? _tileHeight : 0);
        const double rx = lx + sx * (qy - ly) / sy;
        if (cellX < rx && rx < cellX + _tileWidth) {
            HitX = rx;
            HitY = qy;
            return true;
        }
        // The first solid sample ends the cast even when neither edge test matched.
        return false;
    }
    return false;
}

bool GxTilemap::ray(const GxPointPtr& Start, const GxPointPtr& End, const GxPointPtr& Result, double Resolution) {
    double hitX = 0;
    double hitY = 0;
    // The result is true for a clear line and false for a hit, with Result set to the hit point.
    if (!Start || !End || !castRay(*Start, *End, Resolution, hitX, hitY)) return true;
    if (Result) Result->make(hitX, hitY);
    return false;
}

GxPointPtr GxTilemap::rayHit(const GxPointPtr& Start, const GxPointPtr& End, double Resolution) {
    double hitX = 0;
    double hitY = 0;
    // Null when the line is clear or an end point is missing.
    if (!Start || !End || !castRay(*Start, *End, Resolution, hitX, hitY)) return nullptr;
    return std::make_shared<GxPoint>(hitX, hitY);
}

// ---- Path finding ----

GxPathPtr GxTilemap::findPath(const GxPointPtr& Start, const GxPointPtr& End, bool Simplify, bool RaySimplify,
                              bool WideDiagonal) {
    if (!Start || !End || !_data || widthInTiles <= 0 || _tileWidth < 1 || _tileHeight < 1) return nullptr;
    // A point outside the grid has no cell: no route, and nothing outside the arrays is touched.
    const auto cellOf = [&](const GxPoint& point) {
        const double column = std::trunc((point.x - x) / _tileWidth);
        const double row = std::trunc((point.y - y) / _tileHeight);
        if (!(point.x - x >= 0 && point.y - y >= 0 && column < widthInTiles && row < heightInTiles)) return -1;
        return static_cast<int>(row) * widthInTiles + static_cast<int>(column);
    };
    const int startIndex = cellOf(*Start);
    const int endIndex = cellOf(*End);
    if (startIndex < 0 || endIndex < 0) return nullptr;
    const GxTilePtr startTile = tileObjectOf(cellAt(startIndex));
    const GxTilePtr endTile = tileObjectOf(cellAt(endIndex));
    // Start or end on a type with allowCollisions of 1 or more gives no route.
    if ((startTile && startTile->allowCollisions >= 1) || (endTile && endTile->allowCollisions >= 1)) return nullptr;

    const IntArrayPtr distances = computePathDistance(startIndex, endIndex, WideDiagonal);
    if (!distances) return nullptr;

    PointList points;
    // walkPath lists cells from the end back to the start, so the back is the start cell and the
    // front the end cell; both are replaced by the exact points. If start and end share a cell,
    // the single point ends at End.
    walkPath(*distances, endIndex, points);
    points.back()->make(Start->x, Start->y);
    points.front()->make(End->x, End->y);
    if (Simplify) simplifyPath(points);
    if (RaySimplify) raySimplifyPath(points);

    auto path = std::make_shared<GxPath>();
    // Built in reverse to run from start to end, skipping points removed by the simplifications.
    for (std::size_t i = points.size(); i-- > 0;)
        if (points[i]) path->addPoint(points[i], true);
    return path;
}

GxTilemap::IntArrayPtr GxTilemap::computePathDistance(int StartIndex, int EndIndex, bool WideDiagonal) {
    const int w = widthInTiles;
    if (!_data || w <= 0) return nullptr;
    // Only cells that exist in both the grid and the data are searched.
    const int cells = static_cast<int>(std::min<std::int64_t>(static_cast<std::int64_t>(w) * heightInTiles,
                                                              static_cast<std::int64_t>(_data->size())));
    if (StartIndex < 0 || StartIndex >= cells || EndIndex < 0 || EndIndex >= cells) return nullptr;

    // Which types are walls, looked up once per type instead of once per cell.
    std::vector<char> wallType(_tileObjects.size());
    for (std::size_t t = 0; t < _tileObjects.size(); ++t)
        wallType[t] = _tileObjects[t] && _tileObjects[t]->allowCollisions != 0;
    auto distances = std::make_shared<IntArray>(static_cast<std::size_t>(cells));
    IntArray& d = *distances;
    const IntArray& data = *_data;
    // -2 marks a wall and -1 a cell not yet reached; the start cell gets 0 even if it is a wall.
    for (int i = 0; i < cells; ++i) {
        const int type = data[static_cast<std::size_t>(i)];
        d[static_cast<std::size_t>(i)] =
            type >= 0 && static_cast<std::size_t>(type) < wallType.size() && wallType[static_cast<std::size_t>(type)]
                ? -2
                : -1;
    }
    d[static_cast<std::size_t>(StartIndex)] = 0;

    // Breadth-first, one layer per distance, and diagonal steps cost 1 like straight ones.
    int distance = 1;
    std::vector<int> frontier{StartIndex};
    std::vector<int> next;
    bool found = false;
    const auto reach = [&](int index) {
        if (d[static_cast<std::size_t>(index)] != -1) return;
        d[static_cast<std::size_t>(index)] = distance;
        next.push_back(index);
    };
    // A diagonal step with WideDiagonal needs both cells it passes between open.
    const auto reachDiagonal = [&](int index, int side1, int side2) {
        // A side cell below -1 is a wall. Without WideDiagonal a diagonal step may pass between
        // two walls.
        if (WideDiagonal && (d[static_cast<std::size_t>(side1)] < -1 || d[static_cast<std::size_t>(side2)] < -1))
            return;
        reach(index);
    };
    while (!frontier.empty()) {
        next.clear();
        for (const int cell : frontier) {
            // The search stops once the end cell is taken from the frontier, after it has its
            // distance; the rest of that layer is dropped.
            if (cell == EndIndex) {
                found = true;
                next.clear();
                break;
            }
            const int column = cell % w;
            const bool up = cell - w >= 0;
            const bool down = cell + w < cells;
            const bool left = column > 0;
            const bool right = column < w - 1;
            if (up) reach(cell - w);
            if (right) reach(cell + 1);
            if (down) reach(cell + w);
            if (left) reach(cell - 1);
            if (up && right) reachDiagonal(cell - w + 1, cell - w, cell + 1);
            if (down && right) reachDiagonal(cell + w + 1, cell + w, cell + 1);
            if (down && left) reachDiagonal(cell + w - 1, cell + w, cell - 1);
            if (up && left) reachDiagonal(cell - w - 1, cell - w, cell - 1);
        }
        ++distance;
        frontier.swap(next);
    }
    return found ? distances : nullptr;
}

void GxTilemap::walkPath(const IntArray& Data, int Start, PointList& Points) {
    const int w = widthInTiles;
    if (w <= 0) return;
    const int cells = static_cast<int>(Data.size());
    // A loop, not recursion: a long route must not grow the stack.
    int index = Start;
    // Each cell's centre is added before the checks, so the walk yields one point per step plus
    // the start cell. Example: an end at distance 3 gives 4 points.
    while (true) {
        Points.push_back(std::make_shared<GxPoint>(x + (index % w) * _tileWidth + _tileWidth * 0.5,
                                                   y + std::floor(static_cast<double>(index) / w) * _tileHeight +
                                                       _tileHeight * 0.5));
        if (index < 0 || index >= cells) return;
        const int current = Data[static_cast<std::size_t>(index)];
        if (current == 0) return;

        const int column = index % w;
        const bool up = index - w >= 0;
        const bool down = index + w < cells;
        const bool left = column > 0;
        const bool right = column < w - 1;
        const int candidates[8] = {up ? index - w : -1,
                                   right ? index + 1 : -1,
                                   down ? index + w : -1,
                                   left ? index - 1 : -1,
                                   up && right ? index - w + 1 : -1,
                                   down && right ? index + w + 1 : -1,
                                   down && left ? index + w - 1 : -1,
                                   up && left ? index - w - 1 : -1};
        int nextIndex = -1;
        // Neighbours are tried up, right, down, left, then the diagonals, and the first with a
        // smaller non-negative distance is taken, which decides which of several equal routes is
        // followed.
        for (const int candidate : candidates) {
            if (candidate < 0) continue;
            const int distance = Data[static_cast<std::size_t>(candidate)];
            if (distance >= 0 && distance < current) {
                nextIndex = candidate;
                break;
            }
        }
        if (nextIndex < 0) return;
        index = nextIndex;
    }
}

void GxTilemap::simplifyPath(PointList& Points) {
    // The first and last points are never removed.
    if (Points.size() <= 2) return;
    GxPointPtr last = Points[0];
    for (std::size_t i = 1; i + 1 < Points.size(); ++i) {
        const GxPointPtr node = Points[i];
        const GxPointPtr next = Points[i + 1];
        if (!node || !next || !last) continue;
        // Only a node on the straight line through its neighbours goes: any other would let the route cut a corner.
        const double cross = (node->x - last->x) * (next->y - last->y) - (node->y - last->y) * (next->x - last->x);
        if (cross == 0)
            Points[i] = nullptr;
        else
            last = node;
    }
}

void GxTilemap::raySimplifyPath(PointList& Points) {
    if (Points.empty() || !Points[0]) return;
    GxPointPtr source = Points[0];
    int lastIndex = -1;
    for (std::size_t i = 1; i < Points.size(); ++i) {
        if (!Points[i]) continue;
        // If the line from the current source is clear, the previous candidate is removed. If it
        // is blocked, that candidate becomes the new source. Example: A, B, C, D with A to C clear
        // and A to D blocked: B is removed, C is kept and becomes the source. The shared _point is
        // used as the ray's result point.
        if (ray(source, Points[i], _point)) {
            if (lastIndex >= 0) Points[static_cast<std::size_t>(lastIndex)] = nullptr;
        } else if (lastIndex >= 0) {
            source = Points[static_cast<std::size_t>(lastIndex)];
        }
        lastIndex = static_cast<int>(i);
    }
}

// ---- Drawing ----

void GxTilemap::draw() {
    // While the flicker timer is nonzero the map is drawn only on every other call.
    if (_flickerTimer != 0) {
        _flicker = !_flicker;
        if (_flicker) return;
    }
    if (!cameras) cameras = GxG::cameras;
    if (!cameras) return;
    for (std::size_t i = 0; i < cameras->size(); ++i) {
        const std::shared_ptr<GxCamera> camera = (*cameras)[i];
        if (!camera || !camera->visible || !camera->exists) continue;
        // Buffers are indexed like the cameras and created on first use with the map's size at
        // that moment.
        if (_buffers.size() <= i) _buffers.resize(i + 1);
        if (!_buffers[i])
            _buffers[i] = std::make_shared<GxTilemapBuffer>(_tileWidth, _tileHeight, widthInTiles, heightInTiles, camera);
        drawTilemap(_buffers[i], camera);
        ++GxBasic::_VISIBLECOUNT;
    }
}

void GxTilemap::drawTilemap(const GxTilemapBufferPtr& Buffer, const std::shared_ptr<GxCamera>& Camera) {
    if (!Buffer || !Camera || !Camera->scroll || !_atlas || !_rectIDs || _tileWidth < 1 || _tileHeight < 1 ||
        widthInTiles <= 0)
        return;
    const double scrollX = Camera->scroll->x;
    const double scrollY = Camera->scroll->y;
    // The screen position is floored to a fifth of a pixel. Example: 10.37 becomes floor(51.85) /
    // 5 = 10.2.
    _helperPoint->x = std::floor((x - scrollFactor->x * scrollX) * 5) / 5;
    _helperPoint->y = std::floor((y - scrollFactor->y * scrollY) * 5) / 5;

    DrawStackItem& item = *Camera->getDrawStackItem(_atlas, Camera->isColored(), 0);
    _point->x = scrollX * scrollFactor->x - x;
    _point->y = scrollY * scrollFactor->y - y;
    // The first cell is clamped so that the buffer's window of cells stays within the map.
    // Example: 100 columns and a 21-column buffer give a first column of at most 79.
    const int firstColumn = clampedCell(std::floor(_point->x / _tileWidth), widthInTiles - Buffer->columns);
    const int firstRow = clampedCell(std::floor(_point->y / _tileHeight), heightInTiles - Buffer->rows);

    const native::GraphicsPtr debug = GxG::visualDebug && !ignoreDrawDebug && Camera->_effectsLayer
                                          ? Camera->_effectsLayer->get_graphics()
                                          : nullptr;
    const IntArray& ids = *_rectIDs;
    for (int r = 0; r < Buffer->rows; ++r) {
        for (int c = 0; c < Buffer->columns; ++c) {
            const int index = (firstRow + r) * widthInTiles + firstColumn + c;
            const int id = index >= 0 && static_cast<std::size_t>(index) < ids.size() ? ids[static_cast<std::size_t>(index)] : 0;
            if (id == -1) continue;
            const double quadX = (index % widthInTiles) * _tileWidth + _helperPoint->x;
            const double quadY = (index / widthInTiles) * _tileHeight + _helperPoint->y;
            // The count reserved, 11 with colour and 8 without, must match the values written
            // below.
            double* quad = item.append(item.colored ? 11 : 8);
            *quad++ = quadX;
            *quad++ = quadY;
            *quad++ = id;
            *quad++ = 1;
            *quad++ = 0;
            *quad++ = 0;
            *quad++ = 1;
            if (item.colored) {
                *quad++ = Camera->red;
                *quad++ = Camera->green;
                *quad++ = Camera->blue;
            }
            *quad = 1;

            if (!debug) continue;
            const GxTilePtr tile = tileObjectOf(cellAt(index));
            if (!tile) continue;
            // Debug outlines are blue for non-solid tiles, green for tiles solid on every side,
            // and pink for the others.
            const int color = tile->allowCollisions <= 0     ? GxG::BLUE
                              : tile->allowCollisions == ANY ? GxG::GREEN
                                                             : GxG::PINK;
            debug->lineStyle(1, color, 0.5);
            debug->drawRect(quadX, quadY, _tileWidth, _tileHeight);
        }
    }
    // Records the top-left drawn cell in map pixels.
    Buffer->x = static_cast<double>(firstColumn) * _tileWidth;
    Buffer->y = static_cast<double>(firstRow) * _tileHeight;
}

// ---- Conversions ----

std::string GxTilemap::arrayToCSV(const IntArray& Data, int Width, bool Invert) {
    // Only whole rows are written. Example: 7 values with Width 3 give 2 rows and the 7th value is
    // dropped. Invert swaps 0 and 1 and leaves every other value unchanged.
    if (Width <= 0) return "";
    const int rows = static_cast<int>(Data.size() / static_cast<std::size_t>(Width));
    CsvWriter csv;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < Width; ++column) {
            const std::size_t index = static_cast<std::size_t>(row) * Width + column;
            int value = index < Data.size() ? Data[index] : 0;
            if (Invert && (value == 0 || value == 1)) value = 1 - value;
            csv.value(value, column == 0);
        }
    }
    return csv.text();
}

// A null bitmap gives an empty string. Each pixel becomes one value, with one row per pixel row.
std::string GxTilemap::bitmapToCSV(const native::BitmapDataPtr& Bitmap, bool Invert, int Scale,
                                   const std::optional<IntArray>& ColorMap) {
    if (!Bitmap) return "";
    native::BitmapDataPtr source = Bitmap;
    if (Scale > 1) {
        // The scaled size is checked in 64 bits before the enlarged copy is made.
        const std::int64_t scaledWidth = static_cast<std::int64_t>(Bitmap->get_width()) * Scale;
        const std::int64_t scaledHeight = static_cast<std::int64_t>(Bitmap->get_height()) * Scale;
        if (scaledWidth > MAX_CSV_BITMAP_SIDE || scaledHeight > MAX_CSV_BITMAP_SIDE)
            throw rt::Exception("GxTilemap.bitmapToCSV: scale " + std::to_string(Scale) + " makes the picture " +
                                std::to_string(scaledWidth) + " x " + std::to_string(scaledHeight) +
                                " pixels, above the limit of " + std::to_string(MAX_CSV_BITMAP_SIDE) + " a side.");
        source = std::make_shared<native::BitmapData>(static_cast<int>(scaledWidth), static_cast<int>(scaledHeight));
        native::Matrix matrix;
        matrix.scale(Scale, Scale);
        source->draw(Bitmap, &matrix);
    }
    CsvWriter csv;
    for (int row = 0; row < source->get_height(); ++row) {
        for (int column = 0; column < source->get_width(); ++column) {
            const int color = source->getPixel(column, row);
            int value;
            // With a ColorMap a pixel's value is the index of its colour in the map, or -1 if the
            // colour is not there. Otherwise colour 0 gives 1, or with Invert any colour above 0
            // gives 1.
            if (ColorMap) {
                const auto found = std::find(ColorMap->begin(), ColorMap->end(), color);
                value = found == ColorMap->end() ? -1 : static_cast<int>(found - ColorMap->begin());
            } else if (!Invert) {
                value = color == 0 ? 1 : 0;
            } else {
                value = color > 0 ? 1 : 0;
            }
            csv.value(value, column == 0);
        }
    }
    return csv.text();
}

// An asset id is looked up in GxAssets. A class is instantiated, if it can be created, and its
// "bitmapData" field is read. Anything else, or no bitmap, gives an empty string. No colour map is
// passed on.
std::string GxTilemap::imageToCSV(const rt::Dynamic& Image, bool Invert, int Scale) {
    native::BitmapDataPtr bitmap;
    if (const std::string* id = Image.stringPtr()) {
        bitmap = GxAssets::getBitmapData(*id);
    } else if (const rt::ClassInfo* imageClass = Image.asClass()) {
        if (imageClass->canCreate())
            bitmap = rt::Reflect::field(rt::Dynamic(rt::Type::createInstance(imageClass)), "bitmapData")
                         .as<native::BitmapData>();
    }
    if (!bitmap) return "";
    return bitmapToCSV(bitmap, Invert, Scale);
}
