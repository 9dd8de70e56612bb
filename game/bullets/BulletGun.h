#pragma once
#include <memory>

#include "game/bullets/Bullet.h"

// The player's bullet, in the palette's colour 0.
class BulletGun : public Bullet {
    struct Key {
        explicit Key() = default;
    };

public:
    static std::shared_ptr<BulletGun> create();
    explicit BulletGun(Key);
};
