#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/text/FaceMetrics.h"
#include "platform/text/Glyph.h"

struct FT_FaceRec_;

namespace native {

class FreeTypeLibrary;

// One FreeType face read from a font file, with its rasterised glyphs cached per character, pixel size and style.
// Bold and italic are synthesised from the outlines (emboldened, slanted) when the file has no such style.
class FontFace {
public:
    // Pixel sizes are kept within these bounds so a wild size cannot ask for huge glyph bitmaps.
    static constexpr int MIN_PIXEL_SIZE = 1;
    static constexpr int MAX_PIXEL_SIZE = 512;
    // No glyph is rasterised larger than this many pixels on a side (generous for any real font: accents, swashes,
    // synthetic bold and slant stay well inside it).
    static constexpr int maxGlyphSide(int pixelSize) { return 4 * pixelSize + 16; }
    // The rasterised glyphs kept at once; past it the cache starts over.
    static constexpr std::size_t MAX_CACHE_BYTES = 16u << 20;

    // The largest font file read.
    static constexpr std::size_t MAX_FILE_BYTES = 64u << 20;

    // The first face in the file, or null with the reason in *error when it cannot be read, is not a regular file
    // or is larger than MAX_FILE_BYTES.
    static std::shared_ptr<FontFace> load(const std::string& path, std::string* error);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // A format's size (in pixels) as the whole pixel size used for drawing: rounded, then kept within the bounds;
    // a size that is not a number counts as the smallest.
    static int pixelSizeOf(double size);

    const std::string& familyName() const { return _familyName; }
    const std::string& styleName() const { return _styleName; }
    const std::string& path() const { return _path; }

    FaceMetrics metrics(int pixelSize);
    // Control characters give an empty glyph with no advance; characters the face lacks give its missing-glyph box.
    // The reference is valid until the next call (the cache may start over then).
    const Glyph& glyph(char32_t codePoint, int pixelSize, bool bold, bool italic);

private:
    FontFace(std::shared_ptr<FreeTypeLibrary> library, std::vector<unsigned char> file, FT_FaceRec_* face,
             std::string path);
    bool _selectSize(int pixelSize);

    std::shared_ptr<FreeTypeLibrary> _library;
    std::vector<unsigned char> _file;  // the face reads from it for as long as it lives
    FT_FaceRec_* _face;
    std::string _path;
    std::string _familyName;
    std::string _styleName;
    int _selectedSize = 0;
    std::unordered_map<int, FaceMetrics> _metrics;
    std::unordered_map<std::uint64_t, Glyph> _glyphs;
    std::size_t _glyphBytes = 0;
};

using FontFacePtr = std::shared_ptr<FontFace>;

}  // namespace native
