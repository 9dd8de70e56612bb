/*
 * Tests the registry of tile sheet records, which holds one record per bitmap object. Each record
 * hands out tile ids for rectangles, optionally with a centre point, and reuses an id for an equal
 * rectangle and centre. It also cuts regions of its bitmap into frame sets, cached under a key
 * built from the cutting parameters. The registry is static, so the fixture clears it around each
 * test and registers a fresh 40 x 30 bitmap in SetUp.
 */
#include "engine/system/layer/TileSheetData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace {

class TileSheetDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        TileSheetData::clear();
        sheet = TileSheetData::addTileSheet(bitmap);
    }
    void TearDown() override { TileSheetData::clear(); }

    // At 40 x 30, frames of 10 x 10 make 4 columns and 3 rows.
    native::BitmapDataPtr bitmap = std::make_shared<native::BitmapData>(40, 30, true, 0);
    TileSheetDataPtr sheet;
};

// Records go by bitmap object, not content: an identical 40 x 30 bitmap gets a record of its own.
TEST_F(TileSheetDataTest, OneRecordPerBitmap) {
    EXPECT_EQ(TileSheetData::addTileSheet(bitmap), sheet);
    EXPECT_TRUE(TileSheetData::containsTileSheet(bitmap));
    auto other = std::make_shared<native::BitmapData>(40, 30, true, 0);
    EXPECT_FALSE(TileSheetData::containsTileSheet(other));
    EXPECT_NE(TileSheetData::addTileSheet(other), sheet);
    EXPECT_EQ(TileSheetData::tileSheetData.size(), 2u);

    TileSheetData::removeTileSheet(sheet);
    EXPECT_FALSE(TileSheetData::containsTileSheet(bitmap));
    EXPECT_EQ(TileSheetData::tileSheetData.size(), 1u);
    TileSheetData::removeTileSheet(sheet);  // not registered any more: nothing happens
    EXPECT_EQ(TileSheetData::tileSheetData.size(), 1u);

    TileSheetData::clear();
    EXPECT_TRUE(TileSheetData::tileSheetData.empty());
    EXPECT_FALSE(TileSheetData::containsTileSheet(other));
}

// The same rectangle with and without a centre makes two tiles. Each new tile adds one tile to the
// sheet and one entry to pairsData, and a rectangle never added reads -1.
TEST_F(TileSheetDataTest, EqualRectanglesShareATileIdButAPointMakesANewTile) {
    auto rect = [] { return std::make_shared<native::Rectangle>(2, 3, 4, 5); };
    auto centre = [] { return std::make_shared<native::Point>(2, 2.5); };
    const int plain = sheet->addTileRect(rect());
    EXPECT_EQ(sheet->addTileRect(rect()), plain);
    const int withPoint = sheet->addTileRect(rect(), centre());
    EXPECT_NE(withPoint, plain);
    EXPECT_EQ(sheet->addTileRect(rect(), centre()), withPoint);
    EXPECT_EQ(sheet->tileSheet->get_numTiles(), 2);
    EXPECT_EQ(sheet->pairsData.size(), 2u);
    EXPECT_TRUE(sheet->containsTileRect(rect(), centre()));
    EXPECT_EQ(sheet->getTileRectID(std::make_shared<native::Rectangle>(2, 3, 4, 6), nullptr), -1);
}

