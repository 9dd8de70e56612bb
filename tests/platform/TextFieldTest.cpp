/*
 * Lays out, measures, formats, scrolls and draws text fields set in a monospaced fixture font, so
 * every expected line, width and pixel follows from one character advance A and one line height H.
 * The fixture builds fields with room for a given number of characters, a 2-pixel gutter on each
 * side and three lines of height. It also reads back the laid-out lines, renders fields into
 * transparent bitmaps and finds the inked columns of a row. Warnings are collected in a vector for
 * the length of each test. Some tests put fields on a headless stage and read its frame buffer,
 * then reset the library.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/Headless.h"
#include "platform/Lib.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "platform/system/Warnings.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFieldType.h"
#include "platform/text/TextFormat.h"
#include "platform/text/TextFormatAlign.h"
#include "support/TextFixtures.h"

namespace {

using native::BitmapData;
using native::TextField;
using native::TextFormat;

constexpr const char* BLOCK = "\u2588";  // a full block: ink over the whole character cell

class TextFieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        _previous = native::Warnings::setSink([this](const std::string& m) { warnings.push_back(m); });
        // The fixture font's advance and line height; the expected positions below are written in
        // these units.
        A = fixtures::monoAdvance();
        H = fixtures::monoLineHeight();
    }
    void TearDown() override { native::Warnings::setSink(_previous); }

    // A field with room for `chars` fixture characters per line, besides the 2-pixel gutter on each side.
    std::shared_ptr<TextField> field(double chars, const std::string& text, bool wordWrap = true,
                                     int color = 0x000000) {
        auto f = std::make_shared<TextField>();
        f->set_defaultTextFormat(fixtures::mono(12, color));
        // The 4 covers the two 2-pixel gutters; the height leaves room for exactly three lines,
        // which sets the scroll range in the scrolling test.
        f->set_width(4 + chars * A);
        f->set_height(4 + 3 * H);
        f->set_wordWrap(wordWrap);
        f->set_text(text);
        return f;
    }

    static std::vector<std::string> lines(const TextField& f) {
        std::vector<std::string> out;
        for (int i = 0; i < f.get_numLines(); ++i) out.push_back(f.getLineText(i));
        return out;
    }

    // The field drawn into a transparent bitmap of its size.
    static std::shared_ptr<BitmapData> drawn(const std::shared_ptr<TextField>& f) {
        // The size is truncated to int, and a fill of 0 leaves the bitmap fully transparent, so
        // only what the field draws has alpha.
        auto bitmap = std::make_shared<BitmapData>(static_cast<int>(f->get_width()),
                                                   static_cast<int>(f->get_height()), true, 0);
        bitmap->draw(f);
        return bitmap;
    }

    // The first and last columns of a row whose pixels are mostly opaque; -1 when none.
    static std::pair<int, int> inkedColumns(const BitmapData& b, int y) {
        int first = -1, last = -1;
        for (int x = 0; x < b.get_width(); ++x) {
            // Alpha is the top byte; 128 or more counts as ink, so faint anti-aliased edge pixels
            // are not counted.
            if ((static_cast<unsigned>(b.getPixel32(x, y)) >> 24) >= 128) {
                if (first < 0) first = x;
                last = x;
            }
        }
        return {first, last};
    }

    int A = 0;
    int H = 0;
    std::vector<std::string> warnings;

private:
    native::Warnings::Sink _previous;
};

TEST_F(TextFieldTest, WrapsGreedilyAtTheFieldWidth) {
    const struct {
        const char* text;
        double room;  // characters per line
        bool wordWrap;
        std::vector<std::string> lines;
    } cases[] = {
        {"aaa bbb ccc", 7, true, {"aaa bbb ", "ccc"}},
        {"aaa bbb", 3, true, {"aaa ", "bbb"}},
        {"aa bbbbbb", 4, true, {"aa ", "bbbb", "bb"}},
        {"abcdefghij", 4, true, {"abcd", "efgh", "ij"}},
        {"well-known fact", 6, true, {"well-", "known ", "fact"}},
        {"a  b", 2, true, {"a  ", "b"}},
        {"ab\ncd\r\nef\rgh", 20, false, {"ab", "cd", "ef", "gh"}},
        {"ab\n", 10, true, {"ab", ""}},
        {"aaa bbb ccc", 3, false, {"aaa bbb ccc"}},
        {"", 10, true, {""}},
    };
    // Spaces that end a line stay on it ("aaa bbb " at room 7, both spaces of "a  b" at room 2),
    // and a word longer than the line is cut at the width. A hyphen is a break point. \n, \r\n and
    // \r each end a line, a final break adds an empty line, and empty text is still one line.
    for (const auto& c : cases) EXPECT_EQ(lines(*field(c.room, c.text, c.wordWrap)), c.lines) << c.text;
}

TEST_F(TextFieldTest, MeasuresTheLaidOutText) {
    auto f = field(20, "abc\nde");
    EXPECT_EQ(f->get_numLines(), 2);
    // "abc" is the widest line, so the width is 3A, with the gutter not counted.
    EXPECT_EQ(f->get_textWidth(), 3 * A);
    EXPECT_EQ(f->get_textHeight(), 2 * H);

    // Spaces hanging at the end of a wrapped line are not measured.
    f = field(7, "aaa bbb ccc");
    // "aaa bbb " ends with a hanging space but is measured as the 7 characters before it.
    EXPECT_EQ(f->get_textWidth(), 7 * A);
    EXPECT_EQ(f->get_textHeight(), 2 * H);

    // Without wrap a line may be wider than the field.
    f = field(3, "aaaaaaaa", false);
    EXPECT_EQ(f->get_textWidth(), 8 * A);

    // Empty text still has one line, yet it measures 0 by 0.
    f = field(10, "");
    EXPECT_EQ(f->get_numLines(), 1);
    EXPECT_EQ(f->get_textWidth(), 0);
    EXPECT_EQ(f->get_textHeight(), 0);
}

TEST_F(TextFieldTest, ALineIsAsTallAsItsLargestCharacter) {
    auto f = field(40, "ab\ncd");
    // Only 'b', from index 1 up to but not including 2, is set at 24 pixels, so the first line is
    // A plus a 24-pixel advance wide and as tall as the larger font, while the second line keeps
    // H.
    f->setTextFormat(fixtures::mono(24), 1, 2);
    EXPECT_EQ(f->get_textWidth(), A + fixtures::monoAdvance(24));
    EXPECT_EQ(f->get_textHeight(), fixtures::monoLineHeight(24) + H);
}

TEST_F(TextFieldTest, FormatsApplyToRangesAndReportWhatTheRangeShares) {
    auto f = field(40, "abcd");
    // Font and size are left unset, the colour is red and bold is on, applied to "bc".
    f->setTextFormat(std::make_shared<TextFormat>(std::nullopt, std::nullopt, 0xFF0000, true), 1, 3);
    auto inner = f->getTextFormat(1, 3);
    EXPECT_EQ(inner->color, 0xFF0000);
    EXPECT_EQ(inner->bold, true);
    EXPECT_EQ(inner->size, 12);
    // Across the whole text colour and bold differ, so they come back unset, while the font that
    // every character shares is reported.
    auto all = f->getTextFormat();
    EXPECT_FALSE(all->color.has_value());
    EXPECT_FALSE(all->bold.has_value());
    EXPECT_EQ(all->font, fixtures::monoFont());
    // Only the members a format has are applied.
    EXPECT_EQ(f->getTextFormat(3)->color, 0x000000);
    // New text takes the default format.
    f->set_text("xy");
    EXPECT_EQ(f->getTextFormat()->color, 0x000000);
}

TEST_F(TextFieldTest, TheDefaultFormatFillsWhatItLacksWithThePlatformDefaults) {
    auto f = std::make_shared<TextField>();
    // Only the size is given; the checks below show the other members filled in.
    f->set_defaultTextFormat(std::make_shared<TextFormat>(std::nullopt, 20));
    auto d = f->get_defaultTextFormat();
    EXPECT_EQ(d->size, 20);
    EXPECT_EQ(d->color, 0x000000);
    EXPECT_EQ(d->align, native::TextFormatAlign::LEFT);
    EXPECT_EQ(d->bold, false);
    EXPECT_EQ(d->font, native::Font::_defaultFontName());
    // A copy: changing it leaves the field's format alone.
    d->size = 30;
    EXPECT_EQ(f->get_defaultTextFormat()->size, 20);
}

TEST_F(TextFieldTest, ScrollsByLinesWithinItsRange) {
    // Ten lines in a field three lines high: the last start line is 10 − 3 + 1 = 8, and the bottom
    // visible line is scrollV + 2.
    auto f = field(10, "0\n1\n2\n3\n4\n5\n6\n7\n8\n9");
    EXPECT_EQ(f->get_numLines(), 10);
    EXPECT_EQ(f->get_maxScrollV(), 8);
    EXPECT_EQ(f->get_scrollV(), 1);
    EXPECT_EQ(f->get_bottomScrollV(), 3);
    // The setter returns the value after clamping to 1..maxScrollV: 100 gives 8 and −3 gives 1.
    EXPECT_EQ(f->set_scrollV(5), 5);
    EXPECT_EQ(f->get_bottomScrollV(), 7);
    EXPECT_EQ(f->set_scrollV(100), 8);
    EXPECT_EQ(f->set_scrollV(-3), 1);
    f->set_scrollV(8);
    // With two lines the range shrinks to 1, and the old scroll position 8 is pulled back into it.
    f->set_text("0\n1");
    EXPECT_EQ(f->get_maxScrollV(), 1);
    EXPECT_EQ(f->get_scrollV(), 1);
}

TEST_F(TextFieldTest, DrawsAntiAliasedGlyphsInTheFormatColourInsideTheGutter) {
    // Only the low 24 bits of a colour count.
    auto f = field(10, BLOCK, true, static_cast<int>(0xFFFF0000));
    auto b = drawn(f);
    EXPECT_EQ(static_cast<unsigned>(b->getPixel32(2 + A / 2, 2 + H / 2)), 0xFFFF0000u);
    // The block covers exactly the A columns starting after the 2-pixel gutter, and none before or
    // after.
    EXPECT_EQ(inkedColumns(*b, 2 + H / 2), std::make_pair(2, 2 + A - 1));
    EXPECT_EQ(b->getPixel32(0, 0), 0);
    EXPECT_EQ(b->getPixel32(2 + A + 2, 2 + H / 2), 0);

    // Letters are anti-aliased: some of their pixels are partly covered.
    f = field(10, "Sow", true, 0x0000FF);
    b = drawn(f);
    int partial = 0;
    for (int y = 0; y < b->get_height(); ++y)
        for (int x = 0; x < b->get_width(); ++x) {
            const unsigned p = static_cast<unsigned>(b->getPixel32(x, y));
            const unsigned a = p >> 24;
            if (a == 0) continue;
            // Every inked pixel keeps the exact format colour; anti-aliasing shows only in alpha.
            EXPECT_EQ(p & 0xFFFFFFu, 0x0000FFu);
            if (a < 255) ++partial;
        }
    EXPECT_GT(partial, 0);
}

TEST_F(TextFieldTest, AlignsLinesInTheTextArea) {
    const int room = 10;
    // The right edge of the text area is the gutter plus room for 10 characters.
    const int areaRight = 2 + room * A;
    const struct {
        const char* align;
        int left;
    } cases[] = {
        {native::TextFormatAlign::LEFT, 2},
        {native::TextFormatAlign::RIGHT, areaRight - A},
        {native::TextFormatAlign::CENTER, 2 + (room * A - A) / 2},
        {"sideways", 2},
    };
    // RIGHT starts the block at 2 + 9A, and CENTER at 2 + 9A / 2 with integer division; the
    // unknown "sideways" draws like LEFT.
    for (const auto& c : cases) {
        auto f = field(room, BLOCK, true, 0xFF0000);
        // Only the ninth argument, the alignment, is set, and with no range the format covers the
        // whole text.
        f->setTextFormat(std::make_shared<TextFormat>(std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                                      std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                                      c.align));
        EXPECT_EQ(inkedColumns(*drawn(f), 2 + H / 2).first, c.left) << c.align;
    }
}

TEST_F(TextFieldTest, JustifiedLinesFillTheWidthExceptAParagraphsLast) {
    // "█ █ █ " fills a room of 6 exactly, so the fourth block wraps to line two.
    const std::string text = std::string(BLOCK) + " " + BLOCK + " " + BLOCK + " " + BLOCK;
    auto f = field(6, text, true, 0xFF0000);
    auto justify = std::make_shared<TextFormat>();
    justify->align = native::TextFormatAlign::JUSTIFY;
    // No range is given, so justify applies to both lines.
    f->setTextFormat(justify);
    ASSERT_EQ(f->get_numLines(), 2);
    auto b = drawn(f);
    // The first line's blocks are spread until the last one ends at the right edge, 2 + 6A − 1;
    // the second line is its paragraph's last and stays at the left.
    EXPECT_EQ(inkedColumns(*b, 2 + H / 2), std::make_pair(2, 2 + 6 * A - 1));
    EXPECT_EQ(inkedColumns(*b, 2 + H + H / 2), std::make_pair(2, 2 + A - 1));
}

TEST_F(TextFieldTest, DrawsTheBackgroundAndOnlyTheLinesFromTheScrollPosition) {
    // One block line followed by four empty lines, so there are lines to scroll to.
    auto f = field(10, std::string(BLOCK) + "\n\n\n\n", true, 0xFF0000);
    f->set_background(true);
    f->set_backgroundColor(0x123456);
    auto b = drawn(f);
    // The background fills the gutter too, and it is drawn opaque.
    EXPECT_EQ(static_cast<unsigned>(b->getPixel32(0, 0)), 0xFF123456u);
    EXPECT_EQ(static_cast<unsigned>(b->getPixel32(2 + A / 2, 2 + H / 2)), 0xFFFF0000u);
    f->set_scrollV(2);
    b = drawn(f);
    EXPECT_EQ(static_cast<unsigned>(b->getPixel32(2 + A / 2, 2 + H / 2)), 0xFF123456u);
}

TEST_F(TextFieldTest, IsCompositedOnTheStageAtItsPosition) {
    // A 100 by 60 stage; pixels the field leaves transparent show the stage's white.
    native::Headless::create(100, 60);
    auto f = field(10, BLOCK, true, 0x00FF00);
    f->x = 10;
    f->y = 20;
    native::Lib::get_stage()->addChild(f);
    native::Headless::runFrames(1);
    auto frame = native::Headless::frameBuffer();
    EXPECT_EQ(static_cast<unsigned>(frame->getPixel32(10 + 2 + A / 2, 20 + 2 + H / 2)), 0xFF00FF00u);
    // Just past the glyph the field draws nothing, so the stage shows through.
    EXPECT_EQ(static_cast<unsigned>(frame->getPixel32(10 + 2 + A + 3, 20 + 2 + H / 2)), 0xFFFFFFFFu);
    // Clears the stage so this field is not drawn in later headless tests.
    native::Lib::reset();
}

TEST_F(TextFieldTest, AFocusedInputFieldShowsItsCaret) {
    native::Headless::create(100, 60, 60, 0xFFFFFF);
    auto f = field(10, "", true, 0x0000FF);
    f->set_type(native::TextFieldType::INPUT);
    auto stage = native::Lib::get_stage();
    stage->addChild(f);
    native::Headless::runFrames(1);
    // Before focus, nothing is drawn at the start of the empty input field's text.
    EXPECT_EQ(static_cast<unsigned>(native::Headless::frameBuffer()->getPixel32(2, 2 + H / 2)), 0xFFFFFFFFu);
    stage->focus = f;
    native::Headless::runFrames(1);
    // Once the stage's focus is the field, a caret in the text colour is drawn at the first text
    // column, x = 2.
    EXPECT_EQ(static_cast<unsigned>(native::Headless::frameBuffer()->getPixel32(2, 2 + H / 2)), 0xFF0000FFu);
    native::Lib::reset();
}

TEST_F(TextFieldTest, RefusesBadValuesWithoutLosingState) {
    auto f = field(10, "abc", false);
    // An unknown type is refused: the setter returns the kept "dynamic" and warns once, naming the
    // value.
    EXPECT_EQ(f->set_type("editable"), "dynamic");
    EXPECT_EQ(f->get_type(), "dynamic");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("editable"), std::string::npos);

    // Ranges outside the text change nothing; a null format changes nothing.
    f->setTextFormat(fixtures::mono(30), 10, 20);
    f->setTextFormat(nullptr);
    // Still H, because the 30-pixel format reached none of the 3 characters.
    EXPECT_EQ(f->get_textHeight(), H);

    // A wild size is drawn at the largest size; a box of no size draws nothing.
    f->setTextFormat(fixtures::mono(1e12));
    // 1e12 is capped at the font face's largest pixel size.
    EXPECT_EQ(f->get_textHeight(), fixtures::monoLineHeight(native::FontFace::MAX_PIXEL_SIZE));
    f->set_width(-5);
    // A negative width and a NaN height leave a box of no size, so drawing leaves the bitmap
    // transparent.
    f->set_height(NAN);
    auto b = std::make_shared<BitmapData>(10, 10, true, 0);
    b->draw(f);
    EXPECT_EQ(b->getPixel32(5, 5), 0);

    // Bytes that are not UTF-8 are kept as replacement characters.
    f->set_text(std::string("a\xff") + "b");
    // The byte 0xFF becomes one U+FFFD, so the length is three characters.
    EXPECT_EQ(f->get_length(), 3);
    EXPECT_EQ(f->get_text(), "a\uFFFDb");
}

}  // namespace
