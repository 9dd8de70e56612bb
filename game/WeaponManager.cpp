/*
 * Holds the weapon table and turns a weapon index into bullets handed to G::bulletManager. init
 * must run before any shot, because Bullet::fire reads each shot's speed and range from the table
 * through cell, using the index the fire operation passes. The mouse-aimed weapons send BulletGun
 * shots from the player towards the mouse. The glock and the cross send BulletGlock shots with the
 * glock's row, from any shooter. The mode and delay columns are not read in this file.
 */
#include "game/WeaponManager.h"

#include "engine/GxG.h"
#include "engine/GxPoint.h"
#include "engine/system/input/GxMouse.h"
#include "game/BulletManager.h"
#include "game/G.h"
#include "game/Level.h"
#include "game/bullets/BulletGlock.h"
#include "game/bullets/BulletGun.h"
#include "runtime/ClassInfo.h"

// Registers the rows, the table and the fire operations under their names; cell and the private
// helpers are not registered.
RT_CLASS(WeaponManager, void, "game.WeaponManager") {
    c.staticField("PARAM_GUN", &WeaponManager::PARAM_GUN)
        .staticField("PARAM_SHOTGUN", &WeaponManager::PARAM_SHOTGUN)
        .staticField("PARAM_GLOCK", &WeaponManager::PARAM_GLOCK)
        .staticField("PARAM_MACHINEGUN", &WeaponManager::PARAM_MACHINEGUN)
        .staticField("PARAM_CHARGECANNON", &WeaponManager::PARAM_CHARGECANNON)
        .staticField("WEAPONS", &WeaponManager::WEAPONS)
        .staticMethod("init", &WeaponManager::init)
        .staticMethod("fire", &WeaponManager::fire)
        .staticMethod("fireGun", &WeaponManager::fireGun)
        .staticMethod("fireShotgun", &WeaponManager::fireShotgun)
        .staticMethod("fireGlock", &WeaponManager::fireGlock)
        .staticMethod("fireMachineGun", &WeaponManager::fireMachineGun)
        .staticMethod("fireCross", &WeaponManager::fireCross);
}

namespace {

constexpr int WHITE = 0xFFFFFF;

// Every row gets WHITE as its seventh column, after the six values given.
rt::ArrayPtr row(int a, int b, int speed, int range, int mode, int delay) {
    return rt::Dynamic::array({a, b, speed, range, mode, delay, WHITE}).asArray();
}

const rt::ClassInfo* gunClass() { return &rt::ClassInfo::slot<BulletGun>(); }
const rt::ClassInfo* glockClass() { return &rt::ClassInfo::slot<BulletGlock>(); }

void shoot(const GxSpritePtr& shooter, const rt::ClassInfo* bulletClass, double targetX, double targetY,
           int weapon) {
    // With no bullet manager, the shot is dropped silently.
    if (!G::bulletManager) return;
    G::bulletManager->fireBulletType(shooter->x, shooter->y, bulletClass, std::make_shared<GxPoint>(targetX, targetY),
                                     weapon, shooter);
}

}  // namespace

// Each call replaces all six arrays, so a row fetched before a later init stays the older object.
void WeaponManager::init() {
    PARAM_GUN = row(12, 32, 800, 500, 0, 0);
    PARAM_SHOTGUN = row(12, 34, 1300, 250, 0, 30);
    PARAM_GLOCK = row(18, 18, 80, 750, 0, 25);
    PARAM_MACHINEGUN = row(10, 30, 800, 500, 1, 19);
    PARAM_CHARGECANNON = row(10, 30, 500, 650, 2, 2);
    WEAPONS = rt::Dynamic::array({PARAM_GUN, PARAM_SHOTGUN, PARAM_GLOCK, PARAM_MACHINEGUN, PARAM_CHARGECANNON})
                  .asArray();
}

rt::Dynamic WeaponManager::cell(int weapon, int column) { return G::cell(WEAPONS, weapon, column); }

// The cross at index 4 fires with weapon 2, the glock's row, not with row 4.
void WeaponManager::fire(int weapon, const GxSpritePtr& shooter) {
    switch (weapon) {
        case 0: fireGun(shooter); break;
        case 1: fireShotgun(shooter); break;
        case 2: fireGlock(shooter); break;
        case 3: fireMachineGun(shooter); break;
        case 4: fireCross(shooter); break;
        default: break;
    }
}

bool WeaponManager::isPlayer(const GxSpritePtr& shooter) {
    return shooter && Level::ref && shooter == Level::ref->get_player();
}

void WeaponManager::fireAtMouse(const GxSpritePtr& shooter, int count, int weapon) {
    if (!isPlayer(shooter) || !GxG::mouse) return;
    // Every bullet uses BulletGun's class and the same target. The shotgun's seven pellets spread
    // apart only through the random angle, speed and range that Bullet::fire adds for weapon 1.
    for (int i = 0; i < count; ++i) shoot(shooter, gunClass(), GxG::mouse->x, GxG::mouse->y, weapon);
}

void WeaponManager::fireGun(const GxSpritePtr& shooter) { fireAtMouse(shooter, 1, 0); }

void WeaponManager::fireShotgun(const GxSpritePtr& shooter) { fireAtMouse(shooter, 7, 1); }

void WeaponManager::fireMachineGun(const GxSpritePtr& shooter) { fireAtMouse(shooter, 1, 3); }

void WeaponManager::fireGlock(const GxSpritePtr& shooter) {
    if (!shooter) return;
    const GxSpritePtr player = Level::ref ? Level::ref->get_player() : nullptr;
    double targetX = 0;
    double targetY = 0;
    // The first random draw is made even when there is no player; with no player, every shot goes
    // to a random point.
    if (GxG::random() * 100 < 70 && player) {
        targetX = player->x;
        targetY = player->y;
    } else {
        targetY = GxG::random() * G::height;  // the height is drawn first
        targetX = GxG::random() * G::width;
    }
    shoot(shooter, glockClass(), targetX, targetY, 2);
}

void WeaponManager::fireCross(const GxSpritePtr& shooter) {
    if (!shooter) return;
    const double x = shooter->x;
    const double y = shooter->y;
    static const int corners[4][2] = {{-100, -100}, {-100, 100}, {100, -100}, {100, 100}};
    // Targets sit 100 pixels out on both axes: a shooter at (300, 200) aims at (200, 100), (200,
    // 300), (400, 100) and (400, 300). Each uses weapon 2's speed and range.
    for (const auto& c : corners) shoot(shooter, glockClass(), x + c[0], y + c[1], 2);
}
