/*
 * Implements the enemies. Per-kind data (image, speed, weapon, death sound) lives in a three-entry
 * table, checked by kindOf, which throws for any other kind. create builds through a private key
 * and then calls build, which needs self() and so cannot run in the constructor. Each update
 * counts the fire timer down, shoots when it runs out, moves toward ptDest and tests overlap with
 * the player bullet pool. collideBullet takes a life per bullet and die removes and scores the
 * enemy. angleTween1 and angleTween2 call each other to keep the enemy rocking.
 */
#include "game/Enemy.h"

#include <string>

#include "engine/GxEmitter.h"
#include "engine/GxG.h"
#include "engine/plugin/brontavelix/GxVelocity.h"
#include "game/BulletManager.h"
#include "game/Embed.h"
#include "game/G.h"
#include "game/Level.h"
#include "game/Motions.h"
#include "game/WeaponManager.h"
#include "game/bullets/Bullet.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"

RT_CLASS(Enemy, GxExtendedSprite, "game.Enemy") {
    c.field("ptDest", &Enemy::ptDest)
        .field("pv", &Enemy::pv)
        .field("timerFire", &Enemy::timerFire)
        .field("isHit", &Enemy::isHit)
        .field("timer", &Enemy::timer)
        .field("speed", &Enemy::speed)
        .field("type", &Enemy::type)
        .method("collideBullet", &Enemy::collideBullet)
        .method("stopHit", &Enemy::stopHit)
        .method("getPtDest", &Enemy::getPtDest)
        .method("placeAt", &Enemy::placeAt)
        .method("angleTween2", &Enemy::angleTween2)
        .method("angleTween1", &Enemy::angleTween1);
}

namespace {

struct Kind {
    const std::string* image;
    int speed;
    int weapon;  // fired every 2 s
    const char* deathSound;
};

const Kind kinds[3] = {
    {&Embed::ENEMY, 50, 2, "Pleh"},
    {&Embed::ENEMY2, 205, 2, "Brr"},
    {&Embed::ENEMY3, 360, 4, "Splat"},
};

const Kind& kindOf(int kind) {
    // An invalid kind makes the constructor throw before build can run.
    if (kind < 0 || kind > 2) throw rt::Exception("Enemy kind " + std::to_string(kind) + " is not 0, 1 or 2.");
    return kinds[kind];
}

}  // namespace

EnemyPtr Enemy::create(int kind) {
    auto enemy = std::make_shared<Enemy>(Key(), kind);
    enemy->build();
    return enemy;
}

// kindOf is called only to validate the kind; its result is dropped.
Enemy::Enemy(Key, int kind) : GxExtendedSprite(0, 0), type(kind) { kindOf(kind); }

void Enemy::build() {
    const Kind& k = kindOf(type);
    speed = k.speed;
    loadGraphic(*k.image, true, false, 124, 80);

    // Frames 0 and 1 make "stand", frame 2 held makes "fire" and frame 3 makes "hit".
    addAnimation("stand", {0, 1}, 2, true);
    addAnimation("fire", {2, 2, 2, 2, 2}, 2, false);
    addAnimation("hit", {3, 3}, 2, false);
    play("stand");
    set_color(G::paletteColor(1));

    // Centred first for the full frame, and again further down once the box is cut to 50 by 50.
    offset->make(frameWidth * 0.5, frameHeight * 0.5);
    centerOffsets();
    getPtDest();

    elasticity = 1;
    scale->make(0.65, 0.65);
    angle = -20;

    // Both motions take self(), which is why build runs after construction.
    Motions::pulse(self(), 0.8);
    angleTween1();

    // The collision box is 50 by 50, smaller than the 124 by 80 frame; centerOffsets recentres it.
    width = height = 50;
    centerOffsets();
}

void Enemy::placeAt(double X, double Y) {
    x = X;
    y = Y;
}

void Enemy::getPtDest() {
    const double destY = GxG::random() * G::height;  // the height is drawn first
    const double destX = GxG::random() * G::width;
    ptDest = std::make_shared<GxPoint>(destX, destY);
}

