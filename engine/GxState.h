#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/GxGroup.h"

class GxState;
class GxSubState;
using GxStatePtr = std::shared_ptr<GxState>;
using GxSubStatePtr = std::shared_ptr<GxSubState>;

// One screen of the program: a group of the screen's objects with a create hook (run by the game object when the
// state is switched in), focus hooks, a background colour and an optional sub-state opened over it, which is
// updated and drawn after it and closes back into it through a callback. Objects get their texture atlas from the
// running state (getAtlasFor).
class GxState : public GxGroup {
public:
    GxState();

    int _bgColor = 0;             // used only by sub-states
    GxSubStatePtr _subState;
    bool persistantDraw = true;    // keep drawing while a sub-state is open
    bool persistantUpdate = false; // keep updating while a sub-state is open

    void draw() override;
    void destroy() override;

    virtual void onFocus() {}
    virtual void onFocusLost() {}
    virtual void removeAtlas(const std::shared_ptr<Atlas>& atlas, bool destroy = false);
    virtual std::shared_ptr<Atlas> createAtlas(const std::string& atlasName, int atlasWidth, int atlasHeight);
    virtual std::shared_ptr<Atlas> getAtlasFor(const std::string& key);
    // What getAtlasFor gives unless a state overrides it: the global atlas cache's atlas for the key's cached
    // bitmap (made when there is none). Objects made while no state runs get their atlas from here.
    static std::shared_ptr<Atlas> cachedAtlasFor(const std::string& key);
    virtual void subStateCloseHandler();
    virtual void setSubState(const GxSubStatePtr& requestedState, std::function<void()> closeCallback = nullptr);
    virtual void closeSubState();
    // Called by the game object every step instead of update.
    virtual void tryUpdate();
    virtual void create() {}
    virtual int set_bgColor(int Color);
    virtual int get_bgColor();
    virtual GxSubStatePtr get_subState() const { return _subState; }
};
