/*
 * Builds the shared endless scale pulse: one tween of the sprite's scale point, repeated, reversed
 * and linear.
 */
#include "game/Motions.h"

#include "engine/GxPoint.h"
#include "platform/motion/LinearEaseNone.h"

void Motions::pulse(const GxSpritePtr& sprite, double to) {
    motion::TweenKit::tween(sprite->scale, 0.4, rt::makeAnon({{"x", to}, {"y", to}}))
        ->repeat()
        ->reverse()
        ->ease(std::make_shared<motion::LinearEaseNone>());
}
