#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/display/BitmapData.h"
#include "platform/display/PngFile.h"
#include "support/AudioFixtures.h"
#include "support/HeadlessFixture.h"

namespace {

using native::BitmapData;

struct PngCase {
    const char* name;
    int colorType;
    int bitDepth;
    bool interlaced;
    // tRNS: none, one fully transparent colour (a palette entry, a grey level, an RGB colour) or, for a palette,
    // entries of several alpha values.
    enum { NONE, KEY, ALPHAS } transparency;
};

void pngFailed(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// Writes through libpng; kept free of objects with destructors, as libpng leaves by longjmp on an error.
bool writeRows(FILE* file, const PngCase& c, int width, int height, png_bytepp rows, png_colorp palette,
               png_bytep alphas, int alphaCount, png_color_16p key) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngFailed, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, c.bitDepth, c.colorType,
                 c.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (palette) png_set_PLTE(png, info, palette, 1 << c.bitDepth);
    if (alphas || key) png_set_tRNS(png, info, alphas, alphaCount, key);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

// A small picture of random samples in the case's format; a transparent key is one that the picture holds.
bool writePng(const std::string& path, const PngCase& c, int width, int height) {
    std::mt19937 random(static_cast<unsigned>(c.colorType * 100 + c.bitDepth));
    const int channels = c.colorType == PNG_COLOR_TYPE_RGB          ? 3
                         : c.colorType == PNG_COLOR_TYPE_RGB_ALPHA  ? 4
                         : c.colorType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                                                                    : 1;
    const std::size_t rowBytes = (static_cast<std::size_t>(width) * channels * c.bitDepth + 7) / 8;
    std::vector<std::vector<png_byte>> data(static_cast<std::size_t>(height), std::vector<png_byte>(rowBytes));
    for (auto& row : data)
        for (auto& b : row) b = static_cast<png_byte>(random());
    std::vector<png_bytep> rows;
    for (auto& row : data) rows.push_back(row.data());

    std::vector<png_color> palette;
    if (c.colorType == PNG_COLOR_TYPE_PALETTE)
        for (int i = 0; i < (1 << c.bitDepth); ++i)
            palette.push_back(
                {static_cast<png_byte>(random()), static_cast<png_byte>(random()), static_cast<png_byte>(random())});
    std::vector<png_byte> alphas;
    png_color_16 key{};
    bool hasKey = false;
    if (c.transparency == PngCase::ALPHAS) alphas = {10, 200, 0, 128};
    if (c.transparency == PngCase::KEY && c.colorType == PNG_COLOR_TYPE_PALETTE) {
        alphas.assign(2, 255);
        alphas[1] = 0;  // one entry transparent, the others opaque
    } else if (c.transparency == PngCase::KEY) {
        hasKey = true;
        key.gray = data[0][0];
        key.red = data[0][0];
        key.green = data[0][1];
        key.blue = data[0][2];
    }
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool ok =
        writeRows(file, c, width, height, rows.data(), palette.empty() ? nullptr : palette.data(),
                  alphas.empty() ? nullptr : alphas.data(), static_cast<int>(alphas.size()), hasKey ? &key : nullptr);
    return std::fclose(file) == 0 && ok;
}

class PngDecoding : public platformtest::HeadlessTest, public ::testing::WithParamInterface<PngCase> {
protected:
    fixtures::TempFolder dir;
};

// The pixels SDL2_image gave for the same file, converted to ARGB: what loading produced before it decoded by
// itself, and what the game's pictures were drawn against.
TEST_P(PngDecoding, GivesThePixelsSdlImageGave) {
    const PngCase& c = GetParam();
    constexpr int W = 13, H = 7;  // odd sizes: partial bytes at row ends and every interlace pass
    const std::string path = dir / "case.png";
    ASSERT_TRUE(writePng(path, c, W, H));

    auto ours = BitmapData::load(path);
    ASSERT_NE(ours, nullptr) << (warnings.empty() ? "" : warnings[0]);
    ASSERT_EQ(ours->get_width(), W);
    ASSERT_EQ(ours->get_height(), H);
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* theirs = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(theirs, nullptr);
    int differing = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(theirs->pixels) +
                                                                     y * theirs->pitch);
            if (static_cast<std::uint32_t>(ours->getPixel32(x, y)) != row[x] && differing++ == 0)
                ADD_FAILURE() << "first difference at " << x << "," << y << ": " << std::hex << ours->getPixel32(x, y)
                              << " against " << row[x];
        }
    SDL_FreeSurface(theirs);
    EXPECT_EQ(differing, 0);
    EXPECT_TRUE(warnings.empty());
}

