/*
 * Loads every file the asset registry lists through a headless platform and checks that each one
 * decodes to something usable. It then checks that the sprite sheets the game slices have widths
 * made of whole frames. Before each test the fixture makes a small headless display rooted at the
 * source tree, sends platform warnings into a string and initializes the registry. Afterwards it
 * puts the previous warning sink back. Only entries whose id equals their path are checked, so
 * each file is loaded and counted once.
 */
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "engine/Assets.h"
#include "platform/Headless.h"
#include "platform/display/BitmapData.h"
#include "platform/media/Sound.h"
#include "platform/system/Warnings.h"
#include "platform/text/Font.h"

namespace {

// Every file the registry names is loaded through the platform, so a missing or broken asset fails here.
class AssetFiles : public ::testing::Test {
protected:
    void SetUp() override {
        native::Headless::create(64, 64);
        native::Headless::setAssetRoot(QUILBO_SOURCE_DIR);
        // setSink hands back the sink it replaced, and TearDown restores it; otherwise later tests
        // would keep writing into this fixture's string after it is gone.
        _previous = native::Warnings::setSink([this](const std::string& m) { warnings += m + "\n"; });
        Assets::initialize();
    }
    void TearDown() override { native::Warnings::setSink(std::move(_previous)); }

    std::string warnings;

private:
    native::Warnings::Sink _previous;
};

TEST_F(AssetFiles, EveryRegisteredFileLoads) {
    int images = 0, sounds = 0, fonts = 0, texts = 0;
    for (const auto& [id, path] : Assets::resourceNames) {
        if (id != path) continue;  // short ids name files that also stand under their own path
        // at() throws for an id that has no kind, so a registry row without a type stops the test
        // instead of being counted as text.
        const std::string kind = Assets::resourceTypes.at(id);
        SCOPED_TRACE(path);
        if (kind == "image") {
            auto bitmap = Assets::getBitmapData(id, false);
            ASSERT_NE(bitmap, nullptr);
            EXPECT_GT(bitmap->get_width(), 0);
            ++images;
        } else if (kind == "sound" || kind == "music") {
            auto sound = Assets::getSound(id);
            ASSERT_NE(sound, nullptr);
            EXPECT_GT(sound->get_length(), 0);
            ++sounds;
        } else if (kind == "font") {
            auto font = Assets::getFont(id);
            ASSERT_NE(font, nullptr);
            EXPECT_FALSE(font->fontName.empty());
            ++fonts;
        } else {
            // Every kind other than image, sound, music or font lands here and counts as text;
            // value_or turns a missing text into an empty one, so it fails the check too.
            EXPECT_FALSE(Assets::getText(id).value_or("").empty());
            ++texts;
        }
    }
    // These count path entries only, so they can sit below the per-kind totals of the whole table,
    // which also holds the short ids.
    EXPECT_EQ(images, 57);
    EXPECT_EQ(sounds, 19);
    EXPECT_EQ(fonts, 8);
    EXPECT_EQ(texts, 1);
    EXPECT_EQ(warnings, "");  // nothing fell back or failed to decode
}

// The sizes the game's code cuts its images by: strips of whole frames, no gaps.
TEST_F(AssetFiles, FramedImagesHoldWholeFrames) {
    const std::map<std::string, std::pair<int, int>> frames = {
        {"assets/player.png", {91, 80}},  {"assets/enemy.png", {124, 80}},  {"assets/enemy2.png", {124, 80}},
        {"assets/enemy3.png", {124, 80}}, {"assets/king.png", {398, 350}},  {"assets/bullet.png", {25, 25}},
        {"assets/bullet2.png", {25, 25}}, {"assets/data/button.png", {80, 20}},
    };
    const std::map<std::string, int> counts = {
        {"assets/player.png", 5}, {"assets/enemy.png", 4}, {"assets/enemy2.png", 4}, {"assets/enemy3.png", 4},
        {"assets/king.png", 3},   {"assets/bullet2.png", 2}, {"assets/data/button.png", 3},
    };
    for (const auto& [path, size] : frames) {
        SCOPED_TRACE(path);
        auto bitmap = Assets::getBitmapData(path, false);
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(bitmap->get_height(), size.second);
        // A remainder of zero means the strip is a whole number of frames; the player sheet, for
        // example, must be 5 × 91 = 455 wide to pass both this and the count check.
        EXPECT_EQ(bitmap->get_width() % size.first, 0);
        // bullet.png has a frame size but no count, so only whole frames are required of it.
        if (counts.count(path)) {
            EXPECT_EQ(bitmap->get_width() / size.first, counts.at(path));
        }
    }
    for (const char* sheet : {"assets/data/autotiles.png", "assets/data/autotiles_alt.png"}) {
        auto bitmap = Assets::getBitmapData(sheet, false);
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(bitmap->get_width(), 16 * bitmap->get_height()) << sheet;  // 16 square tiles in a strip
    }
}

}  // namespace
