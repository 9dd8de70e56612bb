/*
 * Moves a sprite toward the mouse as a damped spring. update turns the gap from the sprite's
 * spring point to the pointer into an acceleration. It folds that acceleration and gravity into a
 * velocity that persists between calls, then shifts the sprite by that velocity.
 */
#include "engine/plugin/brontavelix/baseTypes/MouseSpring.h"

#include "engine/GxG.h"
#include "engine/plugin/brontavelix/GxExtendedSprite.h"
#include "engine/system/input/GxMouse.h"
#include "runtime/ClassInfo.h"

RT_CLASS(MouseSpring, void, "engine.plugin.brontavelix.baseTypes.MouseSpring") {
    c.field("tension", &MouseSpring::tension)
        .field("friction", &MouseSpring::friction)
        .field("gravity", &MouseSpring::gravity)
        .field("retainVelocity", &MouseSpring::retainVelocity)
        .field("vx", &MouseSpring::vx)
        .field("vy", &MouseSpring::vy)
        .field("dx", &MouseSpring::dx)
        .field("dy", &MouseSpring::dy)
        .field("ax", &MouseSpring::ax)
        .field("ay", &MouseSpring::ay)
        .method("reset", &MouseSpring::reset)
        .method("update", &MouseSpring::update);
}

MouseSpring::MouseSpring(const std::weak_ptr<GxExtendedSprite>& Sprite, bool RetainVelocity, double Tension,
                         double Friction, double Gravity)
    : sprite(Sprite), tension(Tension), friction(Friction), gravity(Gravity), retainVelocity(RetainVelocity) {}

void MouseSpring::reset() { vx = vy = dx = dy = ax = ay = 0; }

void MouseSpring::update() {
    // Locking the weak reference skips the step once the sprite is gone, as does a missing mouse;
    // the stored velocity is then left as it was.
    const std::shared_ptr<GxExtendedSprite> target = sprite.lock();
    if (!target || !GxG::mouse) return;
    dx = GxG::mouse->x - target->get_springX();
    dy = GxG::mouse->y - target->get_springY();
    ax = tension * dx;
    ay = tension * dy;
    // Example: tension 0.1, friction 0.95, a still spring and the pointer 100 pixels to the right:
    // ax is 10, vx becomes 10 then 9.5, and x moves 9.5.
    vx += ax;
    vy += ay;
    // Gravity is added before the damping, so it is damped along with the pull.
    vy += gravity;
    vx *= friction;
    vy *= friction;
    target->x += vx;
    target->y += vy;
}
