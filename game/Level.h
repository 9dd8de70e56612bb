#pragma once
#include <memory>

#include "engine/GxGroup.h"
#include "engine/GxSprite.h"

// The running level as its actors (enemies, bullets, bonuses, labels) see it. The level screen implements it and
// sets `ref` when it is created and clears it when it is destroyed; the actors reach the level only through `ref`,
// so they can also live in a small test level.
class Level {
public:
    virtual ~Level() = default;

    inline static std::shared_ptr<Level> ref;

    // Spawning has begun.
    virtual bool get_started() const = 0;
    // Seconds of the platform clock between the level's last two updates.
    virtual double get_delta() const = 0;
    // The living enemies; popup labels join it for their short life.
    virtual GxGroupPtr get_enemyGroup() const = 0;
    // The player: the only shooter of the mouse-aimed weapons, the target of the enemies and of bonuses.
    virtual GxSpritePtr get_player() const = 0;
    // Enemies of the level not yet killed; the level ends when it reaches 0.
    virtual int get_maxEnemy() const = 0;
    virtual void set_maxEnemy(int value) = 0;
    // Rewrites the hearts display after G::pv changed.
    virtual void setHudHeart() = 0;
};
