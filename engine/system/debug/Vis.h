#pragma once
#include <memory>

#include "engine/system/debug/StageMouseHook.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Sprite.h"
#include "platform/events/EventDispatcher.h"
#include "platform/events/MouseEvent.h"

// The overlay's visual-debug toggle: one image button that flips GxG::visualDebug (debug outlines of objects,
// tilemaps and paths). Like the replay toolbar it hit-tests the stage's pointer events by position and does nothing
// while it is not shown.
class Vis : public native::Sprite {
public:
    Vis();
    // A container takes children only once a shared pointer holds it: the toggle is made through this.
    static std::shared_ptr<Vis> make();

    native::BitmapPtr _bounds;
    bool _overBounds = false;
    bool _pressingBounds = false;

    // The button's alpha: 1 or 0.9 (over or not) with visual debugging on, 0.6 or 0.5 with it off.
    virtual void updateGUI();
    virtual void unpress();
    virtual bool checkOver();
    virtual void onMouseUp(const native::MouseEventPtr& event);
    virtual void onMouseDown(const native::MouseEventPtr& event);
    virtual void onMouseMove(const native::MouseEventPtr& event);
    // The "enterFrame" listener: once on the stage, hooks the toggle to the stage's pointer events.
    virtual void init(const native::EventPtr& event);
    virtual void onBounds();
    virtual void destroy();

private:
    native::ListenerId _initListener = 0;
    StageMouseHook _stageHook;
};

using VisPtr = std::shared_ptr<Vis>;
