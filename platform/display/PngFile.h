#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace native {

// A PNG file read whole into memory and checked before any decoding: the signature, a header whose width, height and
// pixel count are within the limits, and a chunk chain that ends with IEND inside the file. A decoder fed from these
// bytes can neither allocate for a size the file only claims nor read past the file's real end.
class PngFile {
public:
    std::vector<std::uint8_t> bytes;
    int width = 0;
    int height = 0;

    // False, with the reason in `error`, when the path is not a regular file of at most maxBytes, or the bytes are
    // not a whole PNG within maxSide pixels on each side and maxPixels in all.
    bool read(const std::string& path, std::size_t maxBytes, int maxSide, std::int64_t maxPixels, std::string& error);
    // The same checks on bytes already in memory.
    bool check(int maxSide, std::int64_t maxPixels, std::string& error);
    // Decodes the checked bytes straight into width x height pixels, 0xAARRGGBB with straight alpha, row after row:
    // every colour type and bit depth becomes 8-bit ARGB (16-bit samples keep their high byte, a transparent colour
    // or palette entry becomes alpha), without gamma correction. False, with the reason, for damaged image data;
    // the pixels are then partly written.
    bool decode(std::uint32_t* pixels, std::string& error) const;
};

}  // namespace native
