#pragma once
#include <memory>

#include "engine/GxObject.h"
#include "engine/GxPoint.h"
#include "engine/plugin/brontavelix/GxExtendedSprite.h"

class Enemy;
using EnemyPtr = std::shared_ptr<Enemy>;

// One of the level's opponents, of kind 0, 1 or 2 (image, speed, shot and death sound by kind). It wanders from one
// random destination to the next, fires every 2 s once the level has started, flashes and turns away when hit and
// dies on its third hit in a burst of gibs, adding one to the score. Made through create, which starts its motion.
class Enemy : public GxExtendedSprite {
    struct Key {
        explicit Key() = default;
    };

public:
    // Throws for a kind other than 0, 1 or 2.
    static EnemyPtr create(int kind = 0);
    Enemy(Key, int kind);

    GxPointPtr ptDest;      // current destination
    int pv = 3;             // lives
    double timerFire = 0.8; // seconds until the next shot
    bool isHit = false;     // in the hit phase
    int timer = 0;          // frames updated
    int speed = 0;          // pixels per second of the kind
    int type = 0;           // the kind

    void kill() override;
    void postUpdate() override;
    void update() override;

    // Notified for each player bullet overlapping this enemy: costs a life and ends the bullet. Throws when the
    // second object is not a bullet.
    virtual void collideBullet(const GxObjectPtr& enemy, const GxObjectPtr& bullet);
    virtual void stopHit();
    virtual void getPtDest();
    virtual void placeAt(double X, double Y);
    virtual void angleTween2();
    virtual void angleTween1();

private:
    EnemyPtr self() { return std::static_pointer_cast<Enemy>(shared_from_this()); }
    // The image, animations, tint, box and motion of the kind; needs the enemy owned by a shared_ptr.
    void build();
    // Death: off the level's enemy group, one enemy less to kill, one more point, the kind's sound and the gibs.
    void die();
};
