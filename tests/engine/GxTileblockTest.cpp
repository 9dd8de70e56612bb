/*
 * Tests a block that fills its area with randomly chosen tiles from a strip of four 16x16 frames.
 * loadTiles grows the block to whole tiles and uses GxG::globalSeed to pick a frame, or an empty
 * place, for each position. It fills _tileIndices with the frame index and _tileData with a frame
 * id and centre offsets for each placed tile; draw then queues the block on its cameras. The
 * fixture fixes the seed and clears the bitmap, atlas and tile-sheet caches, so frames from one
 * test do not carry into the next.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/GxBasic.h"
#include "engine/GxCamera.h"
#include "engine/GxG.h"
#include "engine/GxTileblock.h"
#include "engine/system/layer/Atlas.h"
#include "engine/system/layer/GxSpriteFrames.h"
#include "engine/system/layer/TileSheetData.h"
#include "platform/Headless.h"
#include "platform/Lib.h"
#include "platform/display/BitmapData.h"
#include "runtime/Exception.h"

namespace {

// Four 16 x 16 tiles in a strip.
native::BitmapDataPtr tiles() {
    // One grey 64x16 bitmap; only its size matters here, and it gives four 16-pixel frames.
    auto bitmap = std::make_shared<native::BitmapData>(64, 16, true, static_cast<int>(0xFF808080u));
    return bitmap;
}

class TileblockTest : public ::testing::Test {
protected:
    void SetUp() override {
        native::Headless::create(64, 64);
        native::Headless::setAssetRoot(QUILBO_SOURCE_DIR);
        GxG::clearBitmapCache();
        GxG::globalSeed = 0.25;
    }
    void TearDown() override {
        GxG::clearBitmapCache();
        Atlas::clearAtlasCache();
        TileSheetData::clear();
        native::Lib::reset();
    }
    const native::BitmapDataPtr graphic = tiles();
};

TEST_F(TileblockTest, GrowsToWholeTilesAndFillsEveryPlaceWithoutEmpties) {
    struct Case {
        int width, height;
        double grownWidth, grownHeight;
    };
    // A width of 100 grows to 112, because six tiles make only 96 and seven are needed; a height
    // of 20 grows to 32; an exact 16x16 stays as it is.
    for (const Case& c : {Case{100, 16, 112, 16}, Case{96, 20, 96, 32}, Case{16, 16, 16, 16}}) {
        auto block = std::make_shared<GxTileblock>(5, 6, c.width, c.height);
        block->loadTiles(rt::Dynamic(graphic), 16, 16);
        EXPECT_EQ(block->width, c.grownWidth);
        EXPECT_EQ(block->height, c.grownHeight);
        // The number of places is tiles across times tiles down; for 112x16 that is 112/16 * 16/16
        // = 7.
        const std::size_t places = static_cast<std::size_t>(c.grownWidth / 16 * c.grownHeight / 16);
        ASSERT_EQ(block->_tileIndices->size(), places);
        ASSERT_EQ(block->_tileData->size(), places * 3);
        // Centres relative to the block's centre, row by row.
        EXPECT_EQ((*block->_tileData)[1], 8 - c.grownWidth / 2);
        EXPECT_EQ((*block->_tileData)[2], 8 - c.grownHeight / 2);
        for (std::size_t i = 0; i < places; ++i) {
            const int index = (*block->_tileIndices)[i];
            ASSERT_GE(index, 0);
            ASSERT_LT(index, 4);
            // The first of each place's three values is the frame id for the index drawn at that
            // place.
            EXPECT_EQ((*block->_tileData)[i * 3], block->_framesData->frameIDs[static_cast<std::size_t>(index)]);
        }
    }
}

TEST_F(TileblockTest, TheSeedDecidesTheTilesAndReloadingReplacesThem) {
    const auto draw = [&](int empties) {
        // Setting the same seed before each block makes the two draws identical.
        GxG::globalSeed = 0.5;
        auto block = std::make_shared<GxTileblock>(0, 0, 160, 160);
        block->loadTiles(rt::Dynamic(graphic), 16, 16, empties);
        return block;
    };
    const auto first = draw(0);
    const auto second = draw(0);
    EXPECT_EQ(*first->_tileIndices, *second->_tileIndices);
    std::vector<int> seen(4);
    for (const int index : *first->_tileIndices) ++seen[static_cast<std::size_t>(index)];
    // Across 100 places, each of the four frames is drawn more than five times.
    for (const int count : seen) EXPECT_GT(count, 5);

    // With as many empties as frames about half the places stay empty.
    const auto sparse = draw(4);
    // Empty places are left out of _tileIndices, so its size counts only the placed tiles.
    EXPECT_GT(sparse->_tileIndices->size(), 30u);
    EXPECT_LT(sparse->_tileIndices->size(), 70u);

    // Loading again with no empties replaces the sparse arrays: 10 x 10 = 100 places and 300
    // values.
    sparse->loadTiles(rt::Dynamic(graphic), 16, 16, 0);
    EXPECT_EQ(sparse->_tileIndices->size(), 100u);
    EXPECT_EQ(sparse->_tileData->size(), 300u);
}

TEST_F(TileblockTest, ADrawOfExactlyOnePicksTheLastFrame) {
    // This seed makes the first draw 0.2064... (a tile is placed) and the second exactly 1.
    GxG::globalSeed = (359909833 + 0.5) / 2147483647.0;
    auto block = std::make_shared<GxTileblock>(0, 0, 16, 16);
    block->loadTiles(rt::Dynamic(graphic), 16, 16);
    ASSERT_EQ(block->_tileIndices->size(), 1u);
    EXPECT_EQ((*block->_tileIndices)[0], 3);
    EXPECT_EQ((*block->_tileData)[0], block->_framesData->frameIDs[3]);
}

TEST_F(TileblockTest, WithoutTilesNothingIsDrawnAndUnknownGraphicsAreRefused) {
    auto block = std::make_shared<GxTileblock>(0, 0, 32, 32);
    // Before any tiles are loaded there is no atlas, and draw adds nothing to the visible count.
    EXPECT_EQ(block->get_atlas(), nullptr);
    auto cameras = std::make_shared<GxCameraList>();
    cameras->push_back(std::make_shared<GxCamera>(0, 0, 64, 64, 1));
    block->cameras = cameras;
    const int visible = GxBasic::_VISIBLECOUNT;
    block->draw();
    EXPECT_EQ(GxBasic::_VISIBLECOUNT, visible);

    // An empty Dynamic leaves the block without tile data; an unknown asset path throws and also
    // leaves none.
    block->loadTiles(rt::Dynamic());  // nothing
    EXPECT_EQ(block->_tileData, nullptr);
    EXPECT_THROW(block->loadTiles(rt::Dynamic("assets/data/no_such_tiles.png")), rt::Exception);
    EXPECT_EQ(block->_tileData, nullptr);

    block->loadTiles(rt::Dynamic(graphic), 16, 16);
    block->draw();
    EXPECT_EQ(GxBasic::_VISIBLECOUNT, visible + 1);
    // Drawing with tiles queues one item on the camera's draw stack.
    const auto& item = cameras->front()->_headOfDrawStack;
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->colored);  // a camera of the default colour counts as coloured
    EXPECT_EQ(item->position, 4 * 11);
}

}  // namespace
