/*
 * Tests the registry that maps asset ids to files and kinds, and serves them as bitmaps, sounds,
 * fonts, text or raw bytes through the headless platform. The fixture points the platform at the
 * source tree and empties the bitmap cache both before and after each test, so the cache sizes a
 * test asserts on come only from its own calls. Parameterized tables check the id-to-path-and-kind
 * rows, which file a sound id opens and whether it opens as music, and the single trace line each
 * unserved request leaves. The remaining tests cover caching, a file that fails to decode, lookup
 * through reflection and the drawn logo.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/GxAssets.h"
#include "platform/Headless.h"
#include "platform/Lib.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Graphics.h"
#include "platform/display/Sprite.h"
#include "platform/media/Sound.h"
#include "platform/system/Warnings.h"
#include "platform/text/Font.h"
#include "runtime/ClassInfo.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"
#include "support/TempFolder.h"

namespace {

// The registry over the project's own assets/ folder; its bitmap cache starts and ends empty.
class AssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        native::Headless::create(64, 64);
        native::Headless::setAssetRoot(QUILBO_SOURCE_DIR);
        // Cleared here as well as in TearDown, because several tests compare the cache's size or
        // contents against what they themselves loaded.
        Assets::cachedBitmapData.clear();
    }
    void TearDown() override {
        Assets::cachedBitmapData.clear();
        native::Lib::reset();
    }

    // The text of a trace line after its "File.cpp:LINE: " prefix.
    static std::vector<std::string> messages(const rt::TraceCapture& capture) {
        std::vector<std::string> out;
        for (const std::string& line : capture.lines()) {
            // The line number follows a bare colon, so the first ": " ends the prefix:
            // "Assets.cpp:40: [native.Assets] x" becomes "[native.Assets] x". A line without that
            // separator is kept whole.
            const std::size_t cut = line.find(": ");
            out.push_back(cut == std::string::npos ? line : line.substr(cut + 2));
        }
        return out;
    }
};

TEST_F(AssetsTest, TableHoldsNinetySevenIdsWithTheirKinds) {
    Assets::initialize();
    // The kind counts below add up to the same 97 (8 + 57 + 5 + 26 + 1); an empty libraryTypes is
    // why the "lib:" and "ui:" ids further down fail as unknown libraries.
    EXPECT_EQ(Assets::resourceNames.size(), 97u);
    EXPECT_EQ(Assets::resourceTypes.size(), 97u);
    std::map<std::string, int> kinds;
    for (const auto& [id, kind] : Assets::resourceTypes) ++kinds[kind];
    EXPECT_EQ(kinds, (std::map<std::string, int>{{"font", 8}, {"image", 57}, {"music", 5}, {"sound", 26}, {"text", 1}}));
    EXPECT_TRUE(Assets::libraryTypes.empty());
}

struct RowCase {
    std::string id;
    std::string path;
    std::string kind;
};

// Mixing the fixture with a parameter runs each row as its own test, with a fresh setup and cache.
class AssetsRow : public AssetsTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(AssetsRow, IdNamesPathAndKind) {
    const RowCase& row = GetParam();
    // getResourceName gives an optional, so an unregistered id compares unequal and fails; at() on
    // the kinds would throw for it instead.
    EXPECT_EQ(Assets::getResourceName(row.id), row.path);
    EXPECT_EQ(Assets::resourceTypes.at(row.id), row.kind);
}

INSTANTIATE_TEST_SUITE_P(
    Table, AssetsRow,
    ::testing::Values(
        // Three tracks share the empty id: the last registered wins.
        RowCase{"", "assets/babyloopbeat.wav", "music"}, RowCase{"Beep", "assets/data/beep.wav", "sound"},
        RowCase{"Toy", "assets/toy2.wav", "sound"}, RowCase{"Bri", "assets/togepri.wav", "sound"},
        // Under its own path a file has the kind of its extension, whatever its short id says.
        RowCase{"assets/babyloop.wav", "assets/babyloop.wav", "sound"},
        RowCase{"assets/data/beep.mp3", "assets/data/beep.mp3", "music"},
        RowCase{"assets/4b.TTF", "assets/4b.TTF", "font"}, RowCase{"assets/VexaGx.svg", "assets/VexaGx.svg", "text"},
        RowCase{"assets/data/vcr/gx.png", "assets/data/vcr/gx.png", "image"}));

TEST_F(AssetsTest, UnknownIdHasNoPath) { EXPECT_EQ(Assets::getResourceName("nothing"), std::nullopt); }

struct SoundCase {
    std::string id;
    std::string url;
    bool music;
};

class AssetsSound : public AssetsTest, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(AssetsSound, OpensTheRegisteredFileAsEffectOrMusic) {
    const SoundCase& c = GetParam();
    rt::TraceCapture capture;
    auto sound = Assets::getSound(c.id);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->get_url(), c.url);
    // The table shows this follows the registered kind: the .mp3 path entry opens as music, the
    // .wav path entries as effects.
    EXPECT_EQ(sound->forceMusic(), c.music);
    EXPECT_GT(sound->get_length(), 0);
    // A successful load writes no trace line at all.
    EXPECT_TRUE(capture.lines().empty());
}

INSTANTIATE_TEST_SUITE_P(Table, AssetsSound,
                         ::testing::Values(SoundCase{"", "assets/babyloopbeat.wav", true},
                                           SoundCase{"assets/babyloop.wav", "assets/babyloop.wav", false},
                                           SoundCase{"Beep", "assets/data/beep.wav", false},
                                           SoundCase{"assets/data/beep.wav", "assets/data/beep.wav", false},
                                           SoundCase{"assets/data/beep.mp3", "assets/data/beep.mp3", true}));

TEST_F(AssetsTest, ShortIdAndPathIdOpenTheSameFile) {
    for (const char* shortId : {"Pew1", "Splat", "Monkey"}) {
        const std::string path = *Assets::getResourceName(shortId);
        // Both lookups must end at the same url, so a short id is another name for the file, not a
        // second registration of it.
        EXPECT_EQ(Assets::getSound(shortId)->get_url(), Assets::getSound(path)->get_url()) << shortId;
    }
}

TEST_F(AssetsTest, BitmapsAreDecodedOnceAndShared) {
    auto first = Assets::getBitmapData("assets/player.png");
    ASSERT_NE(first, nullptr);
    EXPECT_GT(first->get_width(), 0);
    // The second call returns the very same pointer, taken from the cache.
    EXPECT_EQ(Assets::getBitmapData("assets/player.png"), first);
    // The engine's entry point and its constant reach the same cached bitmap.
    EXPECT_EQ(GxAssets::getBitmapData(GxAssets::imgDefault), Assets::getBitmapData("assets/data/default.png"));

    // Without the cache: a new bitmap, and the cache as it was.
    const std::size_t cached = Assets::cachedBitmapData.size();
    // With false the cache is neither read nor written: a new decode, and the cache size
    // unchanged.
    auto fresh = Assets::getBitmapData("assets/player.png", false);
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, first);
    // Same pixel from both decodes, so the fresh bitmap is the same image, not a blank one.
    EXPECT_EQ(fresh->getPixel32(10, 10), first->getPixel32(10, 10));
    EXPECT_EQ(Assets::cachedBitmapData.size(), cached);
    auto uncachedOnly = Assets::getBitmapData("assets/enemy.png", false);
    EXPECT_NE(uncachedOnly, nullptr);
    // An uncached load of a file never cached before leaves no entry behind.
    EXPECT_EQ(Assets::cachedBitmapData.count("assets/enemy.png"), 0u);
}

struct UnservedCase {
    std::string what;
    std::string id;
    std::string message;
};

class AssetsUnserved : public AssetsTest, public ::testing::WithParamInterface<UnservedCase> {};

TEST_P(AssetsUnserved, TracesOneLineAndGivesNothing) {
    const UnservedCase& c = GetParam();
    rt::TraceCapture capture;
    bool empty = false;
    // Only the getter named by `what` is called; an unknown `what` leaves empty false and fails
    // the test.
    if (c.what == "bitmap") empty = Assets::getBitmapData(c.id) == nullptr;
    if (c.what == "sound") empty = Assets::getSound(c.id) == nullptr;
    if (c.what == "font") empty = Assets::getFont(c.id) == nullptr;
    if (c.what == "text") empty = !Assets::getText(c.id);
    if (c.what == "clip") empty = Assets::getMovieClip(c.id) == nullptr;
    EXPECT_TRUE(empty);
    EXPECT_EQ(messages(capture), std::vector<std::string>{c.message});
    // Requests that fail at lookup cache nothing, unlike a registered file that fails to decode,
    // which is cached below.
    EXPECT_TRUE(Assets::cachedBitmapData.empty());
}

// An id with a colon is read as a library name and an item; the message names the part before the
// first colon.
INSTANTIATE_TEST_SUITE_P(
    Table, AssetsUnserved,
    ::testing::Values(
        UnservedCase{"bitmap", "nope", "[native.Assets] There is no BitmapData asset with an ID of \"nope\""},
        // Ids match exactly; only kinds are compared without case.
        UnservedCase{"bitmap", "assets/Player.png",
                     "[native.Assets] There is no BitmapData asset with an ID of \"assets/Player.png\""},
        UnservedCase{"bitmap", "assets/4b.TTF",
                     "[native.Assets] There is no BitmapData asset with an ID of \"assets/4b.TTF\""},
        UnservedCase{"bitmap", "Beep", "[native.Assets] There is no BitmapData asset with an ID of \"Beep\""},
        UnservedCase{"bitmap", "lib:thing:x", "[native.Assets] There is no asset library named \"lib\""},
        UnservedCase{"sound", "assets/player.png",
                     "[native.Assets] There is no Sound asset with an ID of \"assets/player.png\""},
        UnservedCase{"font", "Beep", "[native.Assets] There is no Font asset with an ID of \"Beep\""},
        UnservedCase{"text", "nope", "[native.Assets] There is no String or ByteArray asset with an ID of \"nope\""},
        UnservedCase{"clip", "ui:button", "[native.Assets] There is no asset library named \"ui\""}));

TEST_F(AssetsTest, TextIsTheWholeFile) {
    // Binary mode keeps the bytes exactly as on disk, so the comparison sees no newline
    // translation.
    std::ifstream in(std::string(QUILBO_SOURCE_DIR) + "/assets/VexaGx.svg", std::ios::binary);
    std::stringstream expected;
    expected << in.rdbuf();
    ASSERT_FALSE(expected.str().empty());
    EXPECT_EQ(Assets::getText("assets/VexaGx.svg"), expected.str());
    // Any registered id reads as bytes, whatever its kind.
    auto bytes = Assets::getBytes("Beep");
    ASSERT_TRUE(bytes);
    // A WAV file starts with the RIFF tag, so this shows getBytes hands back the raw file of a
    // sound id.
    EXPECT_EQ(std::string(bytes->begin(), bytes->begin() + 4), "RIFF");
}

TEST_F(AssetsTest, FontIdGivesAFontObject) {
    auto font = Assets::getFont(GxAssets::debuggerFont);
    ASSERT_NE(font, nullptr);
    EXPECT_FALSE(font->fontName.empty());
}

// A registered file that cannot be decoded: the platform's nothing is cached, so the file is not tried again.
TEST_F(AssetsTest, UndecodableImageIsCachedAsNothing) {
    const fixtures::TempFolder folder;
    const std::filesystem::path root = folder.path();
    std::filesystem::create_directories(root / "assets");
    // The path is a registered one, so lookup succeeds and only decoding fails.
    std::ofstream(root / "assets" / "player.png") << "not a picture";
    native::Headless::setAssetRoot(root.string());
    std::vector<std::string> warnings;
    auto previous = native::Warnings::setSink([&](const std::string& m) { warnings.push_back(m); });

    rt::TraceCapture capture;
    EXPECT_EQ(Assets::getBitmapData("assets/player.png"), nullptr);
    // The second call gets the cached nothing; the single warning below proves no second decode
    // was tried.
    EXPECT_EQ(Assets::getBitmapData("assets/player.png"), nullptr);
    EXPECT_EQ(Assets::cachedBitmapData.count("assets/player.png"), 1u);
    EXPECT_EQ(warnings.size(), 1u);
    // The decode failure reaches the warning sink, not the trace.
    EXPECT_TRUE(capture.lines().empty());

    // Puts the previous sink back so later tests do not write into this test's local vector.
    native::Warnings::setSink(previous);
}

TEST_F(AssetsTest, RegisteredForReflection) {
    const rt::ClassInfo* cls = rt::Type::resolveClass("native.installer.Assets");
    ASSERT_NE(cls, nullptr);
    // A missing useCache argument means the cache is used.
    auto bitmap = rt::Reflect::callMethod(rt::Dynamic(cls), "getBitmapData", {rt::Dynamic("assets/bonus.png")});
    // at() throws when the path is absent, so this also proves the reflected call stored its
    // bitmap in the cache.
    EXPECT_EQ(bitmap.as<native::BitmapData>(), Assets::cachedBitmapData.at("assets/bonus.png"));
}

TEST_F(AssetsTest, LogoIsFiveFilledShapesInAHundredUnitSquare) {
    auto sprite = std::make_shared<native::Sprite>();
    GxAssets::drawLogo(sprite->get_graphics());
    native::Rectangle bounds;
    // _bounds reports false when nothing has been drawn, so a logo that draws nothing fails here.
    ASSERT_TRUE(sprite->get_graphics()->_bounds(bounds));
    EXPECT_EQ(bounds.x, 0);
    EXPECT_EQ(bounds.y, 0);
    EXPECT_EQ(bounds.width, 100);
    EXPECT_EQ(bounds.height, 100);

    // Drawn into a bitmap: each corner shape and the centre diamond in its own colour.
    auto canvas = std::make_shared<native::BitmapData>(100, 100, true, 0);
    canvas->draw(std::static_pointer_cast<native::DisplayObject>(sprite));
    EXPECT_EQ(canvas->getPixel32(50, 50), static_cast<int>(0xFF00B922u));
    EXPECT_EQ(canvas->getPixel32(3, 3), static_cast<int>(0xFFFFC132u));
    EXPECT_EQ(canvas->getPixel32(96, 3), static_cast<int>(0xFFF5274Eu));
    EXPECT_EQ(canvas->getPixel32(3, 96), static_cast<int>(0xFF3641FFu));
    EXPECT_EQ(canvas->getPixel32(96, 96), static_cast<int>(0xFF04CDFBu));
    EXPECT_EQ(canvas->getPixel32(50, 2), 0);  // the notch between two corners stays empty
}

}  // namespace
