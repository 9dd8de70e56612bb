#pragma once
#include <memory>

#include "engine/GxSprite.h"
#include "platform/motion/TweenKit.h"
#include "runtime/Dynamic.h"

// The tween-kit motions the level's actors share: the endless pulse of their scale, the rocking chain of their angle
// and delayed calls. Calls back hold the actor weakly: a callback after the actor is gone does nothing.
class Motions {
public:
    Motions() = delete;

    // The sprite's scale point to (to, to) over 0.4 s and back, for ever, linear.
    static void pulse(const GxSpritePtr& sprite, double to);

    // The actor's angle to `angle` over 0.5 s (the kit's default easing), then `next` on the actor.
    template <class T>
    static void rock(const std::shared_ptr<T>& actor, double angle, void (T::*next)()) {
        std::weak_ptr<T> weak = actor;
        motion::TweenKit::tween(actor, 0.5, rt::makeAnon({{"angle", angle}}))->onComplete([weak, next] {
            if (auto a = weak.lock()) ((*a).*next)();
        });
    }

    // `call` on the actor after the given seconds.
    template <class T>
    static void after(double seconds, const std::shared_ptr<T>& actor, void (T::*call)()) {
        std::weak_ptr<T> weak = actor;
        motion::TweenKit::timer(seconds)->onComplete([weak, call] {
            if (auto a = weak.lock()) ((*a).*call)();
        });
    }
};
