/*
 * Tests how a text sprite renders its string into a cached bitmap: sizing, alignment, colour and
 * shadow, wrapping, rendering again only on a real change, static text, formats and fonts,
 * disposal, and drawing through a camera. inkOf finds the box of non-transparent pixels, and most
 * cases use that box to locate the glyphs instead of comparing exact pixels. The fixture roots
 * asset paths at the source tree, empties the bitmap cache around each test, and puts back the
 * global default font that one test replaces.
 */
#include <gtest/gtest.h>

#include "platform/system/AssetPath.h"

#include <algorithm>
#include <memory>
#include <string>

#include "GxCameraScene.h"
#include "engine/GxAssets.h"
#include "engine/GxG.h"
#include "engine/GxText.h"
#include "engine/system/layer/Atlas.h"
#include "platform/display/BitmapData.h"
#include "runtime/Trace.h"

namespace {

// Columns and rows of a bitmap that hold any ink (alpha above 0).
struct Ink {
    // A left of -1 means no ink was found; the other edges also stay -1 until the first inked
    // pixel.
    int left = -1, right = -1, top = -1, bottom = -1;
    bool any() const { return left >= 0; }
};

Ink inkOf(const native::BitmapData& bitmap) {
    Ink ink;
    for (int y = 0; y < bitmap.get_height(); ++y)
        for (int x = 0; x < bitmap.get_width(); ++x) {
            // Only the alpha byte counts, so a pixel with alpha 0 is skipped whatever its colour.
            if ((static_cast<unsigned>(bitmap.getPixel32(x, y)) >> 24) == 0) continue;
            if (!ink.any()) {
                // The first inked pixel sets all four edges, so the min and max below always
                // compare against a real pixel.
                ink = {x, x, y, y};
                continue;
            }
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y);
        }
    return ink;
}

class GxTextTest : public ::testing::Test {
protected:
    // Asset paths resolve against the source tree, wherever the test runs from.
    void SetUp() override {
        native::AssetPath::setRoot(QUILBO_SOURCE_DIR);
        // Each test starts with an empty cache, which several tests read directly through
        // GxG::_cache.
        GxG::clearBitmapCache();
    }
    void TearDown() override {
        GxAssets::defaultFont = defaultFont;
        GxG::clearBitmapCache();
        native::AssetPath::reset();
    }
    // This member is set when the fixture is constructed, before any test body runs, so TearDown
    // can restore a default that a test changed.
    const std::string defaultFont = GxAssets::defaultFont;
};

TEST_F(GxTextTest, EmptyTextHasAOnePixelGraphicUntilItsTextIsSet) {
    auto text = std::make_shared<GxText>(5, 6, 60);
    EXPECT_EQ(text->get_pixels()->get_width(), 60);
    EXPECT_EQ(text->get_pixels()->get_height(), 1);
    EXPECT_EQ(text->get_text(), "");
    EXPECT_EQ(text->allowCollisions, GxObject::NONE);
    EXPECT_FALSE(text->moves);

    text->set_text("Hi");
    // The graphic's height is the field's text height plus 4, cut to whole pixels; the bitmap and
    // the frame height must both match it.
    const double expectedHeight = text->_textField->get_textHeight() + 4;
    EXPECT_EQ(text->get_pixels()->get_height(), static_cast<int>(expectedHeight));
    EXPECT_EQ(text->frameHeight, static_cast<int>(expectedHeight));
    // The origin is the centre of the 60-pixel width, which is 30.
    EXPECT_DOUBLE_EQ(text->origin->x, 30);
    EXPECT_TRUE(inkOf(*text->get_pixels()).any());
    // The rendering is the cached graphic under the text's own key, and its atlas holds it.
    EXPECT_EQ(GxG::_cache.at(*text->_bitmapDataKey), text->get_pixels());
    ASSERT_NE(text->_atlas, nullptr);
    EXPECT_EQ(text->_atlas->atlasBitmapData, text->get_pixels());
}

