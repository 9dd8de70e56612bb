/*
 * Moves pooled shots. fire places and launches a shot using its weapon's table row; update ends it
 * once it is farther than its range from the firing point.
 */
#include "game/bullets/Bullet.h"

#include <cmath>
#include <numbers>

#include "engine/GxG.h"
#include "engine/plugin/brontavelix/GxVelocity.h"
#include "game/WeaponManager.h"
#include "runtime/ClassInfo.h"
#include "runtime/Numbers.h"

RT_CLASS(Bullet, GxExtendedSprite, "game.bullets.Bullet") {
    c.field("start", &Bullet::start)
        .field("speed", &Bullet::speed)
        .field("range", &Bullet::range)
        .field("weapon", &Bullet::weapon)
        .field("target", &Bullet::target)
        .field("imgString", &Bullet::imgString)
        .field("colorBullet", &Bullet::colorBullet)
        .field("timer", &Bullet::timer)
        .method("end", &Bullet::end)
        .method("fire", &Bullet::fire);
}

Bullet::Bullet(const std::string& image, int color)
    : GxExtendedSprite(0, 0), start(std::make_shared<GxPoint>()), imgString(image), colorBullet(color) {}

void Bullet::build() {
    loadGraphic(imgString, true, false, 25, 25);
    set_color(colorBullet);
    width = height = 10;
    exists = false;
    offset->make(5, 5);
    centerOffsets();
}

void Bullet::update() {
    GxExtendedSprite::update();
    auto self = std::static_pointer_cast<Bullet>(shared_from_this());
    // Range is a straight-line distance from start: a range of 500 ends the shot once it is more
    // than 500 pixels from where it was fired.
    if (GxVelocity::distanceToPoint(self, start) > range) end();
    timer += 1;
    visible = true;  // drawn from its first update after the shot
}

void Bullet::end() { exists = false; }

void Bullet::fire(double X, double Y, const GxPointPtr& Target, int Weapon, const GxSpritePtr&) {
    x = X;
    y = Y;
    start = std::make_shared<GxPoint>(X, Y);
    target = Target;
    weapon = Weapon;
    speed = WeaponManager::cell(weapon, WeaponManager::SPEED).asInt();
    range = WeaponManager::cell(weapon, WeaponManager::RANGE).asInt();
    acceleration = std::make_shared<GxPoint>(0, 0);

    auto self = std::static_pointer_cast<Bullet>(shared_from_this());
    const GxPointPtr aim = target ? std::make_shared<GxPoint>(target->x, target->y) : std::make_shared<GxPoint>(X, Y);
    // The angle comes back in degrees and is converted to radians for the velocity below. With no
    // target, the bullet aims at its own firing point.
    double a = GxVelocity::angleBetweenPoint(self, aim, true);
    if (weapon == 1) {
        // Shotgun shots (weapon 1) vary per bullet by up to 13 degrees, 250 px/s and 50 px either
        // way: a speed of 1300 becomes anything from 1050 to 1550.
        a += GxG::random() * 26 - 13;
        speed += rt::toInt(GxG::random() * 500 - 250);
        range += rt::toInt(GxG::random() * 100 - 50);
    } else if (weapon == 3) {
        a += GxG::random() * 8 - 4;
    }
    velocity->make(std::cos(a * std::numbers::pi / 180) * speed, std::sin(a * std::numbers::pi / 180) * speed);
    // Moves one step at once: at 800 px/s with 0.016 s elapsed, the bullet moves 12.8 pixels
    // before its first update.
    x += velocity->x * GxG::elapsed;
    y += velocity->y * GxG::elapsed;

    exists = true;
    visible = false;
    // A fired shot gets a 12 x 12 box, larger than the 10 x 10 box from build.
    width = height = 12;
    timer = 0;
}
