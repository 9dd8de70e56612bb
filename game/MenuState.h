#pragma once
#include <memory>

#include "engine/GxState.h"
#include "engine/GxSprite.h"

class GxBackdrop;
class GxText;

// The title screen. Every visit starts a new run (tables rebuilt, run state reset). A wobbling title drops in over
// three tilted yellow bars while three enemies march once across the lower half, to the menu music; a click (the
// button released) leaves for the king's talk screen. Escape here quits (the start-up reads G::isMenu).
class MenuState : public GxState {
public:
    std::shared_ptr<GxBackdrop> scanline;
    int inc = 0;  // clicks seen
    std::shared_ptr<GxText> title;
    GxSpritePtr spr;   // top bar
    GxSpritePtr spr2;  // middle bar
    GxSpritePtr spr3;  // bottom bar

    void create() override;
    void update() override;
    void destroy() override;

    // Endless ping-pong chains (quadratic in-out): each completion starts its partner with the same arguments.
    // A sprite's bob: y by +60 / -60 over 0.6 s; n is only handed on.
    virtual void tweenText22(const GxSpritePtr& sprite, int n);
    virtual void tweenText12(const GxSpritePtr& sprite, int n);
    // A sprite's rock: angle to -10 / 14 over 0.8 s.
    virtual void angleTweenText22(const GxSpritePtr& sprite);
    virtual void angleTweenText12(const GxSpritePtr& sprite);
    // A sprite's breath: scale to 1 / 0.85 over 0.4 s.
    virtual void scaleTweenText22(const GxSpritePtr& sprite);
    virtual void scaleTweenText12(const GxSpritePtr& sprite);
    // The title's bob: y by -90 / +90 over 0.6 s.
    virtual void tweenText2();
    virtual void tweenText1();
    // The title's rock: angle to -10 / 14 over 0.8 s.
    virtual void angleTweenText2();
    virtual void angleTweenText1();
    // A sprite's breath, as the title's: scale to 1 / 0.85 over 0.4 s.
    virtual void scaleTweenText2(const GxSpritePtr& sprite);
    virtual void scaleTweenText1(const GxSpritePtr& sprite);
    // Breath, rock and bob of the bottom, middle and top bar.
    virtual void startBarre3();
    virtual void startBarre2();
    virtual void startBarre1();

private:
    std::weak_ptr<MenuState> weakSelf() { return std::static_pointer_cast<MenuState>(shared_from_this()); }
    // The bar's breath, rock and bob.
    void startBarre(const GxSpritePtr& bar);
};
