/*
 * Tests BitmapData's pixel storage and its drawing operations on a headless platform: reading and
 * writing pixels, fills, copies, colour transforms, matrix draws with blend modes and smoothing,
 * filters, disposal, and PNG saving and loading. Each test builds small bitmaps with known pixels
 * and reads exact ARGB values back, so rounding and clipping rules show up as single-value
 * differences. The fixture gives each test a fresh temporary folder for files and a warnings list,
 * which the failure-path tests count and search.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/display/BitmapData.h"
#include "platform/display/Renderer.h"
#include "platform/filters/BitmapFilter.h"
#include "platform/geom/ColorTransform.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "platform/system/AssetPath.h"
#include "support/HeadlessFixture.h"
#include "support/TempFolder.h"

namespace {

using native::BitmapData;
using native::ColorTransform;
using native::Point;
using native::Rectangle;

class BitmapDataTest : public platformtest::HeadlessTest {
protected:
    const fixtures::TempFolder folder;
    // Declared after folder, so folder is already constructed when path() is read; members
    // initialise in declaration order.
    const std::filesystem::path dir = folder.path();
};

TEST_F(BitmapDataTest, PixelsRoundTripExactlyAndOutsideIsSafe) {
    BitmapData b(4, 3, true, 0);
    b.setPixel32(1, 2, 0x01020304);  // nearly transparent: straight storage keeps the colour
    EXPECT_EQ(b.getPixel32(1, 2), 0x01020304);
    EXPECT_EQ(b.getPixel(1, 2), 0x020304);
    // Writes outside the 4 x 3 bitmap are dropped and reads there return 0, on every side.
    b.setPixel32(-1, 0, -1);
    b.setPixel32(4, 0, -1);
    EXPECT_EQ(b.getPixel32(4, 0), 0);
    EXPECT_EQ(b.getPixel32(0, -1), 0);

    // A non-transparent bitmap forces alpha to 0xFF both for the fill colour and for later writes,
    // keeping the RGB.
    BitmapData opaque(2, 2, false, 0x00123456);
    EXPECT_EQ(opaque.getPixel32(0, 0), int(0xFF123456));
    opaque.setPixel32(1, 1, 0x00ABCDEF);
    EXPECT_EQ(opaque.getPixel32(1, 1), int(0xFFABCDEF));
}

// A stretched draw passes over rows it once found clear; once a pixel is set there, the next draw must show it.
TEST_F(BitmapDataTest, StretchedDrawShowsPixelsSetInRowsThatWereClear) {
    BitmapData source(4, 2, true, 0);
    source.setPixel32(1, 0, int(0xFF00FF00));
    BitmapData target(12, 6, false, int(0xFF000000));
    native::RenderState state;
    // Scale 3: target pixel (4, 1) maps back to source (1, 0), the green texel, and (7, 4) to
    // source (2, 1), clear at first, so the target's black stays there.
    state.matrix = native::Matrix(3, 0, 0, 3, 0, 0);
    state.clip = {0, 0, 12, 6};
    native::Renderer(target).drawBitmap(source, state, false);
    EXPECT_EQ(target.getPixel32(4, 1), int(0xFF00FF00));
    EXPECT_EQ(target.getPixel32(7, 4), int(0xFF000000));
    // Sets a pixel in row 1 after the first draw; the second draw must resample that row rather
    // than skip it, showing red at (7, 4), while (1, 4) from the still-clear source (0, 1) stays
    // black.
    source.setPixel32(2, 1, int(0xFFFF0000));
    native::Renderer(target).drawBitmap(source, state, false);
    EXPECT_EQ(target.getPixel32(7, 4), int(0xFFFF0000));
    EXPECT_EQ(target.getPixel32(1, 4), int(0xFF000000));
}

TEST_F(BitmapDataTest, FillRectReplacesWithoutBlendingAndClips) {
    BitmapData b(4, 4, true, int(0xFFFFFFFF));
    // The rectangle runs past the 4 x 4 bitmap and is cut to (2, 2)-(3, 3); its 0x40 alpha is
    // stored as given, not blended over the white.
    b.fillRect(Rectangle(2, 2, 10, 10), 0x40FF0000);
    EXPECT_EQ(b.getPixel32(3, 3), 0x40FF0000);
    EXPECT_EQ(b.getPixel32(1, 1), int(0xFFFFFFFF));
}

TEST_F(BitmapDataTest, CopyPixelsCopiesOrMerges) {
    auto src = std::make_shared<BitmapData>(2, 1, true, 0);
    src->setPixel32(0, 0, 0x80FF0000);
    src->setPixel32(1, 0, 0x00000000);

    BitmapData copy(3, 1, true, int(0xFF0000FF));
    // Copy mode replaces whole pixels, so the transparent source pixel clears (2, 0) to 0.
    copy.copyPixels(src, Rectangle(0, 0, 2, 1), Point(1, 0));
    EXPECT_EQ(copy.getPixel32(0, 0), int(0xFF0000FF));
    EXPECT_EQ(copy.getPixel32(1, 0), 0x80FF0000);
    EXPECT_EQ(copy.getPixel32(2, 0), 0);

    BitmapData merged(3, 1, true, int(0xFF0000FF));
    // Merge mode blends by source alpha: 0x80 red over opaque blue gives red about 255 x 128/255 =
    // 128, blue about 255 x 127/255 = 127, and alpha stays 255.
    merged.copyPixels(src, Rectangle(0, 0, 2, 1), Point(1, 0), nullptr, nullptr, true);
    int p = merged.getPixel32(1, 0);
    EXPECT_EQ(platformtest::channel(p, 24), 255);
    EXPECT_NEAR(platformtest::channel(p, 16), 128, 1);
    EXPECT_NEAR(platformtest::channel(p, 0), 127, 1);
    EXPECT_EQ(merged.getPixel32(2, 0), int(0xFF0000FF));  // a transparent source pixel leaves it alone

    BitmapData opaque(3, 1, false, 0);
    opaque.copyPixels(src, Rectangle(0, 0, 2, 1), Point(0, 0));
    EXPECT_EQ(opaque.getPixel32(0, 0), int(0xFFFF0000));
}

TEST_F(BitmapDataTest, CopyPixelsWithinOneBitmapOverlapping) {
    auto b = std::make_shared<BitmapData>(5, 1, true, 0);
    for (int x = 0; x < 5; ++x) b->setPixel32(x, 0, 0xFF000000 | x);
    // Source and destination overlap by three pixels; the result matches a copy that reads every
    // source pixel before any is overwritten, shifting 0..3 right by one and keeping pixel 0.
    b->copyPixels(b, Rectangle(0, 0, 4, 1), Point(1, 0));
    const int want[5] = {0, 0, 1, 2, 3};
    for (int x = 0; x < 5; ++x) EXPECT_EQ(b->getPixel32(x, 0), int(0xFF000000) | want[x]) << x;
}

TEST_F(BitmapDataTest, CopyPixelsClipsToBothBitmaps) {
    auto src = std::make_shared<BitmapData>(4, 4, true, int(0xFF112233));
    BitmapData dst(4, 4, true, 0);
    // Rectangle (-2, -2) is cut to the source's (0, 0)-(1, 1), which moves the destination by the
    // same two pixels to (1, 5), below the 4 x 4 bitmap.
    dst.copyPixels(src, Rectangle(-2, -2, 4, 4), Point(-1, 3));  // what is left of the source lands below the bitmap
    // Cut to the source's (2, 2)-(3, 3) and placed from (3, 3), only (3, 3) falls inside, so the
    // bounds search finds one pixel.
    dst.copyPixels(src, Rectangle(2, 2, 5, 5), Point(3, 3));
    EXPECT_EQ(dst.getPixel32(3, 3), int(0xFF112233));
    EXPECT_EQ(dst.getPixel32(2, 3), 0);
    EXPECT_EQ(dst.getColorBoundsRect(-1, int(0xFF112233))->width, 1);
}

TEST_F(BitmapDataTest, ColorBoundsRect) {
    BitmapData b(10, 10, true, 0);
    b.setPixel32(2, 3, 0xFFFF0000);
    b.setPixel32(6, 7, 0xFFFF0000);
    // A mask of -1 compares every bit; the bounds run inclusive from (2, 3) to (6, 7), giving
    // width and height 5.
    auto found = b.getColorBoundsRect(-1, int(0xFFFF0000));
    EXPECT_TRUE(found->equals(Rectangle(2, 3, 5, 5)));
    // With findColor false it bounds the pixels whose masked alpha is not 0, the same two.
    auto notEmpty = b.getColorBoundsRect(int(0xFF000000), 0, false);
    EXPECT_TRUE(notEmpty->equals(Rectangle(2, 3, 5, 5)));
    auto none = b.getColorBoundsRect(-1, 0x12345678);
    EXPECT_TRUE(none->equals(Rectangle(0, 0, 0, 0)));
}

TEST_F(BitmapDataTest, ColorTransformRoundsToNearest) {
    struct Case {
        int in;
        double multiplier, offset;
        int out;
    };
    // Each channel is multiplied, offset, rounded half up and clamped to 0..255: 255 x 0.5 = 127.5
    // gives 128, 3 x 0.5 = 1.5 gives 2, 10 x 0.333 + 0.4 = 3.73 gives 4, 77 x 0 + 12.5 gives 13,
    // while 100 - 150 and 200 + 100 clamp to 0 and 255.
    const Case cases[] = {{255, 0.5, 0, 128}, {3, 0.5, 0, 2}, {1, 0.5, 0, 1}, {100, 1, -150, 0},
                          {200, 1, 100, 255}, {10, 0.333, 0.4, 4}, {77, 0, 12.5, 13}};
    for (const Case& c : cases) {
        BitmapData b(1, 1, true, 0);
        b.setPixel32(0, 0, (c.in << 24) | (c.in << 16) | (c.in << 8) | c.in);
        ColorTransform ct(c.multiplier, c.multiplier, c.multiplier, c.multiplier, c.offset, c.offset, c.offset, c.offset);
        b.colorTransform(Rectangle(0, 0, 1, 1), ct);
        int p = b.getPixel32(0, 0);
        for (int shift : {0, 8, 16, 24}) EXPECT_EQ(platformtest::channel(p, shift), c.out) << c.in << " * " << c.multiplier;
    }
    BitmapData opaque(1, 1, false, 0x808080);
    opaque.colorTransform(Rectangle(0, 0, 1, 1), ColorTransform(1, 1, 1, 0));
    EXPECT_EQ(opaque.getPixel32(0, 0), int(0xFF808080));
}

TEST_F(BitmapDataTest, DrawBitmapThroughMatrixAndColourTransform) {
    auto src = std::make_shared<BitmapData>(2, 2, true, int(0xFFFF0000));
    BitmapData dst(8, 8, false, 0x000000);
    native::Matrix m;
    // Scaling then translating maps the 2 x 2 source onto pixels 3 to 6 across and 1 to 4 down, so
    // (6, 4) is the last inside and (7, 1) and (3, 5) are just outside.
    m.scale(2, 2);
    m.translate(3, 1);
    ColorTransform half(1, 1, 1, 0.5);
    dst.draw(src, &m, &half);
    platformtest::expectRgbNear(dst.getPixel32(3, 1), 128, 0, 0, "inside");
    platformtest::expectRgbNear(dst.getPixel32(6, 4), 128, 0, 0, "inside, far corner");
    EXPECT_EQ(dst.getPixel32(7, 1), int(0xFF000000));
    EXPECT_EQ(dst.getPixel32(3, 5), int(0xFF000000));

    BitmapData added(1, 1, false, 0x404040);
    // ADD sums each channel: 0x40 + 0x30 = 0x70.
    added.draw(std::make_shared<BitmapData>(1, 1, false, 0x303030), nullptr, nullptr, native::BlendMode::ADD);
    EXPECT_EQ(added.getPixel32(0, 0), int(0xFF707070));

    // A clip rectangle limits what changes.
    BitmapData clipped(4, 1, false, 0);
    Rectangle clip(1, 0, 2, 1);
    clipped.draw(std::make_shared<BitmapData>(4, 1, false, 0xFFFFFF), nullptr, nullptr, native::BlendMode::NORMAL,
                 &clip);
    EXPECT_EQ(clipped.getPixel32(0, 0), int(0xFF000000));
    EXPECT_EQ(clipped.getPixel32(1, 0), int(0xFFFFFFFF));
    EXPECT_EQ(clipped.getPixel32(3, 0), int(0xFF000000));
}

// Smoothing a picture of one colour under varying alpha (a shadow) blends only the alpha: no colour may creep in
// at its soft edges, and the alpha is the texels' weighted mean.
TEST_F(BitmapDataTest, SmoothedEnlargementOfOneColourBlendsOnlyTheAlpha) {
    auto src = std::make_shared<BitmapData>(2, 2, true, 0);
    src->setPixel32(0, 0, 0x003366CC);
    src->setPixel32(1, 0, 0x403366CC);
    src->setPixel32(0, 1, static_cast<int>(0xC03366CCu));
    src->setPixel32(1, 1, static_cast<int>(0xFF3366CCu));
    BitmapData dst(16, 16, true, 0);
    native::Matrix m;
    m.scale(8, 8);
    // Smoothing on; at (8, 8) the weighted alpha is (0 x 12544 + 64 x 16128 + 192 x 16128 + 255 x
    // 20736) / 65536 = 143.7, stored as 0x90 = 144.
    dst.draw(src, &m, nullptr, native::BlendMode::NORMAL, nullptr, true);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const std::uint32_t p = static_cast<std::uint32_t>(dst.getPixel32(x, y));
            if (p != 0) {
                ASSERT_EQ(p & 0xFFFFFFu, 0x3366CCu) << x << "," << y;
            }
        }
    EXPECT_EQ(dst.getPixel32(0, 0), 0);  // only the transparent texel there
    // Edge pixels past the outer texel centres clamp to that texel: (15, 0) shows only texel (1,
    // 0) and (15, 15) only texel (1, 1).
    EXPECT_EQ(static_cast<std::uint32_t>(dst.getPixel32(15, 0)), 0x403366CCu);
    EXPECT_EQ(static_cast<std::uint32_t>(dst.getPixel32(15, 15)), 0xFF3366CCu);
    // Pixel (8, 8) samples 0.5625 of the way across both ways: weights 112x112, 144x112, 112x144, 144x144.
    EXPECT_EQ(static_cast<std::uint32_t>(dst.getPixel32(8, 8)), 0x903366CCu);
}

TEST_F(BitmapDataTest, DrawSpriteWithChildrenIgnoresItsOwnPlacement) {
    auto sprite = std::make_shared<native::Sprite>();
    sprite->x = 100;  // ignored: the matrix places it
    sprite->get_graphics()->beginFill(0x00FF00);
    sprite->get_graphics()->drawRect(0, 0, 2, 2);
    auto child = std::make_shared<native::Sprite>();
    // Child positions stay relative to the parent, so the child lands at column 2 while the
    // parent's own x of 100 is dropped.
    child->x = 2;
    child->get_graphics()->beginFill(0x0000FF);
    child->get_graphics()->drawRect(0, 0, 1, 1);
    sprite->addChild(child);
    BitmapData b(4, 4, true, 0);
    b.draw(std::static_pointer_cast<native::DisplayObject>(sprite));
    EXPECT_EQ(b.getPixel32(0, 0), int(0xFF00FF00));
    EXPECT_EQ(b.getPixel32(1, 1), int(0xFF00FF00));
    EXPECT_EQ(b.getPixel32(2, 0), int(0xFF0000FF));
    EXPECT_EQ(b.getPixel32(3, 0), 0);
}

// Writes each source pixel's colour with red and blue swapped, one column to the right of where it was read, so
// it would see its own output if it read the destination.
class SwapFilter : public native::BitmapFilter {
public:
    void apply(const BitmapData& source, BitmapData& dest, int dx, int dy) const override {
        for (int y = 0; y < source.get_height(); ++y)
            for (int x = 0; x < source.get_width(); ++x) {
                std::uint32_t p = static_cast<std::uint32_t>(source.getPixel32(x, y));
                // Keeps alpha and green, moves red down to the blue byte and blue up to the red
                // byte.
                std::uint32_t q = (p & 0xFF00FF00u) | ((p >> 16) & 0xFF) | ((p & 0xFF) << 16);
                dest.setPixel32(dx + x + 1, dy + y, static_cast<int>(q));
            }
    }
    std::shared_ptr<native::BitmapFilter> clone() const override { return std::make_shared<SwapFilter>(); }
};

TEST_F(BitmapDataTest, ApplyFilterReadsACopyOfTheSource) {
    auto b = std::make_shared<BitmapData>(4, 1, true, 0);
    b->setPixel32(0, 0, 0xFFFF0000);
    b->setPixel32(1, 0, 0xFF00FF00);
    // Source and destination are the same bitmap, so the expectations hold only if the filter
    // reads a copy taken before any write.
    b->applyFilter(b, Rectangle(0, 0, 4, 1), Point(0, 0), SwapFilter());
    EXPECT_EQ(b->getPixel32(0, 0), int(0xFFFF0000));  // untouched
    EXPECT_EQ(b->getPixel32(1, 0), int(0xFF0000FF));  // red became blue
    EXPECT_EQ(b->getPixel32(2, 0), int(0xFF00FF00));  // green read from the copy, not the blue just written
}

TEST_F(BitmapDataTest, CloneIsIndependent) {
    BitmapData b(2, 2, true, 0x11223344);
    auto c = b.clone();
    c->setPixel32(0, 0, 0);
    EXPECT_EQ(b.getPixel32(0, 0), 0x11223344);
    EXPECT_EQ(c->get_width(), 2);
    EXPECT_TRUE(c->get_transparent());
}

TEST_F(BitmapDataTest, DisposedBitmapReadsZeroAndIgnoresWrites) {
    auto b = std::make_shared<BitmapData>(4, 4, true, int(0xFFFFFFFF));
    auto other = std::make_shared<BitmapData>(4, 4, true, int(0xFF00FF00));
    b->dispose();
    // After dispose every write below is ignored without failing, including copies, draws,
    // transforms and filters.
    EXPECT_EQ(b->getPixel32(0, 0), 0);
    b->setPixel32(0, 0, -1);
    b->fillRect(Rectangle(0, 0, 4, 4), -1);
    b->copyPixels(other, Rectangle(0, 0, 4, 4), Point());
    b->draw(other);
    b->colorTransform(Rectangle(0, 0, 4, 4), ColorTransform());
    b->applyFilter(other, Rectangle(0, 0, 4, 4), Point(), SwapFilter());
    EXPECT_EQ(b->getPixel32(0, 0), 0);
    EXPECT_TRUE(b->getColorBoundsRect(0, 0)->isEmpty());
    // A disposed bitmap used as a source draws nothing, leaving the target green.
    other->copyPixels(b, Rectangle(0, 0, 4, 4), Point());
    other->draw(b);
    EXPECT_EQ(other->getPixel32(0, 0), int(0xFF00FF00));
    EXPECT_TRUE(b->clone()->isDisposed());
}

TEST_F(BitmapDataTest, BadSizesAreRefusedWithAMessage) {
    // Zero, negative and over-the-limit sizes each yield a disposed bitmap and exactly one
    // warning.
    for (auto [w, h] : {std::pair{0, 4}, {4, -1}, {BitmapData::MAX_SIZE + 1, 1}}) {
        warnings.clear();
        BitmapData b(w, h);
        EXPECT_TRUE(b.isDisposed());
        EXPECT_EQ(b.getPixel32(0, 0), 0);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("invalid size"), std::string::npos) << warnings[0];
    }
}

TEST_F(BitmapDataTest, SavedPngLoadsBackThroughTheAssetRoot) {
    BitmapData b(3, 2, true, 0);
    b.setPixel32(0, 0, 0xFFFF0000);
    // Alpha 0x80 on a non-zero colour checks that the PNG keeps straight alpha through the round
    // trip.
    b.setPixel32(2, 1, 0x80112233);
    std::filesystem::create_directories(dir / "assets");
    ASSERT_TRUE(b.savePNG((dir / "assets" / "pic.png").string()));
    native::AssetPath::setRoot(dir.string());
    auto loaded = BitmapData::load("assets/pic.png");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->get_width(), 3);
    EXPECT_EQ(loaded->getPixel32(0, 0), int(0xFFFF0000));
    EXPECT_EQ(loaded->getPixel32(2, 1), 0x80112233);
    EXPECT_TRUE(warnings.empty());
}

TEST_F(BitmapDataTest, BadImagesGiveNoBitmapAndOneMessageNamingThePath) {
    // A truncated PNG, a text file named .png, a missing file, a picture wider than the limit, and a FIFO (which an
    // ordinary open would wait on for ever).
    BitmapData good(16, 16, true, 0x12345678);
    ASSERT_TRUE(good.savePNG((dir / "good.png").string()));
    auto bytes = std::filesystem::file_size(dir / "good.png");
    std::filesystem::copy_file(dir / "good.png", dir / "truncated.png");
    // Half the bytes of a valid PNG: the header reads but the data runs out.
    std::filesystem::resize_file(dir / "truncated.png", bytes / 2);
    std::ofstream(dir / "text.png") << "not a picture";
    SDL_Surface* wide = SDL_CreateRGBSurfaceWithFormat(0, BitmapData::MAX_SIZE + 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(wide);
    ASSERT_EQ(IMG_SavePNG(wide, (dir / "wide.png").string().c_str()), 0);
    SDL_FreeSurface(wide);
    ASSERT_EQ(::mkfifo((dir / "fifo.png").c_str(), 0644), 0);

    for (const char* name : {"truncated.png", "text.png", "missing.png", "wide.png", "fifo.png"}) {
        warnings.clear();
        std::string path = (dir / name).string();
        EXPECT_EQ(BitmapData::load(path), nullptr) << name;
        ASSERT_EQ(warnings.size(), 1u) << name;
        EXPECT_NE(warnings[0].find(path), std::string::npos) << warnings[0];
    }
}

TEST_F(BitmapDataTest, ImagesThatOnlyClaimTheirSizeAreRefusedBeforeDecoding) {
    // A header declaring 590336 x 512 pixels, and a chunk declaring 128 MB in a 94-byte file: both refused at once.
    const auto corpus = std::filesystem::path(QUILBO_SOURCE_DIR) / "tests/fuzz/corpus/image";
    const struct {
        const char* file;
        const char* reason;
    } cases[] = {{"huge-declared-size.png", "590336 x 512"}, {"truncated-chunk.png", "truncated"}};
    for (const auto& c : cases) {
        warnings.clear();
        EXPECT_EQ(BitmapData::load((corpus / c.file).string()), nullptr) << c.file;
        ASSERT_EQ(warnings.size(), 1u) << c.file;
        EXPECT_NE(warnings[0].find(c.reason), std::string::npos) << warnings[0];
    }
}

}  // namespace
