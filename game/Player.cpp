/*
 * Drives the player. create builds it through build, which starts the endless scale pulse and the
 * rocking chain of its angle. Each update reads the keys and mouse, moves by inertia, tests enemy
 * bullets and clamps the position. A hit starts a 0.6 s hit phase that stopHit ends, during which
 * postUpdate shakes and recolours the figure. The last heart kills the player, and the score
 * screen follows 1.2 s later. Delayed calls go through Motions, which hold the player weakly.
 */
#include "game/Player.h"

#include <algorithm>

#include "engine/GxG.h"
#include "engine/GxSound.h"
#include "engine/system/input/GxKeyboard.h"
#include "engine/system/input/GxMouse.h"
#include "game/BulletManager.h"
#include "game/Embed.h"
#include "game/G.h"
#include "game/Motions.h"
#include "game/PlayState.h"
#include "game/ScoreState.h"
#include "game/WeaponManager.h"
#include "game/bullets/Bullet.h"
#include "platform/motion/TweenKit.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "runtime/Numbers.h"
#include "runtime/Trace.h"

RT_CLASS(Player, GxExtendedSprite, "game.Player") {
    c.field("isUp", &Player::isUp)
        .field("isRight", &Player::isRight)
        .field("isDown", &Player::isDown)
        .field("isLeft", &Player::isLeft)
        .field("MAX_SPEED", &Player::MAX_SPEED)
        .field("ACCEL", &Player::ACCEL)
        .field("FRICTION", &Player::FRICTION)
        .field("speed", &Player::speed)
        .field("timerFire", &Player::timerFire)
        .field("isHit", &Player::isHit)
        .field("isFiring", &Player::isFiring)
        .field("timer", &Player::timer)
        .method("stopFire", &Player::stopFire)
        .method("checkInput", &Player::checkInput)
        .method("move", &Player::move)
        .method("changeWorld", &Player::changeWorld)
        .method("collideBullet", &Player::collideBullet)
        .method("checkCollide", &Player::checkCollide)
        .method("stopHit", &Player::stopHit)
        .method("angleTween2", &Player::angleTween2)
        .method("angleTween1", &Player::angleTween1);
}

PlayerPtr Player::create() {
    auto player = std::make_shared<Player>(Key());
    player->build();
    return player;
}

Player::Player(Key) : GxExtendedSprite(0, 0) {}

void Player::build() {
    ACCEL = 0.6;
    MAX_SPEED = 1.7;
    loadGraphic(Embed::PLAYER, true, false, 91, 80);
    addAnimation("stand", {0, 1}, 10, true);
    addAnimation("fire1", {3}, 2, false);
    addAnimation("fire2", {2}, 2, false);
    addAnimation("hit", {4}, 2, false);
    play("stand");
    offset->make(width * 0.5, height * 0.5);
    set_color(G::paletteColor(0));
    // 1.7 / (2.3 × 0.9) ≈ 0.821. Holding one direction, the speed settles where v = (v + 0.6) ×
    // 0.821, at about 2.75 px per frame.
    FRICTION = MAX_SPEED / ((MAX_SPEED + ACCEL) * 0.9);
    speed = std::make_shared<GxPoint>();
    scale->make(0.7, 0.7);
    // It starts at −20°, and the rock chain swings it to 20° and back, 0.5 s each way.
    angle = -20;
    Motions::pulse(self(), 0.85);
    angleTween1();
    // A 22 x 22 box centred on the frame, then lowered to the body: rows 40 to 62 of the 91 x 80 frame.
    width = height = 22;
    centerOffsets();
    offset->y += 11;
}

void Player::update() {
    GxExtendedSprite::update();
    checkInput();
    move();
    checkCollide();
    timer += 1;
    // Only the position is held in; the speed keeps pushing against the edge.
    x = std::min(std::max(x, 3.0), G::width - 10.0);
    y = std::min(std::max(y, 10.0), G::height - 17.0);
}

void Player::move() {
    // Opposite keys cancel each other; friction applies after the push, and the position moves by
    // the damped speed.
    if (isRight) speed->x += ACCEL;
    if (isLeft) speed->x -= ACCEL;
    if (isUp) speed->y -= ACCEL;
    if (isDown) speed->y += ACCEL;
    speed->x *= FRICTION;
    speed->y *= FRICTION;
    x += speed->x;
    y += speed->y;
}

