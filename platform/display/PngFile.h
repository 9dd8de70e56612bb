#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace native {

// A PNG file read whole into memory and checked before any decoding: the signature, a header whose width and height
// are within the limit, and a chunk chain that ends with IEND inside the file. A decoder fed from these bytes can
// neither allocate for a size the file only claims nor read past the file's real end.
class PngFile {
public:
    std::vector<std::uint8_t> bytes;
    int width = 0;
    int height = 0;

    // False, with the reason in `error`, when the file cannot be read or is not a whole PNG within maxSide pixels
    // on each side.
    bool read(const std::string& path, int maxSide, std::string& error);
    // The same checks on bytes already in memory.
    bool check(int maxSide, std::string& error);
};

}  // namespace native
