/*
 * Builds bitmap fonts from either a glyph strip or an XML glyph table. A glyph strip is blocks of
 * colour on a background, scanned row by row. Both loaders prepare a copy of the image with one
 * opaque white pixel in a bottom-right corner and put that copy in the bitmap cache.
 * updateGlyphData then registers each glyph rectangle and that pixel as tiles of a node's atlas,
 * filing the resulting table under the atlas name. render swaps that table in and appends tile
 * records. Loading must come before updateGlyphData, which does nothing without a prepared image;
 * a static store shares fonts by name.
 */
#include "engine/plugin/pxText/PxBitmapFont.h"

#include <algorithm>
#include <cmath>

#include "engine/GxG.h"
#include "engine/system/layer/Atlas.h"
#include "engine/system/layer/Node.h"
#include "platform/text/Utf8.h"
#include "runtime/Numbers.h"
#include "runtime/Trace.h"

namespace {
// A missing or unparsable attribute reads as 0.
int intAttribute(const rt::XmlNode& node, const char* name) {
    const std::optional<std::string> text = node.attribute(name);
    return text ? rt::parseInt(*text).value_or(0) : 0;
}

// Only the colour channels count, so alpha never decides what the scan treats as background.
int rgb(const native::BitmapData& image, int x, int y) { return image.getPixel32(x, y) & 0xFFFFFF; }
}  // namespace

PxBitmapFont::PxBitmapFont() : _glyphs(std::make_shared<Glyphs>()), _point(std::make_shared<native::Point>(0, 0)) {}

PxBitmapFont& PxBitmapFont::loadPixelizer(const native::BitmapDataPtr& image, const std::string& letters) {
    // Every load starts from an empty font; a missing or refused image leaves it empty, though the
    // letters string is still kept.
    reset();
    if (image) {
        _tileRects = std::make_shared<std::vector<native::RectanglePtr>>();
        if (const native::BitmapDataPtr prepared = preparePixelizerBitmapData(image, *_tileRects))
            cache(prepared);
        else
            reset();
    }
    _glyphString = letters;
    return *this;
}

PxBitmapFont& PxBitmapFont::loadAngelCode(const native::BitmapDataPtr& image, const rt::XmlNode& xml) {
    reset();
    if (image && xml.valid()) {
        _symbols = std::make_shared<std::vector<HelperSymbol>>();
        if (const native::BitmapDataPtr prepared = prepareAngelCodeBitmapData(image, xml, *_symbols))
            cache(prepared);
        else
            reset();
    }
    return *this;
}

void PxBitmapFont::cache(const native::BitmapDataPtr& prepared) {
    // Each prepared image gets a fresh "font" key of its own, so two fonts never share a cache
    // entry.
    _bitmapDataKey = GxG::getUniqueBitmapKey("font");
    _pixels = GxG::addBitmap(rt::Dynamic(prepared), false, false, _bitmapDataKey);
}

