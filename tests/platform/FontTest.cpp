/*
 * Tests how Font and FontFace load font files, and how they fall back to the default face when a
 * file is missing, damaged or a FIFO. It also checks how a TextField uses the font name or file
 * path in its format. FontTest clears Font's shared registry before and after each test and swaps
 * the Warnings sink for one that collects messages, so each test can count warnings exactly. The
 * sink that was in place before is restored at tear-down. The FontFace tests check how sizes round
 * to whole pixels and that a face with oversized outlines stays within bounds.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "platform/system/Warnings.h"
#include "platform/text/Font.h"
#include "platform/text/FontFace.h"
#include "platform/text/TextField.h"
#include "support/TextFixtures.h"

namespace {

using native::Font;

class FontTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Clears fonts registered by earlier tests so that enumerateFonts and the warning counts
        // start fresh.
        Font::_reset();
        // setSink returns the sink it replaces, which is kept to be put back in TearDown.
        _previous = native::Warnings::setSink([this](const std::string& m) { warnings.push_back(m); });
    }
    void TearDown() override {
        native::Warnings::setSink(_previous);
        Font::_reset();
    }

    std::vector<std::string> warnings;

private:
    native::Warnings::Sink _previous;
};

TEST_F(FontTest, AFontFileRegistersItsFaceUnderItsName) {
    Font font(fixtures::monoFontPath());
    EXPECT_EQ(font.fontName, "DejaVu Sans Mono");
    EXPECT_EQ(font.fontStyle, "regular");
    auto fonts = Font::enumerateFonts();
    ASSERT_FALSE(fonts.empty());
    EXPECT_EQ(fonts.front()->fontName, "DejaVu Sans Mono");
    // Looking the family up by name must give the very face object the Font loaded.
    EXPECT_EQ(Font::_faceFor("DejaVu Sans Mono"), font._getFace());
    EXPECT_TRUE(warnings.empty());
}

TEST_F(FontTest, AMissingFileFallsBackToTheDefaultFaceWithOneMessage) {
    Font first("assets/no-such-font.ttf");
    // Loading the same missing path twice must warn only once.
    Font second("assets/no-such-font.ttf");
    ASSERT_NE(first._getFace(), nullptr);
    EXPECT_EQ(first._getFace(), Font::_defaultFace());
    EXPECT_EQ(first.fontName, Font::_defaultFontName());
    EXPECT_FALSE(first.fontName.empty());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("assets/no-such-font.ttf"), std::string::npos);
    // The warning names both the missing path and the fallback family.
    EXPECT_NE(warnings[0].find(first.fontName), std::string::npos);
}

TEST_F(FontTest, ADamagedFileFallsBackToTheDefaultFace) {
    const std::string path = fixtures::fontFolder() + "/damaged.ttf";
    // Writes plain text where a font should be, so parsing it fails.
    std::ofstream(path, std::ios::binary) << "this is not a font at all";
    Font font(path);
    EXPECT_EQ(font._getFace(), Font::_defaultFace());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("not a font file"), std::string::npos);
}

// FreeType would open a FIFO and wait for a writer for ever.
TEST_F(FontTest, AFifoWhereAFontShouldBeFallsBackAtOnce) {
    const std::string path = fixtures::fontFolder() + "/fifo.ttf";
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
    Font font(path);
    EXPECT_EQ(font._getFace(), Font::_defaultFace());
    ASSERT_EQ(warnings.size(), 1u);
    // The message reports the kind of file rather than a failed parse.
    EXPECT_NE(warnings[0].find("not a regular file"), std::string::npos) << warnings[0];
}

TEST_F(FontTest, AFormatNamingAnUnknownFontDrawsWithTheDefaultFace) {
    auto field = std::make_shared<native::TextField>();
    field->set_defaultTextFormat(std::make_shared<native::TextFormat>("No Such Family", 12));
    field->set_text("abc");
    EXPECT_GT(field->get_textWidth(), 0);
    // A second text with the same unknown family adds no warning, since only one is expected in
    // all.
    field->set_text("abcd");
    EXPECT_GT(field->get_textWidth(), 0);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("No Such Family"), std::string::npos);
}

TEST_F(FontTest, AFormatMayNameAFontFileByItsPath) {
    auto field = std::make_shared<native::TextField>();
    field->set_defaultTextFormat(std::make_shared<native::TextFormat>(fixtures::monoFontPath(), 12));
    field->set_text("abc");
    // In a monospaced face, three characters take exactly three advances at size 12.
    EXPECT_EQ(field->get_textWidth(), 3 * fixtures::monoAdvance(12));
    EXPECT_TRUE(warnings.empty());
}

TEST(FontFaceTest, FormatSizesBecomeWholePixelSizesWithinBounds) {
    const struct {
        double size;
        int pixels;
    } cases[] = {{12, 12}, {12.4, 12}, {12.6, 13}, {0, 1}, {-5, 1}, {NAN, 1}, {1e9, 512}, {INFINITY, 512}};
    for (const auto& c : cases) EXPECT_EQ(native::FontFace::pixelSizeOf(c.size), c.pixels) << c.size;
}

TEST_F(FontTest, AFaceScaledFarPastItsSizeDrawsNothingHugeAndKeepsItsLinesSmall) {
    // A real font whose units per em were changed from 2048 to 16: every outline comes out 128 times too large.
    std::string error;
    auto face = native::FontFace::load(std::string(QUILBO_SOURCE_DIR) + "/tests/fuzz/corpus/font/tiny-units-per-em.ttf",
                                       &error);
    ASSERT_NE(face, nullptr) << error;
    // This is the largest side a glyph may have at size 12, and every glyph and the line height
    // are checked against it.
    const int bound = native::FontFace::maxGlyphSide(12);
    // Iterating the literal also visits its terminating zero, so that code point is checked too.
    for (char32_t c : U"Quilbo, 18 characters") {
        const native::Glyph& g = face->glyph(c, 12, false, false);
        EXPECT_LE(g.width, bound);
        EXPECT_LE(g.height, bound);
        EXPECT_LE(std::abs(g.advance), bound);
    }
    const native::FaceMetrics m = face->metrics(12);
    // Ascent plus descent may be at most twice the glyph bound.
    EXPECT_LE(m.ascent + m.descent, 2 * bound);
}

}  // namespace
