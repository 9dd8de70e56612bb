/*
 * Tests a tile map end to end: loading CSV text or integer arrays under a size limit, auto-tiling,
 * tile types and their collision settings, cell access, overlap and collision with objects and
 * groups, rays, path finding, conversions to CSV and to sprites, and drawing through a camera. The
 * fixture sets up a headless 64x64 platform and clears the bitmap, atlas and tile-sheet caches
 * after each test. load() builds a map from CSV and a strip of coloured tiles, by default 16-pixel
 * tiles of two types. Most cases are tables run through one set of checks, with SCOPED_TRACE
 * naming the case that fails.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "GxCameraScene.h"
#include "engine/GxCamera.h"
#include "engine/GxG.h"
#include "engine/GxGroup.h"
#include "engine/GxPath.h"
#include "engine/GxRect.h"
#include "engine/GxSprite.h"
#include "engine/GxTilemap.h"
#include "engine/system/layer/Atlas.h"
#include "engine/system/layer/TileSheetData.h"
#include "platform/Headless.h"
#include "platform/Lib.h"
#include "platform/display/BitmapData.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "runtime/Trace.h"

namespace {

using IntArray = GxTilemap::IntArray;

// One colour per tile of the strips below.
const int COLORS[] = {static_cast<int>(0xFFFF0000u), static_cast<int>(0xFF00FF00u), static_cast<int>(0xFF0000FFu),
                      static_cast<int>(0xFFFFFF00u)};

// A strip of `count` square tiles of `size` pixels; tile i is COLORS[i % 4].
native::BitmapDataPtr strip(int count, int size) {
    // The bitmap starts fully transparent, and each tile's square is then filled, so no gaps are
    // left.
    auto bitmap = std::make_shared<native::BitmapData>(count * size, size, true, 0);
    for (int i = 0; i < count; ++i)
        bitmap->fillRect(native::Rectangle(i * size, 0, size, size), COLORS[i % 4]);
    return bitmap;
}

class TilemapTest : public ::testing::Test {
protected:
    void SetUp() override {
        native::Headless::create(64, 64);
        native::Headless::setAssetRoot(QUILBO_SOURCE_DIR);
        GxG::clearBitmapCache();
    }
    void TearDown() override {
        GxG::clearBitmapCache();
        native::Lib::reset();
        Atlas::clearAtlasCache();
        TileSheetData::clear();
    }

    // A map of 16-pixel tiles of two types (0 open, 1 wall) unless a strip is given.
    static std::shared_ptr<GxTilemap> load(const std::string& csv, int tiles = 2, int size = 16, int start = 0) {
        auto map = std::make_shared<GxTilemap>();
        // Auto-tiling is off, and the starting index is passed through unchanged.
        map->loadMap(rt::Dynamic(csv), rt::Dynamic(strip(tiles, size)), size, size, GxTilemap::OFF, start);
        return map;
    }
};

// ---- Loading ----

TEST_F(TilemapTest, LoadsCsvText) {
    struct Case {
        const char* name;
        const char* text;
        int width, height;
        IntArray data;
    };
    // The cases pin the parser's rules. The first line with more than one cell sets the width.
    // Longer rows are cut and shorter rows are padded with 0. Blank lines and one-cell lines are
    // skipped. Each cell is read as a signed decimal or 0x hex number up to the first non-digit,
    // and it wraps on overflow: 4294967297 is 2^32 + 1 and becomes 1, and "x" or a bare "0x"
    // becomes 0.
    for (const Case& c : {
             Case{"final newline", "1,1,1\n1,0,1\n", 3, 2, {1, 1, 1, 1, 0, 1}},
             Case{"blank line between", "1,0,1\n\n0,1,0", 3, 2, {1, 0, 1, 0, 1, 0}},
             Case{"one cell a line: no rows", "1\n2\n3", 0, 0, {}},
             Case{"longer row cut, single cell line skipped", "1,2,3\n4,5,6,7\n8", 3, 2, {1, 2, 3, 4, 5, 6}},
             Case{"shorter row padded", "1,2,3\n4,5", 3, 2, {1, 2, 3, 4, 5, 0}},
             Case{"signs, blanks, hexadecimal, no digits", " -2, +3,x,0x1F", 4, 1, {-2, 3, 0, 31}},
             Case{"carriage returns", "1,2\r\n3,4\r\n", 2, 2, {1, 2, 3, 4}},
             Case{"empty last cell, letters after digits, wrapping", "1,2,\n12ab,4294967297,0x", 3, 2,
                  {1, 2, 0, 12, 1, 0}},
             Case{"a first row of empty cells", ",,\n1,2,3", 3, 2, {0, 0, 0, 1, 2, 3}},
         }) {
        SCOPED_TRACE(c.name);
        // A strip of eight tiles is used, so values up to 7 are valid types.
        auto map = load(c.text, 8);
        EXPECT_EQ(map->widthInTiles, c.width);
        EXPECT_EQ(map->heightInTiles, c.height);
        EXPECT_EQ(*map->getData(), c.data);
        EXPECT_EQ(map->totalTiles, static_cast<int>(c.data.size()));
        // Pixel sizes are the tile counts times 16.
        EXPECT_EQ(map->width, c.width * 16.0);
        EXPECT_EQ(map->height, c.height * 16.0);
    }
}

TEST_F(TilemapTest, EveryTextLoadTakesItsOwnWidth) {
    // The first text is four cells wide, but the second load takes its width of 2 from its own
    // first row instead of keeping 4.
    auto map = load("1,1,1,1\n1,1,1,1");
    map->loadMap(rt::Dynamic("1,0\n0,1\n1,1"), rt::Dynamic(strip(2, 16)), 16, 16);
    EXPECT_EQ(map->widthInTiles, 2);
    EXPECT_EQ(map->heightInTiles, 3);
    EXPECT_EQ(map->getTile(1, 1), 1);
}

// A first row of `width` cells, then rows of two cells, each padded to the first row's width: width x width cells
// from a few kilobytes of text.
std::string paddedRows(int width) {
    // A width of 3 gives "1,1,1\n1,1\n1,1": three rows, each padded to three cells.
    std::string text = "1";
    for (int i = 1; i < width; ++i) text += ",1";
    for (int i = 1; i < width; ++i) text += "\n1,1";
    return text;
}

TEST_F(TilemapTest, MapDataOverTheCellLimitLoadsAnEmptyMap) {
    {
        rt::TraceCapture capture;
        // 2048 x 2048 = 4194304 cells is exactly MAX_CELLS and loads without a trace line; the
        // last row holds the second cell's 1 followed by padding 0.
        auto atTheLimit = load(paddedRows(2048));
        EXPECT_TRUE(capture.lines().empty()) << capture.text();
        EXPECT_EQ(atTheLimit->totalTiles, GxTilemap::MAX_CELLS);
        EXPECT_EQ(atTheLimit->getTile(1, 2047), 1);
        EXPECT_EQ(atTheLimit->getTile(2, 2047), 0);
    }
    // The same fault at scale: a first row a million cells wide, then 20,000 short rows.
    std::ifstream file(std::string(QUILBO_SOURCE_DIR) + "/tests/fuzz/corpus/tilemap/wide-first-row.csv",
                       std::ios::binary);
    // The whole file is read as raw bytes into one string.
    const std::string wideFirstRow{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    ASSERT_GT(wideFirstRow.size(), 1000000u);

    struct Case {
        const char* name;
        std::function<void(GxTilemap&)> load;
    };
    // The cases go just over the limit in three ways: 2049 x 2049 padded cells, a very wide first
    // row, and an array one cell too long.
    const Case cases[] = {
        {"padded rows",
         [](GxTilemap& map) { map.loadMap(rt::Dynamic(paddedRows(2049)), rt::Dynamic(strip(2, 16)), 16, 16); }},
        {"wide first row",
         [&](GxTilemap& map) { map.loadMap(rt::Dynamic(wideFirstRow), rt::Dynamic(strip(2, 16)), 16, 16); }},
        {"integer array",
         [](GxTilemap& map) {
             // For array data the size must be set on the map before loading; here it describes
             // one row that is one cell over the limit.
             map.widthInTiles = GxTilemap::MAX_CELLS + 1;
             map.heightInTiles = 1;
             map.loadMap(std::make_shared<IntArray>(GxTilemap::MAX_CELLS + 1, 1), rt::Dynamic(strip(2, 16)), 16, 16);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a loaded 2x2 map, so the checks show that an over-limit load
        // clears the earlier map instead of keeping it.
        auto map = load("1,1\n1,1");
        rt::TraceCapture capture;
        c.load(*map);
        // Exactly one trace line is written, and it names the limit.
        ASSERT_EQ(capture.lines().size(), 1u);
        EXPECT_NE(capture.lines()[0].find("above the limit of 4194304 cells"), std::string::npos) << capture.text();
        EXPECT_EQ(map->widthInTiles, 0);
        EXPECT_EQ(map->heightInTiles, 0);
        EXPECT_EQ(map->totalTiles, 0);
        EXPECT_TRUE(map->getData()->empty());
        EXPECT_EQ(map->width, 0);
        EXPECT_EQ(map->getTile(0, 0), 0);
        // On the emptied map, reads give 0 and writes fail.
        EXPECT_FALSE(map->setTile(0, 0, 1));
    }
}

TEST_F(TilemapTest, IntegerArraysAreUsedThemselvesAndChecked) {
    auto map = std::make_shared<GxTilemap>();
    // With width 3 and height 2 set first, the six values fill the map, and getData then returns
    // this same array object.
    auto data = std::make_shared<IntArray>(IntArray{1, 0, 0, 1, 1, 1});
    map->widthInTiles = 3;
    map->heightInTiles = 2;
    map->loadMap(data, rt::Dynamic(strip(2, 16)));
    EXPECT_EQ(map->getData(), data);
    EXPECT_EQ(map->_tileWidth, 16);  // square tiles as high as the strip
    EXPECT_EQ(map->getTile(0, 1), 1);

    // Other arrays are converted value by value.
    map->loadMap(rt::Dynamic::array({1.9, 0, 1, 0, 1, 1}), rt::Dynamic(strip(2, 16)));
    EXPECT_EQ(*map->getData(), (IntArray{1, 0, 1, 0, 1, 1}));

    struct Bad {
        int width, height;
        std::size_t size;
    };
    // A width or height of zero or less, or a size that is not width times height (3 x 3 against
    // 6), throws.
    for (const Bad& b : {Bad{0, 2, 6}, Bad{-1, 2, 6}, Bad{3, 3, 6}, Bad{3, -1, 6}}) {
        auto bad = std::make_shared<GxTilemap>();
        bad->widthInTiles = b.width;
        bad->heightInTiles = b.height;
        EXPECT_THROW(bad->loadMap(std::make_shared<IntArray>(b.size, 1), rt::Dynamic(strip(2, 16))), rt::Exception)
            << b.width << " x " << b.height;
    }
}

TEST_F(TilemapTest, RefusesOtherDataAndGraphicsItCannotHave) {
    auto map = std::make_shared<GxTilemap>();
    try {
        map->loadMap(rt::Dynamic(5), rt::Dynamic(strip(2, 16)));
        FAIL() << "no error";
    } catch (const rt::Exception& e) {
        // The exact message is pinned, including the type name of the rejected data.
        EXPECT_STREQ(e.what(), "Unexpected MapData format 'TInt' passed into loadMap. Map data must be CSV string or "
                               "Array<Int>.");
    }
    EXPECT_THROW(map->loadMap(rt::Dynamic("1,0"), rt::Dynamic("assets/data/no_such_tiles.png")), rt::Exception);
    // A graphic that is neither a bitmap nor a loadable asset path throws as well.
    EXPECT_THROW(map->loadMap(rt::Dynamic("1,0"), rt::Dynamic(7)), rt::Exception);
    // The engine's own auto-tiling sheet is an asset it can have.
    map->loadMap(rt::Dynamic("1,0"), rt::Dynamic(GxTilemap::imgAuto), 0, 0, GxTilemap::AUTO);
    EXPECT_EQ(map->_tileWidth, 16);
    EXPECT_EQ(map->_tileObjects.size(), 17u);
}

TEST_F(TilemapTest, AutoTilesFromTheFourNeighbours) {
    struct Case {
        const char* name;
        int mode;
        const char* text;
        IntArray expected;
    };
    // In AUTO mode each solid cell becomes 1 plus the sum of its solid neighbours, weighted 1 for
    // above, 2 for right, 4 for below and 8 for left, with the outside of the map counted as
    // solid; open cells stay 0. In the small map, cell (0, 0) is 1 + 1 (outside) + 2 (right) + 8
    // (outside) = 12. In ALT mode the centre cell is solid on all four sides but gets 3 instead of
    // 16 because its up-left diagonal is open.
    for (const Case& c : {
             Case{"lone cell", GxTilemap::AUTO, "0,0,0\n0,1,0\n0,0,0", {0, 0, 0, 0, 1, 0, 0, 0, 0}},
             Case{"solid block: the outside counts as solid", GxTilemap::AUTO, "1,1,1\n1,1,1\n1,1,1",
                  IntArray(9, 16)},
             Case{"small map", GxTilemap::AUTO, "1,1,0,1\n0,1,1,1", {12, 14, 0, 8, 0, 8, 15, 16}},
             Case{"alt: open up-left diagonal", GxTilemap::ALT, "0,1,1\n1,1,1\n1,1,1", {0, 8, 16, 15, 3, 16, 16, 16, 16}},
         }) {
        SCOPED_TRACE(c.name);
        auto map = std::make_shared<GxTilemap>();
        map->loadMap(rt::Dynamic(c.text), rt::Dynamic(strip(16, 4)), 4, 4, c.mode);
        EXPECT_EQ(*map->getData(), c.expected);
        // Auto-tiling sets the starting index to 1.
        EXPECT_EQ(map->_startingIndex, 1);
    }
}

TEST_F(TilemapTest, AutoTiledCellsFollowAChange) {
    auto map = std::make_shared<GxTilemap>();
    map->loadMap(rt::Dynamic("0,0,0\n0,1,0\n0,0,0"), rt::Dynamic(strip(16, 4)), 4, 4, GxTilemap::AUTO);
    // Setting a cell tiles it and its neighbours again: the cell below was a lone 1 and now has a
    // solid neighbour above it.
    EXPECT_TRUE(map->setTile(1, 0, 1));
    EXPECT_EQ(map->getTile(1, 0), 1 + 1 + 4);  // outside above (1), solid below (4), plus 1
    EXPECT_EQ(map->getTile(1, 1), 1 + 1);               // solid above only
}

TEST_F(TilemapTest, TypesAreTheGraphicsFramesAndOthersAreNoTile) {
    // A strip of sixteen 4-pixel tiles; the values 16 and -1 fall outside its sixteen types.
    auto map = load("0,1,2,3\n4,-1,16,15", 16, 4);
    // Sixteen tiles in a strip give sixteen types, not the spaced copy's count.
    EXPECT_EQ(map->_tileObjects.size(), 16u);
    EXPECT_EQ(map->tileObjectOf(16), nullptr);
    EXPECT_EQ(map->tileObjectOf(-1), nullptr);
    ASSERT_NE(map->tileObjectOf(15), nullptr);
    // Type 0 neither collides nor shows, while type 1 collides on every side.
    EXPECT_EQ(map->tileObjectOf(0)->allowCollisions, GxObject::NONE);
    EXPECT_EQ(map->tileObjectOf(1)->allowCollisions, GxObject::ANY);
    EXPECT_FALSE(map->tileObjectOf(0)->visible);

    // _rectIDs holds one frame id per cell, or -1 where nothing is drawn; cells 1 and 2 have
    // different ids because types 1 and 2 use different frames.
    const IntArray& ids = *map->_rectIDs;
    EXPECT_EQ(ids[0], -1);  // below the draw index
    EXPECT_NE(ids[1], -1);
    EXPECT_EQ(ids[5], -1);  // negative: no tile
    EXPECT_EQ(ids[6], -1);  // beyond the types
    EXPECT_NE(ids[7], -1);
    EXPECT_NE(ids[1], ids[2]);

    // Cells without a tile neither collide nor block paths.
    EXPECT_EQ(*map->getData(true), (IntArray{0, 1, 1, 1, 1, 0, 0, 1}));
    // With 4-pixel tiles, (6, 6) is cell 5 (value -1), (10, 6) is cell 6 (value 16), (2, 2) is
    // cell 0 (open), and (6, 2) is cell 1, a wall.
    EXPECT_FALSE(map->overlapsPoint(std::make_shared<GxPoint>(6, 6)));
    EXPECT_FALSE(map->overlapsPoint(std::make_shared<GxPoint>(10, 6)));
    EXPECT_FALSE(map->overlapsPoint(std::make_shared<GxPoint>(2, 2)));
    EXPECT_TRUE(map->overlapsPoint(std::make_shared<GxPoint>(6, 2)));

    // With a starting index the first types have no frame and draw nothing.
    auto shifted = load("1,2,17", 16, 4, 2);
    // Starting index 2 with 16 frames gives 18 types, and the first two have no frame. Cell 0
    // holds type 1 and draws nothing, while type 17 is the last type with a frame.
    EXPECT_EQ(shifted->_tileObjects.size(), 18u);
    EXPECT_EQ((*shifted->_rectIDs)[0], -1);
    EXPECT_NE((*shifted->_rectIDs)[1], -1);
    EXPECT_NE((*shifted->_rectIDs)[2], -1);
}

TEST_F(TilemapTest, CellAccess) {
    auto map = load("0,1,0\n1,1,0");
    // Writes outside the 3 x 2 grid, by column, row or index, fail and leave the data unchanged;
    // reads outside the grid give 0.
    EXPECT_FALSE(map->setTile(3, 0, 1));
    EXPECT_FALSE(map->setTile(0, 2, 1));
    EXPECT_FALSE(map->setTileByIndex(6, 1));
    EXPECT_FALSE(map->setTileByIndex(-1, 1));
    EXPECT_EQ(*map->getData(), (IntArray{0, 1, 0, 1, 1, 0}));
    EXPECT_EQ(map->getTileByIndex(99), 0);
    EXPECT_EQ(map->getTileByIndex(-1), 0);

    EXPECT_TRUE(map->setTile(2, 1, 1));
    EXPECT_EQ(map->getTile(2, 1), 1);
    // After the write, type 1 sits at indices 1, 3, 4 and 5; a type with no cells gives null for
    // both instances and coordinates.
    EXPECT_EQ(*map->getTileInstances(1), (IntArray{1, 3, 4, 5}));
    EXPECT_EQ(map->getTileInstances(7), nullptr);
    EXPECT_EQ(map->getTileCoords(7), nullptr);

    map->x = 100;
    // By default the coordinates are cell centres in world space. Type 0 is left at indices 0 and
    // 2, so the second is column 2, at 100 + 32 + 8 = 140, y 8. Passing false gives the cell's
    // corner, 132.
    const auto coords = map->getTileCoords(0);
    ASSERT_EQ(coords->size(), 2u);
    EXPECT_EQ((*coords)[0]->x, 108);
    EXPECT_EQ((*coords)[1]->x, 140);
    EXPECT_EQ((*coords)[1]->y, 8);
    EXPECT_EQ((*map->getTileCoords(0, false))[1]->x, 132);

    bool called = false;
    // The settings apply to a run of types starting at 0, which includes type 1; registering a
    // callback does not call it.
    map->setTileProperties(0, GxObject::UP, [&](const GxObjectPtr&, const GxObjectPtr&) { called = true; }, nullptr, 5);
    EXPECT_EQ(map->tileObjectOf(0)->allowCollisions, GxObject::UP);
    EXPECT_EQ(map->tileObjectOf(1)->allowCollisions, GxObject::UP);
    EXPECT_TRUE(map->tileObjectOf(1)->callbackFunction);
    EXPECT_FALSE(called);
}

// ---- Overlap and collision ----

struct Body {
    // An object's previous and current top-left positions.
    double lastX, lastY, x, y;
};

struct CollideCase {
    const char* name;
    Body body;
    double x, y;
    int touching;
};

class TilemapCollide : public TilemapTest, public ::testing::WithParamInterface<CollideCase> {};

// Four columns, a wall in column 3 of rows 0 and 1, a floor along row 2; 8 x 8 objects.
TEST_P(TilemapCollide, ObjectsLandAndSlideOnTiles) {
    const CollideCase& c = GetParam();
    // The world bounds enclose the map and every test object.
    GxG::worldBounds = std::make_shared<GxRect>(-10, -10, 100, 100);
    GxG::worldDivisions = 2;
    auto map = load("0,0,0,1\n0,0,0,1\n1,1,1,1");
    // Each case is checked in both argument orders, which must give the same result.
    for (const bool mapFirst : {true, false}) {
        SCOPED_TRACE(mapFirst ? "map first" : "object first");
        auto object = std::make_shared<GxObject>(c.body.x, c.body.y, 8, 8);
        object->last->x = c.body.lastX;
        object->last->y = c.body.lastY;
        object->velocity->y = 50;
        if (mapFirst)
            GxG::collide(map, object);
        else
            GxG::collide(object, map);
        EXPECT_DOUBLE_EQ(object->x, c.x);
        EXPECT_DOUBLE_EQ(object->y, c.y);
        EXPECT_EQ(object->touching, c.touching);
    }
}

// The wall in column 3 spans x 48..64 and the floor in row 2 spans y 32..48, so an 8-pixel object
// stops at x 48 - 8 = 40 or y 32 - 8 = 24.
INSTANTIATE_TEST_SUITE_P(
    Cases, TilemapCollide,
    ::testing::Values(CollideCase{"falls onto the floor", {20, 22, 20, 27}, 20, 24, GxObject::FLOOR},
                      CollideCase{"slides along the floor", {20, 24, 25, 26}, 25, 24, GxObject::FLOOR},
                      CollideCase{"runs into the wall", {38, 8, 43, 8}, 40, 8, GxObject::RIGHT},
                      CollideCase{"into the corner of floor and wall", {38, 20, 43, 26}, 40, 24,
                                  GxObject::RIGHT | GxObject::FLOOR},
                      CollideCase{"in the open", {4, 4, 8, 8}, 8, 8, GxObject::NONE}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so every other character
        // becomes '_'.
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

// A distinct class, used only as the type filter of a tile callback.
class Marker : public GxObject {};

TEST_F(TilemapTest, WalkCoversTheObjectsCellsAndCallsTileCallbacks) {
    // Type 0 is open, type 1 a wall and type 2 a trigger, drawn from a three-tile strip.
    auto map = load("0,0,1,2\n0,0,0,0", 3);
    std::vector<int> walls;
    std::vector<int> triggers;
    map->setTileProperties(1, GxObject::ANY, [&](const GxObjectPtr& tile, const GxObjectPtr&) {
        walls.push_back(std::static_pointer_cast<GxTile>(tile)->mapIndex);
    }, &rt::ClassInfo::slot<Marker>());
    // The trigger does not collide and has no filter, so its callback fires for any object.
    map->setTileProperties(2, GxObject::NONE, [&](const GxObjectPtr& tile, const GxObjectPtr&) {
        triggers.push_back(std::static_pointer_cast<GxTile>(tile)->mapIndex);
    });

    // One tile wide on column 2: the window takes column 3 as well, whose trigger fires without touching.
    auto object = std::make_shared<GxObject>(32, 0, 16, 16);
    EXPECT_TRUE(map->overlaps(object));
    EXPECT_EQ(triggers, std::vector<int>{3});
    EXPECT_TRUE(walls.empty());  // the filter admits only markers, but the wall still counts

    EXPECT_FALSE(map->overlapsAt(0, 16, object));  // the map moved down a row: only open cells under it
    EXPECT_TRUE(map->overlapsAt(0, 0, object));

    // With a callback its answer decides, not the boxes.
    EXPECT_FALSE(map->overlapsWithCallback(object, [](const GxObjectPtr&, const GxObjectPtr&) { return false; }));
    // Open cells never reach the callback.
    EXPECT_FALSE(map->overlapsWithCallback(std::make_shared<GxObject>(0, 16, 1, 1),
                                           [](const GxObjectPtr&, const GxObjectPtr&) { return true; }));
}

TEST_F(TilemapTest, OverlapsSearchesGroupsAndSkipsDeadMembers) {
    auto map = load("0,1\n0,0");
    auto inner = std::make_shared<GxGroup>();
    auto outer = std::make_shared<GxGroup>();
    auto dead = std::make_shared<GxObject>(20, 0, 4, 4);
    dead->exists = false;
    outer->add(dead);
    outer->add(std::make_shared<GxObject>(0, 0, 4, 4));
    // The dead member lies over the wall but is skipped, and the live member lies on open cells
    // only.
    EXPECT_FALSE(map->overlaps(outer));
    inner->add(std::make_shared<GxObject>(18, 2, 4, 4));
    outer->add(inner);
    // A member of a nested group at (18, 2) touches the wall at x 16..32, so the search reaches
    // inside nested groups.
    EXPECT_TRUE(map->overlaps(outer));
    // A plain object asks the map.
    EXPECT_TRUE(std::make_shared<GxObject>(18, 2, 4, 4)->overlaps(map));
}

TEST_F(TilemapTest, PointsOutsideTheGridAndTheCallersPoint) {
    // With the map at x 10, the walls span x 26..42, y 0..16 and x 10..26, y 16..32. Points left
    // of 10, right of 42, above 0 or below 32 miss.
    auto map = load("0,1\n1,0");
    map->x = 10;
    struct Case {
        double x, y;
        bool hit;
    };
    for (const Case& c : {Case{27, 2, true}, Case{11, 2, false}, Case{11, 18, true}, Case{9, 18, false},
                          Case{43, 2, false}, Case{50, 2, false}, Case{27, -3, false}, Case{27, 40, false}})
        EXPECT_EQ(map->overlapsPoint(std::make_shared<GxPoint>(c.x, c.y)), c.hit) << c.x << ", " << c.y;

    auto camera = std::make_shared<GxCamera>(0, 0, 100, 100, 1);
    camera->scroll->x = 5;
    auto point = std::make_shared<GxPoint>(28, 2);  // 23 on the screen
    map->scrollFactor->x = 0;
    EXPECT_FALSE(map->overlapsPoint(point, true, camera));  // the map at 10: column 0
    map->scrollFactor->x = 1;
    EXPECT_TRUE(map->overlapsPoint(point, true, camera));  // the map at 5: column 1
    EXPECT_EQ(point->x, 28);  // left as it was
}

// ---- Rays ----

TEST_F(TilemapTest, RaysStopAtTheFirstColliderEdge) {
    // One wall cell at column 2, row 1, spans x 32..48 and y 16..32. A ray that starts inside it
    // reports the left edge, 32, as a ray from the left does.
    auto map = load("0,0,0,0,0\n0,0,1,0,0\n0,0,0,0,0");
    struct Case {
        const char* name;
        double x1, y1, x2, y2;
        bool clear;
        double hitX, hitY;
    };
    for (const Case& c : {Case{"rightwards into the wall", 8, 24, 72, 24, false, 32, 24},
                          Case{"leftwards into the wall", 72, 24, 8, 24, false, 48, 24},
                          Case{"downwards onto its top", 40, 0, 40, 47, false, 40, 16},
                          Case{"over the wall", 8, 8, 72, 8, true, 0, 0},
                          Case{"starting inside", 40, 24, 72, 24, false, 32, 24},
                          Case{"zero length", 40, 24, 40, 24, true, 0, 0}}) {
        SCOPED_TRACE(c.name);
        auto result = std::make_shared<GxPoint>(-1, -1);
        const auto start = std::make_shared<GxPoint>(c.x1, c.y1);
        const auto end = std::make_shared<GxPoint>(c.x2, c.y2);
        // ray returns true when the line is clear and writes the hit into result only when it is
        // blocked; rayHit gives the same point, or null when clear.
        EXPECT_EQ(map->ray(start, end, result), c.clear);
        const GxPointPtr hit = map->rayHit(start, end);
        if (c.clear) {
            EXPECT_EQ(result->x, -1);
            EXPECT_EQ(hit, nullptr);
        } else {
            EXPECT_DOUBLE_EQ(result->x, c.hitX);
            EXPECT_DOUBLE_EQ(result->y, c.hitY);
            ASSERT_NE(hit, nullptr);
            EXPECT_DOUBLE_EQ(hit->x, c.hitX);
        }
    }
    // Results are in the map's own coordinates.
    map->x = 100;
    auto result = std::make_shared<GxPoint>();
    EXPECT_FALSE(map->ray(std::make_shared<GxPoint>(108, 24), std::make_shared<GxPoint>(172, 24), result));
    EXPECT_DOUBLE_EQ(result->x, 32);
}

TEST_F(TilemapTest, ARayThroughAGapExactlyAtATileCornerIsClear) {
    auto map = load("0,1\n1,0");
    // The walls are at (1, 0) and (0, 1), and this diagonal passes exactly through their shared
    // corner at (16, 16).
    EXPECT_TRUE(map->ray(std::make_shared<GxPoint>(4, 4), std::make_shared<GxPoint>(28, 28)));
    EXPECT_EQ(map->rayHit(std::make_shared<GxPoint>(0, 0), std::make_shared<GxPoint>(32, 32)), nullptr);
    // Off the corner by a little, the same ray is blocked.
    EXPECT_FALSE(map->ray(std::make_shared<GxPoint>(4, 4), std::make_shared<GxPoint>(28, 20), nullptr, 4));
}

// ---- Path finding ----

// Whether any of many samples along the route lies inside a wall cell (corners of walls may be touched).
bool crossesAWall(GxTilemap& map, const GxPath& path) {
    // Each segment is sampled at 255 points strictly between its end nodes.
    for (std::size_t i = 0; i + 1 < path.nodes->size(); ++i) {
        const GxPoint& a = *(*path.nodes)[i];
        const GxPoint& b = *(*path.nodes)[i + 1];
        for (int k = 1; k < 256; ++k) {
            const double t = k / 256.0;
            const double px = a.x + (b.x - a.x) * t;
            const double py = a.y + (b.y - a.y) * t;
            // A sample is excused only when both coordinates lie on grid lines, that is, on a cell
            // corner.
            const bool onGridLine = std::fmod(px, 16) == 0 && std::fmod(py, 16) == 0;
            if (!onGridLine && map.overlapsPoint(std::make_shared<GxPoint>(px, py))) return true;
        }
    }
    return false;
}

using Route = std::vector<std::pair<double, double>>;

Route routeOf(const GxPathPtr& path) {
    Route out;
    // A null path gives an empty route, so a missing path fails the comparison.
    if (path)
        for (const GxPointPtr& node : *path->nodes) out.emplace_back(node->x, node->y);
    return out;
}

TEST_F(TilemapTest, FindsTheRouteOfTheFiveByFourExample) {
    auto map = load("0,0,0,0,0\n0,1,0,0,0\n0,0,0,1,1\n0,0,1,1,1");
    const auto start = std::make_shared<GxPoint>(8, 24);  // cell (0, 1)
    const auto end = std::make_shared<GxPoint>(56, 24);   // cell (3, 1)
    struct Case {
        const char* name;
        bool simplify, wide;
        Route route;
    };
    for (const Case& c : {
             // A wide route keeps clear of the corners of the wall at (1, 1) by going down to row
             // 2 first; without wide, its diagonal steps cut past those corners.
             Case{"wide", false, true, {{8, 24}, {8, 40}, {24, 40}, {40, 40}, {56, 24}}},
             Case{"wide, simplified", true, true, {{8, 24}, {8, 40}, {40, 40}, {56, 24}}},
             Case{"corners cut", false, false, {{8, 24}, {24, 40}, {40, 24}, {56, 24}}},
             // The node below the wall is kept, although its neighbours share a row.
             Case{"corners cut, simplified", true, false, {{8, 24}, {24, 40}, {40, 24}, {56, 24}}},
         }) {
        SCOPED_TRACE(c.name);
        const GxPathPtr path = map->findPath(start, end, c.simplify, false, c.wide);
        ASSERT_NE(path, nullptr);
        EXPECT_EQ(routeOf(path), c.route);
        EXPECT_FALSE(crossesAWall(*map, *path));
        EXPECT_EQ(path->head(), (*path->nodes)[0]);
    }
}

TEST_F(TilemapTest, PathEdgeCases) {
    auto map = load("0,0,0,1,0\n0,0,0,1,0\n0,0,0,1,1\n0,0,0,0,0\n0,0,0,0,0");
    const auto at = [](double x, double y) { return std::make_shared<GxPoint>(x, y); };
    // Same cell: one node at the exact end.
    EXPECT_EQ(routeOf(map->findPath(at(3, 5), at(10, 12))), (Route{{10, 12}}));
    // Open diagonal: only start and end survive simplification; a clear line removes the middle too.
    auto open = load("0,0,0,0,0\n0,0,0,0,0\n0,0,0,0,0\n0,0,0,0,0\n0,0,0,0,0");
    EXPECT_EQ(routeOf(open->findPath(at(8, 8), at(72, 72), false)),
              (Route{{8, 8}, {24, 24}, {40, 40}, {56, 56}, {72, 72}}));
    EXPECT_EQ(routeOf(open->findPath(at(8, 8), at(72, 72))), (Route{{8, 8}, {72, 72}}));
    EXPECT_EQ(routeOf(map->findPath(at(8, 8), at(40, 8), false, true)), (Route{{8, 8}, {40, 8}}));
    // Walls, enclosures and points off the map give no path.
    struct NoPath {
        const char* name;
        double x1, y1, x2, y2;
    };
    // Column 3 is wall in rows 0 to 2, and (4, 2) is wall too, so (72, 24) in column 4, row 1 is
    // shut in by walls and the map's edge.
    for (const NoPath& c : {NoPath{"start on a wall", 56, 24, 8, 8}, NoPath{"end on a wall", 8, 8, 56, 40},
                            NoPath{"end enclosed", 8, 8, 72, 24}, NoPath{"start left of the map", -8, 8, 8, 8},
                            NoPath{"start above", 8, -1, 8, 8}, NoPath{"end right of the map", 8, 8, 80, 8},
                            NoPath{"end below", 8, 8, 8, 90}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(map->findPath(at(c.x1, c.y1), at(c.x2, c.y2)), nullptr);
    }
}

TEST_F(TilemapTest, ALongWindingRouteIsWalked) {
    // Rows of walls with the gap at alternating ends: the route zigzags through every open row.
    const int size = 201;
    std::string text;
    for (int row = 0; row < size; ++row) {
        for (int column = 0; column < size; ++column) {
            const bool wall = row % 2 == 1 && column != (row % 4 == 1 ? size - 1 : 0);
            text += wall ? "1" : "0";
            text += column + 1 < size ? "," : "\n";
        }
    }
    auto map = load(text);
    const auto start = std::make_shared<GxPoint>(8, 8);
    const auto end = std::make_shared<GxPoint>(8, (size - 1) * 16 + 8);
    const GxPathPtr path = map->findPath(start, end, false);
    ASSERT_NE(path, nullptr);
    // Each of the 101 open rows is walked end to end, about 201 nodes each, so the unsimplified
    // route has more than 10,000 nodes.
    EXPECT_GT(path->nodes->size(), 100u * 100u);
    EXPECT_EQ(path->head()->y, 8);
    EXPECT_EQ(path->tail()->y, end->y);
    const GxPathPtr simple = map->findPath(start, end);
    ASSERT_NE(simple, nullptr);
    EXPECT_FALSE(crossesAWall(*map, *simple));
}

// ---- Conversions ----

TEST(TilemapCsv, ArrayToCsv) {
    const IntArray data{1, 0, 0, 1, 1, 1, 0, 0};
    struct Case {
        int width;
        bool invert;
        const char* text;
    };
    // Cells are joined with ", " and rows with newlines. Width 3 over eight values writes only the
    // two whole rows. A width above the size, or of zero or less, gives an empty string.
    for (const Case& c : {Case{4, false, "1, 0, 0, 1\n1, 1, 0, 0"}, Case{4, true, "0, 1, 1, 0\n0, 0, 1, 1"},
                          Case{3, false, "1, 0, 0\n1, 1, 1"}, Case{8, false, "1, 0, 0, 1, 1, 1, 0, 0"},
                          Case{9, false, ""}, Case{0, false, ""}, Case{-2, false, ""}})
        EXPECT_EQ(GxTilemap::arrayToCSV(data, c.width, c.invert), c.text) << c.width;
    // Inverting swaps only 0 and 1; other values such as 2 and 5 pass through unchanged.
    EXPECT_EQ(GxTilemap::arrayToCSV(IntArray{2, 1, 0, 5}, 2, true), "2, 0\n1, 5");
}

TEST(TilemapCsv, BitmapToCsv) {
    auto bitmap = std::make_shared<native::BitmapData>(2, 1, true, static_cast<int>(0xFFFFFFFFu));
    bitmap->setPixel32(0, 0, static_cast<int>(0xFF000000u));
    // By default a black pixel becomes 1 and a white one 0. Scale 2 repeats each pixel as a 2x2
    // block. A colour list maps each pixel to the index of its RGB in the list, or -1 when its
    // colour is not in the list.
    EXPECT_EQ(GxTilemap::bitmapToCSV(bitmap), "1, 0");
    EXPECT_EQ(GxTilemap::bitmapToCSV(bitmap, true), "0, 1");
    EXPECT_EQ(GxTilemap::bitmapToCSV(bitmap, false, 2), "1, 1, 0, 0\n1, 1, 0, 0");
    EXPECT_EQ(GxTilemap::bitmapToCSV(bitmap, false, 1, IntArray{0xFFFFFF, 0}), "1, 0");
    EXPECT_EQ(GxTilemap::bitmapToCSV(bitmap, false, 1, IntArray{0x123456}), "-1, -1");
    bitmap->setPixel32(1, 0, 0);  // transparent black is black
    EXPECT_EQ(GxTilemap::bitmapToCSV(bitmap), "1, 1");
    // A scale that would make a picture beyond the bitmap limit is refused before anything is made.
    EXPECT_THROW(GxTilemap::bitmapToCSV(bitmap, false, 10000), rt::Exception);
    EXPECT_THROW(GxTilemap::bitmapToCSV(bitmap, false, 0x7FFFFFFF), rt::Exception);
    // A null bitmap, a missing image and data that is not an image all give an empty string.
    EXPECT_EQ(GxTilemap::bitmapToCSV(nullptr), "");
    EXPECT_EQ(GxTilemap::imageToCSV(rt::Dynamic("assets/data/no_such_image.png")), "");
    EXPECT_EQ(GxTilemap::imageToCSV(rt::Dynamic(3)), "");
}

TEST_F(TilemapTest, TileToSpriteCopiesTheCellsTile) {
    // With 4-pixel tiles and the map at x 100, the sprite for cell (c, r) sits at 100 + 4c, 4r.
    auto map = load("0,1,2,3\n3,2,1,0", 4, 4);
    map->x = 100;
    struct Case {
        int column, row;
        int color;  // 0: nothing copied
    };
    // Type t copies tile t of the strip, and type 0 copies nothing and stays transparent. Each
    // call then sets the cell to 0.
    for (const Case& c : {Case{2, 0, COLORS[2]}, Case{3, 0, COLORS[3]}, Case{1, 1, COLORS[2]}, Case{0, 0, 0}}) {
        const auto sprite = map->tileToGxSprite(c.column, c.row);
        EXPECT_EQ(sprite->x, 100 + c.column * 4);
        EXPECT_EQ(sprite->y, c.row * 4);
        EXPECT_EQ(sprite->get_pixels()->getPixel32(0, 0), c.color) << c.column << ", " << c.row;
        EXPECT_EQ(sprite->get_pixels()->getPixel32(3, 3), c.color) << c.column << ", " << c.row;
        EXPECT_EQ(map->getTile(c.column, c.row), 0);
    }
    EXPECT_EQ(map->getTile(2, 1), 1);
    map->tileToGxSprite(2, 1, -1);  // a negative new tile leaves the cell
    EXPECT_EQ(map->getTile(2, 1), 1);
}

// ---- Drawing ----

TEST_F(CameraScene, TilemapDrawsItsVisibleTilesThroughTheCamera) {
    std::shared_ptr<GxTilemap> map;
    start(
        [&](SceneState& state) {
            map = std::make_shared<GxTilemap>();
            // 8-pixel tiles and a 40x16 camera show five columns and both rows; type 16 is beyond
            // the strip's four tiles.
            map->loadMap(rt::Dynamic("1,2,0,3,1,2,3,1,2,3\n2,16,1,2,3,1,2,3,1,2"), rt::Dynamic(strip(4, 8)), 8, 8);
            state.add(map);
        },
        40, 16);
    frame();
    // Type 1 is the strip's second tile (green), 2 blue, 3 yellow; 0 and the missing 16 leave the background.
    EXPECT_EQ(pixel(4, 4), GREEN);
    EXPECT_EQ(pixel(12, 4), BLUE);
    EXPECT_EQ(pixel(20, 4), BLACK);
    EXPECT_EQ(pixel(28, 4), YELLOW);
    EXPECT_EQ(pixel(12, 12), BLACK);
    ASSERT_EQ(map->_buffers.size(), 1u);
    EXPECT_EQ(map->_buffers[0]->columns, 6);  // 40 / 8 + 1
    EXPECT_EQ(map->_buffers[0]->rows, 2);     // at most the map's height

    // Scrolled to the right edge the window stops at the last column.
    GxG::camera->scroll->x = 44;
    frame();
    // A scroll of 44 starts at column 5, but six buffer columns from there would run past the
    // ten-column map, so the window is pulled back to column 4, which is x 32.
    EXPECT_EQ(map->_buffers[0]->x, 32);
    EXPECT_EQ(pixel(30, 4), YELLOW);  // column 9 (x 72..80) shown at 28..36
    EXPECT_EQ(pixel(38, 4), BLACK);   // nothing beyond it
}

}  // namespace
