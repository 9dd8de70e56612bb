/*
 * Follows one finger. A stage position is turned into game-object coordinates in
 * _globalScreenPosition, then projected through the main camera into the whole-pixel screenX and
 * screenY and the world x and y. The state code is aged by update and zeroed by deactivate and
 * reset, so the touch manager can hand the object to another finger. After destroy,
 * updateTouchPosition and updateCursor return at once and getScreenPosition throws.
 */
#include "engine/system/input/GxTouch.h"

#include <cmath>

#include "engine/GxCamera.h"
#include "engine/GxG.h"
#include "engine/GxGame.h"
#include "engine/system/input/GxInputStates.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "runtime/Numbers.h"

RT_CLASS(GxTouch, GxPoint, "engine.system.input.GxTouch") {
    c.field("screenX", &GxTouch::screenX)
        .field("screenY", &GxTouch::screenY)
        .field("_current", &GxTouch::_current)
        .field("_last", &GxTouch::_last)
        .property("touchPointID", &GxTouch::get_touchPointID)
        .method("isActive", &GxTouch::isActive)
        .method("pressed", &GxTouch::pressed)
        .method("justPressed", &GxTouch::justPressed)
        .method("justReleased", &GxTouch::justReleased);
}

GxTouch::GxTouch(double X, double Y, int PointID) : GxPoint(0, 0) {
    _point = std::make_shared<GxPoint>();
    _globalScreenPosition = std::make_shared<GxPoint>();
    _flashPoint = std::make_shared<native::Point>();
    // The three holders must exist before this call, which writes _flashPoint and
    // _globalScreenPosition; without a camera, x and y stay at the base's 0.
    GxTouch::updateTouchPosition(X, Y);
    _touchPointID = PointID;
}

void GxTouch::deactivate() {
    _current = 0;
    _last = 0;
}

void GxTouch::reset(double X, double Y, int PointID) {
    updateTouchPosition(X, Y);
    _touchPointID = PointID;
    _current = 0;
    _last = 0;
}

GxPointPtr GxTouch::getScreenPosition(std::shared_ptr<GxCamera> Camera, GxPointPtr Point) {
    if (!_globalScreenPosition) throw rt::Exception("GxTouch.getScreenPosition: the touch was destroyed.");
    if (!Camera) Camera = GxG::camera;
    if (!Camera) throw rt::Exception("GxTouch.getScreenPosition: there is no camera.");
    return Camera->viewPointOf(*_globalScreenPosition, std::move(Point));
}

GxPointPtr GxTouch::getWorldPosition(std::shared_ptr<GxCamera> Camera, GxPointPtr Point) {
    if (!Camera) Camera = GxG::camera;
    // The view position goes into the shared _point, which updateCursor also overwrites; only the
    // world result lands in the caller's Point.
    getScreenPosition(Camera, _point);
    return Camera->worldPointOf(*_point, std::move(Point));
}

void GxTouch::updateCursor() {
    const std::shared_ptr<GxCamera> camera = GxG::camera;
    if (!camera || !_globalScreenPosition) return;
    camera->viewPointOf(*_globalScreenPosition, _point);
    // Floored, so -0.3 becomes -1, and x and y build on these whole pixels: a view x of 12.7 with
    // a scroll of 100 gives screenX 12 and x 112.
    screenX = rt::toInt(std::floor(_point->x));
    screenY = rt::toInt(std::floor(_point->y));
    x = screenX + camera->scroll->x;
    y = screenY + camera->scroll->y;
}

void GxTouch::updateTouchPosition(double X, double Y) {
    if (!_flashPoint) return;  // destroyed
    _flashPoint->setTo(X, Y);
    // Without a game object on the stage, stage and game coordinates are the same.
    if (const GxGame* game = GxG::_game) _flashPoint = game->globalToLocal(*_flashPoint);
    // _flashPoint may now be the object that globalToLocal returned rather than the one set above.
    _globalScreenPosition->copyFromFlash(_flashPoint);
    updateCursor();
}

void GxTouch::update() { GxInputStates::age(_current, _last); }

void GxTouch::destroy() {
    _point = nullptr;
    _globalScreenPosition = nullptr;
    _flashPoint = nullptr;
}
