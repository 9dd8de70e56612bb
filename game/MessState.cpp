/*
 * Runs the king's talk screen. create picks the tip group, builds the scrolling backdrop, the
 * talking king and two overlapping line texts, and sets each of them moving through a Wobble
 * helper. The echo text starts moving 0.15 s after the front one. update types the current line
 * one character every third frame. A click finishes the line or advances to the next, and after
 * the last line changeState stops tweens and sounds and starts PlayState. The tween methods only
 * forward to the Wobble helpers.
 */
#include "game/MessState.h"

#include <algorithm>

#include "engine/GxBackdrop.h"
#include "engine/GxG.h"
#include "engine/GxPoint.h"
#include "engine/GxSound.h"
#include "engine/GxSprite.h"
#include "engine/GxText.h"
#include "engine/system/input/GxMouse.h"
#include "game/Embed.h"
#include "game/G.h"
#include "game/PlayState.h"
#include "game/ScreenOverlays.h"
#include "platform/motion/TweenKit.h"
#include "runtime/ClassInfo.h"
#include "runtime/Numbers.h"
#include "runtime/Trace.h"

RT_CLASS(MessState, GxState, "game.MessState") {
    c.field("back", &MessState::back)
        .field("king", &MessState::king)
        .field("txt", &MessState::txt)
        .field("txtbis", &MessState::txtbis)
        .field("curChar", &MessState::curChar)
        .field("timer", &MessState::timer)
        .field("inTalk", &MessState::inTalk)
        .field("indexText", &MessState::indexText)
        .field("scanline", &MessState::scanline)
        .field("index", &MessState::index)
        .method("tweenText2bis", &MessState::tweenText2bis)
        .method("tweenText1bis", &MessState::tweenText1bis)
        .method("angleTweenText2bis", &MessState::angleTweenText2bis)
        .method("angleTweenText1bis", &MessState::angleTweenText1bis)
        .method("scaleTweenText2bis", &MessState::scaleTweenText2bis)
        .method("scaleTweenText1bis", &MessState::scaleTweenText1bis)
        .method("tweenText2", &MessState::tweenText2)
        .method("tweenText1", &MessState::tweenText1)
        .method("angleTweenText2", &MessState::angleTweenText2)
        .method("angleTweenText1", &MessState::angleTweenText1)
        .method("scaleTweenText2", &MessState::scaleTweenText2)
        .method("scaleTweenText1", &MessState::scaleTweenText1)
        .method("changeState", &MessState::changeState)
        .method("tweenKing2", &MessState::tweenKing2)
        .method("tweenKing1", &MessState::tweenKing1)
        .method("angleTween2", &MessState::angleTween2)
        .method("angleTween1", &MessState::angleTween1)
        .method("scaleTween2", &MessState::scaleTween2)
        .method("scaleTween1", &MessState::scaleTween1)
        .method("startBis", &MessState::startBis);
}

void MessState::create() {
    GxState::create();
    // The background and the king's tint (below) both come from palette row 0, whatever idColor
    // is.
    GxG::set_bgColor(G::cell(G::colorz, 0, 1).asInt());

    if (G::started) {
        // random() can return exactly 1, which would pick one past the last group: clamped to the last.
        const int groups = G::textz ? static_cast<int>(G::textz->size()) : 1;
        // With 5 groups, random() * 4 lies in [0, 4], toInt gives 0 to 4, and the clamp to 3
        // leaves 1 to 4 after adding 1, so group 0 is never drawn. With no table, groups is 1, the
        // clamp gives −1 and index is 0.
        index = 1 + std::min(rt::toInt(GxG::random() * (groups - 1)), groups - 2);
    }

    back = std::make_shared<GxBackdrop>(Embed::BACKDROP);
    add(back);

    king = std::make_shared<GxSprite>();
    king->loadGraphic(Embed::KING, true, false, 398, 350);
    king->addAnimation("stand", {0}, 1, false);
    // The talk animation is 15 frames played in a loop at 9 per second.
    king->addAnimation("talk", {1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 0, 2, 1, 2, 0}, 9, true);
    king->offset->make(king->frameWidth * 0.5, king->frameHeight * 0.5);
    king->x = G::width * 0.5;
    king->y = G::height * 0.5 - 50;
    king->set_color(G::cell(G::colorz, 0, 0).asInt());
    king->play("talk");
    add(king);
    // All three Wobble helpers must exist before the tween calls below, since those calls only
    // forward to them.
    _king = std::make_shared<Wobble>(king, nullptr, 0.3);
    tweenKing2();
    angleTween1();
    scaleTween1();

    // The echo is added first, at the same place as the front text, so it is drawn beneath it.
    txtbis = std::make_shared<GxText>(28, G::height - 115, G::width - 60, "");
    txtbis->setFormat(std::nullopt, 33, static_cast<int>(0xFFFFFFFFu), "center");
    add(txtbis);
    txt = std::make_shared<GxText>(28, G::height - 115, G::width - 60, "");
    txt->setFormat(std::nullopt, 33, static_cast<int>(0xFF000000u), "center");
    add(txt);

    inTalk = true;
    _front = std::make_shared<Wobble>(txt);
    _echo = std::make_shared<Wobble>(txtbis, txt);
    scaleTweenText1();
    angleTweenText1();
    tweenText1();
    std::weak_ptr<MessState> self = std::static_pointer_cast<MessState>(shared_from_this());
    // The 0.15 s delay makes the echo's motion trail the front text's.
    motion::TweenKit::timer(0.15)->onComplete([self] {
        if (auto state = self.lock()) state->startBis();
    });

    GxG::mouse->show(Embed::CURSOR, 2);

    scanline = ScreenOverlays::addScanlines(*this);
    ScreenOverlays::addVignette(*this);

    // Leftover sounds are destroyed before this screen's music starts.
    GxG::destroySounds(true);
    GxG::playMusic("assets/babyloop.wav");
    if (GxG::music) GxG::music->survive = false;
}

