#pragma once
#include <memory>

#include "platform/display/BitmapData.h"

class GxCamera;
class GxGroup;
class GxSprite;

// Exact pixel tests between sprites and between a point and a sprite, and invisible walls around a camera's view.
// Static only.
class GxCollision {
public:
    GxCollision() = delete;

    static constexpr int CAMERA_WALL_OUTSIDE = 0;
    static constexpr int CAMERA_WALL_INSIDE = 1;

    // The overlap image of the last pixelPerfectCheck that built one: red where only the contact is solid, cyan
    // where both are.
    inline static native::BitmapDataPtr debug = std::make_shared<native::BitmapData>(1, 1, false);

    // Whether some pixel is visible (alpha at least AlphaTolerance) in both sprites' current frames at the same
    // place on the camera's screen (null: the main camera).
    static bool pixelPerfectCheck(const std::shared_ptr<GxSprite>& Contact, const std::shared_ptr<GxSprite>& Target,
                                  int AlphaTolerance = 255, std::shared_ptr<GxCamera> Camera = nullptr);
    // Whether the target's current frame has a visible pixel at the world point.
    static bool pixelPerfectPointCheck(int PointX, int PointY, const std::shared_ptr<GxSprite>& Target,
                                       int AlphaTolerance = 255);
    // Four immovable tile blocks (left, right, top, bottom) just outside or along the inside of the view; an unknown
    // placement gives an empty group.
    static std::shared_ptr<GxGroup> createCameraWall(const std::shared_ptr<GxCamera>& Camera, int Placement,
                                                     int Thickness, bool AdjustWorldBounds = false);
};
