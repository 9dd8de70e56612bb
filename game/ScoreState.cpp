/*
 * Shows the run's score as two stacked texts, a white echo under a black front. Two Wobbles move
 * them, with chains that start 0.15 s apart, over scanlines and a vignette. A mouse release pauses
 * all tweens and returns to the menu.
 */
#include "game/ScoreState.h"

#include <string>

#include "engine/GxBackdrop.h"
#include "engine/GxG.h"
#include "engine/GxPoint.h"
#include "engine/GxSprite.h"
#include "engine/GxText.h"
#include "engine/system/input/GxMouse.h"
#include "game/Embed.h"
#include "game/G.h"
#include "game/MenuState.h"
#include "game/ScreenOverlays.h"
#include "platform/motion/TweenKit.h"
#include "runtime/ClassInfo.h"

// Registers the screen's fields and motion methods with the runtime under these names.
RT_CLASS(ScoreState, GxState, "game.ScoreState") {
    c.field("scanline", &ScoreState::scanline)
        .field("txtbis", &ScoreState::txtbis)
        .field("txt", &ScoreState::txt)
        .method("tweenText2bis", &ScoreState::tweenText2bis)
        .method("tweenText1bis", &ScoreState::tweenText1bis)
        .method("angleTweenText2bis", &ScoreState::angleTweenText2bis)
        .method("angleTweenText1bis", &ScoreState::angleTweenText1bis)
        .method("scaleTweenText2bis", &ScoreState::scaleTweenText2bis)
        .method("scaleTweenText1bis", &ScoreState::scaleTweenText1bis)
        .method("tweenText2", &ScoreState::tweenText2)
        .method("tweenText1", &ScoreState::tweenText1)
        .method("angleTweenText2", &ScoreState::angleTweenText2)
        .method("angleTweenText1", &ScoreState::angleTweenText1)
        .method("scaleTweenText2", &ScoreState::scaleTweenText2)
        .method("scaleTweenText1", &ScoreState::scaleTweenText1)
        .method("startBis", &ScoreState::startBis);
}

void ScoreState::create() {
    GxState::create();
    // The background is column 1 of palette row 0, whatever palette the last level used.
    GxG::set_bgColor(G::cell(G::colorz, 0, 1).asInt());

    const std::string score = "Score : " + std::to_string(G::score);
    // Both texts sit 50 px above the middle across the full width; the white one is added first,
    // so the black one is drawn over it.
    txtbis = std::make_shared<GxText>(0, G::height * 0.5 - 50, G::width, score);
    txtbis->setFormat(std::nullopt, 64, static_cast<int>(0xFFFFFFFFu), "center");
    add(txtbis);
    txt = std::make_shared<GxText>(0, G::height * 0.5 - 50, G::width, score);
    txt->setFormat(std::nullopt, 64, static_cast<int>(0xFF000000u), "center");
    add(txt);

    // The front's chains start now and the echo's start through startBis 0.15 s later; the timer
    // holds the screen weakly, so it does nothing once the screen is gone.
    _front = std::make_shared<Wobble>(txt);
    _echo = std::make_shared<Wobble>(txtbis, txt);
    scaleTweenText1();
    angleTweenText1();
    tweenText1();
    std::weak_ptr<ScoreState> self = std::static_pointer_cast<ScoreState>(shared_from_this());
    motion::TweenKit::timer(0.15)->onComplete([self] {
        if (auto state = self.lock()) state->startBis();
    });

    scanline = ScreenOverlays::addScanlines(*this);
    ScreenOverlays::addVignette(*this);
}

void ScoreState::update() {
    GxState::update();
    // Tweens are paused before the switch, so none runs on this screen once it is gone.
    if (GxG::mouse->justReleased()) {
        motion::TweenKit::pauseAll();
        GxG::switchState(std::make_shared<MenuState>());
    }
    ScreenOverlays::drift(*scanline);
}

void ScoreState::startBis() {
    scaleTweenText1bis();
    angleTweenText1bis();
    tweenText1bis();
}

// Each step forwards to one Wobble: the …bis names go to the echo and the others go to the front.
void ScoreState::tweenText2bis() { _echo->bobUp(); }
void ScoreState::tweenText1bis() { _echo->bobDown(); }
void ScoreState::angleTweenText2bis() { _echo->rockLeft(); }
void ScoreState::angleTweenText1bis() { _echo->rockRight(); }
void ScoreState::scaleTweenText2bis() { _echo->grow(); }
void ScoreState::scaleTweenText1bis() { _echo->shrink(); }
void ScoreState::tweenText2() { _front->bobUp(); }
void ScoreState::tweenText1() { _front->bobDown(); }
void ScoreState::angleTweenText2() { _front->rockLeft(); }
void ScoreState::angleTweenText1() { _front->rockRight(); }
void ScoreState::scaleTweenText2() { _front->grow(); }
void ScoreState::scaleTweenText1() { _front->shrink(); }
