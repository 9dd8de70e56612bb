/*
 * Drives a single bounds button that toggles the global visual-debug flag, using the same position
 * hit-testing as the replay toolbar. init hooks the stage's pointer events once the toggle is on a
 * stage. A press and a release must both fall on the button to fire onBounds, and updateGUI sets
 * the alpha from the flag and the over state.
 */
#include "engine/system/debug/Vis.h"

#include "engine/GxAssets.h"
#include "engine/GxG.h"
#include "engine/system/GxDebugger.h"
#include "platform/display/Stage.h"
#include "runtime/ClassInfo.h"

RT_CLASS(Vis, native::Sprite, "engine.system.debug.Vis") {
    c.field("_overBounds", &Vis::_overBounds)
        .field("_pressingBounds", &Vis::_pressingBounds)
        .method("onBounds", &Vis::onBounds);
}

Vis::Vis() {
    _bounds = std::make_shared<native::Bitmap>(GxAssets::getBitmapData(GxAssets::imgBounds));
    // Held by the toggle itself, so capturing `this` cannot outlive it.
    _initListener = addEventListener(native::Event::ENTER_FRAME, [this](const native::EventPtr& e) { init(e); });
}

std::shared_ptr<Vis> Vis::make() {
    auto vis = std::make_shared<Vis>();
    // The child is added here because the constructor cannot; the three calls then set the first
    // alpha, 0.9 or 0.5 by the flag, since no pointer is over the button yet.
    vis->addChild(vis->_bounds);
    vis->unpress();
    vis->checkOver();
    vis->updateGUI();
    return vis;
}

// Repeats each frame until the toggle has a stage; the stage handlers hold only a weak pointer.
void Vis::init(const native::EventPtr& /*event*/) {
    auto stage = get_stage();
    if (!stage) return;
    removeEventListener(native::Event::ENTER_FRAME, _initListener);
    _initListener = 0;
    std::weak_ptr<Vis> weak = std::static_pointer_cast<Vis>(shared_from_this());
    auto call = [weak](void (Vis::*handler)(const native::MouseEventPtr&)) {
        return [weak, handler](const native::MouseEventPtr& e) {
            if (auto self = weak.lock()) ((*self).*handler)(e);
        };
    };
    _stageHook.listen(stage, call(&Vis::onMouseMove), call(&Vis::onMouseDown), call(&Vis::onMouseUp));
}

bool Vis::checkOver() {
    _overBounds = false;
    if (!_bounds || !get_stage()) return false;  // destroyed, or no pointer to test
    const double mx = get_mouseX();
    const double my = get_mouseY();
    // The whole sprite is the button, so any point inside its width and height counts as over.
    if (mx < 0 || mx > get_width() || my < 0 || my > get_height()) return false;
    _overBounds = true;
    return true;
}

void Vis::unpress() { _pressingBounds = false; }

void Vis::updateGUI() {
    if (!_bounds) return;
    const double alpha = GxG::visualDebug ? (_overBounds ? 1 : 0.9) : (_overBounds ? 0.6 : 0.5);
    if (_bounds->alpha != alpha) _bounds->alpha = alpha;
}

void Vis::onMouseDown(const native::MouseEventPtr& /*event*/) {
    if (!_bounds || !GxDebugger::isShown(*this)) return;
    unpress();
    _pressingBounds = _overBounds;
}

void Vis::onMouseUp(const native::MouseEventPtr& /*event*/) {
    if (!_bounds) return;
    // A press made before the overlay was hidden must not act on a release after it is shown again.
    if (!GxDebugger::isShown(*this)) {
        unpress();
        return;
    }
    // Fires only when the press began over the button; the updateGUI call below then shows the new
    // flag.
    if (_overBounds && _pressingBounds) onBounds();
    unpress();
    checkOver();
    updateGUI();
}

void Vis::onMouseMove(const native::MouseEventPtr& /*event*/) {
    if (!_bounds || !GxDebugger::isShown(*this)) return;
    // Leaving the button cancels the press.
    if (!checkOver()) unpress();
    updateGUI();
}

void Vis::onBounds() { GxG::visualDebug = !GxG::visualDebug; }

// Afterwards _bounds is null, which makes each handler, checkOver and updateGUI return early.
void Vis::destroy() {
    _stageHook.release();
    if (_initListener) removeEventListener(native::Event::ENTER_FRAME, _initListener);
    _initListener = 0;
    if (_bounds && _bounds->get_parent().get() == this) removeChild(_bounds);
    _bounds = nullptr;
}
