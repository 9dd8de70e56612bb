/*
 * Checks how a tilesheet draws tiles into a sprite's graphics on a headless stage by reading the
 * frame back after one frame. The tests cover where transformed, rotated and scaled tiles land and
 * how tint, alpha and additive blending mix with the background. They also cover how ids are
 * assigned, how malformed records are skipped, that smoothed sampling stays inside a tile's
 * rectangle and that a disposed bitmap draws nothing. drawTiles takes a flat list of records whose
 * length depends on the flags passed.
 */
#include <gtest/gtest.h>

#include "platform/display/Tilesheet.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "support/HeadlessFixture.h"

namespace {

using native::BitmapData;
using native::Point;
using native::Rectangle;
using native::Tilesheet;

// Builds on the shared headless fixture, which supplies root(), the stage size, the background and
// frameAfterOneFrame.
class TilesheetTest : public platformtest::HeadlessTest {
protected:
    // A sprite on the stage whose graphics take the tiles.
    std::shared_ptr<native::Sprite> canvas() {
        auto s = std::make_shared<native::Sprite>();
        // Only children of the stage are composited into the frame.
        root()->addChild(s);
        return s;
    }
};

TEST_F(TilesheetTest, TransformedTileLandsWhereTheMappingSays) {
    auto bmp = std::make_shared<BitmapData>(2, 1, true, 0);
    bmp->setPixel32(0, 0, 0xFFFF0000);
    bmp->setPixel32(1, 0, 0xFF00FF00);
    auto sheet = std::make_shared<Tilesheet>(bmp);
    Point centre(1, 0.5);
    int id = sheet->addTileRect(Rectangle(0, 0, 2, 1), &centre);
    auto s = canvas();
    // The record starts with x 10, y 10 and the id, followed by the values the flags call for. The
    // tile's centre (1, 0.5) lands at (10, 10), and the matrix 0, −1, 1, 0 stands the two texels
    // in one column: red at (10, 9) and green at (10, 10).
    sheet->drawTiles(s->get_graphics(), {10, 10, double(id), 0, -1, 1, 0, 1, 1, 1, 1}, false, 28);

    auto frame = frameAfterOneFrame();
    EXPECT_EQ(frame->getPixel32(10, 9), int(0xFFFF0000));
    EXPECT_EQ(frame->getPixel32(10, 10), int(0xFF00FF00));
    // Every other pixel must keep the white background, so the tile covers exactly two pixels.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (!(x == 10 && (y == 9 || y == 10))) {
                ASSERT_EQ(frame->getPixel32(x, y), int(0xFFFFFFFF)) << x << "," << y;
            }
}

TEST_F(TilesheetTest, TintAlphaAndAdditiveValuesAtAPixel) {
    background = 0x204060;
    // Recreates the stage so that the alpha and additive cases mix with the background 0x204060.
    native::Headless::create(width, height, 60, background);
    auto bmp = std::make_shared<BitmapData>(1, 1, true, int(0xFFC86432));  // r 200, g 100, b 50
    auto sheet = std::make_shared<Tilesheet>(bmp);
    sheet->addTileRect(Rectangle(0, 0, 1, 1));
    struct Case {
        const char* name;
        double r, g, b, a;
        int blend;
        double er, eg, eb;
    };
    // The background's channels, used to write the expected mixes.
    const double dr = 0x20, dg = 0x40, db = 0x60;
    // Tint multiplies each texel channel (200 × 0.5 = 100, 50 × 0.25 = 12.5). Alpha 0.25 takes a
    // quarter of the tinted texel and three quarters of the background. Additive adds the tinted,
    // alpha-scaled texel, for example green 100 × 0.5 × 0.5 = 25 on top of 0x40, and sums past 255
    // clamp.
    const Case cases[] = {
        {"tint", 0.5, 1, 0.25, 1, 0, 100, 100, 12.5},
        {"alpha", 1, 1, 1, 0.5, 0, (200 + dr) / 2, (100 + dg) / 2, (50 + db) / 2},
        {"tint and alpha", 0.5, 1, 0.25, 0.25, 0, 0.25 * 100 + 0.75 * dr, 0.25 * 100 + 0.75 * dg,
         0.25 * 12.5 + 0.75 * db},
        {"additive", 1, 1, 1, 1, Tilesheet::TILE_BLEND_ADD, 200 + dr, 100 + dg, 50 + db},
        {"additive with tint and alpha", 1, 0.5, 1, 0.5, Tilesheet::TILE_BLEND_ADD, dr + 100, dg + 25, db + 25},
        {"additive saturates", 4, 4, 4, 1, Tilesheet::TILE_BLEND_ADD, 255, 255, 255},
    };
    for (const Case& c : cases) {
        auto s = canvas();
        // Records of seven: position, id, then r, g, b and alpha as the two flags ask; c.blend
        // adds the additive mode or nothing.
        sheet->drawTiles(s->get_graphics(), {5, 5, 0, c.r, c.g, c.b, c.a}, false,
                         Tilesheet::TILE_RGB | Tilesheet::TILE_ALPHA | c.blend);
        auto frame = frameAfterOneFrame();
        platformtest::expectRgbNear(frame->getPixel32(5, 5), std::min(255.0, c.er), std::min(255.0, c.eg),
                                    std::min(255.0, c.eb), c.name);
        // The pixel to the right must stay background, so the 1x1 tile touches one pixel.
        platformtest::expectRgbNear(frame->getPixel32(6, 5), dr, dg, db, std::string(c.name) + " (neighbour)");
        // Removing the sprite keeps each case's frame to a single tile over the background.
        root()->removeChild(s);
    }
}

