#pragma once
#include <memory>

#include "engine/GxPoint.h"
#include "engine/GxSprite.h"
#include "engine/GxTypedGroup.h"
#include "runtime/ClassInfo.h"

class BulletManager;
using BulletManagerPtr = std::shared_ptr<BulletManager>;

// The level's two fixed pools of pre-built bullets: 40 player bullets (BulletGun) and 50 enemy bullets
// (BulletGlock). Every bullet is also a member of the manager, the player bullets first, and only the manager is
// added to the level, so it alone updates and draws them; the two pools serve the overlap tests.
class BulletManager : public GxTypedGroup {
public:
    static constexpr int PLAYER_BULLETS = 40;
    static constexpr int ENEMY_BULLETS = 50;

    BulletManager();

    GxTypedGroupPtr bulletPlayer;
    GxTypedGroupPtr bulletEnemy;

    // Fires the first bullet of the class that is not in flight from (x, y) at the target; with none free the
    // shot is lost.
    virtual void fireBulletType(double x, double y, const rt::ClassInfo* bulletClass, const GxPointPtr& target,
                                int weapon, const GxSpritePtr& shooter);
};
