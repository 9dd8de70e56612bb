/*
 * Turns the stage's touch begin, move and end events into GxTouch objects keyed by touchPointID.
 * Active touches sit both in `touches`, in the order they began, and in `_touchesCache` by id,
 * while retired ones wait in `_inactiveTouches` for reuse. The event handlers only change the
 * codes and positions of known ids, or start a touch. Once per step, update ages the codes and
 * moves touches whose code is 0 into the pool.
 */
#include "engine/system/input/GxTouchManager.h"

#include "engine/GxG.h"
#include "engine/system/input/GxInputStates.h"
#include "platform/ui/Multitouch.h"
#include "runtime/ClassInfo.h"

RT_CLASS(GxTouchManager, void, "engine.system.input.GxTouchManager") {
    c.method("reset", &GxTouchManager::reset)
        .method("update", &GxTouchManager::update)
        .method("getFirstTouch", &GxTouchManager::getFirstTouch);
}

GxTouchManager::GxTouchManager() {
    maxTouchPoints = native::Multitouch::get_maxTouchPoints();
    native::Multitouch::inputMode = native::MultitouchInputMode::TOUCH_POINT;
    GxG::supportsTouchEvents = true;

    // The handlers capture this. _listeners removes them when the manager goes away, and registers
    // nothing when no stage exists yet.
    _listeners.listen(native::TouchEvent::TOUCH_BEGIN, [this](const native::EventPtr& e) {
        if (auto t = std::dynamic_pointer_cast<native::TouchEvent>(e)) handleTouchBegin(t);
    });
    _listeners.listen(native::TouchEvent::TOUCH_END, [this](const native::EventPtr& e) {
        if (auto t = std::dynamic_pointer_cast<native::TouchEvent>(e)) handleTouchEnd(t);
    });
    _listeners.listen(native::TouchEvent::TOUCH_MOVE, [this](const native::EventPtr& e) {
        if (auto t = std::dynamic_pointer_cast<native::TouchEvent>(e)) handleTouchMove(t);
    });
}

GxTouchPtr GxTouchManager::active(int PointID) const {
    auto it = _touchesCache.find(PointID);
    return it == _touchesCache.end() ? nullptr : it->second;
}

void GxTouchManager::onFocusLost() { reset(); }

// The pool is used last-in first-out; reset gives the reused touch the new finger's position and
// id, with codes 0.
GxTouchPtr GxTouchManager::recycle(double X, double Y, int PointID) {
    GxTouchPtr touch;
    if (!_inactiveTouches.empty()) {
        touch = _inactiveTouches.back();
        _inactiveTouches.pop_back();
        touch->reset(X, Y, PointID);
    } else {
        touch = std::make_shared<GxTouch>(X, Y, PointID);
    }
    return add(touch);
}

GxTouchPtr GxTouchManager::add(const GxTouchPtr& Touch) {
    if (!Touch) return Touch;
    touches.push_back(Touch);
    // A second touch with the same id replaces the map entry, while both stay in `touches`.
    _touchesCache[Touch->get_touchPointID()] = Touch;
    return Touch;
}

GxTouchManager::TouchList GxTouchManager::withCode(int code, TouchList Touches) const {
    if (Touches)
        Touches->clear();
    else
        Touches = std::make_shared<std::vector<GxTouchPtr>>();
    for (const GxTouchPtr& touch : touches)
        if (touch->_current == code) Touches->push_back(touch);
    return Touches;
}

GxTouchManager::TouchList GxTouchManager::justReleasedTouches(TouchList Touches) {
    return withCode(-1, std::move(Touches));
}

GxTouchManager::TouchList GxTouchManager::justStartedTouches(TouchList Touches) {
    return withCode(2, std::move(Touches));
}

void GxTouchManager::handleTouchMove(const native::TouchEventPtr& event) {
    // Moves and ends for ids with no active touch are ignored.
    if (GxTouchPtr touch = active(event->touchPointID)) touch->updateTouchPosition(event->stageX, event->stageY);
}

void GxTouchManager::handleTouchEnd(const native::TouchEventPtr& event) {
    if (GxTouchPtr touch = active(event->touchPointID)) touch->_current = GxInputStates::codeAfterUp(touch->_current);
}

void GxTouchManager::handleTouchBegin(const native::TouchEventPtr& event) {
    // A begin for an id that still has a listed touch, such as a finger lifted and put down again
    // before retirement, updates that touch's code instead of adding a second one.
    if (GxTouchPtr touch = active(event->touchPointID)) {
        touch->_current = GxInputStates::codeAfterDown(touch->_current);
        return;
    }
    recycle(event->stageX, event->stageY, event->touchPointID)->_current = 2;
}

void GxTouchManager::reset() {
    _touchesCache.clear();
    for (const GxTouchPtr& touch : touches) {
        touch->deactivate();
        _inactiveTouches.push_back(touch);
    }
    touches.clear();
}

void GxTouchManager::update() {
    // Walks backwards so that erasing index i leaves the unvisited indexes unchanged. A touch is
    // retired only if its code is already 0 when update starts, so one that reaches 0 while aging
    // stays listed for that step.
    for (std::size_t i = touches.size(); i-- > 0;) {
        const GxTouchPtr touch = touches[i];
        if (touch->_current != 0) {
            touch->update();
            continue;
        }
        touch->deactivate();
        _touchesCache.erase(touch->get_touchPointID());
        // erase keeps the other touches in begin order, which getFirstTouch relies on.
        touches.erase(touches.begin() + static_cast<std::ptrdiff_t>(i));
        _inactiveTouches.push_back(touch);
    }
}

void GxTouchManager::destroy() {
    for (const GxTouchPtr& touch : touches) touch->destroy();
    for (const GxTouchPtr& touch : _inactiveTouches) touch->destroy();
    touches.clear();
    _inactiveTouches.clear();
    _touchesCache.clear();
}

GxTouchPtr GxTouchManager::getFirstTouch() const { return touches.empty() ? nullptr : touches.front(); }
