/*
 * Finds the object under the pointer and keeps the stage's size and frame rate. mouseTarget walks
 * the stage's children from the top down, and hitIn maps the point into each object's space,
 * recurses into containers and applies scroll-rect clipping and the mouseEnabled and mouseChildren
 * rules.
 */
#include "platform/display/Stage.h"

#include <cmath>

#include "runtime/ClassInfo.h"

namespace native {

namespace {

// The topmost mouse-enabled object under a point given in the space of `object`'s parent.
std::shared_ptr<DisplayObject> hitIn(const std::shared_ptr<DisplayObject>& object, double px, double py) {
    // An invisible object hides its whole subtree from hit tests.
    if (!object->visible) return nullptr;
    Matrix m = object->_localMatrix();
    // The local matrix maps local space to parent space, so its inverse brings the parent-space
    // point into local space.
    m.invert();
    double lx = m.mapX(px, py), ly = m.mapY(px, py);
    // A point outside the scroll rectangle misses the object and all its children, even children
    // that reach past it.
    if (const Rectangle* sr = object->_scrollRectRaw(); sr && !sr->contains(lx, ly)) return nullptr;
    if (auto container = std::dynamic_pointer_cast<DisplayObjectContainer>(object)) {
        const auto& children = container->_childList();
        // The last child is drawn on top, so it is tested first.
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            auto hit = hitIn(*it, lx, ly);
            if (!hit) continue;
            // With mouseChildren off, a hit on any child counts as a hit on the container, and is
            // dropped when the container itself is not mouseEnabled.
            if (!container->mouseChildren) return container->mouseEnabled ? object : nullptr;
            return hit;
        }
    }
    // No child was hit, so the object's own content is tested; a container's content lies under
    // its children.
    if (object->mouseEnabled && object->_hitContent(lx, ly)) return object;
    return nullptr;
}

}  // namespace

// A zero, negative or NaN rate falls back to 60.
Stage::Stage(int width, int height, int color, double frameRate)
    : color(color), _requestedWidth(width), _requestedHeight(height), _width(width), _height(height),
      _frameRate(frameRate > 0 ? frameRate : 60) {}

double Stage::set_frameRate(double value) {
    // Zero, negatives, NaN and infinity are refused; the rate in force is returned either way.
    if (value > 0 && std::isfinite(value)) _frameRate = value;
    return _frameRate;
}

std::shared_ptr<DisplayObject> Stage::mouseTarget(double stageX, double stageY) {
    auto self = std::static_pointer_cast<Stage>(shared_from_this());
    const auto& children = _childList();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (auto hit = hitIn(*it, stageX, stageY)) return hit;
    // With no child hit, the stage itself is the target.
    return self;
}

void Stage::_setSize(int width, int height) {
    // An unchanged size sends no "resize".
    if (width == _width && height == _height) return;
    _width = width;
    _height = height;
    dispatchEvent(std::make_shared<Event>(Event::RESIZE));
}

RT_CLASS(Stage, DisplayObjectContainer, "native.display.Stage") {
    c.field("color", &Stage::color)
        .property("frameRate", &Stage::get_frameRate, &Stage::set_frameRate)
        .property("stageWidth", &Stage::get_stageWidth)
        .property("stageHeight", &Stage::get_stageHeight);
}

}  // namespace native
