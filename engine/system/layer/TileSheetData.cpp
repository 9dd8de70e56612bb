#include "engine/system/layer/TileSheetData.h"

#include <algorithm>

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
bool madeFrom(const TileSheetDataPtr& record, const native::BitmapDataPtr& bitmap) {
    return record && record->tileSheet && record->tileSheet->get_bitmap() == bitmap;
}

bool samePoint(const native::PointPtr& a, const native::PointPtr& b) {
    if (!a || !b) return !a && !b;
    return a->x == b->x && a->y == b->y;
}
}  // namespace

bool TileSheetData::containsTileSheet(const native::BitmapDataPtr& bitmap) { return getTileSheet(bitmap) != nullptr; }

TileSheetDataPtr TileSheetData::getTileSheet(const native::BitmapDataPtr& bitmap) {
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
    if (it == tileSheetData.end()) return;
    *it = tileSheetData.back();
    tileSheetData.pop_back();
    record->destroy();
}

void TileSheetData::clear() {
    std::vector<TileSheetDataPtr> records = std::move(tileSheetData);
    tileSheetData = {};
    for (const TileSheetDataPtr& record : records)
        if (record) record->destroy();
}

void TileSheetData::destroy() {
    tileSheet = nullptr;
    for (const RectanglePointPairPtr& pair : pairsData)
        if (pair) pair->destroy();
    pairsData.clear();
    for (auto& [key, frames] : gxSpriteFrames)
        if (frames) frames->destroy();
    gxSpriteFrames.clear();
}

int TileSheetData::getTileRectID(const native::RectanglePtr& rect, const native::PointPtr& point) {
    if (!rect) return -1;
    for (std::size_t i = 0; i < pairsData.size(); ++i) {
        const native::RectanglePtr& r = pairsData[i]->rect;
        if (r && r->equals(*rect) && samePoint(pairsData[i]->point, point)) return static_cast<int>(i);
    }
    return -1;
}

bool TileSheetData::containsTileRect(const native::RectanglePtr& rect, const native::PointPtr& point) {
    return getTileRectID(rect, point) >= 0;
}

int TileSheetData::addTileRect(const native::RectanglePtr& rect, const native::PointPtr& point) {
    const int existing = getTileRectID(rect, point);
    if (existing >= 0 || !rect) return existing;
    // A destroyed record has no tile sheet to number the tile in.
    if (!tileSheet) return -1;
    tileSheet->addTileRect(*rect, point.get());
    pairsData.push_back(std::make_shared<RectanglePointPair>(rect, point));
    return static_cast<int>(pairsData.size()) - 1;
}

std::string TileSheetData::getKeyforSpriteFrameData(int width, int height, int startX, int startY, int endX,
                                                    int endY, int xSpacing, int ySpacing, double pointX,
                                                    double pointY) {
    return std::to_string(width) + "_" + std::to_string(height) + "_" + std::to_string(startX) + "_" +
           std::to_string(startY) + "_" + std::to_string(endX) + "_" + std::to_string(endY) + "_" +
           std::to_string(xSpacing) + "_" + std::to_string(ySpacing) + "_" + rt::numberToString(pointX) + "_" +
           rt::numberToString(pointY);
}

bool TileSheetData::containsSpriteFrameData(int width, int height, int startX, int startY, int endX, int endY,
                                            int xSpacing, int ySpacing, double pointX, double pointY) {
    return gxSpriteFrames.count(getKeyforSpriteFrameData(width, height, startX, startY, endX, endY, xSpacing,
                                                         ySpacing, pointX, pointY)) > 0;
}

GxSpriteFramesPtr TileSheetData::addSpriteFramesData(int frameWidth, int frameHeight, const native::PointPtr& origin,
                                                     int startX, int startY, int endX, int endY, int xSpacing,
                                                     int ySpacing) {
    const native::BitmapDataPtr bitmap = tileSheet ? tileSheet->get_bitmap() : nullptr;
    if (endX == 0 && bitmap) endX = bitmap->get_width();
    if (endY == 0 && bitmap) endY = bitmap->get_height();
    const double pointX = origin ? origin->x : frameWidth * 0.5;
    const double pointY = origin ? origin->y : frameHeight * 0.5;

    const std::string key =
        getKeyforSpriteFrameData(frameWidth, frameHeight, startX, startY, endX, endY, xSpacing, ySpacing, pointX, pointY);
    if (auto it = gxSpriteFrames.find(key); it != gxSpriteFrames.end()) return it->second;

    const int stepX = frameWidth + xSpacing;
    const int stepY = frameHeight + ySpacing;
    // A zero step divides to infinity or NaN, which rt::toInt turns into 0: no frames.
    const int rows = rt::toInt((endY - startY) / static_cast<double>(stepY));
    const int columns = rt::toInt((endX - startX) / static_cast<double>(stepX));

    auto frames = std::make_shared<GxSpriteFrames>(frameWidth, frameHeight, startX, startY, endX, endY, xSpacing,
                                                   ySpacing, pointX, pointY);
    const native::PointPtr centre = origin ? origin : std::make_shared<native::Point>(pointX, pointY);
    for (int r = 0; r < rows; ++r)
        for (int col = 0; col < columns; ++col) {
            auto rect = std::make_shared<native::Rectangle>(startX + col * stepX, startY + r * stepY, frameWidth,
                                                            frameHeight);
            frames->frameIDs.push_back(addTileRect(rect, centre));
        }
    frames->halfFrameNumber = rt::toInt(frames->frameIDs.size() * 0.5);
    gxSpriteFrames[key] = frames;
    return frames;
}
