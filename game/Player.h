#pragma once
#include <memory>

#include "engine/GxObject.h"
#include "engine/GxPoint.h"
#include "engine/plugin/brontavelix/GxExtendedSprite.h"

class Player;
using PlayerPtr = std::shared_ptr<Player>;

// The figure the user steers with the keyboard (W/A/S/D, Z/Q/S/D or the arrows) and fires with the mouse. It moves
// with its own inertia (a fixed acceleration per frame and held direction, a friction factor per frame, nothing
// scaled by time), stays inside the screen, fires G::weapon on a frame-counted delay, loses a heart per enemy bullet
// with a short hit phase that absorbs further bullets, and ends the run when the hearts are gone. Made through
// create, which starts its pulse and rocking.
class Player : public GxExtendedSprite {
    struct Key {
        explicit Key() = default;
    };

public:
    static PlayerPtr create();
    explicit Player(Key);

    bool isUp = false;
    bool isRight = false;
    bool isDown = false;
    bool isLeft = false;
    double MAX_SPEED = 0;
    double ACCEL = 0;       // speed added per frame and held direction
    double FRICTION = 0;    // factor applied to the speed every frame
    GxPointPtr speed;       // pixels per frame
    int timerFire = 0;      // frames until a shot is allowed (at 0 or below)
    bool isHit = false;     // in the hit phase
    bool isFiring = false;  // a shot was fired less than 0.15 s ago
    int timer = 0;          // frames updated so far

    void kill() override;
    void postUpdate() override;
    void update() override;

    virtual void stopFire();
    // Direction flags from the keys, then single shots on release and automatic fire while the button is held.
    virtual void checkInput();
    virtual void move();
    // Leaves the level for the score screen.
    virtual void changeWorld();
    // Notified for each overlapping enemy bullet: the bullet ends, and outside the hit phase a heart is lost. Throws
    // when the second object is not a bullet.
    virtual void collideBullet(const GxObjectPtr& player, const GxObjectPtr& bullet);
    virtual void checkCollide();
    virtual void stopHit();
    virtual void angleTween2();
    virtual void angleTween1();

private:
    PlayerPtr self() { return std::static_pointer_cast<Player>(shared_from_this()); }
    // The image, animations, tint, box and motion; needs the player owned by a shared_ptr.
    void build();
    // Whether G::weapon fires automatically while the button is held (its fire mode is 1).
    static bool automaticWeapon();
    // Whether the running level is ending.
    static bool levelEnding();
};