TEST_F(TilesheetTest, IdsFollowCallOrderAndBadRecordsAreSkipped) {
    auto bmp = std::make_shared<BitmapData>(3, 1, true, 0);
    bmp->setPixel32(0, 0, 0xFFFF0000);
    bmp->setPixel32(1, 0, 0xFF00FF00);
    bmp->setPixel32(2, 0, 0xFF0000FF);
    auto sheet = std::make_shared<Tilesheet>(bmp);
    // Ids count from 0 in the order rectangles are added.
    EXPECT_EQ(sheet->addTileRect(Rectangle(0, 0, 1, 1)), 0);
    EXPECT_EQ(sheet->addTileRect(Rectangle(1, 0, 1, 1)), 1);
    EXPECT_EQ(sheet->addTileRect(Rectangle(2, 0, 1, 1)), 2);
    auto s = canvas();
    // Records of three: tile 2, an unknown id, a negative id, tile 0, then a partial record.
    sheet->drawTiles(s->get_graphics(), {1, 1, 2, 2, 1, 7, 3, 1, -1, 4, 1, 0, 6, 1}, false, 0);
    auto frame = frameAfterOneFrame();
    // Tile 2 is the blue texel. The unknown and negative ids draw nothing at (2,1) and (3,1), tile
    // 0 draws red at (4,1), and the two trailing values, short of a record, draw nothing at (6,1).
    EXPECT_EQ(frame->getPixel32(1, 1), int(0xFF0000FF));
    EXPECT_EQ(frame->getPixel32(2, 1), int(0xFFFFFFFF));
    EXPECT_EQ(frame->getPixel32(3, 1), int(0xFFFFFFFF));
    EXPECT_EQ(frame->getPixel32(4, 1), int(0xFFFF0000));
    EXPECT_EQ(frame->getPixel32(6, 1), int(0xFFFFFFFF));
}

TEST_F(TilesheetTest, RotatedTileTurnsClockwise) {
    // A 4x1 bar, centre at its left end, turned by 90 degrees: it must point down the screen.
    auto bmp = std::make_shared<BitmapData>(4, 1, true, int(0xFF000000));
    auto sheet = std::make_shared<Tilesheet>(bmp);
    Point centre(0, 0.5);
    sheet->addTileRect(Rectangle(0, 0, 4, 1), &centre);
    // With y pointing down the screen, a positive quarter turn points the bar's length downward.
    double angle = M_PI / 2, cs = std::cos(angle), sn = std::sin(angle);
    auto s = canvas();
    // The sprite's pivot rule: a = cos, b = -sin, c = sin, d = cos.
    sheet->drawTiles(s->get_graphics(), {16, 16, 0, cs, -sn, sn, cs}, false, Tilesheet::TILE_TRANS_2x2);
    auto frame = frameAfterOneFrame();
    // From its left-end centre the bar covers (16,16) to (16,19), and the pixels just outside it
    // stay white.
    for (int y = 16; y < 20; ++y) EXPECT_EQ(frame->getPixel32(16, y), int(0xFF000000)) << y;
    EXPECT_EQ(frame->getPixel32(16, 15), int(0xFFFFFFFF));
    EXPECT_EQ(frame->getPixel32(15, 17), int(0xFFFFFFFF));
    EXPECT_EQ(frame->getPixel32(16, 20), int(0xFFFFFFFF));
    EXPECT_EQ(frame->getPixel32(17, 16), int(0xFFFFFFFF));
}

