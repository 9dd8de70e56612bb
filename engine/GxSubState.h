#pragma once
#include <functional>
#include <memory>

#include "engine/GxState.h"

class BGSprite;

// A state opened over a parent state (a pause menu, a dialogue), drawn over its own full-screen background.
// Closing it calls back to the parent, which destroys it. Its bgColor is the colour of that background only.
class GxSubState : public GxState {
public:
    GxSubState();

    std::shared_ptr<BGSprite> _bgSprite;
    std::function<void()> closeCallback;
    // The state that opened it. Held weakly: the parent owns its sub-state, and the link must not keep it alive.
    std::weak_ptr<GxState> _parentState;

    void draw() override;
    void destroy() override;
    int set_bgColor(int Color) override;
    int get_bgColor() override { return _bgColor; }

    virtual void close();
};
