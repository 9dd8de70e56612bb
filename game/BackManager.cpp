/*
 * Builds and drives the level's zooming background. The constructor reads the current palette row,
 * sets the engine background colour and makes twelve hidden sprites of one image, all centred on
 * screen at 5% scale. fire takes the sprite at index current mod size and stamps it with the
 * launch number as ID. It restarts its scale and angle tweens, shows it and sorts the group by ID.
 * The scale tween's completion calls killBack with that launch number, which hides the sprite
 * launched two before it.
 */
#include "game/BackManager.h"

#include <algorithm>
#include <string>

#include "engine/GxG.h"
#include "engine/GxPoint.h"
#include "game/Embed.h"
#include "game/G.h"
#include "platform/motion/ExpoEaseIn.h"
#include "platform/motion/LinearEaseNone.h"
#include "platform/motion/TweenKit.h"
#include "runtime/ClassInfo.h"
#include "runtime/Numbers.h"

RT_CLASS(BackManager, GxTypedGroup, "game.BackManager") {
    c.field("current", &BackManager::current)
        .field("tab", &BackManager::tab)
        .field("colorz", &BackManager::colorz)
        .field("size", &BackManager::size)
        .field("angleDiff", &BackManager::angleDiff)
        .method("killBack", &BackManager::killBack)
        .method("fire", &BackManager::fire);
}

BackManager::BackManager() : GxTypedGroup(0) {
    // G::cell gives null for a missing table, row or column, so colorz stays null instead of
    // indexing past the palette table when it is unset or idColor is outside it.
    colorz = G::cell(G::colorz, G::idColor, 0).isNull() ? nullptr : (*G::colorz)[G::idColor].asArray();
    // Palette colour i, or 0 when there is no palette or the row has fewer than i+1 entries.
    auto colour = [this](int i) { return colorz && i < static_cast<int>(colorz->size()) ? (*colorz)[i].asInt() : 0; };
    GxG::set_bgColor(colour(2));

    // size must match tab's length, because fire and killBack index tab modulo size.
    size = 12;
    // random() can return exactly 1, which would pick one past the four images: the index is clamped to the last.
    const int k = std::min(rt::toInt(GxG::random() * 4), 3);
    static const std::string* const images[] = {&Embed::BACK0, &Embed::BACK1, &Embed::BACK2, &Embed::BACK3};
    // Level 1 always shows BACK0; later levels use the random pick.
    const std::string& image = G::level == 1 ? Embed::BACK0 : *images[k];

    for (int i = 0; i < 12; ++i) {
        auto shape = std::make_shared<GxSprite>(0, 0, image);
        // Redrawn on each pass, so only the last draw is kept and used by every fire: truncated
        // random()*170 plus 45, so 45 to 215 degrees.
        angleDiff = rt::toInt(GxG::random() * 170) + 45;
        // Tints cycle through palette colours 0, 1, 2 across the twelve shapes.
        shape->set_color(colour(i % 3));
        shape->offset->make(shape->width * 0.5, shape->height * 0.5);
        shape->x = G::width * 0.5;
        shape->y = G::height * 0.5;
        shape->scale->make(0.05, 0.05);
        // Hidden until fire launches it.
        shape->exists = false;
        tab.push_back(shape);
        add(shape);
    }
}

void BackManager::killBack(int n) {
    // A launch below 2 has no shape two before it, and size 0 would make the modulo divide by
    // zero. Example: n 5 with size 12 hides tab[3].
    if (n < 2 || size <= 0) return;
    const GxSpritePtr& shape = tab[(n - 2) % size];
    if (shape->exists) shape->exists = false;
}

void BackManager::fire() {
    if (size <= 0) return;
    // current starts at 0, so the first launch uses tab[1] and the twelfth wraps round to tab[0].
    current += 1;
    const int launched = current;
    const GxSpritePtr& shape = tab[launched % size];
    shape->ID = launched;

    // A fresh point starting at 0.03; the scale tween below targets this point.
    shape->scale = std::make_shared<GxPoint>(0.03, 0.03);
    // Launch 1 reads tab[0], which still has its starting angle.
    shape->angle = tab[(launched - 1) % size]->angle;  // it goes on where the previous shape stopped

    auto self = std::static_pointer_cast<BackManager>(shared_from_this());
    // The completion holds only a weak pointer, so a manager destroyed within the 2 s is not kept
    // alive and the callback does nothing.
    std::weak_ptr<BackManager> weak = self;
    motion::TweenKit::tween(shape->scale, 2, rt::makeAnon({{"x", 4}, {"y", 4}}))
        ->ease(std::make_shared<motion::ExpoEaseIn>())
        ->onComplete([weak, launched] {
            if (auto manager = weak.lock()) manager->killBack(launched);
        });
    // The target angle is fixed at launch time as the current angle plus angleDiff, reached
    // linearly over 2 s.
    motion::TweenKit::tween(shape, 2, rt::makeAnon({{"angle", shape->angle + angleDiff}}))
        ->ease(std::make_shared<motion::LinearEaseNone>());
    shape->exists = true;

    // IDs grow with each launch, so ascending order puts the newest shape at the end of the group.
    // A reused sprite's new, higher ID moves it past the others.
    sort("ID", ASCENDING);
}
