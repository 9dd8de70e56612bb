/*
 * Static helpers that measure distance and angle from a sprite to another sprite, a point, the
 * mouse or a touch, and set the sprite's velocity or acceleration toward that target.
 * Sprite-to-sprite and sprite-to-point measures start from x plus origin; mouse and touch targets
 * use screen coordinates, and angles to them start from the object's position shifted by the
 * camera scroll. The move operations set velocity directly, optionally choosing the speed that
 * covers the distance in maxTime milliseconds; the accelerate operations zero velocity, set
 * acceleration and cap maxVelocity.
 */
#include "engine/plugin/brontavelix/GxVelocity.h"

#include <cmath>

#include "engine/GxCamera.h"
#include "engine/GxG.h"
#include "engine/plugin/brontavelix/GxMath.h"
#include "engine/system/input/GxMouse.h"
#include "runtime/ClassInfo.h"
#include "runtime/Numbers.h"

namespace {
constexpr double PI = 3.141592653589793;

// The reflected move operations read a missing or null speed as the default 60.
int speedOr60(const rt::Dynamic& speed) { return speed.isNull() ? 60 : speed.asInt(); }
}  // namespace

RT_CLASS(GxVelocity, void, "engine.plugin.brontavelix.GxVelocity") {
    c.staticMethod("distanceBetween", &GxVelocity::distanceBetween)
        .staticMethod("distanceToPoint", &GxVelocity::distanceToPoint)
        .staticMethod("angleBetween", &GxVelocity::angleBetween)
        .staticMethod("angleBetweenPoint", &GxVelocity::angleBetweenPoint)
        .staticMethod("velocityFromAngle", &GxVelocity::velocityFromAngle)
        .staticMethod("velocityFromFacing", &GxVelocity::velocityFromFacing)
        .staticMethod("moveTowardsObject",
                      +[](GxSpritePtr source, GxSpritePtr dest, rt::Dynamic speed, int maxTime) {
                          GxVelocity::moveTowardsObject(source, dest, speedOr60(speed), maxTime);
                      })
        .staticMethod("moveTowardsPoint",
                      +[](GxSpritePtr source, GxPointPtr target, rt::Dynamic speed, int maxTime) {
                          GxVelocity::moveTowardsPoint(source, target, speedOr60(speed), maxTime);
                      })
        .staticMethod("moveTowardsMouse",
                      +[](GxSpritePtr source, rt::Dynamic speed, int maxTime) {
                          GxVelocity::moveTowardsMouse(source, speedOr60(speed), maxTime);
                      })
        .staticMethod("accelerateTowardsObject", &GxVelocity::accelerateTowardsObject)
        .staticMethod("accelerateTowardsPoint", &GxVelocity::accelerateTowardsPoint)
        .staticMethod("accelerateTowardsMouse", &GxVelocity::accelerateTowardsMouse)
        .staticMethod("distanceToMouse", &GxVelocity::distanceToMouse)
        .staticMethod("angleBetweenMouse", &GxVelocity::angleBetweenMouse)
        .staticMethod("distanceToTouch", &GxVelocity::distanceToTouch)
        .staticMethod("angleBetweenTouch", &GxVelocity::angleBetweenTouch)
        .staticMethod("moveTowardsTouch",
                      +[](GxSpritePtr source, GxTouchPtr touch, rt::Dynamic speed, int maxTime) {
                          GxVelocity::moveTowardsTouch(source, touch, speedOr60(speed), maxTime);
                      })
        .staticMethod("accelerateTowardsTouch", &GxVelocity::accelerateTowardsTouch);
}

// Distance runs from a's origin point and is truncated by rt::toInt after GxMath's approximate
// root: dx 3 and dy 4 give 5.
int GxVelocity::distanceFrom(const GxSpritePtr& a, double x, double y) {
    const double dx = a->x + a->origin->x - x;
    const double dy = a->y + a->origin->y - y;
    return rt::toInt(GxMath::sqrt(dx * dx + dy * dy));
}

// Uses the standard library's atan2, not GxMath's approximation; radians unless asDegrees, so a
// target straight along +y from the start gives about 1.5708, or 90.
double GxVelocity::angleFrom(double startX, double startY, double targetX, double targetY, bool asDegrees) {
    const double angle = std::atan2(targetY - startY, targetX - startX);
    return asDegrees ? angle * (180 / PI) : angle;
}

// The object's position is shifted by the camera scroll times its own scroll factor to place it in
// screen coordinates beside the pointer; this needs GxG::camera and uses a->x without the origin.
double GxVelocity::angleFromScreenPosition(const GxObjectPtr& a, double targetX, double targetY, bool asDegrees) {
    const GxPointPtr& scroll = GxG::camera->scroll;
    return angleFrom(a->x - scroll->x * a->scrollFactor->x, a->y - scroll->y * a->scrollFactor->y, targetX, targetY,
                     asDegrees);
}

int GxVelocity::distanceBetween(const GxSpritePtr& a, const GxSpritePtr& b) {
    return distanceFrom(a, b->x + b->origin->x, b->y + b->origin->y);
}

int GxVelocity::distanceToPoint(const GxSpritePtr& a, const GxPointPtr& target) {
    return distanceFrom(a, target->x, target->y);
}

int GxVelocity::distanceToMouse(const GxSpritePtr& a) {
    return distanceFrom(a, GxG::mouse->screenX, GxG::mouse->screenY);
}

int GxVelocity::distanceToTouch(const GxSpritePtr& a, const GxTouchPtr& touch) {
    return distanceFrom(a, touch->screenX, touch->screenY);
}

