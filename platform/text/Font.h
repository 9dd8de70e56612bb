#pragma once
#include <memory>
#include <string>
#include <vector>

#include "runtime/Object.h"

namespace native {

class FontFace;

// A font read from a file. Making one registers its face under its name (the family name, with the style added
// for a style other than regular), so a TextFormat can name it. A file that cannot be read gives the default
// face instead, with one warning per path.
class Font : public rt::Object {
public:
    // Where the default face comes from: the project's own font, else the system's DejaVu faces.
    static const std::vector<std::string>& defaultFontFiles();

    explicit Font(const std::string& path);

    std::string fontName;
    // "regular", "bold", "italic" or "boldItalic".
    std::string fontStyle;
    // Always "embedded": every face is read from a file.
    std::string fontType = "embedded";

    // The fonts registered so far, in registration order.
    static std::vector<std::shared_ptr<Font>> enumerateFonts(bool enumerateDeviceFonts = false);

    // Platform-internal: the face a format's font name stands for: a registered name, else a font file at that
    // path (registered on the way), else the default face (one warning per name). Null only when no face at all
    // can be read.
    static std::shared_ptr<FontFace> _faceFor(const std::string& name);
    static std::shared_ptr<FontFace> _defaultFace();
    // The default face's name ("" when there is none).
    static std::string _defaultFontName();
    // Forgets every registered font and warning (tests).
    static void _reset();

    const std::shared_ptr<FontFace>& _getFace() const { return _face; }
    // A font object for a face already read.
    explicit Font(std::shared_ptr<FontFace> face);

private:
    std::shared_ptr<FontFace> _face;
};

using FontPtr = std::shared_ptr<Font>;

}  // namespace native
