/*
 * Drives three independent ping-pong tween chains on one sprite, for y, angle and scale; each
 * tween schedules the next one when it completes.
 */
#include "game/Wobble.h"

#include "engine/GxPoint.h"
#include "platform/motion/QuadEaseInOut.h"
#include "platform/motion/TweenKit.h"

namespace {

// A quadratic in-out tween whose completion calls `next` on the wobble while it lives.
void chain(const rt::Dynamic& target, double seconds, const rt::AnonPtr& ends, std::weak_ptr<Wobble> wobble,
           void (Wobble::*next)()) {
    motion::TweenKit::tween(target, seconds, ends)
        ->ease(std::make_shared<motion::QuadEaseInOut>())
        ->onComplete([wobble, next] {
            // The weak pointer lets a destroyed wobble end its chains after the running tween,
            // instead of being kept alive by them.
            if (auto w = wobble.lock()) ((*w).*next)();
        });
}

}  // namespace

Wobble::Wobble(GxSpritePtr target, GxSpritePtr reference, double scaleSeconds)
    : _target(std::move(target)), _reference(reference ? std::move(reference) : _target), _scaleSeconds(scaleSeconds) {}

// The reference's y is read when each half starts: a reference at y 100 sends the target to 132,
// then bobUp sends it to 68.
void Wobble::bobDown() { chain(_target, 0.6, rt::makeAnon({{"y", _reference->y + 32}}), weakSelf(), &Wobble::bobUp); }

void Wobble::bobUp() { chain(_target, 0.6, rt::makeAnon({{"y", _reference->y - 32}}), weakSelf(), &Wobble::bobDown); }

void Wobble::rockRight() { chain(_target, 1, rt::makeAnon({{"angle", 14}}), weakSelf(), &Wobble::rockLeft); }

void Wobble::rockLeft() { chain(_target, 1, rt::makeAnon({{"angle", -10}}), weakSelf(), &Wobble::rockRight); }

void Wobble::shrink() {
    chain(_target->scale, _scaleSeconds, rt::makeAnon({{"x", 0.85}, {"y", 0.85}}), weakSelf(), &Wobble::grow);
}

void Wobble::grow() {
    chain(_target->scale, _scaleSeconds, rt::makeAnon({{"x", 1}, {"y", 1}}), weakSelf(), &Wobble::shrink);
}

// The wobble must be owned by a shared_ptr first, since each chain takes a weak pointer to it.
void Wobble::start() {
    shrink();
    rockRight();
    bobDown();
}
