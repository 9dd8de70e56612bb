/*
 * Tests the bitmap font, which loads glyphs either from an image strip (loadPixelizer) or from an
 * XML glyph table with an image (loadAngelCode). A load builds a prepared image and a bitmap key,
 * and records glyph rectangles or symbols. Binding packs that image into an atlas node and passes
 * the node to updateGlyphData, which assigns tile IDs. getTextWidth and render only give results
 * after that step, and render only for the atlas the font was bound to. The static font store and
 * the bitmap and atlas caches are shared, so TearDown clears all three after each test. The last
 * test draws a line of text through the cameras and checks the pixels.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../../GxCameraScene.h"
#include "engine/GxCamera.h"
#include "engine/GxG.h"
#include "engine/plugin/pxText/PxBitmapFont.h"
#include "engine/system/layer/Atlas.h"
#include "engine/system/layer/DrawStackItem.h"
#include "engine/system/layer/Node.h"
#include "platform/display/BitmapData.h"
#include "platform/geom/Rectangle.h"
#include "runtime/Trace.h"
#include "runtime/Xml.h"

namespace {

// The casts keep each ARGB bit pattern in an int, so it compares directly with getPixel32 results
// and setPixel32 arguments.
constexpr int MAGENTA = static_cast<int>(0xFFFF00FFu);
constexpr int GREEN = static_cast<int>(0xFF00FF00u);
constexpr int BLUE = static_cast<int>(0xFF0000FFu);

// A 20 x 10 glyph strip on magenta: a green 3 x 5 glyph at (2, 1) and a blue one at (7, 1) with one magenta pixel
// inside it at (8, 3).
native::BitmapDataPtr strip() {
    auto image = std::make_shared<native::BitmapData>(20, 10, true, MAGENTA);
    image->fillRect(native::Rectangle(2, 1, 3, 5), GREEN);
    image->fillRect(native::Rectangle(7, 1, 3, 5), BLUE);
    // The hole puts background colour inside a glyph, so the prepared-image test can check that it
    // is cleared as well.
    image->setPixel32(8, 3, MAGENTA);
    return image;
}

// Glyph table: "A" with offsets, a space, and "B" whose advance is below its width (and has no y offset).
const char* kTable = R"(<font><info face="t"/><chars count="3">
  <char id="65" x="0" y="0" width="4" height="5" xoffset="1" yoffset="2" xadvance="5"/>
  <char id="32" x="5" y="0" width="3" height="5" xoffset="0" yoffset="3" xadvance="4"/>
  <char id="66" x="9" y="0" width="4" height="6" xoffset="2" xadvance="2"/>
</chars></font>)";

class BitmapFont : public ::testing::Test {
protected:
    // Font storage, atlases and cached bitmaps are static, so each test would otherwise see the
    // fonts and atlas names left by earlier ones.
    void TearDown() override {
        PxBitmapFont::clearStorage();
        Atlas::clearAtlasCache();
        GxG::clearBitmapCache();
    }
    // Packs the font's image into an atlas behind another bitmap, so its node is not at the origin, and binds it.
    std::shared_ptr<Node> bind(PxBitmapFont& font, const std::string& atlasName = "fonts") {
        // The atlas is 1024 x 64, so a font image too large for it makes addNode return null. The
        // asset test relies on that null to report a failure.
        auto atlas = Atlas::create(atlasName, 1024, 64);
        atlas->addNode(std::make_shared<native::BitmapData>(30, 8, true, 0), "before");
        // The node is keyed by the font's bitmap key, and updateGlyphData is only called when
        // packing succeeded.
        auto node = atlas->addNode(font.get_pixels(), *font.get_bitmapDataKey());
        if (node) font.updateGlyphData(node);
        return node;
    }
};

// The strip is scanned into rectangles that match the fills exactly, so the font height is the
// glyphs' 5 rows.
TEST_F(BitmapFont, GlyphStripScanAndPreparedImage) {
    PxBitmapFont font;
    font.loadPixelizer(strip(), "AB");
    ASSERT_TRUE(font._tileRects);
    ASSERT_EQ(font._tileRects->size(), 2u);
    const native::Rectangle& a = *(*font._tileRects)[0];
    const native::Rectangle& b = *(*font._tileRects)[1];
    EXPECT_EQ(std::vector<double>({a.x, a.y, a.width, a.height}), std::vector<double>({2, 1, 3, 5}));
    EXPECT_EQ(std::vector<double>({b.x, b.y, b.width, b.height}), std::vector<double>({7, 1, 3, 5}));
    EXPECT_EQ(font.getFontHeight(), 5);

    const auto pixels = font.get_pixels();
    ASSERT_TRUE(pixels);
    // The prepared image is 2 pixels wider than the 20 x 10 strip, and its bottom-right pixel is
    // opaque white.
    EXPECT_EQ(pixels->get_width(), 22);
    EXPECT_EQ(pixels->get_height(), 10);
    EXPECT_EQ(static_cast<std::uint32_t>(pixels->getPixel32(21, 9)), 0xFFFFFFFFu);
    // Magenta pixels become fully transparent 0, both outside the glyphs and inside them.
    EXPECT_EQ(pixels->getPixel32(0, 0), 0);
    EXPECT_EQ(pixels->getPixel32(8, 3), 0);  // background colour inside a glyph is cleared too
    EXPECT_EQ(pixels->getPixel32(3, 2), GREEN);
    // Loading also registers the prepared image in the GxG bitmap cache under the font's key.
    EXPECT_TRUE(GxG::checkBitmapCache(*font.get_bitmapDataKey()));
}

// A glyph whose rectangle runs to the last column and row is still measured at its full 3 x 3
// size.
TEST_F(BitmapFont, GlyphsTouchingTheImageEdgesEndTheScan) {
    auto image = std::make_shared<native::BitmapData>(6, 4, true, MAGENTA);
    image->fillRect(native::Rectangle(3, 1, 3, 3), GREEN);  // reaches the right and the bottom edge
    PxBitmapFont font;
    font.loadPixelizer(image, "x");
    ASSERT_EQ(font._tileRects->size(), 1u);
    const native::Rectangle& r = *(*font._tileRects)[0];
    EXPECT_EQ(std::vector<double>({r.x, r.y, r.width, r.height}), std::vector<double>({3, 1, 3, 3}));
}

// A checkerboard of one-pixel squares: every other pixel of every other row starts a one-pixel glyph.
native::BitmapDataPtr checkerboard(int width, int height) {
    // Rows alternate their starting column: row 0 starts at x 1 and row 1 at x 0, so each row
    // holds width / 2 green pixels.
    auto image = std::make_shared<native::BitmapData>(width, height, true, MAGENTA);
    for (int y = 0; y < height; ++y)
        for (int x = (y + 1) % 2; x < width; x += 2) image->setPixel32(x, y, GREEN);
    return image;
}

// A glyph table of `count` glyphs, one per character code from 1.
std::string tableOf(int count) {
    std::string xml = "<font><chars>";
    // No x, y or advance is given, so every glyph is 1 x 1 at the origin with an advance of 1.
    // Codes start at 1, so "\x01\x02" hits the first two glyphs.
    for (int i = 1; i <= count; ++i) xml += "<char id=\"" + std::to_string(i) + "\" width=\"1\" height=\"1\"/>";
    return xml + "</chars></font>";
}

TEST_F(BitmapFont, FontsOfUpToMaxGlyphsLoadAndBind) {
    // 256 rows of 256 glyphs.
    PxBitmapFont strip;
    // With an empty letter string, the glyphs are still all counted by get_numLetters, which
    // reaches MAX_GLYPHS (65,536 = 256 x 256).
    strip.loadPixelizer(checkerboard(512, 512), "");
    ASSERT_TRUE(strip.get_pixels());
    // The prepared image becomes the whole atlas, so its root node is passed to updateGlyphData
    // directly.
    auto atlas = Atlas::create("strip", 0, 0, 1, 1, strip.get_pixels());
    strip.updateGlyphData(atlas->root);
    EXPECT_EQ(strip.get_numLetters(), PxBitmapFont::MAX_GLYPHS);
    // A tile for every glyph, and one for the corner pixel.
    EXPECT_EQ(atlas->_tileSheetData->pairsData.size(), static_cast<std::size_t>(PxBitmapFont::MAX_GLYPHS) + 1);

    PxBitmapFont table;
    table.loadAngelCode(std::make_shared<native::BitmapData>(16, 16, true, 0),
                        rt::Xml::parse(tableOf(PxBitmapFont::MAX_GLYPHS)));
    ASSERT_TRUE(table.get_pixels());
    bind(table, "table");
    EXPECT_EQ(table._glyphs->size(), static_cast<std::size_t>(PxBitmapFont::MAX_GLYPHS));
    EXPECT_EQ(table.getTextWidth("\x01\x02"), 2);
}

// Each case starts from a font already loaded from kTable. The loader must then empty it
// completely rather than keep the old or partial data.
TEST_F(BitmapFont, FontsOfMoreGlyphsAreRefusedAsAMissingImage) {
    struct Case {
        const char* name;
        std::function<void(PxBitmapFont&)> load;
    };
    const Case cases[] = {
        // 257 rows of 256 glyphs.
        {"strip", [](PxBitmapFont& font) { font.loadPixelizer(checkerboard(512, 514), "AB"); }},
        // 1024 x 1024: 262,144 glyphs.
        {"the damaged strip",
         [](PxBitmapFont& font) {
             font.loadPixelizer(native::BitmapData::load(std::string(QUILBO_SOURCE_DIR) +
                                                         "/tests/fuzz/corpus/glyphs/checker-glyph-strip.png"),
                                "AB");
         }},
        {"table",
         [](PxBitmapFont& font) {
             font.loadAngelCode(std::make_shared<native::BitmapData>(16, 16, true, 0),
                                rt::Xml::parse(tableOf(PxBitmapFont::MAX_GLYPHS + 1)));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PxBitmapFont font;
        font.loadAngelCode(std::make_shared<native::BitmapData>(16, 16, true, 0), rt::Xml::parse(kTable));
        // The capture collects trace output only while the oversized load runs, so exactly one
        // warning is expected.
        rt::TraceCapture capture;
        c.load(font);
        ASSERT_EQ(capture.lines().size(), 1u);
        EXPECT_NE(capture.lines()[0].find("than 65536"), std::string::npos) << capture.text();
        EXPECT_EQ(font.get_pixels(), nullptr);
        EXPECT_FALSE(font.get_bitmapDataKey());
        EXPECT_FALSE(font._tileRects);
        EXPECT_FALSE(font._symbols);
        EXPECT_EQ(font.getFontHeight(), 0);
        // The strip loader keeps the letters it was given even when it refuses the image, while
        // the refused table load leaves no glyph string.
        EXPECT_EQ(font._glyphString, std::string(c.name) == "table" ? "" : "AB");
    }
}

// Binding an image with two glyphs but one letter still makes two glyph entries.
TEST_F(BitmapFont, GlyphStripBindsToAnAtlas) {
    PxBitmapFont font;
    font.loadPixelizer(strip(), "A");  // one letter short: the second glyph gets code 0
    auto node = bind(font);
    ASSERT_EQ(font._glyphs->size(), 2u);
    EXPECT_EQ(font._glyphs->count('A'), 1u);
    EXPECT_EQ(font._glyphs->count(0), 1u);
    // A strip glyph's advance is its width, so "AA" measures 3 + 3 = 6.
    EXPECT_EQ(font._glyphs->at('A').xadvance, 3);
    EXPECT_EQ(font.getTextWidth("AA"), 6);
    // The tile is the glyph's rectangle moved to the node's place; the stored rectangle is left as it was.
    auto atlas = node->atlas.lock();
    // tileID indexes the atlas's tile pairs directly.
    const auto& pair = atlas->_tileSheetData->pairsData[static_cast<std::size_t>(font._glyphs->at('A').tileID)];
    EXPECT_EQ(pair->rect->x, node->get_x() + 2);
    EXPECT_EQ((*font._tileRects)[0]->x, 2);
    // bgTileID is looked up by atlas name, and an atlas the font was never bound to yields 0.
    EXPECT_GE(font.bgTileID("fonts"), 0);
    EXPECT_EQ(font.bgTileID("never bound"), 0);
    EXPECT_EQ(font.get_numLetters(), 2);
}

TEST_F(BitmapFont, TheGlyphStripsOfTheAssets) {
    // The 95 printable ASCII characters, from space to tilde, in code order. Each asset strip must
    // hold exactly this many glyphs.
    const std::string letters =
        " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~";
    for (const char* file : {"fontData10pt.png", "fontData11pt.png"}) {
        auto image = native::BitmapData::load(std::string(QUILBO_SOURCE_DIR) + "/assets/data/" + file);
        ASSERT_TRUE(image) << file;
        PxBitmapFont font;
        font.loadPixelizer(image, letters);
        EXPECT_EQ(font._tileRects->size(), letters.size()) << file;
        EXPECT_EQ(font.getFontHeight(), std::string(file) == "fontData10pt.png" ? 10 : 11) << file;
        // Each file gets its own atlas name, so the second bind does not reuse the first file's
        // atlas.
        ASSERT_TRUE(bind(font, file)) << file << " does not fit the atlas";
        int sum = 0;
        for (char c : std::string("Hello")) sum += font._glyphs->at(c).xadvance;
        // With the default spacing and scale, the text width is the plain sum of the advances.
        EXPECT_EQ(font.getTextWidth("Hello"), sum) << file;
        EXPECT_GT(sum, 5) << file;
    }
}

// _symbols keeps the parsed entries in listed order, so index 2 is B, and its missing yoffset
// reads as 0.
TEST_F(BitmapFont, GlyphTableFormat) {
    PxBitmapFont font;
    font.loadAngelCode(std::make_shared<native::BitmapData>(16, 16, true, 0), rt::Xml::parse(kTable));
    ASSERT_TRUE(font._symbols);
    ASSERT_EQ(font._symbols->size(), 3u);
    EXPECT_EQ(font._symbols->at(2).yoffset, 0);  // missing attribute
    EXPECT_EQ(font.get_pixels()->get_width(), 16);
    EXPECT_EQ(font.get_pixels()->get_height(), 16);
    bind(font);
    // The glyph string is built at bind from the symbol ids in table order: 65, 32, 66 give "A B".
    EXPECT_EQ(font._glyphString, "A B");
    const PxFontSymbol a = font._glyphs->at('A'), space = font._glyphs->at(' '), b = font._glyphs->at('B');
    EXPECT_EQ(std::vector<int>({a.xoffset, a.yoffset, a.xadvance}), std::vector<int>({1, 2, 5}));
    EXPECT_EQ(space.yoffset, 1);  // a space always sits one pixel down
    // B is listed with xoffset 2 and xadvance 2 at width 4, yet comes out with offset 0 and
    // advance 4.
    EXPECT_EQ(std::vector<int>({b.xoffset, b.yoffset, b.xadvance}), std::vector<int>({0, 0, 4}));
    EXPECT_EQ(font.getFontHeight(), 7);  // A: height 5 + y offset 2
}

// Each row gives the glyph XML and the image size expected after loading onto a 256 x 256 image.
TEST_F(BitmapFont, GlyphTableImageGrowsPastEveryGlyph) {
    struct Row {
        const char* chars;
        int width, height;
    };
    const Row rows[] = {
        {R"(<char id="1" x="250" y="0" width="5" height="5"/>)", 258, 256},
        {R"(<char id="1" x="0" y="250" width="5" height="5"/><char id="2" x="190" y="0" width="10" height="5"/>)",
         256, 258},
        // The glyph at the edge is not the last one listed.
        {R"(<char id="1" x="250" y="0" width="5" height="5"/><char id="2" x="0" y="0" width="10" height="5"/>)", 258,
         256},
        {R"(<char id="1" x="0" y="0" width="10" height="10"/>)", 256, 256},
    };
    for (const Row& row : rows) {
        PxBitmapFont font;
        const std::string xml = std::string("<font><chars>") + row.chars + "</chars></font>";
        font.loadAngelCode(std::make_shared<native::BitmapData>(256, 256, true, 0), rt::Xml::parse(xml));
        EXPECT_EQ(font.get_pixels()->get_width(), row.width) << row.chars;
        EXPECT_EQ(font.get_pixels()->get_height(), row.height) << row.chars;
        // Whatever the final size, the bottom-right pixel of the prepared image is opaque white.
        EXPECT_EQ(static_cast<std::uint32_t>(font.get_pixels()->getPixel32(row.width - 1, row.height - 1)),
                  0xFFFFFFFFu);
    }
}

TEST_F(BitmapFont, TextWidthAndRenderRecords) {
    PxBitmapFont font;
    font.loadAngelCode(std::make_shared<native::BitmapData>(16, 16, true, 0), rt::Xml::parse(kTable));
    bind(font);
    // The spacing is added between characters. "AB" advances 5 + 4 = 9, scaled to floor(13.5 +
    // 0.5) = 14, plus one spacing of 2.
    EXPECT_EQ(font.getTextWidth("AB", 2, 1.5), 16);   // floor(9 x 1.5 + 0.5) + 2
    // The unknown '?' adds no advance but a second spacing: 14 + 2 + 2 = 18.
    EXPECT_EQ(font.getTextWidth("A?B", 2, 1.5), 18);  // a character without a glyph still gets spacing
    EXPECT_EQ(font.getTextWidth("A", 2), 5);
    EXPECT_EQ(font.getTextWidth(""), 0);

    std::vector<double> data;
    // The font was bound to "fonts" only, so another atlas name gets no records.
    font.render("elsewhere", data, "AB", 0xFFFFFF, 0xFFFFFF, 0, 10, 20, 1, 2);
    EXPECT_TRUE(data.empty());
    // Each drawn glyph adds six values: tile ID, x, y, then red, green and blue. Two glyphs give
    // 12 values, and the newline adds none.
    font.render("fonts", data, "A\nB", 0x808080, 0xFF0000, 0, 10, 20, 1, 2);
    ASSERT_EQ(data.size(), 12u);
    const double half = 0x80 / 255.0;
    EXPECT_EQ(std::vector<double>(data.begin() + 1, data.begin() + 6),
              std::vector<double>({12, 24, half * 255, 0, 0}));
    EXPECT_EQ(data[0], font._glyphs->at('A').tileID);
    // The second record's x is 21, so the newline moved the pen neither down nor across.
    EXPECT_EQ(data[7], 10 + 5 * 2 + 1);  // the pen moved by A's scaled advance and the spacing
    data.clear();
    font.render("fonts", data, "A", 0x808080, 0xFFFFFF, 0, 0, 0, 0, 1, false);
    EXPECT_EQ(data[3], 1);  // colour off: the tint alone, from 0 to 1
}

// store and fetch map names to shared font pointers, and an unknown name fetches null.
TEST_F(BitmapFont, DisposedAndStoredFonts) {
    auto font = std::make_shared<PxBitmapFont>();
    font->loadAngelCode(std::make_shared<native::BitmapData>(16, 16, true, 0), rt::Xml::parse(kTable));
    bind(*font);
    PxBitmapFont::store("t", font);
    EXPECT_EQ(PxBitmapFont::fetch("t"), font);
    EXPECT_EQ(PxBitmapFont::fetch("u"), nullptr);
    // Clearing the storage also empties each stored font's glyphs and bindings, though the caller
    // still holds the pointer.
    PxBitmapFont::clearStorage();
    EXPECT_EQ(PxBitmapFont::fetch("t"), nullptr);
    // Disposed: no glyphs and no bindings, but every query still answers.
    ASSERT_TRUE(font->_glyphs);
    EXPECT_TRUE(font->_glyphs->empty());
    EXPECT_EQ(font->getTextWidth("AB"), 0);
    EXPECT_EQ(font->bgTileID("fonts"), 0);
    EXPECT_EQ(font->get_pixels(), nullptr);
    std::vector<double> data;
    font->render("fonts", data, "AB", 0xFFFFFF, 0xFFFFFF, 0, 0, 0, 0, 1);
    EXPECT_TRUE(data.empty());

    // Loading again brings it back, and the glyph count keeps counting.
    font->loadAngelCode(std::make_shared<native::BitmapData>(16, 16, true, 0), rt::Xml::parse(kTable));
    bind(*font);
    // The letter count is not reset by disposal: 3 glyphs before plus 3 after give 6.
    EXPECT_EQ(font->get_numLetters(), 6);
    EXPECT_EQ(font->getTextWidth("AB"), 9);
}

// Draws one line of a font through the cameras, as a text object would.
class TextLine : public GxBasic {
public:
    // render is called with the atlas's name, so the font must have been bound to this atlas.
    std::shared_ptr<PxBitmapFont> font;
    std::shared_ptr<Atlas> atlas;
    std::string text;
    double x = 0, y = 0;

    void draw() override {
        std::vector<double> records;
        // White tint and colour, no spacing and scale 1, so each record's colour channels come out
        // at 255.
        font->render(atlas->name, records, text, 0xFFFFFF, 0xFFFFFF, 0, x, y, 0, 1);
        for (const auto& camera : *GxG::cameras) {
            DrawStackItem& item = *camera->getDrawStackItem(atlas, true, 0);
            // The records are read six at a time; the loop condition stops before any trailing
            // values that do not form a whole record.
            for (std::size_t i = 0; i + 6 <= records.size(); i += 6) {
                double* quad = item.append(11);
                // The record order is rearranged: x and y first, the tile ID third, and the colour
                // channels divided down from 0–255 to 0–1.
                const double values[11] = {records[i + 1], records[i + 2], records[i], 1, 0, 0, 1,
                                           records[i + 3] / 255, records[i + 4] / 255, records[i + 5] / 255, 1};
                std::copy(values, values + 11, quad);
            }
        }
    }
};

struct BitmapFontOnCamera : CameraScene {};

// Strip glyphs are 3 wide with advance 3, so "BAB" starting at x 10 places B at 10–12, A at 13–15
// and B at 16–18, on rows 20–24.
TEST_F(BitmapFontOnCamera, TextIsDrawnAtThePen) {
    std::shared_ptr<TextLine> line;
    start([&](SceneState& s) {
        line = std::make_shared<TextLine>();
        line->font = std::make_shared<PxBitmapFont>();
        line->font->loadPixelizer(strip(), "AB");
        line->atlas = Atlas::create("text", 64, 64);
        line->atlas->addNode(std::make_shared<native::BitmapData>(30, 8, true, 0), "before");
        // These are the same steps as the fixture's bind helper, done inside the scene so the
        // atlas is the one the line draws from.
        line->font->updateGlyphData(line->atlas->addNode(line->font->get_pixels(), *line->font->get_bitmapDataKey()));
        line->text = "BAB";
        line->x = 10;
        line->y = 20;
        s.add(line);
    });
    frame();
    // B at 10, A at 13, B at 16; each glyph is 3 x 5 from y 20.
    EXPECT_EQ(pixel(10, 20), BLUE);
    EXPECT_EQ(pixel(14, 24), GREEN);
    EXPECT_EQ(pixel(18, 24), BLUE);
    // B's hole at strip (8, 3) lies at (1, 2) inside the glyph, so it lands at (10 + 1, 20 + 2)
    // and shows the background, like (40, 60).
    EXPECT_NE(pixel(11, 22), BLUE);  // the cleared background pixel inside B
    EXPECT_NE(pixel(19, 20), BLUE);  // past the last glyph
    EXPECT_NE(pixel(10, 25), BLUE);  // below the line
    EXPECT_EQ(pixel(11, 22), pixel(40, 60));
}

}  // namespace
