#pragma once
#include <memory>

#include "runtime/Object.h"

class GxExtendedSprite;

// A spring that pulls a mouse-interactive sprite toward the pointer's world position: each update accelerates it by
// tension times the distance, adds gravity on y, damps by friction and moves the sprite.
class MouseSpring : public rt::Object {
public:
    // The sprite owns its spring, so the spring only refers to it.
    explicit MouseSpring(const std::weak_ptr<GxExtendedSprite>& Sprite, bool RetainVelocity = false,
                         double Tension = 0.1, double Friction = 0.95, double Gravity = 0);

    std::weak_ptr<GxExtendedSprite> sprite;
    double tension;
    double friction;
    double gravity;
    bool retainVelocity;  // kept for the caller; the spring itself does not read it
    double vx = 0;
    double vy = 0;
    double dx = 0;
    double dy = 0;
    double ax = 0;
    double ay = 0;

    // All motion values back to 0.
    virtual void reset();
    virtual void update();
};

using MouseSpringPtr = std::shared_ptr<MouseSpring>;
