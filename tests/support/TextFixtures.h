#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "platform/text/Font.h"
#include "platform/text/FontFace.h"
#include "platform/text/TextFormat.h"
#include "support/TempFolder.h"

// A monospaced fixture font, copied from the system's DejaVu fonts (Debian's fonts-dejavu-core) into a folder of
// the test process's own, so the tests never depend on the project's assets.
namespace fixtures {

inline std::string fontFolder() {
    static const TempFolder folder;  // this process's own, removed at exit
    return folder.path();
}

inline std::string monoFontPath() {
    const std::string path = fontFolder() + "/FixtureMono.ttf";
    if (!std::filesystem::exists(path))
        std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", path);
    return path;
}

// The registered name of the fixture font.
inline std::string monoFont() { return native::Font(monoFontPath()).fontName; }

inline std::shared_ptr<native::TextFormat> mono(double size = 12, int color = 0x000000) {
    return std::make_shared<native::TextFormat>(monoFont(), size, color);
}

// Advance of every character of the fixture font at a size, and its line height.
inline int monoAdvance(int size = 12) {
    return native::Font(monoFontPath())._getFace()->glyph(U'a', size, false, false).advance;
}
inline int monoLineHeight(int size = 12) {
    const auto m = native::Font(monoFontPath())._getFace()->metrics(size);
    return m.ascent + m.descent;
}

}  // namespace fixtures
