#pragma once
#include <memory>

#include "engine/GxState.h"
#include "game/Wobble.h"

class GxBackdrop;
class GxText;

// Game over: the run's score (enemies killed) as a large wobbling text; a click returns to the title menu, which
// starts a new run. No music of its own; the cursor stays as the level left it.
class ScoreState : public GxState {
public:
    std::shared_ptr<GxBackdrop> scanline;
    std::shared_ptr<GxText> txtbis;  // echo score text (white)
    std::shared_ptr<GxText> txt;     // front score text (black)

    void create() override;
    void update() override;

    // The score texts' motion: the echo's chains (…bis) and the front's.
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
    // Starts the echo text's motion.
    virtual void startBis();

private:
    WobblePtr _front;  // txt's motion
    WobblePtr _echo;   // txtbis's motion, following txt's height
};
