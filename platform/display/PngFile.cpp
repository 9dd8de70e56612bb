/*
 * Checks PNG bytes without libpng, then decodes them with libpng into 32-bit ARGB pixels. check
 * walks the chunk chain from the signature to IEND, requires an IHDR of 13 bytes first with sides
 * and pixel count within the limits, and stores width and height. decode needs a successful check
 * first: libpng reads from an in-memory Source, is held to the checked size, and writes rows
 * straight into the caller's buffer. A libpng error is copied into Source.error by onError, which
 * longjmps back into decodeRows, and decodeRows then returns false.
 */
#include "platform/display/PngFile.h"

#include <png.h>

#include <bit>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "platform/system/InputFile.h"

namespace native {
namespace {
constexpr std::uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::size_t CHUNK_OVERHEAD = 12;  // length, type and CRC around the data
// Ancillary chunks that libpng decompresses (iCCP, zTXt, iTXt) may not grow past this.
constexpr png_alloc_size_t MAX_CHUNK_MEMORY = 8u << 20;

std::uint32_t bigEndian32(const std::uint8_t* p) {
    // Most significant byte first: bytes 00 00 01 00 give 256.
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

struct Source {
    const std::uint8_t* data;
    std::size_t size;
    // Read offset into data; readBytes keeps it at most size.
    std::size_t at;
    char error[160];
};

void readBytes(png_structp png, png_bytep out, std::size_t count) {
    auto* source = static_cast<Source*>(png_get_io_ptr(png));
    // Comparing against the bytes left, rather than adding count to at, cannot overflow.
    if (count > source->size - source->at) png_error(png, "the image data ends early");
    std::memcpy(out, source->data + source->at, count);
    source->at += count;
}

void onError(png_structp png, png_const_charp message) {
    auto* source = static_cast<Source*>(png_get_error_ptr(png));
    std::snprintf(source->error, sizeof source->error, "%s", message);
    // Jumps back to the setjmp in decodeRows, so onError never returns.
    png_longjmp(png, 1);
}

// Warnings (an sRGB profile known to be slightly off, an unknown ancillary chunk) leave the pixels right.
void onWarning(png_structp, png_const_charp) {}

// libpng leaves this function by longjmp on an error, so it holds nothing that has a destructor.
bool decodeRows(png_structp png, png_infop info, png_bytepp rows, int width) {
    // setjmp returns non-zero when onError jumps back here.
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, info);
    png_set_expand(png);  // palette to RGB, grey below 8 bits to 8, a transparent colour to alpha
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    // 0xAARRGGBB in memory: B, G, R, A on a little-endian machine, A, R, G, B on a big-endian one.
    if constexpr (std::endian::native == std::endian::little) {
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
        png_set_bgr(png);
    } else {
        png_set_filler(png, 0xFF, PNG_FILLER_BEFORE);
        png_set_swap_alpha(png);
    }
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // After the transforms each pixel should take 4 bytes; a wider row would run past the caller's
    // row, e.g. width 100 needs exactly 400 bytes.
    if (png_get_rowbytes(png, info) != static_cast<std::size_t>(width) * 4) png_error(png, "unexpected pixel layout");
    png_read_image(png, rows);
    return true;
}
}  // namespace

bool PngFile::read(const std::string& path, std::size_t maxBytes, int maxSide, std::int64_t maxPixels,
                   std::string& error) {
    if (InputFile::read(path, maxBytes, bytes, error) != InputFile::Result::READ) return false;
    return check(maxSide, maxPixels, error);
}

bool PngFile::check(int maxSide, std::int64_t maxPixels, std::string& error) {
    const std::size_t size = bytes.size();
    // Larger inputs are refused before any offset arithmetic.
    if (size > 0x7FFFFFFFu) {
        error = "file too large";
        return false;
    }
    if (size < sizeof SIGNATURE || std::memcmp(bytes.data(), SIGNATURE, sizeof SIGNATURE) != 0) {
        error = "not a PNG image";
        return false;
    }
    std::size_t at = sizeof SIGNATURE;
    bool first = true;
    while (true) {
        // at never passes size, since each step adds at most size - at, so this subtraction cannot
        // wrap.
        if (size - at < CHUNK_OVERHEAD) {
            error = "truncated PNG (the file ends before its last chunk)";
            return false;
        }
        const std::uint32_t length = bigEndian32(bytes.data() + at);
        const std::uint8_t* type = bytes.data() + at + 4;
        // The second test keeps the whole chunk, CRC included, inside the file.
        if (length > 0x7FFFFFFFu || length > size - at - CHUNK_OVERHEAD) {
            error = "truncated PNG (a chunk declares " + std::to_string(length) + " bytes past the end of the file)";
            return false;
        }
        if (first) {
            if (std::memcmp(type, "IHDR", 4) != 0 || length != 13) {
                error = "damaged PNG (no image header)";
                return false;
            }
            // Width then height start right after the type; the length of 13 keeps both reads
            // inside the chunk.
            const std::uint32_t w = bigEndian32(type + 4), h = bigEndian32(type + 8);
            if (w < 1 || h < 1 || w > static_cast<std::uint32_t>(maxSide) || h > static_cast<std::uint32_t>(maxSide)) {
                error = "image is " + std::to_string(w) + " x " + std::to_string(h) + "; each side must be 1 to " +
                        std::to_string(maxSide);
                return false;
            }
            // In 64 bits the product cannot overflow: each side is at most maxSide, an int.
            if (std::int64_t{w} * h > maxPixels) {
                error = "image is " + std::to_string(w) + " x " + std::to_string(h) + ", " +
                        std::to_string(std::int64_t{w} * h) + " pixels; at most " + std::to_string(maxPixels) +
                        " are loaded";
                return false;
            }
            width = static_cast<int>(w);
            height = static_cast<int>(h);
            first = false;
        }
        // Skips length, type, data and CRC: an IHDR advances 12 + 13 = 25 bytes.
        at += CHUNK_OVERHEAD + length;
        // The walk stops at IEND; bytes after it are not examined.
        if (std::memcmp(type, "IEND", 4) == 0) return true;
    }
}

bool PngFile::decode(std::uint32_t* pixels, std::string& error) const {
    // The empty-initialised error array is zero-filled.
    Source source{bytes.data(), bytes.size(), 0, {}};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &source, onError, onWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        error = "out of memory";
        return false;
    }
    png_set_read_fn(png, &source, readBytes);
    // libpng then rejects a header claiming larger sides than the checked ones.
    png_set_user_limits(png, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height));
    png_set_chunk_malloc_max(png, MAX_CHUNK_MEMORY);
    std::vector<png_bytep> rows(static_cast<std::size_t>(height));
    // Rows lie width words apart in the caller's buffer, which must hold width x height pixels.
    for (int y = 0; y < height; ++y)
        rows[static_cast<std::size_t>(y)] = reinterpret_cast<png_bytep>(pixels + static_cast<std::size_t>(y) * width);
    const bool ok = decodeRows(png, info, rows.data(), width);
    // Reached both after a normal return and after a longjmp out of libpng.
    png_destroy_read_struct(&png, &info, nullptr);
    // Holds the message onError copied before jumping.
    if (!ok) error = source.error;
    return ok;
}

}  // namespace native
