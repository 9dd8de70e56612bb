/*
 * Keeps one process-wide registry of font faces by name and by resolved path. Font objects, name
 * lookups through _faceFor and the default-face search all load through faceOfFile, so a resolved
 * file is read once and the first face to claim a name keeps it. A file that cannot be read, or a
 * name that is not known, falls back to the default face. That face is searched for once among
 * defaultFontFiles, and each warning is given once per key until _reset replaces the registry.
 */
#include "platform/text/Font.h"

#include <filesystem>
#include <map>
#include <set>

#include "platform/system/AssetPath.h"
#include "platform/system/Warnings.h"
#include "platform/text/FontFace.h"
#include "runtime/ClassInfo.h"

namespace native {

namespace {

struct Registry {
    // Registered faces by font name, and the names in registration order.
    std::map<std::string, std::shared_ptr<FontFace>> byName;
    // byName is a sorted map, so this list keeps registration order for enumerateFonts.
    std::vector<std::string> names;
    // Faces by resolved file path, so a file is read once however often it is named.
    std::map<std::string, std::shared_ptr<FontFace>> byPath;
    // Keys are "file:" or "name:" followed by what was asked for; the prefixes keep a file warning
    // and a name warning for the same text apart.
    std::set<std::string> warned;
    std::shared_ptr<FontFace> defaultFace;
    // Set even when the search finds nothing, so a failed search is not repeated on every lookup.
    bool defaultSearched = false;
};

Registry& registry() {
    static Registry r;
    return r;
}

// Styles that count as the plain face and so add nothing to the font name.
bool isRegularStyle(const std::string& style) {
    return style.empty() || style == "Regular" || style == "Book" || style == "Normal" || style == "Roman" ||
           style == "Medium";
}

// Example: family "Sans" with style "Bold" gives "Sans Bold", with style "Book" gives "Sans"; a
// face with no family name is named after its file, so "/x/mono.ttf" gives "mono".
std::string nameOf(const FontFace& face) {
    if (face.familyName().empty()) return std::filesystem::path(face.path()).stem().string();
    return isRegularStyle(face.styleName()) ? face.familyName() : face.familyName() + " " + face.styleName();
}

// Substring matches, so "Bold Oblique" gives "boldItalic" and "SemiBold" counts as bold.
std::string styleOf(const FontFace& face) {
    const std::string& s = face.styleName();
    const bool bold = s.find("Bold") != std::string::npos;
    const bool italic = s.find("Italic") != std::string::npos || s.find("Oblique") != std::string::npos;
    return bold && italic ? "boldItalic" : bold ? "bold" : italic ? "italic" : "regular";
}

// The face of a file, read once per resolved path and registered under its name (the first file to claim a name
// keeps it); null with the reason when it cannot be read.
std::shared_ptr<FontFace> faceOfFile(const std::string& resolved, std::string* error) {
    Registry& r = registry();
    // Only faces that loaded are stored, so a file that failed is tried again on a later call.
    if (auto it = r.byPath.find(resolved); it != r.byPath.end()) return it->second;
    auto face = FontFace::load(resolved, error);
    if (!face) return nullptr;
    r.byPath.emplace(resolved, face);
    const std::string name = nameOf(*face);
    // When the name is already taken, the face stays reachable by its path but is neither named
    // nor listed.
    if (r.byName.emplace(name, face).second) r.names.push_back(name);
    return face;
}

void warnOnce(const std::string& key, const std::string& message) {
    // insert reports false for a key already seen, so each message is emitted at most once until
    // _reset.
    if (registry().warned.insert(key).second) Warnings::emit(message);
}

std::string fallbackText() {
    // This may start the default-face search, whose own warning is then emitted before the
    // caller's message.
    const std::string name = Font::_defaultFontName();
    return name.empty() ? "no font can be read, so the text is not drawn" : "using the default font \"" + name + "\"";
}

}  // namespace

const std::vector<std::string>& Font::defaultFontFiles() {
    static const std::vector<std::string> files = {
        "assets/data/courier.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    };
    return files;
}

Font::Font(const std::string& path) {
    std::string error;
    _face = faceOfFile(AssetPath::resolve(path), &error);
    if (!_face) {
        // The warning is keyed by the path as given, not as resolved.
        warnOnce("file:" + path, "Font file \"" + path + "\" cannot be read (" + error + "); " + fallbackText());
        _face = _defaultFace();
    }
    if (_face) {
        fontName = nameOf(*_face);
        fontStyle = styleOf(*_face);
    } else {
        // With no face at all, fontName stays empty.
        fontStyle = "regular";
    }
}

Font::Font(std::shared_ptr<FontFace> face) : _face(std::move(face)) {
    // The face is dereferenced, so it must not be null.
    fontName = nameOf(*_face);
    fontStyle = styleOf(*_face);
}

std::vector<std::shared_ptr<Font>> Font::enumerateFonts(bool) {
    std::vector<std::shared_ptr<Font>> fonts;
    // Each call makes new Font objects; they share the registered faces.
    for (const std::string& name : registry().names) fonts.push_back(std::make_shared<Font>(registry().byName[name]));
    return fonts;
}

std::shared_ptr<FontFace> Font::_faceFor(const std::string& name) {
    if (name.empty()) return _defaultFace();
    Registry& r = registry();
    if (auto it = r.byName.find(name); it != r.byName.end()) return it->second;
    // A name that is not registered is tried as a path, relative to the asset folders.
    const std::string resolved = AssetPath::resolve(name);
    std::error_code ec;
    // Checked first so that a path with no file behind it gets the "no font named" warning rather
    // than a read error.
    if (std::filesystem::is_regular_file(resolved, ec)) {
        std::string error;
        if (auto face = faceOfFile(resolved, &error)) return face;
        warnOnce("file:" + name, "Font file \"" + name + "\" cannot be read (" + error + "); " + fallbackText());
    } else {
        warnOnce("name:" + name, "No font named \"" + name + "\"; " + fallbackText());
    }
    return _defaultFace();
}

std::shared_ptr<FontFace> Font::_defaultFace() {
    Registry& r = registry();
    if (!r.defaultSearched) {
        r.defaultSearched = true;
        for (const std::string& file : defaultFontFiles()) {
            std::error_code ec;
            const std::string resolved = AssetPath::resolve(file);
            if (!std::filesystem::is_regular_file(resolved, ec)) continue;
            // No error string is passed: failed candidates stay silent, and the single warning
            // below covers the whole search.
            if ((r.defaultFace = faceOfFile(resolved, nullptr))) break;
        }
        if (!r.defaultFace) Warnings::emit("No default font can be read; text fields draw nothing");
    }
    return r.defaultFace;
}

std::string Font::_defaultFontName() {
    auto face = _defaultFace();
    return face ? nameOf(*face) : "";
}

// This drops the registry's references only; faces still held by Font objects stay alive.
void Font::_reset() { registry() = Registry{}; }

RT_CLASS(Font, void, "native.text.Font") {
    c.constructor<std::string>()
        .field("fontName", &Font::fontName)
        .field("fontStyle", &Font::fontStyle)
        .field("fontType", &Font::fontType);
}

}  // namespace native
