/*
 * Builds and runs the title screen. create rebuilds the tables, resets the run, and builds three
 * bars, three lines of text and three marching enemies. It then sets off endless tween chains.
 * Each chain is a pair of methods: chain makes a tween whose completion calls the partner, which
 * starts the next leg from the sprite's current values. The chains hold the menu only weakly, so
 * they end once it is gone. update waits for a mouse release, pauses every tween and moves to
 * MessState.
 */
#include "game/MenuState.h"

#include <functional>
#include <string>

#include "engine/GxBackdrop.h"
#include "engine/GxG.h"
#include "engine/GxPoint.h"
#include "engine/GxSound.h"
#include "engine/GxText.h"
#include "engine/system/input/GxMouse.h"
#include "game/Embed.h"
#include "game/G.h"
#include "game/MessState.h"
#include "game/Motions.h"
#include "game/ScreenOverlays.h"
#include "game/WeaponManager.h"
#include "platform/motion/LinearEaseNone.h"
#include "platform/motion/QuadEaseInOut.h"
#include "platform/motion/TweenKit.h"
#include "runtime/ClassInfo.h"
#include "runtime/Numbers.h"

RT_CLASS(MenuState, GxState, "game.MenuState") {
    c.field("scanline", &MenuState::scanline)
        .field("inc", &MenuState::inc)
        .field("title", &MenuState::title)
        .field("spr", &MenuState::spr)
        .field("spr2", &MenuState::spr2)
        .field("spr3", &MenuState::spr3)
        .method("tweenText22", &MenuState::tweenText22)
        .method("tweenText12", &MenuState::tweenText12)
        .method("angleTweenText22", &MenuState::angleTweenText22)
        .method("angleTweenText12", &MenuState::angleTweenText12)
        .method("scaleTweenText22", &MenuState::scaleTweenText22)
        .method("scaleTweenText12", &MenuState::scaleTweenText12)
        .method("tweenText2", &MenuState::tweenText2)
        .method("tweenText1", &MenuState::tweenText1)
        .method("angleTweenText2", &MenuState::angleTweenText2)
        .method("angleTweenText1", &MenuState::angleTweenText1)
        .method("scaleTweenText2", &MenuState::scaleTweenText2)
        .method("scaleTweenText1", &MenuState::scaleTweenText1)
        .method("startBarre3", &MenuState::startBarre3)
        .method("startBarre2", &MenuState::startBarre2)
        .method("startBarre1", &MenuState::startBarre1);
}

namespace {

// Colour of all three lines of menu text.
constexpr int PURPLE = static_cast<int>(0xFF970884u);

// A quadratic in-out tween whose completion runs `next` while the menu lives.
void chain(const rt::Dynamic& target, double seconds, const rt::AnonPtr& ends, std::weak_ptr<MenuState> menu,
           std::function<void(MenuState&)> next) {
    // Each call makes a new tween. The callers compute relative targets, such as y ± 60, at call
    // time, so a leg starts from wherever the previous one stopped.
    motion::TweenKit::tween(target, seconds, ends)
        ->ease(std::make_shared<motion::QuadEaseInOut>())
        ->onComplete([menu, next] {
            // Once the menu is destroyed the completion does nothing, which is what ends an
            // endless chain.
            if (auto m = menu.lock()) next(*m);
        });
}

// The text box spans the full width with centred alignment, so x stays 0 whatever the text.
std::shared_ptr<GxText> purpleText(double y, const std::string& text, int size) {
    auto line = std::make_shared<GxText>(0, y, G::width, text, size);
    line->set_alignment("center");
    line->set_color(PURPLE);
    return line;
}

}  // namespace

