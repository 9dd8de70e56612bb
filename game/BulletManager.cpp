/*
 * Fills the two bullet pools at construction and hands out shots. Each bullet is added to its pool
 * and to the manager itself, so both lists refer to the same objects. fireBulletType asks the
 * manager's own list for the first available bullet of the requested class and fires it.
 */
#include "game/BulletManager.h"

#include "game/bullets/BulletGlock.h"
#include "game/bullets/BulletGun.h"

RT_CLASS(BulletManager, GxTypedGroup, "game.BulletManager") {
    c.field("bulletPlayer", &BulletManager::bulletPlayer)
        .field("bulletEnemy", &BulletManager::bulletEnemy)
        .method("fireBulletType", &BulletManager::fireBulletType);
}

BulletManager::BulletManager()
    : GxTypedGroup(0), bulletPlayer(std::make_shared<GxTypedGroup>()), bulletEnemy(std::make_shared<GxTypedGroup>()) {
    for (int i = 0; i < PLAYER_BULLETS; ++i) {
        auto bullet = BulletGun::create();
        bulletPlayer->add(bullet);
        add(bullet);
    }
    for (int i = 0; i < ENEMY_BULLETS; ++i) {
        auto bullet = BulletGlock::create();
        bulletEnemy->add(bullet);
        add(bullet);
    }
}

void BulletManager::fireBulletType(double x, double y, const rt::ClassInfo* bulletClass, const GxPointPtr& target,
                                   int weapon, const GxSpritePtr& shooter) {
    // The search covers the manager's whole list, both pools, filtered by class. When it finds
    // nothing, or finds something that is not a Bullet, the shot is dropped.
    auto bullet = std::dynamic_pointer_cast<Bullet>(getFirstAvailable(bulletClass));
    if (!bullet) return;
    bullet->fire(x, y, target, weapon, shooter);
}