void MessState::update() {
    GxState::update();
    RT_TRACE("UPDATE MESS");

    // A click while typing shows the whole line, because substr stops at the line's end. Otherwise
    // it moves to the next line, or to the level after the last one. A group with no lines
    // therefore ends at the first click.
    if (GxG::mouse->justReleased()) {
        if (inTalk) {
            show(999);
            inTalk = false;
            king->play("stand");
        } else {
            indexText += 1;
            if (indexText >= lineCount()) {
                changeState();
            } else {
                inTalk = true;
                curChar = 0;
                king->play("talk");
            }
        }
    }

    // Clicks are handled first, so a line just completed is not typed further. timer starts at 0,
    // so the first character appears in the first frame and then one every third frame.
    if (timer % 3 == 0 && inTalk) {
        curChar += 1;
        show(curChar);
        if (curChar == static_cast<int>(line().size())) {
            inTalk = false;
            king->play("stand");
        }
    }

    // The backdrop scrolls up 1 px each frame.
    back->y -= 1;
    ScreenOverlays::drift(*scanline);
    timer += 1;
    RT_TRACE("UPDATE MESS FIN");
}

std::string MessState::line() const {
    const rt::Dynamic text = G::cell(G::textz, index, indexText);
    // A missing group or line gives a null cell and so an empty line.
    return text.isNull() ? std::string() : text.toString();
}

int MessState::lineCount() const {
    // A group index past the table, or a group that is not an array, counts as 0 lines.
    const rt::Dynamic group = G::textz && index < static_cast<int>(G::textz->size()) ? (*G::textz)[index] : rt::Dynamic();
    const rt::ArrayPtr lines = group.asArray();
    return lines ? static_cast<int>(lines->size()) : 0;
}

void MessState::show(int count) {
    // substr with position 0 stops at the line's end, so any count past the length shows the whole
    // line.
    const std::string shown = line().substr(0, static_cast<std::size_t>(count));
    txt->set_text(shown);
    txtbis->set_text(shown);
}

void MessState::changeState() {
    // The texts are cast up so all three sprites share one loop. Their own tweens and their scale
    // tweens are stopped, and then pauseAll stops any remaining ones, such as the echo's start
    // timer.
    for (const GxSpritePtr& sprite : {static_cast<GxSpritePtr>(txt), static_cast<GxSpritePtr>(txtbis), king}) {
        motion::TweenKit::stop(sprite);
        motion::TweenKit::stop(sprite->scale);
    }
    motion::TweenKit::pauseAll();
    GxG::destroySounds(true);
    GxG::switchState(std::make_shared<PlayState>());
}

void MessState::startBis() {
    scaleTweenText1bis();
    angleTweenText1bis();
    tweenText1bis();
}

void MessState::tweenText2bis() { _echo->bobUp(); }
void MessState::tweenText1bis() { _echo->bobDown(); }
void MessState::angleTweenText2bis() { _echo->rockLeft(); }
void MessState::angleTweenText1bis() { _echo->rockRight(); }
void MessState::scaleTweenText2bis() { _echo->grow(); }
void MessState::scaleTweenText1bis() { _echo->shrink(); }
void MessState::tweenText2() { _front->bobUp(); }
void MessState::tweenText1() { _front->bobDown(); }
void MessState::angleTweenText2() { _front->rockLeft(); }
void MessState::angleTweenText1() { _front->rockRight(); }
void MessState::scaleTweenText2() { _front->grow(); }
void MessState::scaleTweenText1() { _front->shrink(); }
void MessState::tweenKing2() { _king->bobUp(); }
void MessState::tweenKing1() { _king->bobDown(); }
void MessState::angleTween2() { _king->rockLeft(); }
void MessState::angleTween1() { _king->rockRight(); }
void MessState::scaleTween2() { _king->grow(); }
void MessState::scaleTween1() { _king->shrink(); }