TEST_F(GxTextTest, AlignmentPlacesTheInk) {
    struct Case {
        const char* alignment;
        int minLeft, maxLeft;  // where the leftmost ink may lie in a 120-pixel-wide text
    };
    auto probe = std::make_shared<GxText>(0, 0, 120, std::string("Mid"));
    const int textWidth = static_cast<int>(probe->_textField->get_textWidth());
    // This is the centre of the free space: a text 20 pixels wide leaves (120 - 20) / 2 = 40
    // pixels on its left.
    const int centred = (120 - textWidth) / 2;
    // Each range allows a few pixels around the expected edge, so the test checks placement and
    // not exact glyph metrics.
    for (const Case& c : {Case{"left", 0, 4}, Case{"center", centred - 1, centred + 4},
                          Case{"right", 120 - textWidth - 6, 120 - textWidth + 2}}) {
        auto text = std::make_shared<GxText>(0, 0, 120, std::string("Mid"));
        text->set_alignment(c.alignment);
        EXPECT_EQ(text->get_alignment(), c.alignment);
        const Ink ink = inkOf(*text->get_pixels());
        EXPECT_GE(ink.left, c.minLeft) << c.alignment;
        EXPECT_LE(ink.left, c.maxLeft) << c.alignment;
    }
}

TEST_F(GxTextTest, ColourAndShadowColourTheInk) {
    auto text = std::make_shared<GxText>(0, 0, 80, std::string("Ab"), 16);
    text->set_color(0xFF0000);
    EXPECT_EQ(text->get_color(), 0xFF0000);
    // Counts only fully opaque pixels whose RGB matches exactly; antialiased edges with partial
    // alpha are not counted.
    auto countOf = [&](unsigned rgb) {
        int n = 0;
        const auto& bitmap = *text->get_pixels();
        for (int y = 0; y < bitmap.get_height(); ++y)
            for (int x = 0; x < bitmap.get_width(); ++x)
                if ((static_cast<unsigned>(bitmap.getPixel32(x, y)) & 0xFFFFFFu) == rgb &&
                    (static_cast<unsigned>(bitmap.getPixel32(x, y)) >> 24) == 0xFF)
                    ++n;
        return n;
    };
    EXPECT_GT(countOf(0xFF0000), 0);
    EXPECT_EQ(countOf(0x0000FF), 0);
    const Ink plain = inkOf(*text->get_pixels());

    text->set_shadow(0x0000FF);
    text->set_useShadow(true);
    EXPECT_GT(countOf(0xFF0000), 0);
    EXPECT_GT(countOf(0x0000FF), 0);  // the shadow shows below and right of the text
    const Ink shadowed = inkOf(*text->get_pixels());
    // The shadow makes the ink box exactly one pixel wider on the right and one taller at the
    // bottom, and it does not reach past those edges.
    EXPECT_EQ(shadowed.right, plain.right + 1);
    EXPECT_EQ(shadowed.bottom, plain.bottom + 1);
}

TEST_F(GxTextTest, LongTextWrapsAtTheSpriteWidth) {
    auto text = std::make_shared<GxText>(0, 0, 40, std::string("one two three four five"));
    EXPECT_GT(text->_textField->get_numLines(), 1);
    EXPECT_EQ(text->get_pixels()->get_width(), 40);
    // The height rule for a single line also holds when the text has several lines.
    EXPECT_EQ(text->get_pixels()->get_height(), static_cast<int>(text->_textField->get_textHeight() + 4));
    // No ink reaches past the 40-pixel width, so the wrapped text stays inside the sprite.
    EXPECT_LT(inkOf(*text->get_pixels()).right, 40);
}

TEST_F(GxTextTest, OnlyAnEffectiveChangeRendersAgain) {
    auto text = std::make_shared<GxText>(0, 0, 60, std::string("Same"));
    const native::BitmapDataPtr first = text->get_pixels();
    // Setting the same string keeps the very same bitmap object, not just an equal one.
    text->set_text("Same");
    EXPECT_EQ(text->get_pixels(), first);
    // A forced dirty flag is cleared by draw without making a new rendering.
    text->dirty = true;
    text->draw();  // the sprite's drawing does not render it again
    EXPECT_EQ(text->get_pixels(), first);
    EXPECT_FALSE(text->dirty);

    text->set_text("Other");
    EXPECT_NE(text->get_pixels(), first);
    // After a real change the old bitmap is disposed, and the text's cache key now maps to the new
    // one.
    EXPECT_TRUE(first->isDisposed());  // the previous rendering is let go
    EXPECT_EQ(GxG::_cache.at(*text->_bitmapDataKey), text->get_pixels());
}

