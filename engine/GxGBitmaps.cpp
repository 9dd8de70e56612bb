// GxG's bitmap cache: every graphic of the engine is loaded through it, so one image file, one generated
// rectangle or one frame-spaced copy exists once per key. Bitmaps owned by the asset registry are never disposed
// here.
#include <memory>
#include <string>

#include "engine/Assets.h"
#include "engine/GxAssets.h"
#include "engine/GxG.h"
#include "platform/display/BitmapData.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "runtime/ClassInfo.h"
#include "runtime/Reflect.h"

// A key counts as taken only when its entry holds a non-null bitmap, so an entry present but null
// is treated as free and gets overwritten.
bool GxG::checkBitmapCache(const std::string& Key) {
    auto found = _cache.find(Key);
    return found != _cache.end() && found->second != nullptr;
}

// Returns BaseKey itself when free, else the first free key of BaseKey0, BaseKey1 and so on; with
// "pixels" and "pixels0" taken, it returns "pixels1".
std::string GxG::getUniqueBitmapKey(const std::string& BaseKey) {
    if (!checkBitmapCache(BaseKey)) return BaseKey;
    for (int i = 0;; ++i) {
        std::string key = BaseKey + std::to_string(i);
        if (!checkBitmapCache(key)) return key;
    }
}

// Compares pointers, not pixels. When one bitmap sits under several keys, which key is returned
// follows the map's iteration order.
std::optional<std::string> GxG::getCacheKeyFor(const std::shared_ptr<native::BitmapData>& bmd) {
    for (const auto& [key, bitmap] : _cache)
        if (bitmap == bmd) return key;
    return std::nullopt;
}

// Pointer identity with the registry's entries decides whether this cache may dispose a bitmap.
bool GxG::fromAssetsCache(const std::shared_ptr<native::BitmapData>& bmd) {
    for (const auto& entry : Assets::cachedBitmapData)
        if (entry.second == bmd) return true;
    return false;
}

std::shared_ptr<native::BitmapData> GxG::createBitmap(int Width, int Height, int Color, bool Unique,
                                                      const std::optional<std::string>& Key) {
    std::string key;
    if (Key) {
        key = *Key;
    } else {
        // The colour is printed as a signed decimal, so 16, 8, GxG::RED gives "16x8:-65518".
        key = std::to_string(Width) + "x" + std::to_string(Height) + ":" + std::to_string(Color);
        // The suffix is added only when the generated key is taken. A caller-given Key is used as
        // is even with Unique, so a bitmap already under it is returned instead of a new one.
        if (Unique && checkBitmapCache(key)) key = getUniqueBitmapKey(key);
    }
    if (!checkBitmapCache(key)) _cache[key] = std::make_shared<native::BitmapData>(Width, Height, true, Color);
    // Every lookup records its key here, whether it hit or filled the cache.
    _lastBitmapDataKey = key;
    return _cache[key];
}

namespace {
// A copy of the bitmap with a one-pixel transparent column after every frame and a row after every row of frames;
// a frame size of 0 is the whole width or height.
std::shared_ptr<native::BitmapData> spaceFrames(const std::shared_ptr<native::BitmapData>& source, int FrameWidth,
                                                int FrameHeight) {
    const int width = source->get_width();
    const int height = source->get_height();
    // Integer division drops leftover pixels. A 100-wide sheet with 32-wide frames gives 3 columns
    // and a 103-wide copy; its last 4 columns stay transparent.
    const int columns = FrameWidth != 0 ? width / FrameWidth : 1;
    const int rows = FrameHeight != 0 ? height / FrameHeight : 1;
    const int frameWidth = FrameWidth != 0 ? FrameWidth : width;
    const int frameHeight = FrameHeight != 0 ? FrameHeight : height;
    auto spaced = std::make_shared<native::BitmapData>(width + columns, height + rows, true, 0);
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < columns; ++i) {
            // Frame (i, j) lands at i*(frameWidth+1), j*(frameHeight+1). With 32-pixel frames,
            // frame 1 starts at x 33, which leaves column 32 clear.
            spaced->copyPixels(source, native::Rectangle(i * frameWidth, j * frameHeight, frameWidth, frameHeight),
                               native::Point(i * (frameWidth + 1), j * (frameHeight + 1)));
        }
    }
    return spaced;
}
}  // namespace

