#include "platform/display/PngFile.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace native {
namespace {
constexpr std::uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::size_t CHUNK_OVERHEAD = 12;  // length, type and CRC around the data

std::uint32_t bigEndian32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}
}  // namespace

bool PngFile::read(const std::string& path, int maxSide, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open the file";
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        error = "cannot read the file";
        return false;
    }
    return check(maxSide, error);
}

bool PngFile::check(int maxSide, std::string& error) {
    const std::size_t size = bytes.size();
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
        if (size - at < CHUNK_OVERHEAD) {
            error = "truncated PNG (the file ends before its last chunk)";
            return false;
        }
        const std::uint32_t length = bigEndian32(bytes.data() + at);
        const std::uint8_t* type = bytes.data() + at + 4;
        if (length > 0x7FFFFFFFu || length > size - at - CHUNK_OVERHEAD) {
            error = "truncated PNG (a chunk declares " + std::to_string(length) + " bytes past the end of the file)";
            return false;
        }
        if (first) {
            if (std::memcmp(type, "IHDR", 4) != 0 || length != 13) {
                error = "damaged PNG (no image header)";
                return false;
            }
            const std::uint32_t w = bigEndian32(type + 4), h = bigEndian32(type + 8);
            if (w < 1 || h < 1 || w > static_cast<std::uint32_t>(maxSide) || h > static_cast<std::uint32_t>(maxSide)) {
                error = "image is " + std::to_string(w) + " x " + std::to_string(h) + "; each side must be 1 to " +
                        std::to_string(maxSide);
                return false;
            }
            width = static_cast<int>(w);
            height = static_cast<int>(h);
            first = false;
        }
        at += CHUNK_OVERHEAD + length;
        if (std::memcmp(type, "IEND", 4) == 0) return true;
    }
}

}  // namespace native