void MenuState::create() {
    GxG::set_bgColor(static_cast<int>(0xFFFF2D2Du));
    // WeaponManager::init must come before the weapon table is read below. G::reset sets the run
    // state, and isMenu is set after it so that Escape quits from this screen.
    WeaponManager::init();
    G::init();
    G::reset();
    G::isMenu = true;

    spr = std::make_shared<GxSprite>();
    spr2 = std::make_shared<GxSprite>();
    spr3 = std::make_shared<GxSprite>();
    for (const auto& bar : {spr, spr2, spr3}) {
        // Each bar is 1.4 times the screen width and centred. With a width of 640 a bar is 896 px
        // wide and overhangs each edge by 128 px.
        bar->makeGraphic(rt::toInt(G::width * 1.4), 102, static_cast<int>(0xFFFFFF48u));
        bar->offset->make(bar->width * 0.5, bar->height * 0.5);
        bar->x = G::width * 0.5;
        add(bar);
    }

    add(purpleText(10, "RING 818 FOR", 32));
    // The title's starting y only serves to place the bars below; the title is then moved off
    // screen before it drops in.
    title = purpleText(G::height * 0.25 - 30, "PAVLUPAVLU", 96);
    add(title);
    add(purpleText(G::height - 45, "WASD + HOLD MOUSE", 32));

    // With a height of 480 the title's y is 90, so the bars sit at 20, 220 and 420.
    spr->y = title->y - 70;
    spr2->y = title->y + 130;
    spr3->y = title->y + 330;

    struct Marcher {
        const std::string& image;
        double startX;
        double endX;
        bool tinted;
        double bobDelay;
    };
    // Every marcher travels width + 800 px in the same 12 s, so all three move at one speed and
    // stay 200 px apart.
    const Marcher marchers[] = {
        {Embed::ENEMY, -200, G::width + 600.0, false, 0},
        {Embed::ENEMY2, -400, G::width + 400.0, true, 0.3},
        {Embed::ENEMY3, -600, G::width + 200.0, false, 0.6},
    };
    auto self = weakSelf();
    for (const Marcher& m : marchers) {
        auto enemy = std::make_shared<GxSprite>();
        enemy->loadGraphic(m.image, true, false, 124, 80);
        enemy->addAnimation("stand", {0, 1}, 2, true);
        enemy->play("stand");
        if (m.tinted) enemy->set_color(static_cast<int>(0xFF000000u));
        enemy->x = m.startX;
        enemy->y = G::height * 0.75 - 75;
        add(enemy);
        // The bobs are started 0, 0.3 and 0.6 s apart so the marchers do not bob in step. The
        // delayed starts go through a timer that holds the menu only weakly.
        if (m.bobDelay == 0) {
            tweenText12(enemy, 80);
        } else {
            motion::TweenKit::timer(m.bobDelay)->onComplete([self, enemy] {
                if (auto menu = self.lock()) menu->tweenText12(enemy, 80);
            });
        }
        angleTweenText12(enemy);
        Motions::pulse(enemy, 0.8);
        // The march is linear and runs once, so each enemy ends past the right edge and stays
        // there.
        motion::TweenKit::tween(enemy, 12, rt::makeAnon({{"x", m.endX}}))
            ->ease(std::make_shared<motion::LinearEaseNone>());
    }

    scaleTweenText1(title);
    angleTweenText2();
    // The title starts 400 px above the top and drops in over 1.6 s, then bobs upward first. With
    // a height of 480 it lands at 140 and then bobs between 50 and 140.
    title->y = -400;
    chain(title, 1.6, rt::makeAnon({{"y", G::height * 0.25 + 20}}), self, [](MenuState& m) { m.tweenText2(); });

    startBarre1();
    startBarre2();
    startBarre3();

    // The fire delay comes from the current weapon's row and replaces the value reset set. When
    // that cell is not a number the delay is 0.
    const rt::Dynamic delay = WeaponManager::cell(G::weapon, WeaponManager::DELAY);
    G::timerFire = delay.isNumber() ? delay.asInt() : 0;

    GxG::mouse->show(Embed::CURSOR, 2);

    scanline = ScreenOverlays::addScanlines(*this);
    ScreenOverlays::addVignette(*this);

    GxG::playMusic("assets/babyloopbeat.wav");
    if (GxG::music) GxG::music->survive = false;
}

