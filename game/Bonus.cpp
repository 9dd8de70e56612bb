/*
 * Implements the bonus pick-up. create builds it through a private key and starts its pulse. The
 * constructor sets a 20-pixel box, tints it with palette colour 0 and draws a first destination.
 * Each update turns it 2 degrees and moves it toward ptDest at 110. On arrival it counts the
 * arrival, picks a new far destination and, through changingDir, ignores arrivals for 0.4 s; the
 * second arrival kills it. An overlap with the level's player calls pickUp.
 */
#include "game/Bonus.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/GxG.h"
#include "engine/plugin/brontavelix/GxVelocity.h"
#include "game/Embed.h"
#include "game/G.h"
#include "game/Level.h"
#include "game/MessUp.h"
#include "game/Motions.h"
#include "runtime/ClassInfo.h"

RT_CLASS(Bonus, GxSprite, "game.Bonus") {
    c.field("ptDest", &Bonus::ptDest)
        .field("inc", &Bonus::inc)
        .field("changingDir", &Bonus::changingDir)
        .method("placeAt", &Bonus::placeAt)
        .method("getPtDest", &Bonus::getPtDest)
        .method("notChanging", &Bonus::notChanging);
}

BonusPtr Bonus::create() {
    // Key is private, so a Bonus can only come from create, which has the shared_ptr that the
    // pulse needs.
    auto bonus = std::make_shared<Bonus>(Key());
    Motions::pulse(bonus, 0.8);
    return bonus;
}

Bonus::Bonus(Key) : GxSprite(0, 0, Embed::BONUS) {
    // The offset is taken from the image size before the box is cut to 20 by 20; centerOffsets
    // then recentres it for the new box.
    offset->make(width * 0.5, height * 0.5);
    width = height = 20;
    centerOffsets();
    set_color(G::paletteColor(0));
    ptDest = randomPoint();
}

GxPointPtr Bonus::randomPoint() {
    const double destY = GxG::random() * G::height;
    const double destX = GxG::random() * G::width;
    return std::make_shared<GxPoint>(destX, destY);
}

void Bonus::placeAt(double X, double Y) {
    x = X;
    y = Y;
}

void Bonus::getPtDest() {
    // On a screen without any point that far the draws would go on for ever: the farthest corner is taken instead.
    GxPointPtr farthest;
    // -1 so that the first corner always replaces the empty choice.
    int farthestDistance = -1;
    for (const auto& [cx, cy] : {std::pair{0, 0}, std::pair{G::width, 0}, std::pair{0, G::height},
                                 std::pair{G::width, G::height}}) {
        auto corner = std::make_shared<GxPoint>(cx, cy);
        const int distance = GxVelocity::distanceToPoint(self(), corner);
        if (distance > farthestDistance) {
            farthest = corner;
            farthestDistance = distance;
        }
    }
    // The loop below runs only when some corner is at least 261 away, so a point 260 or more away
    // exists. Example: on a 200 by 150 screen the diagonal is 250, so no corner qualifies and the
    // farthest one is used directly.
    if (farthestDistance < 261) {
        ptDest = farthest;
        return;
    }
    GxPointPtr point = randomPoint();
    while (GxVelocity::distanceToPoint(self(), point) < 260) point = randomPoint();
    ptDest = point;
}

void Bonus::notChanging() { changingDir = false; }

void Bonus::update() {
    GxSprite::update();
    angle += 2;

    // Starting from inc 0, the first arrival makes it 1 and picks a new destination; the second
    // makes it 2 and kills the bonus.
    if (GxVelocity::distanceToPoint(self(), ptDest) <= 5 && !changingDir) {
        inc += 1;
        if (inc >= 2) kill();
        getPtDest();
        changingDir = true;
        Motions::after(0.4, self(), &Bonus::notChanging);
    }

    // Runs every frame after any new destination is chosen, so the bonus heads straight for the
    // new one.
    GxVelocity::moveTowardsPoint(self(), ptDest, 110);

    // With no level or no player, the overlap test is skipped.
    const GxSpritePtr player = Level::ref ? Level::ref->get_player() : nullptr;
    if (player && GxG::overlap(self(), player)) pickUp();
}

void Bonus::pickUp() {
    GxG::play(std::string("Bri"), 1);
    // A heart when the 15% draw succeeds or the fire delay is already 6 or lower; otherwise the
    // delay drops by one but not below 6. Example: 19 becomes 18; 7 becomes 6, and from then on
    // every pick-up gives a heart.
    if (GxG::random() * 100 < 15 || G::timerFire <= 6) {
        G::pv += 1;
        if (Level::ref) Level::ref->setHudHeart();
        MessUp::create(x, y, "lifeup");
    } else {
        MessUp::create(x, y, "fireup");
        G::timerFire = std::max(G::timerFire - 1, 6);
    }
    // Killed in both cases, so each bonus is picked up at most once.
    kill();
}
