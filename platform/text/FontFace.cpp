/*
 * Reads a font file fully into memory through InputFile and builds a FreeType face from those
 * bytes, refusing faces that have neither outlines nor bitmap strikes. metrics and glyph each
 * select a pixel size on demand and cache their results per size (and, for glyphs, per character
 * and style). Glyphs become 8-bit coverage rows, with bold and slant synthesised on outlines where
 * the face lacks that style. Every measure is bounded by maxGlyphSide. The face owns its file
 * bytes and holds the library so both outlive the FreeType face.
 */
#include "platform/text/FontFace.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_OUTLINE_H

#include "platform/system/InputFile.h"
#include "platform/text/FreeTypeLibrary.h"

namespace native {

namespace {

// FreeType's 26.6 fixed point has 64 units per pixel: ceil26(65) = (65+63)>>6 = 2, and round26(96)
// = (96+32)>>6 = 2.
int ceil26(FT_Pos value) { return static_cast<int>((value + 63) >> 6); }
int round26(FT_Pos value) { return static_cast<int>((value + 32) >> 6); }

}  // namespace

std::shared_ptr<FontFace> FontFace::load(const std::string& path, std::string* error) {
    auto library = FreeTypeLibrary::shared();
    if (!library) {
        if (error) *error = "FreeType is not available";
        return nullptr;
    }
    // Read here rather than by FreeType, which would open a FIFO and wait on it.
    std::vector<unsigned char> file;
    std::string problem;
    if (InputFile::read(path, MAX_FILE_BYTES, file, problem) != InputFile::Result::READ) {
        if (error) *error = "the file cannot be read: " + problem;
        return nullptr;
    }
    FT_Face face = nullptr;
    if (FT_Error code =
            FT_New_Memory_Face(library->handle(), file.data(), static_cast<FT_Long>(file.size()), 0, &face)) {
        if (error) {
            *error = code == FT_Err_Unknown_File_Format        ? "not a font file"
                     : code == FT_Err_Invalid_Stream_Operation ? "not a font file (it ends early)"
                                                               : "FreeType error " + std::to_string(code);
        }
        return nullptr;
    }
    // A bitmap-only face with no strikes has no size that can be selected.
    if (!(face->face_flags & FT_FACE_FLAG_SCALABLE) && face->num_fixed_sizes == 0) {
        FT_Done_Face(face);
        if (error) *error = "the font has no usable sizes";
        return nullptr;
    }
    // The result is ignored: a face without a Unicode charmap keeps the one FreeType chose.
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    // The bytes move into the face, which must keep them as long as the FreeType face reads from
    // them.
    return std::shared_ptr<FontFace>(new FontFace(std::move(library), std::move(file), face, path));
}

FontFace::FontFace(std::shared_ptr<FreeTypeLibrary> library, std::vector<unsigned char> file, FT_FaceRec_* face,
                   std::string path)
    : _library(std::move(library)), _file(std::move(file)), _face(face), _path(std::move(path)) {
    // FreeType may leave these names null.
    _familyName = face->family_name ? face->family_name : "";
    _styleName = face->style_name ? face->style_name : "";
}

FontFace::~FontFace() { FT_Done_Face(_face); }

int FontFace::pixelSizeOf(double size) {
    // Written as a negated comparison so that NaN also gives the smallest size; large values
    // return before lround, which could not represent them. Example: 12.5 rounds to 13.
    if (!(size >= MIN_PIXEL_SIZE)) return MIN_PIXEL_SIZE;
    if (size >= MAX_PIXEL_SIZE) return MAX_PIXEL_SIZE;
    return std::clamp(static_cast<int>(std::lround(size)), MIN_PIXEL_SIZE, MAX_PIXEL_SIZE);
}

bool FontFace::_selectSize(int pixelSize) {
    // _selectedSize is 0 after a failure, so the next call tries again instead of trusting a stale
    // size.
    if (_selectedSize == pixelSize) return true;
    bool ok = false;
    if (_face->face_flags & FT_FACE_FLAG_SCALABLE) {
        ok = FT_Set_Pixel_Sizes(_face, 0, static_cast<FT_UInt>(pixelSize)) == 0;
    } else {
        // A bitmap-only font: the strike nearest to the size asked for.
        int best = 0;
        // The strike whose height is nearest; on a tie the earlier one wins. Example: heights 10,
        // 13 and 16 asked for 12 pick 13.
        for (int i = 1; i < _face->num_fixed_sizes; ++i) {
            if (std::abs(_face->available_sizes[i].height - pixelSize) <
                std::abs(_face->available_sizes[best].height - pixelSize))
                best = i;
        }
        ok = FT_Select_Size(_face, best) == 0;
    }
    _selectedSize = ok ? pixelSize : 0;
    return ok;
}

FaceMetrics FontFace::metrics(int pixelSize) {
    pixelSize = std::clamp(pixelSize, MIN_PIXEL_SIZE, MAX_PIXEL_SIZE);
    // Cached per clamped size, so sizes past the bounds share one entry.
    if (auto it = _metrics.find(pixelSize); it != _metrics.end()) return it->second;
    FaceMetrics m;
    if (_selectSize(pixelSize)) {
        const FT_Size_Metrics& sm = _face->size->metrics;
        m.ascent = ceil26(sm.ascender);
        // FreeType's descender is negative below the baseline; it is negated to a downward
        // distance.
        m.descent = ceil26(-sm.descender);
        // A face that reports no height is given its pixel size as ascent, so lines still have
        // height.
        if (m.ascent + m.descent <= 0) m.ascent = pixelSize;
        if (_face->face_flags & FT_FACE_FLAG_SCALABLE) {
            // The underline's position and thickness are in font units (position negative below
            // the baseline); FT_MulFix with y_scale turns them into 26.6 pixels.
            m.underlineOffset = std::max(1, round26(-FT_MulFix(_face->underline_position, sm.y_scale)));
            m.underlineThickness = std::max(1, round26(FT_MulFix(_face->underline_thickness, sm.y_scale)));
        }
    } else {
        m.ascent = pixelSize;
    }
    // The same bound as glyphs: a damaged face's measures must not make lines thousands of pixels tall.
    const int maxSide = maxGlyphSide(pixelSize);
    m.ascent = std::clamp(m.ascent, -maxSide, maxSide);
    m.descent = std::clamp(m.descent, -maxSide, maxSide);
    m.underlineOffset = std::min(m.underlineOffset, maxSide);
    m.underlineThickness = std::min(m.underlineThickness, maxSide);
    _metrics.emplace(pixelSize, m);
    return m;
}

const Glyph& FontFace::glyph(char32_t codePoint, int pixelSize, bool bold, bool italic) {
    pixelSize = std::clamp(pixelSize, MIN_PIXEL_SIZE, MAX_PIXEL_SIZE);
    // Code point in the low 21 bits (enough for any Unicode value), pixel size from bit 21 (512
    // needs 10 bits), bold at bit 40, italic at bit 41.
    const std::uint64_t key = (static_cast<std::uint64_t>(codePoint) & 0x1FFFFF) |
                              (static_cast<std::uint64_t>(pixelSize) << 21) | (bold ? 1ull << 40 : 0) |
                              (italic ? 1ull << 41 : 0);
    if (auto it = _glyphs.find(key); it != _glyphs.end()) return it->second;
    // Checked before the new entry is added, so the cache may pass the limit by one glyph before
    // it starts over.
    if (_glyphBytes > MAX_CACHE_BYTES) {
        _glyphs.clear();
        _glyphBytes = 0;
    }
    // The empty glyph is stored first, so every early return below leaves a cached empty glyph
    // that is not loaded again.
    Glyph& g = _glyphs[key];
    // Control characters and DEL get no bitmap and no advance.
    if (codePoint < 0x20 || codePoint == 0x7F || !_selectSize(pixelSize)) return g;
    if (FT_Load_Char(_face, codePoint, FT_LOAD_DEFAULT) != 0) return g;
    FT_GlyphSlot slot = _face->glyph;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        // Only outlines can be emboldened or slanted; bitmap strikes stay plain.
        if (bold && !(_face->style_flags & FT_STYLE_FLAG_BOLD)) FT_GlyphSlot_Embolden(slot);
        if (italic && !(_face->style_flags & FT_STYLE_FLAG_ITALIC)) FT_GlyphSlot_Oblique(slot);
    }
    // A damaged face (a tiny units-per-em, say) can scale a glyph hundreds of times past the size asked for; such a
    // glyph is drawn as nothing and advances at most the bound rather than taking gigabytes to rasterise.
    const int maxSide = maxGlyphSide(pixelSize);
    g.advance = std::clamp(round26(slot->advance.x), -maxSide, maxSide);
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        FT_BBox box;
        FT_Outline_Get_CBox(&slot->outline, &box);
        // Measuring the control box before rendering keeps an oversized outline from ever being
        // rasterised.
        if (ceil26(box.xMax - box.xMin) > maxSide || ceil26(box.yMax - box.yMin) > maxSide) return g;
    }
    // Bitmap strikes are already rendered.
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return g;
    // Checked again after rendering, for bitmap strikes and for outlines that rendering made
    // larger.
    if (static_cast<int>(slot->bitmap.width) > maxSide || static_cast<int>(slot->bitmap.rows) > maxSide) return g;
    const FT_Bitmap& bitmap = slot->bitmap;
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.width = static_cast<int>(bitmap.width);
    g.height = static_cast<int>(bitmap.rows);
    // Filled with zeros, so pixel modes handled neither as mono nor as gray stay transparent.
    g.coverage.assign(static_cast<std::size_t>(g.width) * g.height, 0);
    _glyphBytes += g.coverage.size();
    for (int row = 0; row < g.height; ++row) {
        // pitch may be negative for a bottom-up bitmap, hence the signed offset.
        const unsigned char* src = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
        std::uint8_t* dst = g.coverage.data() + static_cast<std::size_t>(row) * g.width;
        for (int col = 0; col < g.width; ++col) {
            if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
                // Mono rows pack 8 pixels per byte, most significant bit first: column 9 reads
                // byte 1 with mask 0x40.
                dst[col] = (src[col >> 3] & (0x80 >> (col & 7))) ? 255 : 0;
            } else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
                // Other gray depths are stretched to 0..255: with num_grays 4, value 1 gives 85
                // and value 3 gives 255.
                dst[col] = static_cast<std::uint8_t>(
                    bitmap.num_grays == 256 ? src[col] : src[col] * 255 / std::max(1, bitmap.num_grays - 1));
            }
        }
    }
    return g;
}

}  // namespace native
