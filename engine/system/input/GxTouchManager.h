#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/system/input/GxTouch.h"
#include "engine/system/input/IGxInput.h"
#include "engine/system/input/StageListeners.h"
#include "platform/events/TouchEvent.h"
#include "runtime/Object.h"

// The touch device (GxG::touchManager). It puts the platform in touch-point mode and turns its touch events into
// touches, one per finger, kept in the order they began; a touch whose finger lifted is retired two steps later and
// pooled for the next finger. Where no touch screen exists the lists stay empty.
class GxTouchManager : public rt::Object, public IGxInput {
public:
    GxTouchManager();

    // How many fingers the platform follows at once; set when a manager is made.
    inline static int maxTouchPoints = 0;

    std::vector<GxTouchPtr> touches;
    std::vector<GxTouchPtr> _inactiveTouches;
    std::unordered_map<int, GxTouchPtr> _touchesCache;  // the active touches by finger id

    void onFocusLost() override;
    void onFocus() override {}
    // A touch for a finger: the last pooled one taken over, or a new one; listed as active.
    virtual GxTouchPtr recycle(double X, double Y, int PointID);
    virtual GxTouchPtr add(const GxTouchPtr& Touch);
    // The active touches that went up (code -1) or down (code 2) since the previous step, in `touches` order,
    // into the given list (emptied first) or a new one.
    using TouchList = std::shared_ptr<std::vector<GxTouchPtr>>;
    virtual TouchList justReleasedTouches(TouchList Touches = nullptr);
    virtual TouchList justStartedTouches(TouchList Touches = nullptr);
    virtual void handleTouchMove(const native::TouchEventPtr& event);
    virtual void handleTouchEnd(const native::TouchEventPtr& event);
    virtual void handleTouchBegin(const native::TouchEventPtr& event);
    // Retires every touch.
    void reset() override;
    // Ages the active touches and retires those that are up.
    void update() override;
    // Drops every touch; the manager is not used afterwards.
    void destroy() override;
    // The touch that began first among the active ones; null when none.
    virtual GxTouchPtr getFirstTouch() const;

    std::string toString() const override { return "GxTouchManager"; }

private:
    // The active touch of a finger; null when none.
    GxTouchPtr active(int PointID) const;
    TouchList withCode(int code, TouchList Touches) const;

    StageListeners _listeners;
};

using GxTouchManagerPtr = std::shared_ptr<GxTouchManager>;
