#pragma once
#include <memory>

#include "engine/GxSprite.h"
#include "runtime/Object.h"

// The endless motion of a screen's main text (or picture) through the tween kit: it bobs 32 pixels down and back,
// rocks between 14 and -10 degrees and breathes between scale 0.85 and 1, each an endless ping-pong chain in which
// every completion starts the opposite tween (quadratic in-out). The vertical targets are taken, when each half
// starts, from a reference sprite: itself for a front text, the front text for its echo, which thus follows the
// front's height. The chains stop only when the tween kit is paused or the target's tweens stopped.
class Wobble : public rt::Object {
public:
    // scaleSeconds: the length of one breath (0.6 s for texts, 0.3 s for the king). A null reference means itself.
    Wobble(GxSpritePtr target, GxSpritePtr reference = nullptr, double scaleSeconds = 0.6);

    void bobDown();     // y to the reference's y + 32 over 0.6 s, then bobUp
    void bobUp();       // y to the reference's y - 32 over 0.6 s, then bobDown
    void rockRight();   // angle to 14 over 1 s, then rockLeft
    void rockLeft();    // angle to -10 over 1 s, then rockRight
    void shrink();      // scale to 0.85, then grow
    void grow();        // scale to 1, then shrink
    // shrink, rockRight and bobDown, in that order: how a screen starts the motion.
    void start();

    const GxSpritePtr& target() const { return _target; }

private:
    std::weak_ptr<Wobble> weakSelf() { return std::static_pointer_cast<Wobble>(shared_from_this()); }

    GxSpritePtr _target;
    GxSpritePtr _reference;
    double _scaleSeconds;
};

using WobblePtr = std::shared_ptr<Wobble>;
