#pragma once
#include "engine/GxState.h"
#include "platform/display/BitmapData.h"

// The benchmark's scene: `count` bunnies sharing one 32 x 32 graphic, at random places with random velocities
// (the same for every run: the generator has a fixed seed).
class BunnyState : public GxState {
public:
    // How many bunnies the next state made will hold.
    inline static int count = 0;

    void create() override;

    // The shared 32 x 32 picture: a white bunny with pink inner ears on a transparent ground.
    static native::BitmapDataPtr picture();
};
