/*
 * Checks GxG's bitmap cache, a string-keyed map in GxG::_cache that createBitmap, addBitmap and
 * the removal calls share; each call records the key it used in GxG::_lastBitmapDataKey. A key
 * comes from the source, such as size and colour, an asset id, a class name, or "pixels" for a
 * bare bitmap. Suffixes mark reversal and frame size, and "0" is appended to a taken key when a
 * unique copy is asked for. Bitmaps from the asset registry Assets::cachedBitmapData are shared
 * rather than copied and survive clearing the cache. The fixture starts a 64 x 64 headless
 * platform and empties both caches around each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/Assets.h"
#include "engine/GxAssets.h"
#include "engine/GxG.h"
#include "platform/Headless.h"
#include "platform/Lib.h"
#include "platform/display/BitmapData.h"
#include "platform/geom/Rectangle.h"
#include "platform/system/Warnings.h"
#include "runtime/ClassInfo.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"
#include "support/TempFolder.h"

// A graphic class as the cache meets it: made by reflection, its pixels in the field "bitmapData".
class CacheTestGraphic : public rt::Object {
public:
    // 3 x 2 bitmap that addBitmap reads through this field once reflection has built the class.
    std::shared_ptr<native::BitmapData> bitmapData = std::make_shared<native::BitmapData>(3, 2, true, 0xFF112233);
};

// Registers the class under the name tests resolve it by and exposes bitmapData to reflection.
RT_CLASS(CacheTestGraphic, void, "tests.CacheTestGraphic") { c.field("bitmapData", &CacheTestGraphic::bitmapData); }

namespace {

class GxGBitmaps : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test gets a fresh headless display with assets looked up under the source tree, so
        // the assets/ paths resolve.
        native::Headless::create(64, 64);
        native::Headless::setAssetRoot(QUILBO_SOURCE_DIR);
        Assets::cachedBitmapData.clear();
        GxG::clearBitmapCache();
    }
    void TearDown() override {
        GxG::clearBitmapCache();
        Assets::cachedBitmapData.clear();
        // Resets the platform created in SetUp.
        native::Lib::reset();
    }

    // Reads GxG::_cache directly and gives null for an absent key, so a test can tell an uncached
    // key from a cached bitmap.
    static std::shared_ptr<native::BitmapData> cached(const std::string& key) {
        auto found = GxG::_cache.find(key);
        return found == GxG::_cache.end() ? nullptr : found->second;
    }
};

TEST_F(GxGBitmaps, GeneratedRectanglesAreSharedByKey) {
    // 0xFF00FF00 read as a signed int is -16711936, the number that appears in the key.
    const int green = static_cast<int>(0xFF00FF00u);
    auto first = GxG::createBitmap(8, 8, green);
    EXPECT_EQ(GxG::_lastBitmapDataKey, "8x8:-16711936");
    EXPECT_EQ(GxG::createBitmap(8, 8, green), first);
    EXPECT_EQ(first->getPixel32(7, 7), green);

    // A unique request whose key is taken gets "0" appended, making a second entry beside the
    // first.
    auto unique = GxG::createBitmap(8, 8, green, true);
    EXPECT_NE(unique, first);
    EXPECT_EQ(GxG::_lastBitmapDataKey, "8x8:-167119360");
    EXPECT_EQ(cached("8x8:-167119360"), unique);

    // A key of the caller's is used as it stands, also when it is taken.
    auto keyed = GxG::createBitmap(2, 2, 0, true, std::string("mine"));
    // The key "mine" is taken, so the 2 x 2 bitmap comes back and no 4 x 4 one is made.
    EXPECT_EQ(GxG::createBitmap(4, 4, 0, true, std::string("mine")), keyed);
    EXPECT_EQ(GxG::_lastBitmapDataKey, "mine");
}

// One row of the key table: whether the image is reversed, the frame size asked for and the
// expected cache key.
struct KeyCase {
    std::string name;
    bool reverse;
    int frameWidth;
    int frameHeight;
    std::string key;
};

// Reuses the bitmap fixture so each table row starts with empty caches.
class GxGBitmapKey : public GxGBitmaps, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(GxGBitmapKey, AssetIdWithSuffixes) {
    const KeyCase& c = GetParam();
    // Reversal appends "_REVERSE_", and any nonzero frame width appends "FrameSize:w_h" after it,
    // even with a zero height.
    auto bitmap = GxG::addBitmap("assets/player.png", c.reverse, false, std::nullopt, c.frameWidth, c.frameHeight);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(GxG::_lastBitmapDataKey, c.key);
    EXPECT_EQ(cached(c.key), bitmap);
}

// Rows are named by their name field in the test output.
INSTANTIATE_TEST_SUITE_P(
    Table, GxGBitmapKey,
    ::testing::Values(KeyCase{"plain", false, 0, 0, "assets/player.png"},
                      KeyCase{"reversed", true, 0, 0, "assets/player.png_REVERSE_"},
                      KeyCase{"framed", false, 91, 80, "assets/player.pngFrameSize:91_80"},
                      KeyCase{"both", true, 16, 16, "assets/player.png_REVERSE_FrameSize:16_16"},
                      KeyCase{"widthOnly", false, 91, 0, "assets/player.pngFrameSize:91_0"}),
    [](const auto& info) { return info.param.name; });

TEST_F(GxGBitmaps, AssetImageIsTheRegistrysBitmapUntilMadeUnique) {
    // Without the unique flag the registry's own bitmap object is returned.
    auto shared = GxG::addBitmap(GxAssets::imgDefault);
    EXPECT_EQ(shared, Assets::cachedBitmapData.at(GxAssets::imgDefault));
    // The unique flag yields a new bitmap with the same pixels, keyed by the id plus "0" because
    // the id is taken.
    auto unique = GxG::addBitmap(GxAssets::imgDefault, false, true);
    EXPECT_EQ(GxG::_lastBitmapDataKey, GxAssets::imgDefault + "0");
    EXPECT_NE(unique, shared);
    EXPECT_EQ(unique->getPixel32(1, 1), shared->getPixel32(1, 1));
}

TEST_F(GxGBitmaps, AnonymousBitmapsGetPixelsKeys) {
    // Neither bitmap has a source name: the first is keyed "pixels", the second the next free key,
    // "pixels0".
    auto a = std::make_shared<native::BitmapData>(2, 2);
    auto b = std::make_shared<native::BitmapData>(2, 2);
    EXPECT_EQ(GxG::addBitmap(a), a);
    EXPECT_EQ(GxG::_lastBitmapDataKey, "pixels");
    EXPECT_EQ(GxG::addBitmap(b), b);
    EXPECT_EQ(GxG::_lastBitmapDataKey, "pixels0");
    // A bitmap already cached keeps its key.
    EXPECT_EQ(GxG::addBitmap(a), a);
    EXPECT_EQ(GxG::_lastBitmapDataKey, "pixels");
    // A reversed request on a cached bitmap builds its key from that bitmap's key, "pixels".
    GxG::addBitmap(a, true);
    EXPECT_EQ(GxG::_lastBitmapDataKey, "pixels_REVERSE_");
}

TEST_F(GxGBitmaps, GraphicClassIsMadeByReflection) {
    // addBitmap builds an instance of the resolved class, takes its bitmapData and caches it under
    // the class name.
    const rt::ClassInfo* cls = rt::Type::resolveClass("tests.CacheTestGraphic");
    auto bitmap = GxG::addBitmap(cls);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(GxG::_lastBitmapDataKey, "tests.CacheTestGraphic");
    EXPECT_EQ(bitmap->get_width(), 3);
    EXPECT_EQ(GxG::addBitmap(cls), bitmap);  // made once
}

TEST_F(GxGBitmaps, UnsupportedGraphicGivesNothing) {
    // An empty value, a number and an instance rather than a class each give null, and nothing is
    // cached.
    EXPECT_EQ(GxG::addBitmap(rt::Dynamic()), nullptr);
    EXPECT_EQ(GxG::addBitmap(rt::Dynamic(42)), nullptr);
    EXPECT_EQ(GxG::addBitmap(rt::Dynamic(std::make_shared<CacheTestGraphic>())), nullptr);
    EXPECT_TRUE(GxG::_cache.empty());
}

// Four 16x16 frames side by side, each one colour: spaced out with one transparent column after every frame and
// one row below.
TEST_F(GxGBitmaps, FramedGraphicGetsOnePixelGaps) {
    const int colors[4] = {static_cast<int>(0xFFFF0000u), static_cast<int>(0xFF00FF00u),
                           static_cast<int>(0xFF0000FFu), static_cast<int>(0xFFFFFFFFu)};
    auto strip = std::make_shared<native::BitmapData>(64, 16, true, 0);
    for (int f = 0; f < 4; ++f) strip->fillRect(native::Rectangle(f * 16, 0, 16, 16), colors[f]);

    // Frames are 16 wide, and height 0 keeps the full 16 rows. Each frame gains a gap column and
    // the image a gap row: 4 x 17 = 68 wide and 16 + 1 = 17 high.
    auto spaced = GxG::addBitmap(strip, false, false, std::nullopt, 16, 0);
    ASSERT_NE(spaced, nullptr);
    EXPECT_EQ(GxG::_lastBitmapDataKey, "pixelsFrameSize:16_0");
    EXPECT_EQ(spaced->get_width(), 68);
    EXPECT_EQ(spaced->get_height(), 17);
    for (int f = 0; f < 4; ++f) {
        // Frame f starts at f x 17: the 16 pixels and gap column of each earlier frame.
        const int left = f * 17;
        EXPECT_EQ(spaced->getPixel32(left, 0), colors[f]) << f;
        EXPECT_EQ(spaced->getPixel32(left + 15, 15), colors[f]) << f;
        EXPECT_EQ(spaced->getPixel32(left + 16, 8), 0) << f;  // the gap column
        EXPECT_EQ(spaced->getPixel32(left + 8, 16), 0) << f;  // the gap row
    }
    // Spacing makes a new bitmap and leaves the strip as it was.
    EXPECT_NE(spaced, strip);
}

TEST_F(GxGBitmaps, FramesInBothDirections) {
    auto grid = std::make_shared<native::BitmapData>(4, 4, true, 0);
    grid->setPixel32(2, 2, static_cast<int>(0xFFABCDEFu));  // top-left pixel of frame (1, 1)
    // 2 x 2 frames in a 4 x 4 grid: a gap after each of the two frames per axis gives 6 x 6, and
    // frame (1, 1) starts at 2 + 1 = 3 on both axes.
    auto spaced = GxG::addBitmap(grid, false, false, std::nullopt, 2, 2);
    EXPECT_EQ(spaced->get_width(), 6);
    EXPECT_EQ(spaced->get_height(), 6);
    EXPECT_EQ(spaced->getPixel32(3, 3), static_cast<int>(0xFFABCDEFu));
}

TEST_F(GxGBitmaps, RemovingDisposesOnlyWhatTheRegistryDoesNotOwn) {
    // One bitmap the cache generated itself and one that only references the registry's.
    auto own = GxG::createBitmap(4, 4, -1);
    auto registry = GxG::addBitmap("assets/bonus.png");
    GxG::removeBitmap("4x4:-1");
    GxG::removeBitmap("assets/bonus.png");
    GxG::removeBitmap("never cached");
    // Only the generated bitmap is disposed; the registry's stays usable.
    EXPECT_TRUE(own->isDisposed());
    EXPECT_FALSE(registry->isDisposed());
    EXPECT_TRUE(GxG::_cache.empty());
    EXPECT_FALSE(GxG::checkBitmapCache("4x4:-1"));
}

TEST_F(GxGBitmaps, ClearingEmptiesTheCacheAndKeepsRegistryBitmaps) {
    auto own = GxG::createBitmap(4, 4, -1);
    auto registry = GxG::addBitmap("assets/bonus.png");
    auto spaced = GxG::addBitmap("assets/bonus.png", false, false, std::nullopt, 4, 4);
    // Clearing disposes the bitmaps the cache made, the generated and the spaced one, but not the
    // registry's.
    GxG::clearBitmapCache();
    EXPECT_TRUE(GxG::_cache.empty());
    EXPECT_TRUE(own->isDisposed());
    EXPECT_TRUE(spaced->isDisposed());
    EXPECT_FALSE(registry->isDisposed());
    EXPECT_EQ(GxG::addBitmap("assets/bonus.png"), registry);  // the registry still has it

    // Clearing the registry's cache disposes its bitmaps too and empties it.
    GxG::clearAssetsCache();
    EXPECT_TRUE(registry->isDisposed());
    EXPECT_TRUE(Assets::cachedBitmapData.empty());
}

TEST_F(GxGBitmaps, CacheKeyLookups) {
    auto own = GxG::createBitmap(1, 1, 0);
    auto registry = GxG::addBitmap("assets/bonus.png");
    // Reverse lookup finds the key of a cached bitmap and nothing for an uncached one.
    EXPECT_EQ(GxG::getCacheKeyFor(own), "1x1:0");
    EXPECT_EQ(GxG::getCacheKeyFor(std::make_shared<native::BitmapData>(1, 1)), std::nullopt);
    EXPECT_TRUE(GxG::fromAssetsCache(registry));
    EXPECT_FALSE(GxG::fromAssetsCache(own));
    // A taken key gets "0" appended; a free key comes back as given.
    EXPECT_EQ(GxG::getUniqueBitmapKey("1x1:0"), "1x1:00");
    EXPECT_EQ(GxG::getUniqueBitmapKey("free"), "free");
}

// An image the registry cannot serve, or a file that does not decode, becomes one transparent pixel under its
// key, so the sprite that asked has pixels to read; the first cause is reported once.
TEST_F(GxGBitmaps, MissingImageBecomesOneTransparentPixel) {
    // The asset root becomes a temporary folder where assets/data/default.png holds text instead
    // of image data.
    const fixtures::TempFolder folder;
    const std::filesystem::path root = folder.path();
    std::filesystem::create_directories(root / "assets" / "data");
    std::ofstream(root / "assets" / "data" / "default.png") << "truncated";
    native::Headless::setAssetRoot(root.string());
    std::vector<std::string> warnings;
    // Platform warnings go to a local list; the previous sink is kept so it can be put back at the
    // end.
    auto previous = native::Warnings::setSink([&](const std::string& m) { warnings.push_back(m); });
    rt::TraceCapture capture;

    for (const std::string& id : {GxAssets::imgDefault, std::string("assets/unknown.png")}) {
        auto stand_in = GxG::addBitmap(id);
        ASSERT_NE(stand_in, nullptr) << id;
        EXPECT_EQ(stand_in->get_width(), 1);
        EXPECT_EQ(stand_in->get_height(), 1);
        EXPECT_EQ(stand_in->getPixel32(0, 0), 0);
        EXPECT_EQ(GxG::_lastBitmapDataKey, id);
        // The one-pixel bitmap is cached under the id, so asking again returns it without a second
        // warning or trace line.
        EXPECT_EQ(GxG::addBitmap(id), stand_in);
    }
    EXPECT_EQ(warnings.size(), 1u);         // the undecodable file, from the platform
    EXPECT_EQ(capture.lines().size(), 1u);  // the unknown id, from the registry

    // Framed, the stand-in is spaced like any other graphic.
    auto framed = GxG::addBitmap(GxAssets::imgDefault, false, false, std::nullopt, 16, 16);
    ASSERT_NE(framed, nullptr);
    // Spaced into 16 x 16 frames, the one-pixel bitmap still gives a live bitmap.
    EXPECT_FALSE(framed->isDisposed());

    // Puts back the warning sink saved above, so later tests report as before.
    native::Warnings::setSink(previous);
}

}  // namespace