void Enemy::update() {
    GxExtendedSprite::update();
    const std::shared_ptr<Level> level = Level::ref;

    // Before the level starts, the timer keeps falling below zero, so the first shot comes on the
    // first frame after the start. With no level the delta is 0 and nothing fires. Example: from
    // 0.8 with a delta of 0.1, about eight frames reach zero and the next frame fires and resets
    // the timer to 2.
    if (timerFire > 0 || !level || !level->get_started()) {
        timerFire -= level ? level->get_delta() : 0;
    } else {
        timerFire = 2;
        WeaponManager::fire(kindOf(type).weapon, self());
        play("fire");
        std::weak_ptr<Enemy> weak = self();
        // After 0.45 s the enemy returns to "stand"; the weak pointer skips an enemy freed in the
        // meantime.
        motion::TweenKit::timer(0.45)->onComplete([weak] {
            if (auto e = weak.lock()) e->play("stand");
        });
    }

    // Within 5 pixels counts as arrived, and a new random destination is drawn.
    if (GxVelocity::distanceToPoint(self(), ptDest) <= 5) getPtDest();
    GxVelocity::moveTowardsPoint(self(), ptDest, speed);

    if (G::bulletManager && G::bulletManager->bulletPlayer) {
        std::weak_ptr<Enemy> weak = self();
        // The callback does the per-bullet life accounting, and overlap's result triggers the hit
        // reaction below.
        const bool hit = GxG::overlap(self(), G::bulletManager->bulletPlayer,
                                      [weak](const GxObjectPtr& a, const GxObjectPtr& b) {
                                          if (auto e = weak.lock()) e->collideBullet(a, b);
                                      });
        if (hit) {
            play("hit");
            isHit = true;
            Motions::after(0.45, self(), &Enemy::stopHit);
            // A hit enemy takes a fresh destination, so it turns away.
            getPtDest();
        }
    }

    // Frame counter used by postUpdate, mod 3, to cycle palette colours while hit.
    timer += 1;
}

void Enemy::collideBullet(const GxObjectPtr&, const GxObjectPtr& object) {
    if (!object) return;
    auto bullet = std::dynamic_pointer_cast<Bullet>(object);
    if (!bullet) throw rt::Exception("Invalid cast: the object hitting an enemy is not a Bullet.");
    // A bullet already ended earlier in the pass is skipped, so one bullet costs at most one life.
    if (!bullet->exists || !bullet->active) return;

    // Example: pv 1 and two bullets in one pass. The first sees wasAlive true, takes pv to 0 and
    // dies; the second takes pv to -1 without dying again.
    const bool wasAlive = pv > 0 && alive;
    pv -= 1;
    // Several bullets may reach the last life in one overlap pass: the death is counted once, by the first.
    if (wasAlive && pv <= 0) die();
    bullet->end();
}

void Enemy::die() {
    const std::shared_ptr<Level> level = Level::ref;
    auto me = self();
    if (level) {
        if (const GxGroupPtr group = level->get_enemyGroup()) group->remove(me, true);
        // One fewer enemy remains to be killed in the level.
        level->set_maxEnemy(level->get_maxEnemy() - 1);
    }
    G::score += 1;
    GxG::play(std::string(kindOf(type).deathSound), 1);
    kill();
}

void Enemy::stopHit() {
    isHit = false;
    play("stand");
    set_color(G::paletteColor(1));
}

void Enemy::postUpdate() {
    GxExtendedSprite::postUpdate();
    if (isHit) {
        // While hit, the angle is set to a random value from -25 to 25 degrees on each frame.
        angle = GxG::random() * 50 - 25;
        // timer % 3 cycles the tint through palette colours 0, 1 and 2, one per frame.
        set_color(G::paletteColor(timer % 3));
    }
}

void Enemy::kill() {
    // With no gibs emitter the burst is skipped, but the kill still happens.
    if (const auto& gibs = G::emitGibs) {
        gibs->x = x;
        gibs->y = y;
        gibs->start(true, 0.25, 0, 4);
    }
    GxExtendedSprite::kill();
}

// The two methods alternate: each rocks toward +20 or -20 degrees and names the other as its
// follow-up, so the swing keeps going back and forth.
void Enemy::angleTween1() { Motions::rock(self(), 20, &Enemy::angleTween2); }

void Enemy::angleTween2() { Motions::rock(self(), -20, &Enemy::angleTween1); }
