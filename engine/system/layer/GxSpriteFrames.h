#pragma once
#include <memory>
#include <vector>

#include "runtime/Object.h"

// The frames of one frame size cut from one region of a tile sheet: one tile id per frame, in frame order.
class GxSpriteFrames : public rt::Object {
public:
    GxSpriteFrames(int width, int height, int startX, int startY, int endX, int endY, int xSpacing, int ySpacing,
                   double pointX, double pointY)
        : width(width), height(height), startX(startX), startY(startY), endX(endX), endY(endY), xSpacing(xSpacing),
          ySpacing(ySpacing), pointX(pointX), pointY(pointY) {}

    int width;
    int height;
    std::vector<int> frameIDs;
    int halfFrameNumber = 0;
    int startX;
    int startY;
    int endX;  // exclusive
    int endY;  // exclusive
    int xSpacing;
    int ySpacing;
    double pointX;  // centre of every frame, from the frame's corner
    double pointY;

    virtual void destroy();
};

using GxSpriteFramesPtr = std::shared_ptr<GxSpriteFrames>;
