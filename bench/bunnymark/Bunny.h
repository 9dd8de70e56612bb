#pragma once
#include <memory>

#include "engine/GxSprite.h"

// A sprite that moves at a fixed speed and bounces off the edges of the world.
class Bunny : public GxSprite {
public:
    static constexpr int WORLD_WIDTH = 1920;
    static constexpr int WORLD_HEIGHT = 1080;

    Bunny(double X, double Y, double VelocityX, double VelocityY, const native::BitmapDataPtr& Graphic);

    void update() override;
};
