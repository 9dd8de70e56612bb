#pragma once
#include <memory>
#include <string>

#include "engine/GxState.h"
#include "game/Wobble.h"

class GxBackdrop;
class GxSprite;
class GxText;

// The king's talk between the title menu and the first level and between levels: a talking king types one group of
// tip lines under himself, one character every third frame. A click completes the line being typed, or moves to the
// next line; after the last line the level begins. Before a run's first level the group is the king's introduction
// (group 0), later a random joke group.
class MessState : public GxState {
public:
    std::shared_ptr<GxBackdrop> back;
    std::shared_ptr<GxSprite> king;
    std::shared_ptr<GxText> txt;     // front line text (black)
    std::shared_ptr<GxText> txtbis;  // echo line text (white)
    int curChar = 0;                 // characters of the current line shown
    int timer = 0;                   // frames updated
    bool inTalk = false;             // the current line is being typed
    int indexText = 0;               // the current line in the group
    std::shared_ptr<GxBackdrop> scanline;
    int index = 0;                   // the group of G::textz being told

    void create() override;
    void update() override;

    // The line texts' motion: the echo's chains (…bis) and the front's.
    virtual void tweenText2bis();
    virtual void tweenText1bis();
    virtual void angleTweenText2bis();
    virtual void angleTweenText1bis();
    virtual void scaleTweenText2bis();
    virtual void scaleTweenText1bis();
    virtual void tweenText2();
    virtual void tweenText1();
    virtual void angleTweenText2();
    virtual void angleTweenText1();
    virtual void scaleTweenText2();
    virtual void scaleTweenText1();
    // Leaves for the level: every tween and sound stopped.
    virtual void changeState();
    // The king's motion.
    virtual void tweenKing2();
    virtual void tweenKing1();
    virtual void angleTween2();
    virtual void angleTween1();
    virtual void scaleTween2();
    virtual void scaleTween1();
    // Starts the echo text's motion.
    virtual void startBis();

private:
    // The current line; empty when the group has no such line.
    std::string line() const;
    // Lines in the told group.
    int lineCount() const;
    // Both texts show the line's first `count` characters.
    void show(int count);

    WobblePtr _front;  // txt's motion
    WobblePtr _echo;   // txtbis's motion, following txt's height
    WobblePtr _king;
};
