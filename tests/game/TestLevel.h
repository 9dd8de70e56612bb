#pragma once
#include <memory>

#include "engine/GxEmitter.h"
#include "engine/GxGroup.h"
#include "engine/GxSprite.h"
#include "engine/GxState.h"
#include "game/Level.h"

namespace gametest {

// A bare level for the actors: a 20 x 20 player sprite at the screen centre, the enemy and bonus groups, the
// bullet pools and the gib emitter, made in the level screen's order. Its delta and started flag are set by the
// test, not by a clock.
class TestLevel : public GxState, public Level {
public:
    void create() override;

    bool get_started() const override { return started; }
    double get_delta() const override { return delta; }
    GxGroupPtr get_enemyGroup() const override { return enemyGroup; }
    GxSpritePtr get_player() const override { return player; }
    int get_maxEnemy() const override { return maxEnemy; }
    void set_maxEnemy(int value) override { maxEnemy = value; }
    void setHudHeart() override { ++hudHearts; }

    bool started = false;
    double delta = 0;
    int maxEnemy = 12;
    int hudHearts = 0;  // calls of setHudHeart
    GxSpritePtr player;
    GxGroupPtr enemyGroup;
    GxGroupPtr bonusGroup;
    GxEmitterPtr emitter;
};

}  // namespace gametest