// Both ends are origin points, so the angle runs between the sprites' pivots rather than their
// corners.
double GxVelocity::angleBetween(const GxSpritePtr& a, const GxSpritePtr& b, bool asDegrees) {
    return angleFrom(a->x + a->origin->x, a->y + a->origin->y, b->x + b->origin->x, b->y + b->origin->y, asDegrees);
}

double GxVelocity::angleBetweenPoint(const GxSpritePtr& a, const GxPointPtr& target, bool asDegrees) {
    return angleFrom(a->x + a->origin->x, a->y + a->origin->y, target->x, target->y, asDegrees);
}

double GxVelocity::angleBetweenMouse(const GxObjectPtr& a, bool asDegrees) {
    return angleFromScreenPosition(a, GxG::mouse->screenX, GxG::mouse->screenY, asDegrees);
}

double GxVelocity::angleBetweenTouch(const GxObjectPtr& a, const GxTouchPtr& touch, bool asDegrees) {
    return angleFromScreenPosition(a, touch->screenX, touch->screenY, asDegrees);
}

// The angle is in degrees and each component is truncated: 45 at speed 10 gives (7, 7), and 90 at
// speed 100 gives (0, 100) since the tiny cosine truncates to 0.
GxPointPtr GxVelocity::velocityFromAngle(int angle, int speed) {
    const double a = (PI / 180) * angle;
    return std::make_shared<GxPoint>(rt::toInt(std::cos(a) * speed), rt::toInt(std::sin(a) * speed));
}

GxPointPtr GxVelocity::velocityFromFacing(const GxSpritePtr& parent, int speed) {
    int angle = 0;
    // UP maps to -90, so speed 50 gives (0, -50).
    switch (parent->get_facing()) {
        case GxObject::LEFT: angle = 180; break;
        case GxObject::UP: angle = -90; break;
        case GxObject::DOWN: angle = 90; break;
        default: break;  // RIGHT, and any other value, points right
    }
    return velocityFromAngle(angle, speed);
}

// The speed that covers distance in maxTime milliseconds: 300 pixels in 1500 ms gives 200. Callers
// reach it only with maxTime above 0.
int GxVelocity::timedSpeed(int distance, int maxTime) { return rt::toInt(distance / (maxTime / 1000.0)); }

// angle is in radians here, and unlike accelerateAlong the components keep their fractions.
void GxVelocity::moveAlong(const GxSpritePtr& source, double angle, int speed) {
    source->velocity->x = std::cos(angle) * speed;
    source->velocity->y = std::sin(angle) * speed;
}

void GxVelocity::moveTowardsObject(const GxSpritePtr& source, const GxSpritePtr& dest, int speed, int maxTime) {
    // A positive maxTime replaces the given speed entirely with one derived from the current
    // distance.
    if (maxTime > 0) speed = timedSpeed(distanceBetween(source, dest), maxTime);
    moveAlong(source, angleBetween(source, dest), speed);
}

void GxVelocity::moveTowardsPoint(const GxSpritePtr& source, const GxPointPtr& target, int speed, int maxTime) {
    if (maxTime > 0) speed = timedSpeed(distanceToPoint(source, target), maxTime);
    moveAlong(source, angleBetweenPoint(source, target), speed);
}

void GxVelocity::moveTowardsMouse(const GxSpritePtr& source, int speed, int maxTime) {
    if (maxTime > 0) speed = timedSpeed(distanceToMouse(source), maxTime);
    moveAlong(source, angleBetweenMouse(source), speed);
}

void GxVelocity::moveTowardsTouch(const GxSpritePtr& source, const GxTouchPtr& touch, int speed, int maxTime) {
    if (maxTime > 0) speed = timedSpeed(distanceToTouch(source, touch), maxTime);
    moveAlong(source, angleBetweenTouch(source, touch), speed);
}

void GxVelocity::accelerateAlong(const GxSpritePtr& source, double angle, int speed, int xSpeedMax, int ySpeedMax) {
    // Velocity is zeroed first so the sprite starts from rest and only the new acceleration moves
    // it; the acceleration is truncated to whole numbers, e.g. angle 0 at speed 100 gives (100,
    // 0), and maxVelocity caps each axis.
    source->velocity->x = 0;
    source->velocity->y = 0;
    source->acceleration->x = rt::toInt(std::cos(angle) * speed);
    source->acceleration->y = rt::toInt(std::sin(angle) * speed);
    source->maxVelocity->x = xSpeedMax;
    source->maxVelocity->y = ySpeedMax;
}

// The accelerate forms take no maxTime: speed is always used as the acceleration's magnitude.
void GxVelocity::accelerateTowardsObject(const GxSpritePtr& source, const GxSpritePtr& dest, int speed,
                                         int xSpeedMax, int ySpeedMax) {
    accelerateAlong(source, angleBetween(source, dest), speed, xSpeedMax, ySpeedMax);
}

void GxVelocity::accelerateTowardsPoint(const GxSpritePtr& source, const GxPointPtr& target, int speed,
                                        int xSpeedMax, int ySpeedMax) {
    accelerateAlong(source, angleBetweenPoint(source, target), speed, xSpeedMax, ySpeedMax);
}

void GxVelocity::accelerateTowardsMouse(const GxSpritePtr& source, int speed, int xSpeedMax, int ySpeedMax) {
    accelerateAlong(source, angleBetweenMouse(source), speed, xSpeedMax, ySpeedMax);
}

void GxVelocity::accelerateTowardsTouch(const GxSpritePtr& source, const GxTouchPtr& touch, int speed, int xSpeedMax,
                                        int ySpeedMax) {
    accelerateAlong(source, angleBetweenTouch(source, touch), speed, xSpeedMax, ySpeedMax);
}
