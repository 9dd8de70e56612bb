/*
 * Keeps a global list of tile-sheet records, one per bitmap, and numbers the rectangles registered
 * in each. Before a rectangle is added, its values are looked up in a hash table, so an equal
 * rectangle and centre get back their first id; pairsData and the platform sheet grow together, so
 * an id is a list index. Frame sets cut a region into such tiles and are cached under a string
 * built from their ten resolved parameters. destroy and clear release a record's pairs, ids and
 * frame sets.
 */
#include "engine/system/layer/TileSheetData.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "runtime/ClassInfo.h"
#include "runtime/Numbers.h"

RT_CLASS(TileSheetData, void, "engine.system.layer.TileSheetData") {
    c.field("tileSheet", &TileSheetData::tileSheet)
        .staticField("_DRAWCALLS", &TileSheetData::_DRAWCALLS)
        .method("getTileRectID", &TileSheetData::getTileRectID)
        .method("containsTileRect", &TileSheetData::containsTileRect)
        .method("addTileRect", &TileSheetData::addTileRect)
        .method("getKeyforSpriteFrameData", &TileSheetData::getKeyforSpriteFrameData)
        .method("containsSpriteFrameData", &TileSheetData::containsSpriteFrameData)
        .method("destroy", &TileSheetData::destroy);
}

namespace {
// Pointer identity of the bitmaps; a null record, or one whose tile sheet destroy has dropped,
// never matches.
bool madeFrom(const TileSheetDataPtr& record, const native::BitmapDataPtr& bitmap) {
    return record && record->tileSheet && record->tileSheet->get_bitmap() == bitmap;
}

// Equal numbers give equal bits: -0 and 0 compare equal, so both hash as 0.
std::uint64_t bitsOf(double value) { return std::bit_cast<std::uint64_t>(value == 0 ? 0.0 : value); }
}  // namespace

std::size_t TileSheetData::TileKeyHash::operator()(const TileKey& key) const {
    // Presence of a point is folded in first, so a key with centre 0, 0 and one without a centre
    // hash apart; the six values then mix in a fixed order, so keys that compare equal hash equal.
    std::uint64_t h = key.hasPoint ? 0x9E3779B97F4A7C15u : 0;
    for (double value : {key.x, key.y, key.width, key.height, key.pointX, key.pointY})
        h = (h ^ bitsOf(value)) * 0x100000001B3u + (h >> 29);
    return static_cast<std::size_t>(h);
}

std::optional<TileSheetData::TileKey> TileSheetData::keyOf(const native::Rectangle& rect, const native::Point* point) {
    // Without a point both centre values are 0, so two keys without a point compare equal through
    // the defaulted ==.
    TileKey key{rect.x, rect.y, rect.width, rect.height, point != nullptr, point ? point->x : 0, point ? point->y : 0};
    // The table's == would never match a NaN key, so such a rectangle has no key and getTileRectID
    // reports -1 for it.
    for (double value : {key.x, key.y, key.width, key.height, key.pointX, key.pointY})
        if (std::isnan(value)) return std::nullopt;
    return key;
}

bool TileSheetData::containsTileSheet(const native::BitmapDataPtr& bitmap) { return getTileSheet(bitmap) != nullptr; }

TileSheetDataPtr TileSheetData::getTileSheet(const native::BitmapDataPtr& bitmap) {
    // Linear scan returning the first match; addTileSheet adds no second record for a bitmap that
    // already has one.
    for (const TileSheetDataPtr& record : tileSheetData)
        if (madeFrom(record, bitmap)) return record;
    return nullptr;
}

TileSheetDataPtr TileSheetData::addTileSheet(const native::BitmapDataPtr& bitmap) {
    if (TileSheetDataPtr existing = getTileSheet(bitmap)) return existing;
    auto record = std::make_shared<TileSheetData>(std::make_shared<native::Tilesheet>(bitmap));
    tileSheetData.push_back(record);
    return record;
}

void TileSheetData::removeTileSheet(const TileSheetDataPtr& record) {
    auto it = std::find(tileSheetData.begin(), tileSheetData.end(), record);
    // The last record fills the gap and the list shrinks by one, so the other records do not keep
    // their order.
    if (it == tileSheetData.end()) return;
    *it = tileSheetData.back();
    tileSheetData.pop_back();
    // Destroyed only after it is unregistered; anyone still holding the record has one whose
    // addTileRect now returns -1.
    record->destroy();
}

void TileSheetData::clear() {
    // The registry is emptied before any record is destroyed; a moved-from vector is only valid,
    // not surely empty, hence the assignment.
    std::vector<TileSheetDataPtr> records = std::move(tileSheetData);
    tileSheetData = {};
    for (const TileSheetDataPtr& record : records)
        if (record) record->destroy();
}

void TileSheetData::destroy() {
    // Dropping the sheet is what makes later addTileRect calls return -1 and makes getTileSheet
    // skip this record.
    tileSheet = nullptr;
    for (const RectanglePointPairPtr& pair : pairsData)
        if (pair) pair->destroy();
    pairsData.clear();
    _tileIds.clear();
    for (auto& [key, frames] : gxSpriteFrames)
        if (frames) frames->destroy();
    gxSpriteFrames.clear();
}

int TileSheetData::getTileRectID(const native::RectanglePtr& rect, const native::PointPtr& point) {
    // A null rect or a NaN value gives no key, and so -1.
    const std::optional<TileKey> key = rect ? keyOf(*rect, point.get()) : std::nullopt;
    if (!key) return -1;
    const auto found = _tileIds.find(*key);
    return found == _tileIds.end() ? -1 : found->second;
}

