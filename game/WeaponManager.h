#pragma once
#include <memory>

#include "engine/GxSprite.h"
#include "runtime/Dynamic.h"

// The weapon table and one fire operation per weapon; every shot goes through G::bulletManager. Never
// instantiated; every member is static and reachable by name.
//
// A row holds seven integers; column 2 is the bullet speed (pixels per second), 3 the range (pixels from the firing
// point), 4 the fire mode (1: automatic while the button is held), 5 the fire delay in frames.
class WeaponManager {
public:
    WeaponManager() = delete;

    static constexpr int SPEED = 2;
    static constexpr int RANGE = 3;
    static constexpr int MODE = 4;
    static constexpr int DELAY = 5;

    // The rows and the table listing them (gun, shotgun, glock, machine gun, charge cannon); null until init.
    inline static rt::ArrayPtr PARAM_GUN;
    inline static rt::ArrayPtr PARAM_SHOTGUN;
    inline static rt::ArrayPtr PARAM_GLOCK;
    inline static rt::ArrayPtr PARAM_MACHINEGUN;
    inline static rt::ArrayPtr PARAM_CHARGECANNON;
    inline static rt::ArrayPtr WEAPONS;

    // Builds the rows and the table anew.
    static void init();
    // 0 gun, 1 shotgun, 2 glock, 3 machine gun, 4 the four-way cross; any other index fires nothing.
    static void fire(int weapon, const GxSpritePtr& shooter);

    // The mouse-aimed weapons fire only for the level's player.
    static void fireGun(const GxSpritePtr& shooter);
    static void fireShotgun(const GxSpritePtr& shooter);
    static void fireMachineGun(const GxSpritePtr& shooter);
    // At the player (70 %) or at a random point of the screen; any shooter.
    static void fireGlock(const GxSpritePtr& shooter);
    // Four glock bullets along the diagonals, 100 pixels out on each axis; any shooter.
    static void fireCross(const GxSpritePtr& shooter);

    // A cell of the table: null when the table, the row or the column does not exist.
    static rt::Dynamic cell(int weapon, int column);

private:
    // Whether the shooter is the running level's player.
    static bool isPlayer(const GxSpritePtr& shooter);
    // Fires `count` player bullets at the mouse's world position.
    static void fireAtMouse(const GxSpritePtr& shooter, int count, int weapon);
};
