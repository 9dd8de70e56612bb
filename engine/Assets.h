#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/Object.h"

namespace native {
class BitmapData;
class Font;
class Sound;
}  // namespace native

// The one registry of the program's files: every image, sound, music track, font and text file is named by an
// asset id, which this fixed table maps to a relative path under "assets/" and to a kind ("sound", "music",
// "font", "image", "text"). The typed getters turn an id into a platform object; bitmaps are decoded once per id
// and shared. An id a getter cannot serve is reported with a trace line and gives nothing: nothing here throws.
// Registered for reflection as "native.installer.Assets".
class Assets {
public:
    Assets() = delete;

    // Id to bitmap, filled by getBitmapData with caching on; never emptied, so every sprite of one image shares
    // one bitmap for the whole run.
    inline static std::unordered_map<std::string, std::shared_ptr<native::BitmapData>> cachedBitmapData;
    inline static bool initialized = false;
    // Library name to kind; no asset libraries exist in this build, so it stays empty.
    inline static std::unordered_map<std::string, std::string> libraryTypes;
    inline static std::unordered_map<std::string, std::string> resourceNames;  // id to path
    inline static std::unordered_map<std::string, std::string> resourceTypes;  // id to kind

    // Fills the table once.
    static void initialize();
    static std::optional<std::string> getResourceName(const std::string& id);
    // The decoded image of an "image" id. With useCache the first decode is kept (even a failed one, so a broken
    // file is not retried); without it the cache is neither read nor written.
    static std::shared_ptr<native::BitmapData> getBitmapData(const std::string& id, bool useCache = true);
    // A new platform sound for a "sound" id, or a music stream for a "music" id.
    static std::shared_ptr<native::Sound> getSound(const std::string& id);
    static std::shared_ptr<native::Font> getFont(const std::string& id);
    // The whole file of any registered id.
    static std::optional<std::vector<std::uint8_t>> getBytes(const std::string& id);
    static std::optional<std::string> getText(const std::string& id);
    // Ids of the form library ":" symbol; no library exists, so always nothing.
    static rt::ObjectPtr getMovieClip(const std::string& id);

private:
    static void registerRow(const std::string& id, const std::string& path, const std::string& kind);
    // Traces the missing-library message for an id with a ":" whose library is unknown; true when the id has one.
    static bool reportLibrary(const std::string& id);
    static std::optional<std::string> kindOf(const std::string& id);
};
