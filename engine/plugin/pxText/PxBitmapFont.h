#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/plugin/pxText/HelperSymbol.h"
#include "engine/plugin/pxText/PxFontSymbol.h"
#include "platform/display/BitmapData.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "runtime/Xml.h"

class Node;

// A bitmap font: glyphs cut from a font image and registered as tiles of texture atlases. Reads the glyph-strip
// format (blocks of pixels on a background colour, named in order by a letters string) and the glyph-table format
// (an image and an XML table of glyph rectangles). Keeps one glyph table per atlas, measures text and writes the
// tile records of a line of text. Fonts can be kept in a store by name, emptied on every state switch.
class PxBitmapFont {
public:
    using Glyphs = std::unordered_map<int, PxFontSymbol>;
    using GlyphsPtr = std::shared_ptr<Glyphs>;

    // The most glyphs a font takes (a whole plane of characters). A strip or a table holding more is refused with
    // a trace line and leaves the font as a missing image would: a one-pixel checkerboard strip of a few kilobytes
    // would otherwise make hundreds of thousands of glyphs and atlas tiles.
    static constexpr int MAX_GLYPHS = 65536;

    PxBitmapFont();
    virtual ~PxBitmapFont() = default;

    GlyphsPtr _glyphs;        // the current glyph table, by character code; never null
    int _num_letters = 0;     // glyphs set since construction
    int _bgTileID = -1;       // background tile of the current atlas
    std::map<std::string, GlyphsPtr> _atlasGlyphs;
    std::map<std::string, int> _bgTiles;
    std::string _glyphString;  // the font's characters in glyph order
    int _maxHeight = 0;
    std::shared_ptr<native::Point> _point;
    std::shared_ptr<std::vector<native::RectanglePtr>> _tileRects;  // glyph-strip rectangles, in scan order
    std::shared_ptr<std::vector<HelperSymbol>> _symbols;             // glyph-table entries, in file order
    native::BitmapDataPtr _pixels;                                   // the prepared image, in the bitmap cache
    std::optional<std::string> _bitmapDataKey;

    inline static std::map<std::string, std::shared_ptr<PxBitmapFont>> _storedFonts;
    inline static const std::shared_ptr<native::Point> ZERO_POINT = std::make_shared<native::Point>(0, 0);

    virtual int get_numLetters() const { return _num_letters; }
    virtual std::optional<std::string> get_bitmapDataKey() const { return _bitmapDataKey; }
    virtual native::BitmapDataPtr get_pixels() const { return _pixels; }
    // The background tile bound for the atlas; 0 for an atlas never bound.
    virtual int bgTileID(const std::string& atlasName) const;
    virtual int getFontHeight() const { return _maxHeight; }
    // Sum of the glyph advances, scaled and rounded, plus the unscaled spacing between every two characters.
    virtual int getTextWidth(const std::string& text, int letterSpacing = 0, double fontScale = 1.0) const;
    // Appends six numbers per drawn character to drawData: tile id, x, y, red, green, blue. The sixth argument is
    // not used.
    virtual void render(const std::string& atlasName, std::vector<double>& drawData, const std::string& text,
                        int color, int tint, double unused, double x, double y, int letterSpacing, double scale,
                        bool useColor = true);
    virtual void setGlyph(const std::shared_ptr<Node>& node, int charCode, const native::RectanglePtr& rect,
                          int xoffset = 0, int yoffset = 0, int xadvance = 0);
    virtual void dispose(bool dropAtlasData = true);
    // Both give null, with a trace line, for a font of more than MAX_GLYPHS glyphs.
    virtual native::BitmapDataPtr prepareAngelCodeBitmapData(const native::BitmapDataPtr& image,
                                                             const rt::XmlNode& xml, std::vector<HelperSymbol>& symbols);
    virtual native::BitmapDataPtr preparePixelizerBitmapData(const native::BitmapDataPtr& image,
                                                             std::vector<native::RectanglePtr>& rects);
    virtual void reset();
    virtual void updateAtlasGlyphs(const std::string& atlasName);
    // Registers the glyphs and the background tile with the atlas holding node and makes that table current.
    virtual void updateGlyphData(const std::shared_ptr<Node>& node);
    virtual PxBitmapFont& loadAngelCode(const native::BitmapDataPtr& image, const rt::XmlNode& xml);
    virtual PxBitmapFont& loadPixelizer(const native::BitmapDataPtr& image, const std::string& letters);

    static void store(const std::string& name, const std::shared_ptr<PxBitmapFont>& font);
    static std::shared_ptr<PxBitmapFont> fetch(const std::string& name);
    // Disposes every stored font and empties the store.
    static void clearStorage();

private:
    void cache(const native::BitmapDataPtr& prepared);
};

using PxBitmapFontPtr = std::shared_ptr<PxBitmapFont>;
