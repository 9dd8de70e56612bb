#pragma once
#include <memory>

#include "game/bullets/Bullet.h"

class BulletGlock;
using BulletGlockPtr = std::shared_ptr<BulletGlock>;

// The enemies' bullet, in the palette's colour 2: animated, rocking between 15 and -15 degrees and pulsing all the
// time, also while it waits in its pool. Made through create, which starts the motion.
class BulletGlock : public Bullet {
    struct Key {
        explicit Key() = default;
    };

public:
    static BulletGlockPtr create();
    explicit BulletGlock(Key);

    // angle to 15 over 0.5 s, then angleTween2.
    virtual void angleTween1();
    // angle to -15 over 0.5 s, then angleTween1.
    virtual void angleTween2();

private:
    BulletGlockPtr self() { return std::static_pointer_cast<BulletGlock>(shared_from_this()); }
};
