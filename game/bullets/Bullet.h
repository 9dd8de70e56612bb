#pragma once
#include <memory>
#include <string>

#include "engine/GxPoint.h"
#include "engine/GxSprite.h"
#include "engine/plugin/brontavelix/GxExtendedSprite.h"

class Bullet;
using BulletPtr = std::shared_ptr<Bullet>;

// A pooled shot: made not existing, it flies from the firing point towards a target at its weapon's speed once
// fired, and returns to its pool (stops existing) when it has gone farther than its weapon's range or hits.
class Bullet : public GxExtendedSprite {
public:
    // The subclass gives its image and tint; its factory then calls build.
    Bullet(const std::string& image, int color);

    GxPointPtr start;     // the firing point
    int speed = 0;        // pixels per second for this shot
    int range = 0;        // pixels from the firing point for this shot
    int weapon = 0;       // weapon index of this shot
    GxPointPtr target;    // the point aimed at
    std::string imgString;
    int colorBullet = 0;
    int timer = 0;        // updates since the last fire

    void update() override;
    // Back to the pool.
    virtual void end();
    // Sends the bullet from (x, y) at the target with the speed and range of the weapon (and its spread), one step
    // ahead at once; hidden until its first update. The shooter is not used.
    virtual void fire(double x, double y, const GxPointPtr& target, int weapon, const GxSpritePtr& shooter);

protected:
    // Loads the image in 25 x 25 frames with a 10 x 10 box in their middle, tinted, not existing. Needs the bullet
    // owned by a shared_ptr.
    void build();
};
