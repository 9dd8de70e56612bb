/*
 * Builds the enemy bullet through create, the only code that can pass the private Key, and chains
 * its angle tweens back and forth.
 */
#include "game/bullets/BulletGlock.h"

#include "game/Embed.h"
#include "game/G.h"
#include "game/Motions.h"
#include "runtime/ClassInfo.h"

RT_CLASS(BulletGlock, Bullet, "game.bullets.BulletGlock") {
    c.method("angleTween1", &BulletGlock::angleTween1).method("angleTween2", &BulletGlock::angleTween2);
}

BulletGlockPtr BulletGlock::create() {
    auto bullet = std::make_shared<BulletGlock>(Key());
    // build needs a shared_ptr owner, so it runs after make_shared. The rocking starts here,
    // before the bullet ever exists.
    bullet->build();
    bullet->addAnimation("stand", {0, 1}, 4, true);
    bullet->play("stand");
    bullet->angleTween1();
    Motions::pulse(bullet, 0.8);
    return bullet;
}

BulletGlock::BulletGlock(Key) : Bullet(Embed::BULLET2, G::paletteColor(2)) {}

void BulletGlock::angleTween1() { Motions::rock(self(), 15, &BulletGlock::angleTween2); }

void BulletGlock::angleTween2() { Motions::rock(self(), -15, &BulletGlock::angleTween1); }
