#pragma once
#include <memory>

#include "engine/GxObject.h"
#include "engine/GxPoint.h"
#include "engine/GxSprite.h"
#include "engine/system/input/GxTouch.h"

// Static motion helpers: distances and angles between sprites, points, the pointer and touches, and aiming an object at a
// target through its velocity or its acceleration. Never instantiated.
//
// A sprite is measured from its reference point, its rotation origin in world space (x + origin.x, y + origin.y).
// Distances are whole pixels (truncated). Angles are radians (degrees on request) from the standard arc tangent:
// 0 points right, y grows downwards, so straight up is -90 degrees. Speeds are pixels per second; time limits
// are milliseconds. The pointer variants take the angle from the object's screen position (top-left corner,
// camera scroll applied) but the distance from its reference point; so do the touch variants.
class GxVelocity {
public:
    GxVelocity() = delete;

    static int distanceBetween(const GxSpritePtr& a, const GxSpritePtr& b);
    static int distanceToPoint(const GxSpritePtr& a, const GxPointPtr& target);
    static int distanceToMouse(const GxSpritePtr& a);
    static int distanceToTouch(const GxSpritePtr& a, const GxTouchPtr& touch);

    static double angleBetween(const GxSpritePtr& a, const GxSpritePtr& b, bool asDegrees = false);
    static double angleBetweenPoint(const GxSpritePtr& a, const GxPointPtr& target, bool asDegrees = false);
    // From a's screen position to the mouse's integer screen position.
    static double angleBetweenMouse(const GxObjectPtr& a, bool asDegrees = false);
    // From a's screen position to the touch's integer screen position.
    static double angleBetweenTouch(const GxObjectPtr& a, const GxTouchPtr& touch, bool asDegrees = false);

    // Each component is the truncated product of speed and the cosine or sine of angle (degrees).
    static GxPointPtr velocityFromAngle(int angle, int speed);
    // The angle from parent's facing: LEFT 180, RIGHT 0, UP -90, DOWN 90, anything else 0.
    static GxPointPtr velocityFromFacing(const GxSpritePtr& parent, int speed);

    // Sets source's velocity towards the target. With maxTime > 0 the speed is chosen to cover the distance in
    // about maxTime milliseconds instead. Nothing else of source changes.
    static void moveTowardsObject(const GxSpritePtr& source, const GxSpritePtr& dest, int speed = 60,
                                  int maxTime = 0);
    static void moveTowardsPoint(const GxSpritePtr& source, const GxPointPtr& target, int speed = 60,
                                 int maxTime = 0);
    static void moveTowardsMouse(const GxSpritePtr& source, int speed = 60, int maxTime = 0);
    static void moveTowardsTouch(const GxSpritePtr& source, const GxTouchPtr& touch, int speed = 60,
                                 int maxTime = 0);

    // Stops source, points its acceleration at the target (components truncated) and caps its velocity.
    static void accelerateTowardsObject(const GxSpritePtr& source, const GxSpritePtr& dest, int speed,
                                        int xSpeedMax, int ySpeedMax);
    static void accelerateTowardsPoint(const GxSpritePtr& source, const GxPointPtr& target, int speed,
                                       int xSpeedMax, int ySpeedMax);
    static void accelerateTowardsMouse(const GxSpritePtr& source, int speed, int xSpeedMax, int ySpeedMax);
    static void accelerateTowardsTouch(const GxSpritePtr& source, const GxTouchPtr& touch, int speed,
                                       int xSpeedMax, int ySpeedMax);

private:
    static int distanceFrom(const GxSpritePtr& a, double x, double y);
    // The angle from a's top-left corner on the main camera's screen (scroll times scroll factor taken off).
    static double angleFromScreenPosition(const GxObjectPtr& a, double targetX, double targetY, bool asDegrees);
    static double angleFrom(double startX, double startY, double targetX, double targetY, bool asDegrees);
    // The speed that covers distance in about maxTime milliseconds.
    static int timedSpeed(int distance, int maxTime);
    static void moveAlong(const GxSpritePtr& source, double angle, int speed);
    static void accelerateAlong(const GxSpritePtr& source, double angle, int speed, int xSpeedMax, int ySpeedMax);
};
