/*
 * Makes the player's bullet; only create can pass the private Key, and it builds the bullet once a
 * shared_ptr owns it.
 */
#include "game/bullets/BulletGun.h"

#include "game/Embed.h"
#include "game/G.h"
#include "runtime/ClassInfo.h"

RT_CLASS(BulletGun, Bullet, "game.bullets.BulletGun") {}

std::shared_ptr<BulletGun> BulletGun::create() {
    auto bullet = std::make_shared<BulletGun>(Key());
    bullet->build();
    return bullet;
}

BulletGun::BulletGun(Key) : Bullet(Embed::BULLET, G::paletteColor(0)) {}