bool TileSheetData::containsTileRect(const native::RectanglePtr& rect, const native::PointPtr& point) {
    return getTileRectID(rect, point) >= 0;
}

int TileSheetData::addTileRect(const native::RectanglePtr& rect, const native::PointPtr& point) {
    const int existing = getTileRectID(rect, point);
    // An id already held is returned unchanged; a null rect also stops here, with the -1 from the
    // lookup.
    if (existing >= 0 || !rect) return existing;
    // A destroyed record has no tile sheet to number the tile in.
    if (!tileSheet) return -1;
    tileSheet->addTileRect(*rect, point.get());
    pairsData.push_back(std::make_shared<RectanglePointPair>(rect, point));
    // The new id is the pair's index: the fourth rectangle added gets 3.
    const int id = static_cast<int>(pairsData.size()) - 1;
    // emplace keeps an existing entry, so the table holds a key's first id; a NaN rectangle is
    // still numbered but never found by value, so each add of it gets a new id.
    if (const std::optional<TileKey> key = keyOf(*rect, point.get())) _tileIds.emplace(*key, id);
    return id;
}

std::string TileSheetData::getKeyforSpriteFrameData(int width, int height, int startX, int startY, int endX,
                                                    int endY, int xSpacing, int ySpacing, double pointX,
                                                    double pointY) {
    // Integers are printed plainly and the two centre values through rt::numberToString, all
    // joined by underscores: 16, 16, 0, 0, 64, 32, 0, 0 and then the centres gives
    // "16_16_0_0_64_32_0_0_" followed by the two printed centres.
    return std::to_string(width) + "_" + std::to_string(height) + "_" + std::to_string(startX) + "_" +
           std::to_string(startY) + "_" + std::to_string(endX) + "_" + std::to_string(endY) + "_" +
           std::to_string(xSpacing) + "_" + std::to_string(ySpacing) + "_" + rt::numberToString(pointX) + "_" +
           rt::numberToString(pointY);
}

bool TileSheetData::containsSpriteFrameData(int width, int height, int startX, int startY, int endX, int endY,
                                            int xSpacing, int ySpacing, double pointX, double pointY) {
    // Keys are built from resolved values, so ends of 0 here do not find a set that
    // addSpriteFramesData stored after replacing its zero ends with the bitmap's size.
    return gxSpriteFrames.count(getKeyforSpriteFrameData(width, height, startX, startY, endX, endY, xSpacing,
                                                         ySpacing, pointX, pointY)) > 0;
}

GxSpriteFramesPtr TileSheetData::addSpriteFramesData(int frameWidth, int frameHeight, const native::PointPtr& origin,
                                                     int startX, int startY, int endX, int endY, int xSpacing,
                                                     int ySpacing) {
    // A destroyed record has no sheet and so no bitmap, and zero ends then stay 0.
    const native::BitmapDataPtr bitmap = tileSheet ? tileSheet->get_bitmap() : nullptr;
    if (endX == 0 && bitmap) endX = bitmap->get_width();
    if (endY == 0 && bitmap) endY = bitmap->get_height();
    // Without an origin each frame is centred on its middle: a 16 x 24 frame gets 8, 12.
    const double pointX = origin ? origin->x : frameWidth * 0.5;
    const double pointY = origin ? origin->y : frameHeight * 0.5;

    const std::string key =
        getKeyforSpriteFrameData(frameWidth, frameHeight, startX, startY, endX, endY, xSpacing, ySpacing, pointX, pointY);
    // Equal calls share one GxSpriteFrames object rather than cutting the region again.
    if (auto it = gxSpriteFrames.find(key); it != gxSpriteFrames.end()) return it->second;

    // Spacing is the gap after each frame: 16-pixel frames with a spacing of 2 start every 18
    // pixels.
    const int stepX = frameWidth + xSpacing;
    const int stepY = frameHeight + ySpacing;
    // A zero step divides to infinity or NaN, which rt::toInt turns into 0: no frames.
    const int rows = rt::toInt((endY - startY) / static_cast<double>(stepY));
    const int columns = rt::toInt((endX - startX) / static_cast<double>(stepX));

    auto frames = std::make_shared<GxSpriteFrames>(frameWidth, frameHeight, startX, startY, endX, endY, xSpacing,
                                                   ySpacing, pointX, pointY);
    // One centre object is shared by every pair of the set, and it is the caller's origin itself
    // when one is given.
    const native::PointPtr centre = origin ? origin : std::make_shared<native::Point>(pointX, pointY);
    for (int r = 0; r < rows; ++r)
        for (int col = 0; col < columns; ++col) {
            // Row by row, left to right: with a step of 18, column 2 of row 1 starts at startX +
            // 36, startY + stepY.
            auto rect = std::make_shared<native::Rectangle>(startX + col * stepX, startY + r * stepY, frameWidth,
                                                            frameHeight);
            // A rectangle and centre already registered, for example by an overlapping set, keep
            // their id, so a set's ids need not be new or consecutive.
            frames->frameIDs.push_back(addTileRect(rect, centre));
        }
    // Half the frame count: 10 frames give 5.
    frames->halfFrameNumber = rt::toInt(frames->frameIDs.size() * 0.5);
    // Stored under the resolved key, so a later call that passes ends equal to the bitmap's size
    // finds the same set.
    gxSpriteFrames[key] = frames;
    return frames;
}
