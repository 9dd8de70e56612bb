/*
 * Keeps a fading trail behind one sprite. The constructor builds the trail sprites hidden.
 * postUpdate records the sprite's position and angle into newest-first lists and copies them onto
 * the members by index. resetTrail and decreaseLength empty the lists, so the members stay hidden
 * until new records arrive.
 */
#include "engine/addons/GxTrail.h"

#include "runtime/ClassInfo.h"

RT_CLASS(GxTrail, GxTypedGroup, "engine.addons.GxTrail") {
    c.field("delay", &GxTrail::delay)
        .field("xEnabled", &GxTrail::xEnabled)
        .field("yEnabled", &GxTrail::yEnabled)
        .field("rotationsEnabled", &GxTrail::rotationsEnabled)
        .field("counter", &GxTrail::counter)
        .field("trailLength", &GxTrail::trailLength)
        .field("transp", &GxTrail::transp)
        .field("difference", &GxTrail::difference)
        .method("resetTrail", &GxTrail::resetTrail)
        .method("increaseLength", &GxTrail::increaseLength)
        .method("decreaseLength", &GxTrail::decreaseLength);
}

GxTrail::GxTrail(const GxSpritePtr& Sprite, const rt::Dynamic& Image, int Length, int Delay, double Alpha,
                 double Diff)
    : GxTypedGroup(0), sprite(Sprite), delay(Delay), image(Image), transp(Alpha), difference(Diff) {
    // Runs in the body, once image, transp and difference are set, because each new trail sprite
    // reads all three.
    increaseLength(Length);
}

void GxTrail::postUpdate() {
    // With delay 3 the counter reaches 3 on every third call, so a record is taken then and the
    // counter restarts from 0.
    ++counter;
    if (counter >= delay && trailLength > 0) {
        counter = 0;
        recentPositions.insert(recentPositions.begin(),
                               std::make_shared<GxPoint>(sprite->x - sprite->offset->x, sprite->y - sprite->offset->y));
        if (static_cast<int>(recentPositions.size()) > trailLength) recentPositions.pop_back();
        if (rotationsEnabled) {
            recentAngles.insert(recentAngles.begin(), sprite->angle);
            if (static_cast<int>(recentAngles.size()) > trailLength) recentAngles.pop_back();
        }
        for (std::size_t i = 0; i < recentPositions.size(); ++i) {
            const GxSpritePtr member = memberAt<GxSprite>(static_cast<int>(i));
            if (!member) continue;
            member->x = recentPositions[i]->x;
            member->y = recentPositions[i]->y;
            // If rotations were enabled after recording began, the angle list is shorter than the
            // position list, and the extra members get angle 0.
            if (rotationsEnabled) member->angle = i < recentAngles.size() ? recentAngles[i] : 0;
            // Members past the number of records are not touched and stay hidden, so a young trail
            // shows only as many copies as it has records.
            member->exists = true;
        }
    }
    GxTypedGroup::update();
}

void GxTrail::changeValuesEnabled(bool Angle, bool X, bool Y) {
    rotationsEnabled = Angle;
    xEnabled = X;
    yEnabled = Y;
}

void GxTrail::changeGraphic(const rt::Dynamic& Image) {
    image = Image;
    for (int i = 0; i < trailLength; ++i)
        if (const GxSpritePtr member = memberAt<GxSprite>(i)) member->loadGraphic(Image);
}

void GxTrail::increaseLength(int Amount) {
    if (Amount <= 0) return;
    trailLength += Amount;
    for (int i = 0; i < Amount; ++i) {
        auto trailSprite = std::make_shared<GxSprite>(0, 0, image);
        trailSprite->exists = false;
        add(trailSprite);
        trailSprite->set_alpha(transp);
        // Fading carries across calls. With the defaults the alphas run 0.4, 0.35, 0.30 and on, so
        // the tenth sprite is given a value below 0 and is killed once its alpha reads back 0 or
        // less.
        transp -= difference;
        if (trailSprite->get_alpha() <= 0) trailSprite->kill();
    }
}

void GxTrail::decreaseLength(int /*Amount*/) {
    if (trailLength <= 0) return;  // no trail sprite to remove
    remove(slot(trailLength - 1), true);
    --trailLength;
    resetTrail();
}

void GxTrail::resetTrail() {
    recentPositions.clear();
    recentAngles.clear();
    for (int i = 0; i < length; ++i)
        if (const GxBasicPtr member = slot(i)) member->exists = false;
}