void MenuState::update() {
    GxState::update();
    // Pausing every tween before the switch stops this menu's endless chains. Clearing isMenu
    // makes Escape on later screens return to the menu instead of quitting.
    if (GxG::mouse->justReleased()) {
        inc += 1;
        motion::TweenKit::pauseAll();
        G::isMenu = false;
        GxG::switchState(std::make_shared<MessState>());
    }
    ScreenOverlays::drift(*scanline);
}

void MenuState::destroy() { GxState::destroy(); }

// The offset is taken from the current y, so a sprite at y 285 bobs 285 → 345 → 285. A leg cut
// short would shift the bob's centre.
void MenuState::tweenText12(const GxSpritePtr& sprite, int n) {
    chain(sprite, 0.6, rt::makeAnon({{"y", sprite->y + 60}}), weakSelf(),
          [sprite, n](MenuState& m) { m.tweenText22(sprite, n); });
}

void MenuState::tweenText22(const GxSpritePtr& sprite, int n) {
    chain(sprite, 0.6, rt::makeAnon({{"y", sprite->y - 60}}), weakSelf(),
          [sprite, n](MenuState& m) { m.tweenText12(sprite, n); });
}

void MenuState::angleTweenText12(const GxSpritePtr& sprite) {
    chain(sprite, 0.8, rt::makeAnon({{"angle", 14}}), weakSelf(),
          [sprite](MenuState& m) { m.angleTweenText22(sprite); });
}

void MenuState::angleTweenText22(const GxSpritePtr& sprite) {
    chain(sprite, 0.8, rt::makeAnon({{"angle", -10}}), weakSelf(),
          [sprite](MenuState& m) { m.angleTweenText12(sprite); });
}

void MenuState::scaleTweenText12(const GxSpritePtr& sprite) {
    chain(sprite->scale, 0.4, rt::makeAnon({{"x", 0.85}, {"y", 0.85}}), weakSelf(),
          [sprite](MenuState& m) { m.scaleTweenText22(sprite); });
}

void MenuState::scaleTweenText22(const GxSpritePtr& sprite) {
    chain(sprite->scale, 0.4, rt::makeAnon({{"x", 1}, {"y", 1}}), weakSelf(),
          [sprite](MenuState& m) { m.scaleTweenText12(sprite); });
}

void MenuState::tweenText1() {
    chain(title, 0.6, rt::makeAnon({{"y", title->y + 90}}), weakSelf(), [](MenuState& m) { m.tweenText2(); });
}

void MenuState::tweenText2() {
    chain(title, 0.6, rt::makeAnon({{"y", title->y - 90}}), weakSelf(), [](MenuState& m) { m.tweenText1(); });
}

void MenuState::angleTweenText1() {
    chain(title, 0.8, rt::makeAnon({{"angle", 14}}), weakSelf(), [](MenuState& m) { m.angleTweenText2(); });
}

void MenuState::angleTweenText2() {
    chain(title, 0.8, rt::makeAnon({{"angle", -10}}), weakSelf(), [](MenuState& m) { m.angleTweenText1(); });
}

void MenuState::scaleTweenText1(const GxSpritePtr& sprite) {
    chain(sprite->scale, 0.4, rt::makeAnon({{"x", 0.85}, {"y", 0.85}}), weakSelf(),
          [sprite](MenuState& m) { m.scaleTweenText2(sprite); });
}

void MenuState::scaleTweenText2(const GxSpritePtr& sprite) {
    chain(sprite->scale, 0.4, rt::makeAnon({{"x", 1}, {"y", 1}}), weakSelf(),
          [sprite](MenuState& m) { m.scaleTweenText1(sprite); });
}

// Each bar's breath, rock and bob are started together. A bar bobs by the same 60 px as the
// marchers; the 60 passed here is only handed on.
void MenuState::startBarre(const GxSpritePtr& bar) {
    scaleTweenText12(bar);
    angleTweenText12(bar);
    tweenText12(bar, 60);
}

void MenuState::startBarre1() { startBarre(spr); }
void MenuState::startBarre2() { startBarre(spr2); }
void MenuState::startBarre3() { startBarre(spr3); }