// Values are compared numerically, so -0.0 matches 0, while NaN matches nothing, not even NaN.
// Each case starts from a fresh registry, so pairsData holds 1 entry when the second add reuses
// the tile and 2 otherwise.
TEST_F(TileSheetDataTest, ATileIsSharedOnlyByAnEqualRectangleAndCentre) {
    const double nan = std::nan("");
    struct Case {
        const char* name;
        native::Rectangle first, second;
        std::optional<native::Point> firstCentre, secondCentre;
        bool shared;
    };
    const Case cases[] = {
        {"equal", {1, 2, 3, 4}, {1, 2, 3, 4}, std::nullopt, std::nullopt, true},
        {"minus zero equals zero", {-0.0, 0, 3, 4}, {0, -0.0, 3, 4}, native::Point(-0.0, 1), native::Point(0, 1), true},
        {"another height", {1, 2, 3, 4}, {1, 2, 3, 5}, std::nullopt, std::nullopt, false},
        {"a centre and none", {1, 2, 3, 4}, {1, 2, 3, 4}, native::Point(0, 0), std::nullopt, false},
        {"another centre", {1, 2, 3, 4}, {1, 2, 3, 4}, native::Point(0, 0), native::Point(0, 1), false},
        {"NaN equals nothing", {nan, 2, 3, 4}, {nan, 2, 3, 4}, std::nullopt, std::nullopt, false},
        {"NaN centre", {1, 2, 3, 4}, {1, 2, 3, 4}, native::Point(nan, 0), native::Point(nan, 0), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TileSheetData::clear();
        sheet = TileSheetData::addTileSheet(bitmap);
        auto point = [](const std::optional<native::Point>& p) {
            return p ? std::make_shared<native::Point>(*p) : nullptr;
        };
        const int first = sheet->addTileRect(std::make_shared<native::Rectangle>(c.first), point(c.firstCentre));
        const auto second = std::make_shared<native::Rectangle>(c.second);
        EXPECT_EQ(sheet->containsTileRect(second, point(c.secondCentre)), c.shared);
        EXPECT_EQ(sheet->addTileRect(second, point(c.secondCentre)) == first, c.shared);
        EXPECT_EQ(sheet->pairsData.size(), c.shared ? 1u : 2u);
    }
}

// Ids run row by row: frame i sits at x = (i % 4) * 10, y = (i / 4) * 10. The default centre is
// the frame's middle, 5. halfFrameNumber is 12 / 2 = 6. The cache key joins the parameters with
// underscores, writing 5.5 as it is.
TEST_F(TileSheetDataTest, FramesAreCutRowByRowAndCached) {
    // 3 rows and 4 columns of 10 x 10 frames.
    GxSpriteFramesPtr frames = sheet->addSpriteFramesData(10, 10);
    ASSERT_EQ(frames->frameIDs.size(), 12u);
    EXPECT_EQ(frames->halfFrameNumber, 6);
    for (int i = 0; i < 12; ++i) {
        const native::Tilesheet::Tile* tile = sheet->tileSheet->_tile(frames->frameIDs[i]);
        ASSERT_TRUE(tile);
        EXPECT_EQ(tile->x, (i % 4) * 10) << i;
        EXPECT_EQ(tile->y, (i / 4) * 10) << i;
        EXPECT_EQ(tile->centerX, 5);
    }
    EXPECT_EQ(sheet->addSpriteFramesData(10, 10), frames);
    EXPECT_TRUE(sheet->containsSpriteFrameData(10, 10, 0, 0, 40, 30, 0, 0, 5, 5));
    EXPECT_EQ(sheet->getKeyforSpriteFrameData(10, 10, 0, 0, 40, 30, 0, 0, 5, 5.5), "10_10_0_0_40_30_0_0_5_5.5");
}

// A corner origin changes the key, so new frames and new tiles are made, with centerX 0.
TEST_F(TileSheetDataTest, AnotherOriginGivesNewFramesAndIds) {
    GxSpriteFramesPtr centred = sheet->addSpriteFramesData(10, 10);
    GxSpriteFramesPtr corner = sheet->addSpriteFramesData(10, 10, std::make_shared<native::Point>(0, 0));
    EXPECT_NE(corner, centred);
    EXPECT_NE(corner->frameIDs[0], centred->frameIDs[0]);
    EXPECT_EQ(sheet->tileSheet->_tile(corner->frameIDs[0])->centerX, 0);
}

// Each frame takes its size plus spacing, so 22 / 11 gives 2 frames and 20 / 11 gives 1.
// halfFrameNumber halves the count rounding down, so 1 frame gives 0. A 41-pixel frame exceeds the
// 40-pixel bitmap.
TEST_F(TileSheetDataTest, SpacingAndOversizedFramesLimitTheCount) {
    struct Case {
        int frameWidth, frameHeight, endX, endY, spacing;
        std::size_t expected;
    } cases[] = {
        {10, 10, 20, 11, 1, 1},   // a 20-pixel region holds one 10-pixel frame plus its gap, not two
        {10, 10, 22, 11, 1, 2},
        {41, 10, 0, 0, 0, 0},     // wider than the region: no frames
        {0, 0, 0, 0, 0, 0},       // no frame size: no frames rather than a division by zero
    };
    for (const Case& c : cases) {
        GxSpriteFramesPtr frames =
            sheet->addSpriteFramesData(c.frameWidth, c.frameHeight, nullptr, 0, 0, c.endX, c.endY, c.spacing, c.spacing);
        EXPECT_EQ(frames->frameIDs.size(), c.expected) << c.frameWidth << " " << c.endX << " " << c.spacing;
        EXPECT_EQ(frames->halfFrameNumber, static_cast<int>(c.expected / 2));
    }
}

}  // namespace
