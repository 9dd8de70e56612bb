#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/system/layer/GxSpriteFrames.h"
#include "engine/system/layer/RectanglePointPair.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Tilesheet.h"
#include "runtime/Object.h"

class TileSheetData;
using TileSheetDataPtr = std::shared_ptr<TileSheetData>;

// One platform tile sheet per atlas bitmap, with the rectangles registered in it (an equal rectangle and centre get
// the id they already have, compared as they were when registered) and the frame lists cut from it. A global registry holds every record; it is emptied
// on every state switch and game reset.
class TileSheetData : public rt::Object {
public:
    explicit TileSheetData(native::TilesheetPtr tileSheet) : tileSheet(std::move(tileSheet)) {}

    native::TilesheetPtr tileSheet;
    // The index of a pair is its tile id in tileSheet: both lists grow together.
    std::vector<RectanglePointPairPtr> pairsData;
    std::map<std::string, GxSpriteFramesPtr> gxSpriteFrames;

    inline static std::vector<TileSheetDataPtr> tileSheetData;
    // Tile-drawing calls made by the cameras in the current frame.
    inline static int _DRAWCALLS = 0;

    // Bitmaps are compared by identity with the bitmap each record's tile sheet was made from.
    static bool containsTileSheet(const native::BitmapDataPtr& bitmap);
    static TileSheetDataPtr getTileSheet(const native::BitmapDataPtr& bitmap);
    // The record for the bitmap, made and registered when there is none.
    static TileSheetDataPtr addTileSheet(const native::BitmapDataPtr& bitmap);
    // Unregisters (the last record takes its place) and destroys the record; one not registered is left alone.
    static void removeTileSheet(const TileSheetDataPtr& record);
    static void clear();

    virtual void destroy();
    // The id of the first pair with an equal rectangle and an equal point (or both points absent); -1 when none.
    virtual int getTileRectID(const native::RectanglePtr& rect, const native::PointPtr& point);
    virtual bool containsTileRect(const native::RectanglePtr& rect, const native::PointPtr& point);
    virtual int addTileRect(const native::RectanglePtr& rect, const native::PointPtr& point = nullptr);
    virtual std::string getKeyforSpriteFrameData(int width, int height, int startX, int startY, int endX, int endY,
                                                 int xSpacing, int ySpacing, double pointX, double pointY);
    virtual bool containsSpriteFrameData(int width, int height, int startX, int startY, int endX, int endY,
                                         int xSpacing, int ySpacing, double pointX, double pointY);
    // Cuts the region (endX / endY of 0: the bitmap's width / height) into frames of the size, row by row, each
    // centred on the origin or, without one, on the frame's middle. Frame sets are cached by their ten values.
    virtual GxSpriteFramesPtr addSpriteFramesData(int frameWidth, int frameHeight,
                                                  const native::PointPtr& origin = nullptr, int startX = 0,
                                                  int startY = 0, int endX = 0, int endY = 0, int xSpacing = 0,
                                                  int ySpacing = 0);

private:
    // A rectangle and its centre by value. Fonts and frame sets register tens of thousands of tiles, each after a
    // look for an equal one: the look goes through this table instead of along the list.
    struct TileKey {
        double x, y, width, height;
        bool hasPoint;
        double pointX, pointY;
        bool operator==(const TileKey&) const = default;
    };
    struct TileKeyHash {
        std::size_t operator()(const TileKey& key) const;
    };
    // The key of a pair; none when a value is NaN, which equals nothing.
    static std::optional<TileKey> keyOf(const native::Rectangle& rect, const native::Point* point);
    std::unordered_map<TileKey, int, TileKeyHash> _tileIds;  // the first id of every key
};
