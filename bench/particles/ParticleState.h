#pragma once
#include "engine/GxState.h"

// The benchmark's scene: ten emitters spread over a 1920 x 1080 world, each streaming from a pool of 1,000 spinning
// 8 x 8 particles fast enough that every pool stays fully alive.
class ParticleState : public GxState {
public:
    static constexpr int WORLD_WIDTH = 1920;
    static constexpr int WORLD_HEIGHT = 1080;
    static constexpr int EMITTERS = 10;
    static constexpr int PARTICLES_PER_EMITTER = 1000;

    void create() override;
};