TEST_F(GxTextTest, StaticTextRefusesEveryChange) {
    // The trailing arguments build a static text, so every setter below leaves it as constructed.
    auto text = std::make_shared<GxText>(0, 0, 60, std::string("Frozen"), 8, true, true);
    const native::BitmapDataPtr pixels = text->get_pixels();
    // set_text still returns the value it was given, even though the stored text does not change.
    EXPECT_EQ(text->set_text("New"), "New");
    EXPECT_EQ(text->get_text(), "Frozen");
    // The static flag itself cannot be cleared either.
    text->set_isStatic(false);
    EXPECT_TRUE(text->get_isStatic());
    text->set_color(0x00FF00);
    text->setFormat(std::nullopt, 20);
    // Colour and size stay at white and 8, their values at construction, and the pixels are the
    // same bitmap.
    EXPECT_EQ(text->get_color(), 0xFFFFFF);
    EXPECT_EQ(text->get_size(), 8);
    EXPECT_EQ(text->get_pixels(), pixels);
}

TEST_F(GxTextTest, SetFormatWithDefaultsGivesTheEngineDefaults) {
    auto text = std::make_shared<GxText>(0, 0, 60, std::string("Fmt"), 12);
    // This call sets every field of the format at once, including the shadow flag.
    text->setFormat("assets/data/courier.ttf", 14, 0x00FF00, std::string("center"), 0x000000, true);
    EXPECT_NE(text->get_font(), "");
    const std::string courier = text->get_font();
    EXPECT_TRUE(text->get_useShadow());

    // With no arguments, setFormat resets each field to the engine default: the default font, size
    // 8, white, no alignment and no shadow.
    text->setFormat();
    EXPECT_NE(text->get_font(), courier);
    EXPECT_EQ(text->get_size(), 8);
    EXPECT_EQ(text->get_color(), 0xFFFFFF);
    EXPECT_EQ(text->get_alignment(), "");
    EXPECT_FALSE(text->get_useShadow());
    // An empty alignment reaches the underlying text field as left.
    EXPECT_EQ(text->_textField->getTextFormat()->align, std::optional<std::string>("left"));
}

TEST_F(GxTextTest, UnknownFontIdKeepsTheCurrentFont) {
    auto text = std::make_shared<GxText>(0, 0, 60, std::string("Font"));
    const std::string font = text->get_font();
    ASSERT_NE(font, "");
    // set_font and setFormat both ignore an unknown font id, but setFormat still applies its other
    // fields, such as the size.
    text->set_font("assets/data/missing.ttf");
    EXPECT_EQ(text->get_font(), font);
    text->setFormat(std::string("assets/data/missing.ttf"), 10);
    EXPECT_EQ(text->get_font(), font);
    EXPECT_EQ(text->get_size(), 10);

    // Without a known default font the platform's own face renders the text.
    GxAssets::defaultFont = "assets/data/missing.ttf";
    auto fallback = std::make_shared<GxText>(0, 0, 60, std::string("Font"));
    // An empty font name marks the platform's fallback face, and the text still renders ink.
    EXPECT_EQ(fallback->get_font(), "");
    EXPECT_TRUE(inkOf(*fallback->get_pixels()).any());
}

TEST_F(GxTextTest, DestroyAfterTheCacheDisposedThePixelsIsSafe) {
    auto text = std::make_shared<GxText>(0, 0, 60, std::string("Bye"));
    const native::BitmapDataPtr pixels = text->get_pixels();
    GxG::clearBitmapCache();  // as on a state switch
    EXPECT_TRUE(pixels->isDisposed());
    // destroy must cope with pixels that are already disposed, and it drops the text field.
    text->destroy();
    EXPECT_TRUE(pixels->isDisposed());
    EXPECT_EQ(text->_textField, nullptr);
}

using GxTextSceneTest = CameraScene;

// The text sits at (10, 20) with no scroll, so ink at (x, y) in its bitmap should appear on screen
// at (10 + x, 20 + y); finding one green pixel inside the ink box is enough.
TEST_F(GxTextSceneTest, TextIsDrawnThroughTheCamera) {
    std::shared_ptr<GxText> text;
    start([&](SceneState& s) {
        text = std::make_shared<GxText>(10, 20, 100, std::string("IIII"), 16);
        text->set_color(0x00FF00);
        s.add(text);
    });
    frame();
    const Ink ink = inkOf(*text->get_pixels());
    ASSERT_TRUE(ink.any());
    bool green = false;
    for (int y = ink.top; y <= ink.bottom && !green; ++y)
        for (int x = ink.left; x <= ink.right && !green; ++x)
            green = pixel(10 + x, 20 + y) == GREEN;
    EXPECT_TRUE(green);
    // A point above and to the left of the text keeps the background.
    EXPECT_NE(pixel(5, 5), GREEN);
}

}  // namespace
