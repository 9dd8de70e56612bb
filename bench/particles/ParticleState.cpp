#include "bench/particles/ParticleState.h"

#include <memory>

#include "engine/GxEmitter.h"
#include "engine/GxG.h"
#include "platform/display/BitmapData.h"
#include "platform/geom/Rectangle.h"
#include "runtime/ClassInfo.h"

RT_CLASS(ParticleState, GxState, "bench.ParticleState") {}

void ParticleState::create() {
    GxG::globalSeed = 0.4242;  // the same particles in every run
    auto spark = std::make_shared<native::BitmapData>(8, 8, true, 0);
    spark->fillRect(native::Rectangle(1, 1, 6, 6), static_cast<int>(0xFFFFC040u));
    spark->fillRect(native::Rectangle(3, 3, 2, 2), static_cast<int>(0xFFFFFFFFu));

    for (int i = 0; i < EMITTERS; ++i) {
        auto emitter = std::make_shared<GxEmitter>(WORLD_WIDTH * (i + 0.5) / EMITTERS, WORLD_HEIGHT * 0.5);
        emitter->setSize(40, 40);
        emitter->setXSpeed(-120, 120);
        emitter->setYSpeed(-200, 120);
        emitter->setRotation(-360, 360);
        emitter->gravity = 60;
        emitter->makeParticles(rt::Dynamic(spark), PARTICLES_PER_EMITTER, 16, false, 0);
        // About 17 launches per step outlast a 3 s lifespan, so the bounded pool hands out live particles in turn
        // and all 1,000 stay alive.
        emitter->start(false, 3, 0.001);
        add(emitter);
    }
}
