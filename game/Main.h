#pragma once
#include <memory>

#include "platform/display/Sprite.h"
#include "platform/events/EventDispatcher.h"

// The document class: a sprite on the root clip that sets the engine's default font, creates the game object and
// handles the Escape key for the whole program.
class Main : public native::Sprite {
public:
    // Adds a new Main to the root clip.
    static void main();

    Main();
    ~Main() override;

    virtual void initialize();
    virtual void onKeyUP(const native::EventPtr& event);
    virtual void init(const native::EventPtr& event);

private:
    native::ListenerId _addedToStageListener = 0;
    // The stage's "keyUp" listener, removed when Main goes (the stage may outlive it).
    std::weak_ptr<native::Stage> _keyStage;
    native::ListenerId _keyUpListener = 0;
};
