/*
 * Gives display objects their geometry: each object's local matrix comes from its position, scale,
 * rotation and optional scroll rectangle, and chaining those matrices up the weak parent links
 * gives the transform to the root, which stage-space queries treat as the stage. Width and height
 * read bounds through the local matrix, and setting them solves for a scale. Bounds, drawing and
 * hit tests defer to virtual hooks that kinds of display object override.
 */
#include "platform/display/DisplayObject.h"

#include <cmath>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"
#include "runtime/ClassInfo.h"

namespace native {

namespace {

// cos and sin of an angle in degrees, exact at multiples of 90 so that quarter turns keep whole pixels.
void turn(double degrees, double& cs, double& sn) {
    // fmod keeps the sign, so negative angles are brought into 0..360 before the exact checks: -90
    // becomes 270, giving cs 0 and sn -1.
    double r = std::fmod(degrees, 360.0);
    if (r < 0) r += 360.0;
    if (r == 0) { cs = 1; sn = 0; return; }
    if (r == 90) { cs = 0; sn = 1; return; }
    if (r == 180) { cs = -1; sn = 0; return; }
    if (r == 270) { cs = 0; sn = -1; return; }
    double rad = r * M_PI / 180.0;
    cs = std::cos(rad);
    sn = std::sin(rad);
}

// Bounds of a rectangle after a transform.
Rectangle transformRect(const Rectangle& r, const Matrix& m) {
    double x0, y0, x1, y1;
    m.mapBounds(r.x, r.y, r.width, r.height, x0, y0, x1, y1);
    return Rectangle(x0, y0, x1 - x0, y1 - y0);
}

}  // namespace

std::shared_ptr<Rectangle> DisplayObject::get_scrollRect() const {
    // A clone, so editing the returned rectangle leaves the clip as it is until it is set again.
    return _scrollRect ? _scrollRect->clone() : nullptr;
}

std::shared_ptr<Rectangle> DisplayObject::set_scrollRect(const std::shared_ptr<Rectangle>& rect) {
    // A new rectangle is built from the fields, so later changes to the caller's object do not
    // move the clip.
    _scrollRect = rect ? std::make_unique<Rectangle>(rect->x, rect->y, rect->width, rect->height) : nullptr;
    return rect;
}

std::shared_ptr<Stage> DisplayObject::get_stage() const {
    const DisplayObject* top = this;
    std::shared_ptr<DisplayObjectContainer> p;
    while ((p = top->_parent.lock())) top = p.get();
    if (!dynamic_cast<const Stage*>(top)) return nullptr;
    // The shared pointer is recovered from the root itself; if the stage is not owned by a shared
    // pointer the lock is empty and null comes back.
    return std::dynamic_pointer_cast<Stage>(std::const_pointer_cast<rt::Object>(top->weak_from_this().lock()));
}

Matrix DisplayObject::_localMatrix() const {
    double cs, sn;
    turn(rotation, cs, sn);
    // Scale is applied before rotation: at rotation 90 with scaleX 2 and scaleY 1 the entries are
    // a 0, b 2, c -1, d 0.
    Matrix m(scaleX * cs, scaleX * sn, -scaleY * sn, scaleY * cs, x, y);
    if (_scrollRect) {
        // The content moves so that the scroll rectangle's corner sits at the origin.
        m.tx -= m.a * _scrollRect->x + m.c * _scrollRect->y;
        m.ty -= m.b * _scrollRect->x + m.d * _scrollRect->y;
    }
    return m;
}

Matrix DisplayObject::_concatenatedMatrix() const {
    Matrix m = _localMatrix();
    for (auto p = _parent.lock(); p; p = p->_parent.lock()) m = m.then(p->_localMatrix());
    return m;
}

bool DisplayObject::_fullBounds(Rectangle& out) const {
    // A scroll rectangle replaces the content bounds entirely, and an empty one counts as no
    // bounds.
    if (_scrollRect) {
        out = Rectangle(_scrollRect->x, _scrollRect->y, _scrollRect->width, _scrollRect->height);
        return !out.isEmpty();
    }
    return _contentBounds(out);
}

double DisplayObject::get_width() const {
    Rectangle r;
    if (!_fullBounds(r)) return 0;
    return transformRect(r, _localMatrix()).width;
}

double DisplayObject::get_height() const {
    Rectangle r;
    if (!_fullBounds(r)) return 0;
    return transformRect(r, _localMatrix()).height;
}

double DisplayObject::set_width(double value) { return _setExtent(value, true); }

double DisplayObject::set_height(double value) { return _setExtent(value, false); }

double DisplayObject::_setExtent(double value, bool horizontal) {
    Rectangle r;
    // With no bounds the scale is left alone and the requested value is still returned.
    if (!_fullBounds(r)) return value;
    double& scale = horizontal ? scaleX : scaleY;
    double keep = scale;
    // The axis scale is set to 1 to measure the unscaled extent, then solved: content 50 wide
    // asked for 100 gives scaleX 2; an unscaled extent of 0 restores the old scale.
    scale = 1;
    const Rectangle unscaledBounds = transformRect(r, _localMatrix());
    double unscaled = horizontal ? unscaledBounds.width : unscaledBounds.height;
    scale = unscaled != 0 ? value / unscaled : keep;
    return value;
}

double DisplayObject::get_mouseX() const {
    auto stage = get_stage();
    if (!stage) return 0;
    return globalToLocal(Point(stage->_mouseX, stage->_mouseY))->x;
}

double DisplayObject::get_mouseY() const {
    auto stage = get_stage();
    if (!stage) return 0;
    return globalToLocal(Point(stage->_mouseX, stage->_mouseY))->y;
}

std::shared_ptr<Point> DisplayObject::globalToLocal(const Point& point) const {
    Matrix m = _concatenatedMatrix();
    m.invert();
    return m.transformPoint(point);
}

std::shared_ptr<Point> DisplayObject::localToGlobal(const Point& point) const {
    return _concatenatedMatrix().transformPoint(point);
}

std::shared_ptr<Rectangle> DisplayObject::getBounds(const std::shared_ptr<DisplayObject>& target) const {
    Rectangle r;
    if (!_fullBounds(r)) return std::make_shared<Rectangle>();
    Matrix m = _concatenatedMatrix();
    if (target) {
        // The target's inverse is applied after the stage transform, carrying the box from stage
        // space into the target's space.
        Matrix back = target->_concatenatedMatrix();
        back.invert();
        m = m.then(back);
    }
    Rectangle out = transformRect(r, m);
    return out.clone();
}

bool DisplayObject::hitTestPoint(double stageX, double stageY, bool shapeFlag) const {
    // Without shapeFlag the stage-space box is tested, so with rotation its corners outside the
    // drawn content still hit.
    if (!shapeFlag) return getBounds(nullptr)->contains(stageX, stageY);
    Matrix m = _concatenatedMatrix();
    m.invert();
    double lx = m.mapX(stageX, stageY), ly = m.mapY(stageX, stageY);
    // The scroll rectangle clips the test in local space before content or children are checked.
    if (_scrollRect && !Rectangle(_scrollRect->x, _scrollRect->y, _scrollRect->width, _scrollRect->height)
                            .contains(lx, ly))
        return false;
    if (_hitContent(lx, ly)) return true;
    // Children get the same stage point and compute their own local one; invisible children are
    // skipped.
    if (auto container = dynamic_cast<const DisplayObjectContainer*>(this))
        for (const auto& child : container->_childList())
            if (child->visible && child->hitTestPoint(stageX, stageY, true)) return true;
    return false;
}

void DisplayObject::_renderContent(Renderer&, const RenderState&) const {}

bool DisplayObject::_contentBounds(Rectangle&) const { return false; }

bool DisplayObject::_hitContent(double, double) const { return false; }

// Only a weak reference is kept, so a child does not keep its parent alive; the container sends
// the events.
void DisplayObject::_setParent(const std::shared_ptr<DisplayObjectContainer>& parent) { _parent = parent; }

void DisplayObject::_stageChanged(bool onStage) {
    // Only this object is told here; the container override passes it down the subtree.
    dispatchEvent(std::make_shared<Event>(onStage ? Event::ADDED_TO_STAGE : Event::REMOVED_FROM_STAGE));
}

std::vector<std::shared_ptr<EventDispatcher>> DisplayObject::_eventAncestors() const {
    std::vector<std::shared_ptr<EventDispatcher>> out;
    for (auto p = _parent.lock(); p; p = p->get_parent()) out.push_back(p);
    return out;
}

RT_CLASS(DisplayObject, EventDispatcher, "native.display.DisplayObject") {
    c.field("x", &DisplayObject::x)
        .field("y", &DisplayObject::y)
        .field("scaleX", &DisplayObject::scaleX)
        .field("scaleY", &DisplayObject::scaleY)
        .field("rotation", &DisplayObject::rotation)
        .field("alpha", &DisplayObject::alpha)
        .field("visible", &DisplayObject::visible)
        .field("name", &DisplayObject::name)
        .field("blendMode", &DisplayObject::blendMode)
        .field("mouseEnabled", &DisplayObject::mouseEnabled)
        .property("width", &DisplayObject::get_width, &DisplayObject::set_width)
        .property("height", &DisplayObject::get_height, &DisplayObject::set_height)
        .property("mouseX", &DisplayObject::get_mouseX)
        .property("mouseY", &DisplayObject::get_mouseY)
        .property("scrollRect", &DisplayObject::get_scrollRect, &DisplayObject::set_scrollRect)
        .property("parent", &DisplayObject::get_parent)
        .property("stage", &DisplayObject::get_stage);
}

}  // namespace native
