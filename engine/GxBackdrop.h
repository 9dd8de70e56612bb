#pragma once
#include <memory>
#include <vector>

#include "engine/GxObject.h"
#include "platform/geom/Point.h"
#include "runtime/Dynamic.h"

class GxBackdrop;
using GxBackdropPtr = std::shared_ptr<GxBackdrop>;

// Copies of one graphic laid edge to edge, repeating horizontally, vertically or both, moving with each camera's
// scroll at the backdrop's scroll factor. The copies' offsets are worked out once at construction (enough of them
// to span one period plus the game's size on a repeating axis); each draw finds where the first copy lands for a
// camera and appends one quad per copy, all of one whole-graphic tile.
class GxBackdrop : public GxObject {
public:
    // Graphic: an asset id, a graphic class or a bitmap. A graphic the cache cannot give, or one without pixels,
    // is refused with a warning: no copies, nothing drawn.
    explicit GxBackdrop(const rt::Dynamic& Graphic, double ScrollX = 1, double ScrollY = 1, bool RepeatX = true,
                        bool RepeatY = true);

    native::PointPtr _ppoint;  // screen position of the first copy for the last camera drawn
    int _scrollW = 0;
    int _scrollH = 0;
    bool _repeatX = false;
    bool _repeatY = false;
    int _tileID = 0;
    std::vector<double> _tileInfo;  // x then y offset of each copy from the first, row by row
    int _numTiles = 0;

    void updateFrameData() override;
    void draw() override;
    void destroy() override;
};