INSTANTIATE_TEST_SUITE_P(
    ColourTypes, PngDecoding,
    ::testing::Values(PngCase{"grey1", PNG_COLOR_TYPE_GRAY, 1, false, PngCase::NONE},
                      PngCase{"grey2", PNG_COLOR_TYPE_GRAY, 2, false, PngCase::NONE},
                      PngCase{"grey4", PNG_COLOR_TYPE_GRAY, 4, true, PngCase::NONE},
                      PngCase{"grey8", PNG_COLOR_TYPE_GRAY, 8, false, PngCase::NONE},
                      PngCase{"grey16", PNG_COLOR_TYPE_GRAY, 16, false, PngCase::NONE},
                      PngCase{"greyAlpha8", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, PngCase::NONE},
                      PngCase{"greyAlpha16", PNG_COLOR_TYPE_GRAY_ALPHA, 16, true, PngCase::NONE},
                      PngCase{"rgb8", PNG_COLOR_TYPE_RGB, 8, false, PngCase::NONE},
                      PngCase{"rgb8Key", PNG_COLOR_TYPE_RGB, 8, false, PngCase::KEY},
                      PngCase{"rgb16", PNG_COLOR_TYPE_RGB, 16, false, PngCase::NONE},
                      PngCase{"rgba8", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, PngCase::NONE},
                      PngCase{"rgba8Interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 8, true, PngCase::NONE},
                      PngCase{"rgba16", PNG_COLOR_TYPE_RGB_ALPHA, 16, false, PngCase::NONE},
                      PngCase{"palette1", PNG_COLOR_TYPE_PALETTE, 1, false, PngCase::NONE},
                      PngCase{"palette2Key", PNG_COLOR_TYPE_PALETTE, 2, false, PngCase::KEY},
                      PngCase{"palette4Interlaced", PNG_COLOR_TYPE_PALETTE, 4, true, PngCase::NONE},
                      PngCase{"palette8", PNG_COLOR_TYPE_PALETTE, 8, false, PngCase::NONE},
                      PngCase{"palette8Alphas", PNG_COLOR_TYPE_PALETTE, 8, false, PngCase::ALPHAS}),
    [](const auto& info) { return std::string(info.param.name); });

// SDL2_image turns a grey picture with a transparent grey level into noise; each level is its grey, and the key
// transparent.
TEST_F(PngDecoding, AGreyLevelMarkedTransparentBecomesTransparentGrey) {
    const std::string path = dir / "grey-key.png";
    png_byte row[] = {0x40, 0x80, 0x40};
    png_bytep rows[] = {row};
    png_color_16 key{};
    key.gray = 0x40;
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    const bool written = writeRows(file, PngCase{"greyKey", PNG_COLOR_TYPE_GRAY, 8, false, PngCase::KEY}, 3, 1, rows,
                                   nullptr, nullptr, 0, &key);
    ASSERT_TRUE(std::fclose(file) == 0 && written);
    auto loaded = BitmapData::load(path);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(static_cast<std::uint32_t>(loaded->getPixel32(0, 0)), 0x00404040u);
    EXPECT_EQ(static_cast<std::uint32_t>(loaded->getPixel32(1, 0)), 0xFF808080u);
    EXPECT_EQ(static_cast<std::uint32_t>(loaded->getPixel32(2, 0)), 0x00404040u);
}

// Signature, a header of the given size and the end: enough for the checks, which come before any decoding.
std::vector<std::uint8_t> headerOnly(std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (std::uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<std::uint8_t>(v >> shift));
    b.insert(b.end(), {8, 0, 0, 0, 0, 0, 0, 0, 0});  // grey, 8 bits; the CRC is not looked at
    b.insert(b.end(), {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0, 0, 0, 0});
    return b;
}

TEST(PngFileLimits, PixelCountIsCheckedFromTheHeader) {
    const struct {
        std::uint32_t width, height;
        bool accepted;
    } cases[] = {
        {4096, 4096, true},     // exactly the limit
        {16384, 1024, true},    // a long strip within it
        {4097, 4096, false},    // one column over
        {16384, 16384, false},  // a grey file of a few hundred kilobytes can declare this: 1 GB of pixels
    };
    static_assert(BitmapData::MAX_LOAD_PIXELS == 4096 * 4096);
    for (const auto& c : cases) {
        native::PngFile png;
        png.bytes = headerOnly(c.width, c.height);
        std::string error;
        EXPECT_EQ(png.check(BitmapData::MAX_SIZE, BitmapData::MAX_LOAD_PIXELS, error), c.accepted)
            << c.width << " x " << c.height;
        if (!c.accepted) {
            EXPECT_NE(error.find("at most 16777216"), std::string::npos) << error;
        }
    }
}

}  // namespace
