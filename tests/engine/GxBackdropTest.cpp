/*
 * Checks how GxBackdrop lays out its tile grid, where draw() writes each tile record for each
 * camera, and how it refuses a graphic without pixels. The fixture pins the game size to 320 x 240
 * and routes warnings into a vector, so every grid count below follows from that size and a 100 x
 * 80 graphic. TearDown puts back the size and the previous sink. records() copies the written part
 * of a camera's head batch.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/GxBackdrop.h"
#include "engine/GxCamera.h"
#include "engine/GxG.h"
#include "engine/system/layer/DrawStackItem.h"
#include "platform/display/BitmapData.h"
#include "platform/system/Warnings.h"

namespace {

class GxBackdropTest : public ::testing::Test {
protected:
    void SetUp() override {
        GxG::clearBitmapCache();
        savedWidth = GxG::width;
        savedHeight = GxG::height;
        GxG::width = 320;
        GxG::height = 240;
        // The previous sink is kept so TearDown can restore it, since this lambda captures the
        // fixture and must not outlive it.
        previous = native::Warnings::setSink([this](const std::string& m) { warnings.push_back(m); });
    }
    void TearDown() override {
        native::Warnings::setSink(previous);
        GxG::width = savedWidth;
        GxG::height = savedHeight;
        GxG::clearBitmapCache();
    }

    static native::BitmapDataPtr bitmap(int w, int h) {
        return std::make_shared<native::BitmapData>(w, h, true, static_cast<int>(0xFF336699u));
    }
    static std::shared_ptr<GxCamera> camera() { return std::make_shared<GxCamera>(0, 0, 320, 240, 1); }

    // The records the backdrop appended to a camera's first batch.
    static std::vector<double> records(const std::shared_ptr<GxCamera>& cam) {
        const auto& item = cam->_headOfDrawStack;
        if (!item) return {};
        // Copies only up to position, the count of values written into the batch, not the whole
        // array.
        return std::vector<double>(item->drawData.begin(), item->drawData.begin() + item->position);
    }

    int savedWidth = 0, savedHeight = 0;
    std::vector<std::string> warnings;
    native::Warnings::Sink previous;
};

TEST_F(GxBackdropTest, GridSpansOnePeriodPlusTheGameOnRepeatingAxes) {
    auto both = std::make_shared<GxBackdrop>(rt::Dynamic(bitmap(100, 80)));
    // Repeating on both axes, columns cover 100 + 320 = 420 pixels, which is 5 tiles of 100, and
    // rows cover 80 + 240 = 320 pixels, which is 4 tiles of 80. That gives 5 x 4 = 20 tiles with
    // two coordinates each in _tileInfo.
    EXPECT_EQ(both->_numTiles, 20);
    ASSERT_EQ(both->_tileInfo.size(), 40u);
    // Tiles are stored row by row with x changing fastest, so the second tile sits at (100, 0) and
    // the last, column 4 and row 3, at (400, 240).
    EXPECT_EQ(std::vector<double>(both->_tileInfo.begin(), both->_tileInfo.begin() + 4),
              (std::vector<double>{0, 0, 100, 0}));
    EXPECT_EQ(both->_tileInfo[38], 400);
    EXPECT_EQ(both->_tileInfo[39], 240);
    EXPECT_EQ(both->toString(), "GxBackdrop");
    ASSERT_NE(both->_atlas, nullptr);

    struct Case {
        bool repeatX, repeatY;
        int tiles;
    };
    // An axis without repeat gets a single tile along it, giving 1 x 1, 5 x 1 and 1 x 4.
    for (const Case& c : {Case{false, false, 1}, Case{true, false, 5}, Case{false, true, 4}}) {
        auto backdrop = std::make_shared<GxBackdrop>(rt::Dynamic(bitmap(100, 80)), 1, 1, c.repeatX, c.repeatY);
        EXPECT_EQ(backdrop->_numTiles, c.tiles) << c.repeatX << c.repeatY;
    }
    EXPECT_TRUE(warnings.empty());
}

TEST_F(GxBackdropTest, FirstCopyFollowsTheScrollAtTheScrollFactor) {
    struct Case {
        double factor, scroll;
        bool repeat;
        double first;
    };
    // The first copy sits at -scroll x factor. On a repeating axis it is moved by whole 100-pixel
    // widths into the range -100 to 0: 0.5 x -30 gives 15, then -85, and 0.5 x -400 gives 200,
    // then 0. Without repeat there is no shift, so factor 1 and scroll -250 gives 250.
    for (const Case& c : {Case{0.5, 30, true, -15}, Case{0.5, -30, true, -85}, Case{0.5, -400, true, 0},
                          Case{0, 1234, true, 0}, Case{0.5, 30, false, -15}, Case{1, -250, false, 250}}) {
        auto backdrop = std::make_shared<GxBackdrop>(rt::Dynamic(bitmap(100, 80)), c.factor, 1, c.repeat, false);
        auto cam = camera();
        cam->scroll->x = c.scroll;
        backdrop->cameras = std::make_shared<GxCameraList>(GxCameraList{cam});
        backdrop->draw();
        const std::vector<double> quads = records(cam);
        // One 11-value record per tile, because a camera whose colour was never set counts as
        // coloured.
        ASSERT_EQ(quads.size(), 11u * backdrop->_numTiles);
        EXPECT_DOUBLE_EQ(quads[0], c.first) << c.factor << " " << c.scroll;
        EXPECT_DOUBLE_EQ(backdrop->_ppoint->x, c.first);
        // Every copy is one record of an unscaled, opaque whole-graphic tile.
        for (int t = 0; t < backdrop->_numTiles; ++t) {
            // Within a record, x is at 0, the tile ID at 2, the 2 x 2 matrix at 3 to 6 and alpha
            // at 10.
            EXPECT_DOUBLE_EQ(quads[11 * t], c.first + 100 * t);
            EXPECT_EQ(quads[11 * t + 2], backdrop->_tileID);
            EXPECT_EQ(std::vector<double>(quads.begin() + 11 * t + 3, quads.begin() + 11 * t + 7),
                      (std::vector<double>{1, 0, 0, 1}));
            EXPECT_EQ(quads[11 * t + 10], 1);
        }
    }
}

TEST_F(GxBackdropTest, EachVisibleCameraGetsItsOwnRecords) {
    auto backdrop = std::make_shared<GxBackdrop>(rt::Dynamic(bitmap(100, 80)), 1, 1, false, false);
    backdrop->x = 10;
    backdrop->y = 20;
    auto first = camera(), hidden = camera(), last = camera();
    hidden->visible = false;
    last->set_color(0xFFFFFF);  // not coloured: 8 values per record
    // With scroll factor 1 on both axes, this camera's copy lands at the backdrop position minus
    // its scroll: (10 - 5, 20 - 7) = (5, 13).
    last->scroll->x = 5;
    last->scroll->y = 7;
    backdrop->cameras = std::make_shared<GxCameraList>(GxCameraList{first, hidden, last});
    backdrop->draw();
    EXPECT_EQ(records(first), (std::vector<double>{10, 20, 0, 1, 0, 0, 1, 1, 1, 1, 1}));
    // An invisible camera receives no records at all.
    EXPECT_TRUE(records(hidden).empty());
    EXPECT_EQ(records(last), (std::vector<double>{5, 13, 0, 1, 0, 0, 1, 1}));
}

TEST_F(GxBackdropTest, GraphicWithoutPixelsIsRefused) {
    struct Case {
        const char* name;
        rt::Dynamic graphic;
    };
    // Zero width, zero height and a value that is not a bitmap must each give no tiles, exactly
    // one warning and no records when drawn.
    const Case cases[] = {{"zero width", rt::Dynamic(bitmap(0, 8))},
                          {"zero height", rt::Dynamic(bitmap(8, 0))},
                          {"no graphic", rt::Dynamic(42)}};
    for (const Case& c : cases) {
        // Cleared per case so each warning count covers one construction.
        warnings.clear();
        auto backdrop = std::make_shared<GxBackdrop>(c.graphic);
        EXPECT_EQ(backdrop->_numTiles, 0) << c.name;
        EXPECT_TRUE(backdrop->_tileInfo.empty()) << c.name;
        EXPECT_EQ(warnings.size(), 1u) << c.name;
        auto cam = camera();
        backdrop->cameras = std::make_shared<GxCameraList>(GxCameraList{cam});
        backdrop->draw();
        EXPECT_TRUE(records(cam).empty()) << c.name;
    }
}

}  // namespace
