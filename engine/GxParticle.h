#pragma once
#include <memory>

#include "engine/GxSprite.h"

class GxParticle;
using GxParticlePtr = std::shared_ptr<GxParticle>;

// A sprite that an emitter launches: it kills itself when its lifespan runs out, damps its spin and small bounces
// when gravity pulls it onto something, and stops at an optional floor height. Emitters make particles from a
// class through the runtime's reflection, so every particle class is constructible without arguments.
class GxParticle : public GxSprite {
public:
    GxParticle();

    double lifespan = 0;    // seconds left; 0 or less: no lifespan handling at all
    double floor = 0;       // y at which the particle stops moving; 0: none
    double friction = 500;  // horizontal drag while resting on something below

    void update() override;
    // Called when an emitter launches the particle.
    virtual void onEmit() {}
};