std::shared_ptr<native::BitmapData> GxG::addBitmap(const rt::Dynamic& Graphic, bool Reverse, bool Unique,
                                                   const std::optional<std::string>& Key, int FrameWidth,
                                                   int FrameHeight) {
    // Exactly three kinds are accepted: a class, a bitmap or a string id.
    const rt::ClassInfo* graphicClass = Graphic.asClass();
    const auto graphicBitmap = Graphic.as<native::BitmapData>();
    const std::string* graphicId = Graphic.stringPtr();
    if (!graphicClass && !graphicBitmap && !graphicId) return nullptr;

    // The suffix keeps a frame-spaced copy under a different key from the plain image.
    const std::string frameSuffix = FrameWidth != 0 || FrameHeight != 0
                                        ? "FrameSize:" + std::to_string(FrameWidth) + "_" + std::to_string(FrameHeight)
                                        : std::string();
    std::string key;
    if (Key) {
        key = *Key;
    } else {
        if (graphicClass) {
            key = graphicClass->name();
        } else if (graphicId) {
            key = *graphicId;
        } else if (!Unique) {
            const auto existing = getCacheKeyFor(graphicBitmap);
            key = existing ? *existing : getUniqueBitmapKey();
        } else {
            key = "pixels";
        }
        // Reversed and frame-spaced variants of one graphic get keys of their own.
        if (Reverse) key += "_REVERSE_";
        key += frameSuffix;
        if (Unique) key = getUniqueBitmapKey(key);
    }

    if (!checkBitmapCache(key)) {
        std::shared_ptr<native::BitmapData> bitmap;
        if (graphicClass) {
            // The class is instantiated and its "bitmapData" field is read.
            bitmap = rt::Reflect::field(rt::Dynamic(rt::Type::createInstance(graphicClass)), "bitmapData")
                         .as<native::BitmapData>();
        } else if (graphicBitmap) {
            bitmap = graphicBitmap;
        } else {
            bitmap = GxAssets::getBitmapData(*graphicId);
        }
        // A missing or undecodable image (already reported by the registry or the platform) would leave every
        // sprite of it without pixels to read: a transparent pixel stands in under the same key.
        if (!bitmap) bitmap = std::make_shared<native::BitmapData>(1, 1, true, 0);

        // Frame-spaced and unique entries are new bitmaps. Otherwise the source bitmap itself is
        // stored, possibly one the registry owns.
        if (!frameSuffix.empty())
            _cache[key] = spaceFrames(bitmap, FrameWidth, FrameHeight);
        else if (Unique)
            _cache[key] = bitmap->clone();
        else
            _cache[key] = bitmap;
    }
    _lastBitmapDataKey = key;
    return _cache[key];
}

void GxG::removeBitmap(const std::string& Key) {
    auto found = _cache.find(Key);
    if (found == _cache.end()) return;
    const auto bitmap = found->second;
    // The entry is erased before disposal. A registry bitmap is only dropped from the cache, so
    // the registry's copy stays usable.
    _cache.erase(found);
    if (bitmap && !fromAssetsCache(bitmap)) bitmap->dispose();
}

void GxG::clearBitmapCache() {
    for (const auto& entry : _cache)
        if (entry.second && !fromAssetsCache(entry.second)) entry.second->dispose();
    // Assigning an empty map drops every reference; _lastBitmapDataKey keeps its old value.
    _cache = {};
}

// Unlike clearBitmapCache, this disposes the registry's own bitmaps and empties the registry,
// leaving _cache untouched.
void GxG::clearAssetsCache() {
    for (const auto& entry : Assets::cachedBitmapData)
        if (entry.second) entry.second->dispose();
    Assets::cachedBitmapData.clear();
}
