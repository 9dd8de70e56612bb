#pragma once
#include <memory>
#include <string>

#include "engine/GxPoint.h"
#include "platform/geom/Point.h"

class GxCamera;

// One finger on a touch screen. As a point, x and y are the finger's position in the main camera's world; it also
// keeps the position on the screen, converts it for any camera, and holds the finger's state code (2 just pressed,
// 1 held, 0 up, -1 just released). The touch manager reuses retired touches for new fingers.
class GxTouch : public GxPoint {
public:
    // A touch of the finger `id` at stage position (X, Y).
    explicit GxTouch(double X = 0, double Y = 0, int PointID = 0);

    int _touchPointID = 0;
    int screenX = 0;  // position in the main camera's view, in whole pixels
    int screenY = 0;
    int _current = 0;
    int _last = 0;
    GxPointPtr _point;
    GxPointPtr _globalScreenPosition;  // position relative to the game object
    std::shared_ptr<native::Point> _flashPoint;

    virtual bool isActive() const { return _current != 0; }
    virtual bool justReleased() const { return _current == -1; }
    virtual bool justPressed() const { return _current == 2; }
    virtual bool pressed() const { return _current > 0; }
    virtual void deactivate();
    // Takes the touch over for another finger, with its codes up.
    virtual void reset(double X, double Y, int PointID);
    // The finger in a camera's view (the main camera by default), unrounded, into Point (a new one by default).
    virtual GxPointPtr getScreenPosition(std::shared_ptr<GxCamera> Camera = nullptr, GxPointPtr Point = nullptr);
    // The finger in a camera's world: its view position plus the camera's scroll.
    virtual GxPointPtr getWorldPosition(std::shared_ptr<GxCamera> Camera = nullptr, GxPointPtr Point = nullptr);
    // Works out screenX, screenY, x and y for the main camera.
    virtual void updateCursor();
    // Moves the touch to a stage position.
    virtual void updateTouchPosition(double X, double Y);
    // Ages the state code once per step.
    virtual void update();
    virtual int get_touchPointID() const { return _touchPointID; }
    // Drops the positions; the touch is not used afterwards.
    virtual void destroy();

    std::string toString() const override { return "GxTouch"; }
};

using GxTouchPtr = std::shared_ptr<GxTouch>;
