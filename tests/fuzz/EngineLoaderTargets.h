#pragma once
// One entry point per reader of outside data in the engine (tile map text, bitmap fonts, replays), as
// LoaderTargets.h has them for the platform: each takes raw bytes and runs the real reading code on them. Shared by
// the libFuzzer targets and by the engine's regression test that replays the corpus in CI.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/GxG.h"
#include "engine/GxPoint.h"
#include "engine/GxTilemap.h"
#include "engine/plugin/pxText/PxBitmapFont.h"
#include "engine/system/layer/Atlas.h"
#include "engine/system/layer/TileSheetData.h"
#include "engine/system/replay/GxReplay.h"
#include "fuzz/LoaderTargets.h"
#include "runtime/Exception.h"
#include "runtime/Trace.h"
#include "runtime/Xml.h"

namespace loaders {

// The engine reports refused input in trace lines; the targets keep them quiet.
inline void silenceTrace() {
    static bool done = false;
    if (!done) rt::Trace::setSink([](const std::string&) {});
    done = true;
}

// Nothing cached by one input is left for the next.
inline void clearEngineCaches() {
    GxG::clearBitmapCache();
    Atlas::clearAtlasCache();
    TileSheetData::clear();
}

inline std::string text(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// The bytes as CSV map text, plain and auto-tiled, then the cells changed, walked and written back as CSV.
inline void tilemap(const std::uint8_t* data, std::size_t size) {
    silenceTrace();
    const rt::Dynamic csv(text(data, size));
    auto tiles = std::make_shared<native::BitmapData>(64, 16, true, static_cast<int>(0xFF808080u));
    for (int mode : {GxTilemap::OFF, GxTilemap::ALT}) {
        auto map = std::make_shared<GxTilemap>();
        map->loadMap(csv, rt::Dynamic(tiles), 4, 4, mode);
        map->setTile(1, 1, 2);
        (void)map->getTileInstances(1);
        (void)map->findPath(std::make_shared<GxPoint>(2, 2),
                            std::make_shared<GxPoint>(map->width - 2, map->height - 2));
        (void)GxTilemap::arrayToCSV(*map->getData(), map->widthInTiles);
        map->destroy();
    }
    clearEngineCaches();
}

// The bytes as a glyph strip (a PNG) and as a glyph table (XML, over a fixed image: the table reads only the image's
// size), each loaded, bound to an atlas, measured and rendered.
inline void glyphs(const std::uint8_t* data, std::size_t size) {
    silenceWarnings();
    silenceTrace();
    const auto bindAndRender = [](PxBitmapFont& font) {
        if (!font.get_pixels()) return;
        font.updateGlyphData(Atlas::create("glyphs", 0, 0, 1, 1, font.get_pixels())->root);
        std::vector<double> records;
        font.render("glyphs", records, "Quilbo 0123 \xc3\xa9", 0xFFFFFF, 0xFFFFFF, 0, 0, 0, 1, 2);
        (void)font.getTextWidth("Quilbo 0123", 1, 1.5);
    };
    PxBitmapFont font;
    if (auto strip = native::BitmapData::load(writeScratch("glyphs.png", data, size))) {
        font.loadPixelizer(strip, " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                  "[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~");
        bindAndRender(font);
    }
    try {
        font.loadAngelCode(std::make_shared<native::BitmapData>(64, 64, true, 0), rt::Xml::parse(text(data, size)));
        bindAndRender(font);
    } catch (const rt::Exception&) {
    }
    clearEngineCaches();
}

inline void replay(const std::uint8_t* data, std::size_t size) {
    auto replay = std::make_shared<GxReplay>();
    if (replay->load(text(data, size))) (void)replay->save();
}

inline constexpr Kind ENGINE_KINDS[] = {{"tilemap", tilemap}, {"glyphs", glyphs}, {"replay", replay}};

}  // namespace loaders