void Player::checkInput() {
    const GxKeyboard& keys = *GxG::keys;
    isRight = keys.D || keys.RIGHT;
    isDown = keys.S || keys.DOWN;
    isLeft = keys.A || keys.Q || keys.LEFT;
    isUp = keys.W || keys.Z || keys.UP;
    if (isHit) return;  // no shots and no fire delay counted while hit

    const GxMouse& mouse = *GxG::mouse;
    // A release fires a single shot of any weapon once the delay has run out, and restarts the
    // delay.
    if (mouse.justReleased() && timerFire <= 0) {
        timerFire = G::timerFire;
        WeaponManager::fire(G::weapon, self());
    }

    // For held fire with G::timerFire = 5, a shot leaves timerFire at 4, the next four frames
    // count it down to 0, and the fifth frame after the shot fires again: one shot per 5 frames.
    // fire1 shows only when no shot went off in the last 0.15 s.
    if (mouse.pressed() && automaticWeapon() && !levelEnding()) {
        if (!isFiring) play("fire1");
        if (timerFire > 0) {
            timerFire -= 1;
            return;
        }
        play("fire2");
        switch (rt::toInt(GxG::random() * 3)) {
            case 0: {
                const std::shared_ptr<GxSound> pew = GxG::play("Pew1", 0.33);
                RT_TRACE(pew && pew->get_playing() ? "true" : "false");
                RT_TRACE("PEW 1");
                break;
            }
            case 1:
                GxG::play("Pew2", 0.33);
                RT_TRACE("PEW 2");
                break;
            case 2:
                GxG::play("Pew3", 0.33);
                RT_TRACE("PEW 3");
                break;
            default: break;  // a draw of exactly 1: no sound
        }
        isFiring = true;
        Motions::after(0.15, self(), &Player::stopFire);
        WeaponManager::fire(G::weapon, self());
        timerFire = G::timerFire - 1;
        return;
    }

    // Otherwise the delay keeps counting down below 0, which still allows a shot.
    play("stand");
    timerFire -= 1;
}

bool Player::automaticWeapon() {
    // A mode that is not a number counts as not automatic.
    const rt::Dynamic mode = WeaponManager::cell(G::weapon, WeaponManager::MODE);
    return mode.isNumber() && mode.asNumber() == 1;
}

// When no level is running, the level counts as not ending.
bool Player::levelEnding() { return PlayState::ref && PlayState::ref->changing; }

void Player::checkCollide() {
    if (!G::bulletManager || !G::bulletManager->bulletEnemy) return;
    std::weak_ptr<Player> weak = self();
    // The callback holds the player weakly, as the Motions calls do.
    GxG::overlap(self(), G::bulletManager->bulletEnemy, [weak](const GxObjectPtr& a, const GxObjectPtr& b) {
        if (auto player = weak.lock()) player->collideBullet(a, b);
    });
}

void Player::collideBullet(const GxObjectPtr&, const GxObjectPtr& object) {
    auto bullet = std::dynamic_pointer_cast<Bullet>(object);
    if (!bullet) throw rt::Exception("Invalid cast: the object hitting the player is not a Bullet.");
    // The bullet ends even during the hit phase, so further bullets are absorbed without costing a
    // heart.
    bullet->end();

    if (!isHit) {
        GxG::play("Monkey", 1);
        play("hit");
        Motions::after(0.6, self(), &Player::stopHit);
        isHit = true;
        G::pv -= 1;
        if (PlayState::ref) PlayState::ref->setHudHeart();
    }
    // This is checked for every bullet, not only a fresh hit: at 0 hearts the player is killed and
    // the score screen follows 1.2 s later.
    if (G::pv <= 0) {
        kill();
        Motions::after(1.2, self(), &Player::changeWorld);
    }
}

void Player::stopHit() {
    isHit = false;
    play("stand");
    set_color(G::paletteColor(0));
}

void Player::stopFire() {
    isFiring = false;
    if (!isHit) play("stand");
}

void Player::changeWorld() {
    motion::TweenKit::pauseAll();
    GxG::switchState(std::make_shared<ScoreState>());
}

void Player::postUpdate() {
    GxExtendedSprite::postUpdate();
    // While hit, the angle jumps to a random value from −25 to 25 each frame, and the colour
    // cycles the first three palette entries; stopHit restores entry 0.
    if (isHit) {  // shakes and flashes through the palette
        angle = GxG::random() * 50 - 25;
        set_color(G::paletteColor(timer % 3));
    }
}

void Player::kill() { GxBasic::kill(); }

// Each rock's completion starts the other, so the chain runs until the player is gone.
void Player::angleTween1() { Motions::rock(self(), 20, &Player::angleTween2); }

void Player::angleTween2() { Motions::rock(self(), -20, &Player::angleTween1); }
