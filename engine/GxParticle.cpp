/*
 * A sprite that dies when its positive lifespan runs out. When it has downward acceleration, floor
 * contact turns friction into horizontal drag, and the first step of contact either reverses and
 * damps the spin or stops the fall. Passing the floor line stops all motion.
 */
#include "engine/GxParticle.h"

#include "engine/GxG.h"
#include "runtime/ClassInfo.h"

RT_CLASS(GxParticle, GxSprite, "engine.GxParticle") {
    c.field("lifespan", &GxParticle::lifespan)
        .field("floor", &GxParticle::floor)
        .field("friction", &GxParticle::friction)
        .method("onEmit", &GxParticle::onEmit);
}

GxParticle::GxParticle() : GxSprite(0, 0) {}

void GxParticle::update() {
    GxSprite::update();
    // A lifespan of 0 or less skips all the handling below.
    if (lifespan <= 0) return;

    lifespan -= GxG::elapsed;
    if (lifespan <= 0) kill();  // the rest of this step still runs

    if (touching != NONE && angularVelocity != 0) angularVelocity = -angularVelocity;

    if (acceleration->y > 0) {
        if ((touching & FLOOR) != 0) {
            drag->x = friction;
            if ((wasTouching & FLOOR) == 0) {
                // Worked number: with elasticity 0.5 the particle keeps bouncing only while
                // velocity.y is below -5.
                if (velocity->y < -elasticity * 10) {
                    if (angularVelocity != 0) angularVelocity = -elasticity * angularVelocity;
                } else {
                    velocity->y = 0;
                    angularVelocity = 0;
                }
            }
        } else {
            drag->x = 0;
        }
    }

    if (floor != 0 && floor <= y) {
        angularVelocity = 0;
        velocity->x = 0;
        velocity->y = 0;
    }
}
