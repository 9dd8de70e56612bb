/*
 * Maps asset ids to file paths and kinds, builds that table on first use from a fixed list of
 * named sounds plus every asset file under its own path, and exposes the lookups to reflection.
 * Each getter runs initialize, checks the id's kind and builds its result from the registered
 * path: bitmaps are loaded and optionally cached per id, sounds and fonts are made from the path,
 * and bytes or text are read from the resolved file. An unknown id traces a message and gives null
 * or nullopt; for bitmaps and movie clips, an id with a colon is treated as library-qualified and
 * only its library name is checked.
 */
#include "engine/Assets.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>

#include "platform/display/BitmapData.h"
#include "platform/media/Sound.h"
#include "platform/net/URLRequest.h"
#include "platform/system/AssetPath.h"
#include "platform/system/Warnings.h"
#include "platform/text/Font.h"
#include "runtime/ClassInfo.h"
#include "runtime/Trace.h"

namespace {

std::string lowerCase(std::string text) {
    // The lambda takes unsigned char so tolower never receives a negative value for bytes above
    // 127.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// The kind of a file registered under its own path, from its extension.
std::string kindOfExtension(const std::string& path) {
    // Without a dot, rfind gives npos and npos + 1 wraps to 0, so the whole path becomes the
    // extension and falls through to "text". Case is ignored: "assets/4b.TTF" gives "ttf", a font.
    const std::string extension = lowerCase(path.substr(path.rfind('.') + 1));
    if (extension == "png") return "image";
    if (extension == "wav") return "sound";
    if (extension == "ttf") return "font";
    if (extension == "mp3") return "music";
    return "text";
}

// Rows 15 to 99 of the table: every file of the asset folder, registered under its own path, in this order.
const char* const FILES[] = {
    "assets/4b.TTF", "assets/8bit.ttf", "assets/8bit2.TTF", "assets/Arvo-Bold.ttf", "assets/babyloop.wav",
    "assets/babyloopbeat.wav", "assets/babyloopbeat2.wav", "assets/back.png", "assets/back3.png",
    "assets/back4.png", "assets/back5.png", "assets/backdrop.png", "assets/bonus.png", "assets/brain.png",
    "assets/brr.wav", "assets/bullet.png", "assets/bullet2.png", "assets/cursor.png", "assets/data/autotiles.png",
    "assets/data/autotiles_alt.png", "assets/data/base.png", "assets/data/beep.mp3", "assets/data/beep.wav",
    "assets/data/button.png", "assets/data/button_a.png", "assets/data/button_b.png", "assets/data/button_c.png",
    "assets/data/button_down.png", "assets/data/button_left.png", "assets/data/button_right.png",
    "assets/data/button_up.png", "assets/data/button_x.png", "assets/data/button_y.png", "assets/data/courier.ttf",
    "assets/data/cursor.png", "assets/data/default.png", "assets/data/fontData10pt.png",
    "assets/data/fontData11pt.png", "assets/data/handle.png", "assets/data/logo.png",
    "assets/data/logo_corners.png", "assets/data/logo_light.png", "assets/data/smallfont.ttf",
    "assets/data/stick.png", "assets/data/vcr/gx.png", "assets/data/vcr/open.png", "assets/data/vcr/pause.png",
    "assets/data/vcr/play.png", "assets/data/vcr/record_off.png", "assets/data/vcr/record_on.png",
    "assets/data/vcr/restart.png", "assets/data/vcr/step.png", "assets/data/vcr/stop.png",
    "assets/data/vis/bounds.png", "assets/dead.png", "assets/edunline.ttf", "assets/enemy.png", "assets/enemy2.png",
    "assets/enemy3.png", "assets/fireup.png", "assets/gibs.png", "assets/VexaGx.svg", "assets/kill.png",
    "assets/king.png", "assets/laugh.mp3", "assets/laugh.wav", "assets/lifeup.png", "assets/logo.png",
    "assets/logo2.png", "assets/m23.TTF", "assets/monkey.wav", "assets/pavlu.mp3", "assets/pew1.wav",
    "assets/pew2.wav", "assets/pew3.wav", "assets/player.png", "assets/pleh.wav", "assets/scanline.png",
    "assets/shadow.png", "assets/splat.wav", "assets/title.png", "assets/togepri.wav", "assets/toy.mp3",
    "assets/toy.wav", "assets/toy2.wav",
};

// Reflection passes a missing argument as null; the cache is on unless asked off.
std::shared_ptr<native::BitmapData> getBitmapDataByName(const rt::Dynamic& id, const rt::Dynamic& useCache) {
    return Assets::getBitmapData(id.isNull() ? std::string() : id.toString(), useCache.isNull() || useCache.asBool());
}

}  // namespace

RT_CLASS(Assets, void, "native.installer.Assets") {
    c.staticField("initialized", &Assets::initialized)
        .staticMethod("initialize", &Assets::initialize)
        .staticMethod("getResourceName", &Assets::getResourceName)
        .staticMethod("getBitmapData", &getBitmapDataByName)
        .staticMethod("getSound", &Assets::getSound)
        .staticMethod("getFont", &Assets::getFont)
        .staticMethod("getText", &Assets::getText)
        .staticMethod("getMovieClip", &Assets::getMovieClip);
}

// Both maps are always written together, so an id with a kind always has a path; a later row with
// the same id replaces the earlier path and kind.
void Assets::registerRow(const std::string& id, const std::string& path, const std::string& kind) {
    resourceNames[id] = path;
    resourceTypes[id] = kind;
}

void Assets::initialize() {
    // Every getter calls this, so the table fills on first use; later calls return at once.
    if (initialized) return;
    registerRow("Beep", "assets/data/beep.wav", "sound");
    // Three tracks under the empty id: the last one is what it names.
    registerRow("", "assets/pavlu.mp3", "music");
    registerRow("", "assets/babyloop.wav", "music");
    registerRow("", "assets/babyloopbeat.wav", "music");
    registerRow("Toy", "assets/toy2.wav", "sound");
    registerRow("Laugh", "assets/laugh.wav", "sound");
    registerRow("Bri", "assets/togepri.wav", "sound");
    registerRow("Pleh", "assets/pleh.wav", "sound");
    registerRow("Pew1", "assets/pew1.wav", "sound");
    registerRow("Pew2", "assets/pew2.wav", "sound");
    registerRow("Pew3", "assets/pew3.wav", "sound");
    registerRow("Brr", "assets/brr.wav", "sound");
    registerRow("Splat", "assets/splat.wav", "sound");
    registerRow("Monkey", "assets/monkey.wav", "sound");
    // Kinds come from the extension alone, so an extension not listed, such as .svg, is registered
    // as text.
    for (const char* path : FILES) registerRow(path, path, kindOfExtension(path));
    initialized = true;
}

// Does not call initialize; its callers do that first. A missing id gives nullopt, which compares
// unequal to any kind string, so callers fall through to their not-found message.
std::optional<std::string> Assets::kindOf(const std::string& id) {
    auto found = resourceTypes.find(id);
    if (found == resourceTypes.end()) return std::nullopt;
    return lowerCase(found->second);
}

std::optional<std::string> Assets::getResourceName(const std::string& id) {
    initialize();
    auto found = resourceNames.find(id);
    if (found == resourceNames.end()) return std::nullopt;
    return found->second;
}

// Returns true for any id containing a colon, whether or not the library exists; the trace is
// given only when libraryTypes lacks the part before the first colon, e.g. "lib" for "lib:ship". A
// false result means the caller should report the id itself.
bool Assets::reportLibrary(const std::string& id) {
    const std::size_t colon = id.find(':');
    if (colon == std::string::npos) return false;
    const std::string library = id.substr(0, colon);
    if (!libraryTypes.count(library))
        RT_TRACE("[native.Assets] There is no asset library named " + quoted(library));
    return true;
}

std::shared_ptr<native::BitmapData> Assets::getBitmapData(const std::string& id, bool useCache) {
    initialize();
    if (kindOf(id) == "image") {
        // With useCache false the cache is neither read nor written, so each call loads the file
        // again.
        if (useCache) {
            auto cached = cachedBitmapData.find(id);
            if (cached != cachedBitmapData.end()) return cached->second;
        }
        // The kind check above proves a row exists, so operator[] finds it and inserts nothing.
        auto bitmap = native::BitmapData::load(resourceNames[id]);
        if (useCache) cachedBitmapData[id] = bitmap;
        return bitmap;
    }
    if (!reportLibrary(id)) RT_TRACE("[native.Assets] There is no BitmapData asset with an ID of " + quoted(id));
    return nullptr;
}

std::shared_ptr<native::Sound> Assets::getSound(const std::string& id) {
    initialize();
    const std::optional<std::string> kind = kindOf(id);
    // The second Sound argument is true only for the "music" kind.
    if (kind == "sound" || kind == "music") {
        return std::make_shared<native::Sound>(std::make_shared<native::URLRequest>(resourceNames[id]),
                                               kind == "music");
    }
    RT_TRACE("[native.Assets] There is no Sound asset with an ID of " + quoted(id));
    return nullptr;
}

std::shared_ptr<native::Font> Assets::getFont(const std::string& id) {
    initialize();
    if (kindOf(id) == "font") return std::make_shared<native::Font>(resourceNames[id]);
    RT_TRACE("[native.Assets] There is no Font asset with an ID of " + quoted(id));
    return nullptr;
}

std::optional<std::vector<std::uint8_t>> Assets::getBytes(const std::string& id) {
    initialize();
    // Looks up the path directly without checking the kind, so an image or a sound id also gives
    // its file's bytes.
    auto found = resourceNames.find(id);
    if (found == resourceNames.end()) {
        RT_TRACE("[native.Assets] There is no String or ByteArray asset with an ID of " + quoted(id));
        return std::nullopt;
    }
    // Unlike the other getters, this one resolves the registered path through AssetPath before
    // opening it.
    std::ifstream in(native::AssetPath::resolve(found->second), std::ios::binary);
    if (!in) {
        native::Warnings::emit("Assets: cannot read " + quoted(found->second));
        return std::nullopt;
    }
    // Reads the whole file as raw bytes; an empty file gives an empty vector, not nullopt.
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::optional<std::string> Assets::getText(const std::string& id) {
    auto bytes = getBytes(id);
    if (!bytes) return std::nullopt;
    // The bytes are copied into the string unchanged, without any decoding.
    return std::string(bytes->begin(), bytes->end());
}

rt::ObjectPtr Assets::getMovieClip(const std::string& id) {
    initialize();
    // With no colon, find gives npos and substr takes the whole id as the library name. Nothing is
    // ever built: the result is null in every case, with a trace when the library is unknown.
    const std::string library = id.substr(0, id.find(':'));
    if (!libraryTypes.count(library))
        RT_TRACE("[native.Assets] There is no asset library named " + quoted(library));
    return nullptr;
}
