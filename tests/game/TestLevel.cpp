/*
 * Builds the bare test level in the level screen's order and publishes it, its bullet manager and
 * its gib emitter through Level::ref and the G globals that game code reads.
 */
#include "TestLevel.h"

#include "game/BulletManager.h"
#include "game/Embed.h"
#include "game/G.h"
#include "game/WeaponManager.h"
#include "runtime/ClassInfo.h"

namespace gametest {

void TestLevel::create() {
    // Done first; shared_from_this needs the level to be owned by a shared_ptr already.
    Level::ref = std::dynamic_pointer_cast<Level>(shared_from_this());
    G::init();
    player = std::make_shared<GxSprite>(G::width * 0.5, G::height * 0.5);
    player->makeGraphic(20, 20);
    add(player);
    enemyGroup = std::make_shared<GxGroup>();
    add(enemyGroup);
    bonusGroup = std::make_shared<GxGroup>();
    add(bonusGroup);
    WeaponManager::init();
    G::bulletManager = std::make_shared<BulletManager>();
    add(G::bulletManager);
    emitter = std::make_shared<GxEmitter>(0, 0, 16);
    emitter->makeParticles(Embed::GIBS, 16);
    add(emitter);
    G::emitGibs = emitter;
}

}  // namespace gametest

RT_CLASS(gametest::TestLevel, GxState, "tests.game.TestLevel") {}
