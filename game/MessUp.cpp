/*
 * Creates short popup labels. create builds a label through a private key and runs build, then
 * start. build picks the image and palette colour by name and centres the label on X, Y; other
 * names load no image. start puts the label in the level's enemy group and tweens it from −15° and
 * 0.6 scale as it rises 55 px. After 0.8 s, remove takes it out of the group and kills it.
 */
#include "game/MessUp.h"

#include "engine/GxG.h"
#include "engine/GxPoint.h"
#include "game/Embed.h"
#include "game/G.h"
#include "game/Level.h"
#include "game/Motions.h"
#include "platform/motion/QuadEaseOut.h"
#include "platform/motion/TweenKit.h"
#include "runtime/ClassInfo.h"

RT_CLASS(MessUp, GxSprite, "game.MessUp") { c.method("delete", &MessUp::remove); }

MessUpPtr MessUp::create(double X, double Y, const std::string& name) {
    // Only create can supply Key, so every label has had both build and start run.
    auto label = std::make_shared<MessUp>(Key());
    label->build(X, Y, name);
    label->start();
    return label;
}

MessUp::MessUp(Key) : GxSprite(0, 0) {}

void MessUp::build(double X, double Y, const std::string& name) {
    if (name == "fireup" || name == "lifeup") {
        loadGraphic(name == "fireup" ? Embed::FIREUP : Embed::LIFEUP);
        set_color(G::paletteColor(0));
    } else if (name == "dead") {
        // A "dead" label picks one of two images with even odds.
        loadGraphic(GxG::random() < 0.5 ? Embed::DEAD : Embed::KILL);
        set_color(G::paletteColor(1));
    }
    offset->make(width * 0.5, height * 0.5);
    x = X;
    y = Y;
}

void MessUp::start() {
    // Without a level or an enemy group, the label belongs to no group.
    if (Level::ref)
        if (const GxGroupPtr group = Level::ref->get_enemyGroup()) group->add(self());
    angle = -15;
    scale->make(0.6, 0.6);
    motion::TweenKit::tween(self(), 0.4, rt::makeAnon({{"angle", 5}}));
    motion::TweenKit::tween(self(), 0.76, rt::makeAnon({{"y", y - 55}}))
        ->ease(std::make_shared<motion::QuadEaseOut>());
    motion::TweenKit::tween(scale, 0.4, rt::makeAnon({{"x", 1}, {"y", 1}}));
    // Removal waits 0.8 s, just after the longest tween (0.76 s) ends.
    Motions::after(0.8, self(), &MessUp::remove);
}

void MessUp::remove() {
    if (Level::ref)
        if (const GxGroupPtr group = Level::ref->get_enemyGroup()) group->remove(self(), true);
    kill();
}
