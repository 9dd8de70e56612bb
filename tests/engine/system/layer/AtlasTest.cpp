/*
 * Tests the atlas packer. Each atlas is a tree of nodes: an added bitmap splits the free space
 * around it, with a one-pixel gutter to its right and below, and its pixels are copied into the
 * atlas bitmap. Atlases are also kept in a static cache by name, next to a static registry of tile
 * sheet records, one per bitmap. The fixture empties both before and after every test. The last
 * two tests run atlases inside a game, checking that a state switch empties both caches and that
 * sprites packed together draw as one batch.
 */
#include "engine/system/layer/Atlas.h"

#include <gtest/gtest.h>

#include "../../GxCameraScene.h"
#include "engine/GxCamera.h"
#include "engine/GxG.h"
#include "engine/GxSprite.h"
#include "platform/geom/Rectangle.h"

namespace {

// The casts keep the unsigned literal's bits in an int, the type the tests compare getPixel32
// results against.
constexpr int RED = static_cast<int>(0xFFFF0000u);
constexpr int GREEN = static_cast<int>(0xFF00FF00u);

// Each call makes a new bitmap object, so two calls with the same size and color still count as
// different bitmaps for lookups that go by bitmap.
native::BitmapDataPtr solid(int w, int h, int color = RED) {
    return std::make_shared<native::BitmapData>(w, h, true, color);
}

class AtlasTest : public ::testing::Test {
protected:
    void SetUp() override { clearAll(); }
    void TearDown() override { clearAll(); }
    // Both the atlas cache and the tile sheet registry are static, so clearing them in SetUp and
    // TearDown keeps one test's atlases and records from reaching the next.
    static void clearAll() {
        Atlas::clearAtlasCache();
        TileSheetData::clear();
    }
};

// The node is asserted before it is read; x and y are its place in the atlas, and w and h include
// any gutter.
void expectRect(const NodePtr& node, int x, int y, int w, int h) {
    ASSERT_TRUE(node);
    EXPECT_EQ(node->get_x(), x);
    EXPECT_EQ(node->get_y(), y);
    EXPECT_EQ(node->get_width(), w);
    EXPECT_EQ(node->get_height(), h);
}

// A 4 x 4 bitmap needs a 5 x 5 node, so a 10 x 10 atlas holds exactly four at offsets 0 and 5, and
// the fifth finds no leaf.
TEST_F(AtlasTest, PacksFourBitmapsWithGuttersAndRefusesTheFifth) {
    AtlasPtr atlas = Atlas::create("packed", 10, 10);
    const int colors[] = {RED, GREEN, static_cast<int>(0xFF0000FFu), static_cast<int>(0xFFFFFF00u)};
    const int places[][2] = {{0, 0}, {5, 0}, {0, 5}, {5, 5}};
    for (int i = 0; i < 4; ++i) {
        NodePtr node = atlas->addNode(solid(4, 4, colors[i]), "b" + std::to_string(i));
        // The item node covers the bitmap and its one-pixel gutter.
        expectRect(node, places[i][0], places[i][1], 5, 5);
    }
    // A refused bitmap leaves no name behind.
    EXPECT_EQ(atlas->addNode(solid(4, 4), "b4"), nullptr);
    EXPECT_FALSE(atlas->hasNodeWithName("b4"));

    const native::BitmapDataPtr& pixels = atlas->atlasBitmapData;
    for (int i = 0; i < 4; ++i) {
        const int x = places[i][0], y = places[i][1];
        EXPECT_EQ(pixels->getPixel32(x, y), colors[i]);
        // (x + 3, y + 3) is the bitmap's last pixel; one step further right or down is gutter.
        EXPECT_EQ(pixels->getPixel32(x + 3, y + 3), colors[i]);
        // Gutters right of and below every bitmap stay transparent.
        EXPECT_EQ(pixels->getPixel32(x + 4, y + 1), 0);
        EXPECT_EQ(pixels->getPixel32(x + 1, y + 4), 0);
        EXPECT_EQ(pixels->getPixel32(x + 4, y + 4), 0);
    }
}

// The 5 x 5 node leaves dw = 10 - 5 = 5 and dh = 5. On this tie the root is first cut into a 10 x
// 5 top and a 10 x 5 bottom, then the top is cut into the item and a 5 x 5 rest.
TEST_F(AtlasTest, EqualLeftoversCutHorizontallyFirst) {
    AtlasPtr atlas = Atlas::create("tie", 10, 10);
    ASSERT_TRUE(atlas->addNode(solid(4, 4), "a"));
    // Leftovers 5 and 5: the free part below spans the node's full width.
    expectRect(atlas->root->left, 0, 0, 10, 5);
    expectRect(atlas->root->right, 0, 5, 10, 5);
    expectRect(atlas->root->left->left, 0, 0, 5, 5);
    expectRect(atlas->root->left->right, 5, 0, 5, 5);
}

// The left 5 x 10 column is then cut: the item on top and a 5 x 5 leaf at (0, 5) below it.
TEST_F(AtlasTest, WiderLeftoverCutsVerticallyFirst) {
    AtlasPtr atlas = Atlas::create("wide", 20, 10);
    ASSERT_TRUE(atlas->addNode(solid(4, 4), "a"));
    // dw = 15 > dh = 5: the free part to the right spans the full height.
    expectRect(atlas->root->left, 0, 0, 5, 10);
    expectRect(atlas->root->right, 5, 0, 15, 10);
    expectRect(atlas->root->left->right, 0, 5, 5, 5);
}

// A bitmap exactly the atlas size takes the whole 10 x 10 with no gutter, and its last pixel (9,
// 9) is copied.
TEST_F(AtlasTest, FullSizeBitmapNeedsNoGutterButBorderCountsInTheSearch) {
    AtlasPtr full = Atlas::create("full", 10, 10);
    expectRect(full->addNode(solid(10, 10), "whole"), 0, 0, 10, 10);
    EXPECT_EQ(full->atlasBitmapData->getPixel32(9, 9), RED);

    AtlasPtr atlas = Atlas::create("small", 10, 10);
    // Eleven pixels wide cannot fit a ten-pixel atlas at all.
    EXPECT_EQ(atlas->addNode(solid(11, 4), "tooWide"), nullptr);
    ASSERT_TRUE(atlas->addNode(solid(4, 4), "a"));
    // 5 x 5 fits the free 5 x 5 leaves only without its gutter.
    EXPECT_EQ(atlas->addNode(solid(5, 5), "b"), nullptr);
    EXPECT_EQ(atlas->nodes.size(), 1u);
}

// A second add under a used key returns the first node untouched: the green 2 x 2 is not copied,
// so (0, 0) stays red.
TEST_F(AtlasTest, ExistingKeyReturnsItsNodeAndCopiesNothing) {
    AtlasPtr atlas = Atlas::create("keys", 10, 10);
    NodePtr first = atlas->addNode(solid(4, 4, RED), "same");
    NodePtr second = atlas->addNode(solid(2, 2, GREEN), "same");
    EXPECT_EQ(first, second);
    EXPECT_EQ(atlas->atlasBitmapData->getPixel32(0, 0), RED);
    EXPECT_EQ(atlas->getNodeByKey("same"), first);
    EXPECT_EQ(atlas->getNodeByKey("other"), nullptr);
}

TEST_F(AtlasTest, AddNodesPacksLargestFirstAndPlacesARepeatedBitmapOnce) {
    AtlasPtr atlas = Atlas::create("batch", 32, 32);
    auto small = solid(3, 3);
    auto tall = solid(8, 12);
    auto wide = solid(8, 4);
    // One key for two bitmaps: addNodes returns false and places neither.
    EXPECT_FALSE(atlas->addNodes({small, tall}, {"s"}));
    EXPECT_TRUE(atlas->nodes.empty());

    // The small bitmap appears twice under "s" and "s2". It is placed once and known only by its
    // first key, and looking it up by bitmap finds that same node.
    EXPECT_TRUE(atlas->addNodes({small, wide, small, tall}, {"s", "w", "s2", "t"}));
    // Widest first, and at equal width tallest first: the tall bitmap takes the corner.
    expectRect(atlas->getNodeByKey("t"), 0, 0, 9, 13);
    EXPECT_TRUE(atlas->hasNodeWithName("w"));
    EXPECT_TRUE(atlas->hasNodeWithName("s"));
    EXPECT_FALSE(atlas->hasNodeWithName("s2"));
    EXPECT_EQ(atlas->getNodeByBitmap(small), atlas->getNodeByKey("s"));
}

// The sorter returns -1 when the first bitmap goes first. Width decides (5 x 1 before 4 x 9
// despite the height), height breaks a tie, and equal sizes give 0.
TEST_F(AtlasTest, BitmapSorterOrdersWidestThenTallest) {
    AtlasPtr atlas = Atlas::create("sort", 4, 4);
    struct Case {
        int aw, ah, bw, bh, expected;
    } cases[] = {{5, 1, 4, 9, -1}, {4, 9, 5, 1, 1}, {4, 5, 4, 3, -1}, {4, 3, 4, 5, 1}, {4, 4, 4, 4, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(atlas->bitmapSorter(solid(c.aw, c.ah), solid(c.bw, c.bh)), c.expected)
            << c.aw << "x" << c.ah << " vs " << c.bw << "x" << c.bh;
}

// An atlas got from a bitmap uses that very bitmap: its root is the whole image under the given
// key, and its record is the bitmap's own.
TEST_F(AtlasTest, AtlasMadeFromABitmapIsThatBitmap) {
    auto bitmap = solid(6, 3);
    AtlasPtr atlas = Atlas::getAtlas("img", bitmap);
    EXPECT_EQ(atlas->atlasBitmapData, bitmap);
    EXPECT_TRUE(atlas->_fromBitmapData);
    EXPECT_EQ(atlas->get_width(), 6);
    EXPECT_EQ(atlas->getNodeByKey("img"), atlas->root);
    EXPECT_EQ(atlas->_tileSheetData, TileSheetData::getTileSheet(bitmap));
    // The cached atlas is handed out again whatever bitmap is given; unique asks for a new one.
    EXPECT_EQ(Atlas::getAtlas("img", solid(2, 2)), atlas);
    // Asking for a unique atlas makes a new one under the next free name, here "img1"; a
    // bitmap-made atlas cannot be cloned.
    AtlasPtr other = Atlas::getAtlas("img", bitmap, true);
    EXPECT_NE(other, atlas);
    EXPECT_EQ(other->name, "img1");
    EXPECT_EQ(atlas->clone("copy"), nullptr);

    // Redrawing the root would clear the very bitmap it holds: nothing happens.
    atlas->redrawNode(atlas->root);
    EXPECT_EQ(bitmap->getPixel32(5, 2), RED);
}

// The key itself is returned while unused; otherwise the first of "k1", "k2" and so on that is not
// cached. With "k" and "k1" taken, that is "k2".
TEST_F(AtlasTest, UniqueKeysCountUpFromOne) {
    EXPECT_EQ(Atlas::getUniqueKey("k"), "k");
    Atlas::create("k", 2, 2);
    EXPECT_EQ(Atlas::getUniqueKey("k"), "k1");
    Atlas::create("k1", 2, 2);
    EXPECT_EQ(Atlas::getUniqueKey("k"), "k2");
    EXPECT_TRUE(Atlas::isExists("k1"));
}

// Without the destroy flag, removal only drops the cache entry and the atlas still accepts nodes.
// With it, the root is gone and the bitmap the atlas made is disposed.
TEST_F(AtlasTest, RemoveAtlasLeavesItUsableUnlessAskedToDestroy) {
    AtlasPtr kept = Atlas::create("kept", 8, 8);
    AtlasPtr gone = Atlas::create("gone", 8, 8);
    Atlas::removeAtlas(kept);
    EXPECT_FALSE(Atlas::isExists("kept"));
    EXPECT_TRUE(kept->addNode(solid(2, 2), "a"));

    auto bitmap = gone->atlasBitmapData;
    Atlas::removeAtlas(gone, true);
    EXPECT_FALSE(Atlas::isExists("gone"));
    EXPECT_EQ(gone->root, nullptr);
    // The atlas made its bitmap, so destroying it frees the pixels.
    EXPECT_TRUE(bitmap->isDisposed());
}

// Every cached atlas loses its root, but only a bitmap an atlas made is disposed; one handed in by
// the caller survives.
TEST_F(AtlasTest, ClearAtlasCacheDestroysAtlasesButLeavesHandedInBitmaps) {
    auto bitmap = solid(4, 4);
    AtlasPtr fromBitmap = Atlas::getAtlas("img", bitmap);
    AtlasPtr empty = Atlas::create("empty", 8, 8);
    auto owned = empty->atlasBitmapData;
    Atlas::clearAtlasCache();
    EXPECT_TRUE(Atlas::_atlasCache.empty());
    EXPECT_EQ(fromBitmap->root, nullptr);
    EXPECT_FALSE(bitmap->isDisposed());
    EXPECT_TRUE(owned->isDisposed());
}

// The atlas pixel at (0, 0) becomes fully transparent instead of staying red, so a redraw replaces
// the node's pixels rather than drawing over them.
TEST_F(AtlasTest, RedrawNodeCopiesChangedPixelsAgain) {
    AtlasPtr atlas = Atlas::create("redraw", 10, 10);
    auto bitmap = solid(4, 4, RED);
    NodePtr node = atlas->addNode(bitmap, "a");
    bitmap->fillRect(native::Rectangle(0, 0, 4, 4), GREEN);
    bitmap->setPixel32(0, 0, 0);
    atlas->redrawNode(node);
    EXPECT_EQ(atlas->atlasBitmapData->getPixel32(0, 0), 0);
    EXPECT_EQ(atlas->atlasBitmapData->getPixel32(1, 1), GREEN);
}

// In add order the small bitmap took the corner. A clone asked for under the taken name "orig" is
// named "orig1", and it is packed again from the items largest first, so "big" (8 x 8 plus gutter
// = 9 x 9) takes (0, 0). rebuildAtlas does the same in place, and (7, 7) is big's last pixel.
TEST_F(AtlasTest, CloneAndRebuildRepackFromTheItems) {
    AtlasPtr atlas = Atlas::create("orig", 16, 16);
    atlas->addNode(solid(2, 2), "small");
    atlas->addNode(solid(8, 8, GREEN), "big");
    AtlasPtr copy = atlas->clone("orig");
    EXPECT_EQ(copy->name, "orig1");
    // Re-packed largest first: the big bitmap now takes the corner.
    expectRect(copy->getNodeByKey("big"), 0, 0, 9, 9);
    EXPECT_EQ(copy->atlasBitmapData->getPixel32(0, 0), GREEN);

    atlas->rebuildAtlas();
    expectRect(atlas->getNodeByKey("big"), 0, 0, 9, 9);
    EXPECT_EQ(atlas->atlasBitmapData->getPixel32(7, 7), GREEN);
}

// After the refill the root is keyed by the atlas name, the old record is replaced rather than
// kept, and the registry holds only the new bitmap's record.
TEST_F(AtlasTest, ClearAndFillWithTurnsTheAtlasIntoABitmapAtlas) {
    AtlasPtr atlas = Atlas::create("refill", 8, 8);
    auto oldRecord = atlas->_tileSheetData;
    auto bitmap = solid(3, 5);
    NodePtr root = atlas->clearAndFillWith(bitmap);
    EXPECT_EQ(root, atlas->getNodeByKey("refill"));
    EXPECT_EQ(atlas->atlasBitmapData, bitmap);
    EXPECT_TRUE(atlas->_fromBitmapData);
    EXPECT_EQ(TileSheetData::tileSheetData.size(), 1u);
    EXPECT_NE(atlas->_tileSheetData, oldRecord);
}

// The 20 x 20 bitmap takes the corner, so the 8 x 4 one lands elsewhere. Its two 4 x 4 frames are
// placed in atlas coordinates, offset by the node's position, with the second frame at node x + 4.
TEST_F(AtlasTest, NodeFramesAreMovedIntoAtlasCoordinates) {
    AtlasPtr atlas = Atlas::create("frames", 32, 32);
    atlas->addNode(solid(20, 20), "first");
    NodePtr node = atlas->addNode(solid(8, 4), "second");
    ASSERT_TRUE(node);
    GxSpriteFramesPtr frames = node->addSpriteFramesData(4, 4);
    ASSERT_TRUE(frames);
    EXPECT_EQ(frames->startX, node->get_x());
    EXPECT_EQ(frames->endX, node->get_x() + 8);
    ASSERT_EQ(frames->frameIDs.size(), 2u);
    const native::Tilesheet::Tile* tile = atlas->_tileSheetData->tileSheet->_tile(frames->frameIDs[1]);
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->x, node->get_x() + 4);
    EXPECT_EQ(tile->y, node->get_y());
}

// Atlases in a running game.
using AtlasInAGame = CameraScene;

// After one frame the cache holds two atlases, "packed" among them. Switching to a state with no
// build function and running a frame empties the cache and the registry. It also destroys "packed"
// even though the test still holds it: root and bitmap are both gone.
TEST_F(AtlasInAGame, StateSwitchEmptiesTheAtlasCacheAndTheTileSheets) {
    AtlasPtr packed;
    start([&](SceneState& s) {
        s.add(std::make_shared<GxSprite>(0, 0, rt::Dynamic(solid(4, 4))));
        packed = s.createAtlas("packed", 16, 16);
    });
    frame();
    EXPECT_EQ(Atlas::_atlasCache.size(), 2u);
    EXPECT_EQ(packed->name, "packed");
    EXPECT_FALSE(TileSheetData::tileSheetData.empty());

    SceneState::build = nullptr;
    GxG::switchState(std::make_shared<SceneState>());
    frame();
    EXPECT_TRUE(Atlas::_atlasCache.empty());
    EXPECT_TRUE(TileSheetData::tileSheetData.empty());
    EXPECT_EQ(packed->root, nullptr);
    EXPECT_TRUE(packed->atlasBitmapData == nullptr);
}

// Both sprites move into one 32 x 32 atlas, and the camera's draw stack then holds a single entry.
// Red covers x 0 to 3 and green x 10 to 15, so (16, 5), just past green's six pixels, shows the
// black background.
TEST_F(AtlasInAGame, GraphicsPackedIntoOneAtlasShareABatch) {
    GxSpritePtr red;
    GxSpritePtr green;
    start([&](SceneState& s) {
        red = std::make_shared<GxSprite>(0, 0, rt::Dynamic(solid(4, 4, static_cast<int>(CameraScene::RED))));
        green = std::make_shared<GxSprite>(10, 0, rt::Dynamic(solid(6, 6, static_cast<int>(CameraScene::GREEN))));
        s.add(red);
        s.add(green);
        AtlasPtr shared = s.createAtlas("shared", 32, 32);
        EXPECT_EQ(red->set_atlas(shared), shared);
        EXPECT_EQ(green->set_atlas(shared), shared);
        // A graphic larger than the atlas cannot join it: nothing changes.
        auto big = std::make_shared<GxSprite>(0, 0, rt::Dynamic(solid(40, 40)));
        // A 40 x 40 graphic is larger than the 32 x 32 atlas, so set_atlas returns null and the
        // sprite keeps its own atlas.
        EXPECT_EQ(big->set_atlas(shared), nullptr);
        EXPECT_NE(big->get_atlas(), shared);
    });
    frame();
    EXPECT_EQ(red->get_atlas(), green->get_atlas());
    EXPECT_EQ(GxG::camera->_headOfDrawStack->position, 22);
    EXPECT_EQ(GxG::camera->_headOfDrawStack->next, nullptr);
    EXPECT_EQ(pixel(1, 1), CameraScene::RED);
    EXPECT_EQ(pixel(15, 5), CameraScene::GREEN);
    EXPECT_EQ(pixel(16, 5), BLACK);
}

}  // namespace