TEST_F(TilesheetTest, SmoothedSamplingNeverReadsTheGutter) {
    // A 2x2 red tile inside a green border; drawn scaled up, smoothed and turned, no green may show.
    auto bmp = std::make_shared<BitmapData>(4, 4, true, int(0xFF00FF00));
    bmp->fillRect(Rectangle(1, 1, 2, 2), int(0xFFFF0000));
    auto sheet = std::make_shared<Tilesheet>(bmp);
    Point centre(1, 1);
    sheet->addTileRect(Rectangle(1, 1, 2, 2), &centre);
    auto s = canvas();
    // Scale 5 and a 0.3 radian turn, with smoothing switched on in the call below.
    double cs = 5 * std::cos(0.3), sn = 5 * std::sin(0.3);
    sheet->drawTiles(s->get_graphics(), {16, 16, 0, cs, -sn, sn, cs}, true, Tilesheet::TILE_TRANS_2x2);
    auto frame = frameAfterOneFrame();
    int red = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            int p = frame->getPixel32(x, y);
            // Red has green 0 and white has green equal to red, so any green above red means the
            // border was sampled.
            ASSERT_LE(platformtest::channel(p, 8), platformtest::channel(p, 16)) << "green at " << x << "," << y;
            if (p == int(0xFFFF0000)) ++red;
        }
    // The 2x2 tile at scale 5 covers about 100 pixels, so more than 50 fully red ones show it was
    // drawn.
    EXPECT_GT(red, 50);
}

TEST_F(TilesheetTest, ScaledAxisAlignedTileCoversWholePixels) {
    auto bmp = std::make_shared<BitmapData>(2, 2, true, 0);
    bmp->setPixel32(0, 0, 0xFFFF0000);
    bmp->setPixel32(1, 0, 0xFF00FF00);
    bmp->setPixel32(0, 1, 0xFF0000FF);
    bmp->setPixel32(1, 1, 0xFF000000);
    auto sheet = std::make_shared<Tilesheet>(bmp);
    sheet->addTileRect(Rectangle(0, 0, 2, 2));
    auto s = canvas();
    // Scale 3 without smoothing turns each texel into a 3x3 block, so the tile covers 6x6 pixels
    // from (4,4).
    sheet->drawTiles(s->get_graphics(), {4, 4, 0, 3, 0, 0, 3}, false, Tilesheet::TILE_TRANS_2x2);
    auto frame = frameAfterOneFrame();
    const int expected[2][2] = {{int(0xFFFF0000), int(0xFF00FF00)}, {int(0xFF0000FF), int(0xFF000000)}};
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // Inside the 6x6 area a pixel takes texel (x / 3, y / 3); beyond it the pixel is
            // white.
            int want = (x < 6 && y < 6) ? expected[y / 3][x / 3] : int(0xFFFFFFFF);
            EXPECT_EQ(frame->getPixel32(4 + x, 4 + y), want) << x << "," << y;
        }
}

TEST_F(TilesheetTest, DisposedBitmapDrawsNothing) {
    auto bmp = std::make_shared<BitmapData>(2, 2, true, int(0xFF000000));
    auto sheet = std::make_shared<Tilesheet>(bmp);
    sheet->addTileRect(Rectangle(0, 0, 2, 2));
    auto s = canvas();
    sheet->drawTiles(s->get_graphics(), {1, 1, 0}, false, 0);
    // Disposing after drawTiles but before the frame is rendered still leaves nothing drawn.
    bmp->dispose();
    auto frame = frameAfterOneFrame();
    EXPECT_EQ(frame->getPixel32(1, 1), int(0xFFFFFFFF));
}

}  // namespace
