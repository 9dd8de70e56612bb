#include "bench/bunnymark/Bunny.h"

#include <cmath>
#include <optional>
#include <string>

Bunny::Bunny(double X, double Y, double VelocityX, double VelocityY, const native::BitmapDataPtr& Graphic)
    : GxSprite(X, Y, rt::Dynamic(Graphic)) {
    velocity->make(VelocityX, VelocityY);
}

void Bunny::update() {
    // Turn back at an edge; the step's motion (postUpdate) then carries the sprite inwards again.
    if ((x < 0 && velocity->x < 0) || (x + width > WORLD_WIDTH && velocity->x > 0)) velocity->x = -velocity->x;
    if ((y < 0 && velocity->y < 0) || (y + height > WORLD_HEIGHT && velocity->y > 0)) velocity->y = -velocity->y;
}