native::BitmapDataPtr PxBitmapFont::preparePixelizerBitmapData(const native::BitmapDataPtr& image,
                                                               std::vector<native::RectanglePtr>& rects) {
    const int width = image->get_width();
    const int height = image->get_height();
    // The top-left pixel defines the background colour, so it must not belong to a glyph.
    const int bg = rgb(*image, 0, 0);
    // Both runs stop at the image's edge: a glyph touching the right or bottom edge has no background after it.
    for (int cy = 0; cy < height;) {
        // Tracks the tallest glyph met on this row, which decides where the next row of glyphs is
        // looked for.
        int rowHeight = 0;
        for (int cx = 0; cx < width; ++cx) {
            if (rgb(*image, cx, cy) == bg) continue;
            if (rects.size() == MAX_GLYPHS) {
                RT_TRACE("PxBitmapFont: the glyph strip holds more than " + std::to_string(MAX_GLYPHS) +
                         " glyphs; refused.");
                return nullptr;
            }
            // A glyph's width is the run of non-background pixels along the row it was met on, and
            // its height is the run down its left column. Example: a 10 by 8 block with its corner
            // at (1,1) gives the rectangle (1,1,10,8).
            int gx = cx;
            while (gx < width && rgb(*image, gx, cy) != bg) ++gx;
            int gy = cy;
            while (gy < height && rgb(*image, cx, gy) != bg) ++gy;
            const int w = gx - cx, h = gy - cy;
            rects.push_back(std::make_shared<native::Rectangle>(cx, cy, w, h));
            rowHeight = std::max(rowHeight, h);
            // The strip's tallest glyph already sets the font height here, before any glyph is
            // bound.
            _maxHeight = std::max(_maxHeight, h);
            // Skipping the width plus the loop's own step lands one pixel past the glyph, on the
            // gap that must separate it from the next; in the example the scan resumes at x 12.
            cx += w;
        }
        // The next row is looked for one pixel below this row's tallest glyph: row 1 plus 8 plus 1
        // gives row 10. A row with no glyph advances by one.
        cy += rowHeight + 1;
    }

    // Two extra columns leave room for the opaque white pixel at the far right of the bottom row,
    // which updateGlyphData registers as the background tile.
    auto result = std::make_shared<native::BitmapData>(width + 2, height, true, 0);
    result->copyPixels(image, native::Rectangle(0, 0, width, height), native::Point(0, 0));
    // Background pixels are cleared to full transparency by an exact 32-bit match, alpha included,
    // unlike the colour-only scan above.
    const int bg32 = image->getPixel32(0, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (image->getPixel32(x, y) == bg32) result->setPixel32(x, y, 0);
    result->setPixel32(width + 1, height - 1, static_cast<int>(0xFFFFFFFFu));
    return result;
}

native::BitmapDataPtr PxBitmapFont::prepareAngelCodeBitmapData(const native::BitmapDataPtr& image,
                                                               const rt::XmlNode& xml,
                                                               std::vector<HelperSymbol>& symbols) {
    // When several font or chars elements exist, the last chars element found is used.
    rt::XmlNode chars;
    for (const rt::XmlNode& font : xml.elementsNamed("font")) {
        const std::vector<rt::XmlNode> found = font.elementsNamed("chars");
        if (!found.empty()) chars = found.front();
    }
    // The corner pixel must lie outside every glyph, not only the last one listed.
    int maxX = 0, maxY = 0;
    if (chars.valid()) {
        const std::vector<rt::XmlNode> entries = chars.elementsNamed("char");
        if (entries.size() > MAX_GLYPHS) {
            RT_TRACE("PxBitmapFont: the glyph table lists " + std::to_string(entries.size()) + " glyphs, more than " +
                     std::to_string(MAX_GLYPHS) + "; refused.");
            return nullptr;
        }
        symbols.reserve(symbols.size() + entries.size());
        for (const rt::XmlNode& c : entries) {
            HelperSymbol s;
            s.x = intAttribute(c, "x");
            s.y = intAttribute(c, "y");
            s.width = intAttribute(c, "width");
            s.height = intAttribute(c, "height");
            s.xoffset = intAttribute(c, "xoffset");
            s.yoffset = intAttribute(c, "yoffset");
            s.xadvance = intAttribute(c, "xadvance");
            s.charCode = intAttribute(c, "id");
            symbols.push_back(s);
            maxX = std::max(maxX, s.x + s.width);
            maxY = std::max(maxY, s.y + s.height);
        }
    }

    const int imageWidth = image->get_width(), imageHeight = image->get_height();
    int width = imageWidth, height = imageHeight;
    // The image grows by two pixels: in width if a glyph reaches into the last two columns,
    // otherwise in height if one reaches into the last two rows. Example: a 256-wide image with a
    // glyph ending at x 255 becomes 258 wide, putting the corner at x 257.
    if (imageWidth - 2 < maxX)
        width = imageWidth + 2;
    else if (imageHeight - 2 < maxY)
        height = imageHeight + 2;

    auto result = std::make_shared<native::BitmapData>(width, height, true, 0);
    result->copyPixels(image, native::Rectangle(0, 0, imageWidth, imageHeight), native::Point(0, 0));
    result->setPixel32(width - 1, height - 1, static_cast<int>(0xFFFFFFFFu));
    return result;
}

void PxBitmapFont::setGlyph(const std::shared_ptr<Node>& node, int charCode, const native::RectanglePtr& rect,
                            int xoffset, int yoffset, int xadvance) {
    // A null rectangle adds nothing and leaves the count alone.
    if (!rect) return;
    PxFontSymbol symbol;
    // Without a node the glyph is still stored, with tile id -1.
    symbol.tileID = node ? node->addTileRect(rect, ZERO_POINT) : -1;
    symbol.xoffset = xoffset;
    symbol.yoffset = yoffset;
    symbol.xadvance = xadvance;
    (*_glyphs)[charCode] = symbol;
    ++_num_letters;
    // The height counted is the floored glyph height plus its y offset: a 10-high glyph with
    // offset 3 raises the font height to at least 13.
    const int height = static_cast<int>(std::floor(rect->height)) + yoffset;
    if (height > _maxHeight) _maxHeight = height;
}

void PxBitmapFont::updateGlyphData(const std::shared_ptr<Node>& node) {
    // A fresh table on each call, so glyphs bound to an earlier atlas stay in that atlas's own
    // table.
    _glyphs = std::make_shared<Glyphs>();
    if (!node || !_pixels) return;
    if (_symbols) {
        std::u32string glyphString;
        for (const HelperSymbol& s : *_symbols) {
            auto rect = std::make_shared<native::Rectangle>(s.x, s.y, s.width, s.height);
            int px = s.xoffset;
            const int py = s.yoffset;
            glyphString.push_back(static_cast<char32_t>(s.charCode));
            int advance = s.xadvance;
            // An advance narrower than the glyph is replaced by the glyph's width and the x offset
            // is dropped. Example: a 7-wide glyph with advance 5 and offset 2 is drawn at offset 0
            // and advances 7.
            if (advance < rect->width) {
                advance = s.width;
                px = 0;
            }
            // The space character's y offset is forced to 1.
            setGlyph(node, s.charCode, rect, px, s.charCode == ' ' ? 1 : py, advance);
        }
        // The glyph string is rebuilt from the table, in file order.
        _glyphString = native::Utf8::encode(glyphString);
    } else if (_tileRects) {
        const std::u32string letters = native::Utf8::decode(_glyphString);
        for (std::size_t i = 0; i < _tileRects->size(); ++i) {
            const native::Rectangle& r = *(*_tileRects)[i];
            // Letters pair with rectangles by index. Rectangles beyond the letters all land on
            // code 0, each replacing the last, and letters beyond the rectangles get no glyph.
            const int code = i < letters.size() ? static_cast<int>(letters[i]) : 0;
            // A copy: the atlas moves the rectangle it registers, and the font may be bound to several atlases.
            setGlyph(node, code, std::make_shared<native::Rectangle>(r), 0, 0, rt::toInt(r.width));
        }
    } else {
        // With neither a table nor a strip loaded, no background tile is registered and the atlas
        // keeps whatever it had before.
        return;
    }
    // This 1 by 1 tile is the opaque white corner pixel added during preparation.
    _bgTileID = node->addTileRect(
        std::make_shared<native::Rectangle>(_pixels->get_width() - 1, _pixels->get_height() - 1, 1, 1), ZERO_POINT);
    const std::shared_ptr<Atlas> atlas = node->atlas.lock();
    // A node whose atlas is gone files the table under the empty name.
    updateAtlasGlyphs(atlas ? atlas->name : std::string());
}

void PxBitmapFont::updateAtlasGlyphs(const std::string& atlasName) {
    // Binding again under the same atlas name replaces the earlier table and background tile.
    _atlasGlyphs[atlasName] = _glyphs;
    _bgTiles[atlasName] = _bgTileID;
}

int PxBitmapFont::bgTileID(const std::string& atlasName) const {
    auto it = _bgTiles.find(atlasName);
    return it == _bgTiles.end() ? 0 : it->second;
}

int PxBitmapFont::getTextWidth(const std::string& text, int letterSpacing, double fontScale) const {
    const std::u32string codes = native::Utf8::decode(text);
    int w = 0;
    for (char32_t c : codes) {
        auto it = _glyphs->find(static_cast<int>(c));
        if (it != _glyphs->end()) w += it->second.xadvance;
    }
    // Example: advances 5, 6 and 7 at scale 1.5 give 27, and a spacing of 2 adds 4 for the two
    // gaps. Characters without a glyph add no advance but still count toward the gaps.
    int result = rt::toInt(std::floor(w * fontScale + 0.5));
    if (codes.size() > 1) result += static_cast<int>(codes.size() - 1) * letterSpacing;
    return result;
}

void PxBitmapFont::render(const std::string& atlasName, std::vector<double>& drawData, const std::string& text,
                          int color, int tint, double /*unused*/, double x, double y, int letterSpacing, double scale,
                          bool useColor) {
    // Without useColor each channel is the tint's component over 255: tint 0x80FF00 gives about
    // 0.5, 1 and 0.
    constexpr double k = 1.0 / 255;
    double r = k, g = k, b = k;
    if (useColor) {
        r = (color >> 16) * k;
        g = ((color >> 8) & 0xFF) * k;
        b = (color & 0xFF) * k;
    }
    tint &= 0xFFFFFF;
    const double red = r * (tint >> 16), green = g * ((tint >> 8) & 0xFF), blue = b * (tint & 0xFF);

    _point->x = x;
    _point->y = y;
    // The looked-up table becomes the current one, so later getTextWidth calls measure with it.
    auto table = _atlasGlyphs.find(atlasName);
    // No table for the atlas: nothing is drawn, and there is no current glyph table.
    _glyphs = table != _atlasGlyphs.end() ? table->second : std::make_shared<Glyphs>();
    for (char32_t c : native::Utf8::decode(text)) {
        auto it = _glyphs->find(static_cast<int>(c));
        if (it == _glyphs->end()) continue;
        const PxFontSymbol& glyph = it->second;
        drawData.insert(drawData.end(), {static_cast<double>(glyph.tileID), glyph.xoffset * scale + _point->x,
                                         glyph.yoffset * scale + _point->y, red, green, blue});
        // The pen moves by the scaled advance plus the unscaled letter spacing, as getTextWidth
        // counts it apart from rounding.
        _point->x += glyph.xadvance * scale + letterSpacing;
    }
}

void PxBitmapFont::dispose(bool dropAtlasData) {
    _symbols = nullptr;
    _tileRects = nullptr;
    _pixels = nullptr;
    // The font drops its reference and key; nothing here removes the image's cache entry.
    _bitmapDataKey = std::nullopt;
    // Empty tables rather than none: a disposed font still answers every query.
    _glyphs = std::make_shared<Glyphs>();
    if (dropAtlasData) {
        _atlasGlyphs.clear();
        _bgTiles.clear();
    }
}

void PxBitmapFont::reset() {
    // Atlas tables survive a reset, so atlases already bound keep drawing the old glyphs until the
    // font is bound to them again.
    dispose(false);
    _maxHeight = 0;
    _glyphs = std::make_shared<Glyphs>();
    _bgTileID = -1;
    _symbols = nullptr;
    _tileRects = nullptr;
    _glyphString.clear();
}

void PxBitmapFont::store(const std::string& name, const std::shared_ptr<PxBitmapFont>& font) {
    // Storing under a name already used replaces the old font without disposing it.
    _storedFonts[name] = font;
}

std::shared_ptr<PxBitmapFont> PxBitmapFont::fetch(const std::string& name) {
    auto it = _storedFonts.find(name);
    return it == _storedFonts.end() ? nullptr : it->second;
}

void PxBitmapFont::clearStorage() {
    // Each stored font drops its image and every atlas table, whoever else still holds it.
    for (auto& [name, font] : _storedFonts)
        if (font) font->dispose(true);
    _storedFonts = {};
}
