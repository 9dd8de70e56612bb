/*
 * Keeps a container's ordered child list together with each child's weak parent link, refusing
 * misuse with a warning and a null result. Adding sends "added" and, when on stage, the stage
 * events; removing sends "removed" and the stage events before the child leaves the list. Because
 * listeners run in the middle of these calls, the code re-reads the list after each dispatch.
 * Bounds merge the container's own content with each child's, mapped into this space.
 */
#include "platform/display/DisplayObjectContainer.h"

#include <algorithm>

#include "platform/geom/BoundsAccumulator.h"
#include "platform/system/Warnings.h"
#include "runtime/ClassInfo.h"

namespace native {

namespace {

// Null when this container is not owned by a shared pointer, which addChildAt needs to hand
// children their parent.
std::shared_ptr<DisplayObjectContainer> selfOf(const DisplayObjectContainer* c) {
    return std::dynamic_pointer_cast<DisplayObjectContainer>(
        std::const_pointer_cast<rt::Object>(c->weak_from_this().lock()));
}

}  // namespace

std::shared_ptr<DisplayObject> DisplayObjectContainer::addChild(const std::shared_ptr<DisplayObject>& child) {
    int index = get_numChildren();
    // A child already here is moved, not inserted, so the top is n-1: with three children, child 0
    // goes to index 2.
    if (child && child->get_parent().get() == this) --index;  // moving to the top
    return addChildAt(child, index);
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::addChildAt(const std::shared_ptr<DisplayObject>& child,
                                                                  int index) {
    if (!child) {
        Warnings::emit("DisplayObjectContainer.addChildAt: the child is null");
        return nullptr;
    }
    if (child.get() == this) {
        Warnings::emit("DisplayObjectContainer.addChildAt: an object cannot be its own child");
        return nullptr;
    }
    auto self = selfOf(this);
    if (!self) {
        Warnings::emit("DisplayObjectContainer.addChildAt: the container must be held by a shared pointer");
        return nullptr;
    }
    // Refuses a cycle: the child is a container that has this one somewhere below it.
    if (auto asContainer = std::dynamic_pointer_cast<DisplayObjectContainer>(child);
        asContainer && asContainer->contains(self)) {
        Warnings::emit("DisplayObjectContainer.addChildAt: an object cannot be added inside its own subtree");
        return nullptr;
    }
    if (child->get_parent() == self) {
        int n = get_numChildren();
        // A move needs an existing slot, so index n is out of range here, unlike for a new child.
        if (index < 0 || index >= n) {
            Warnings::emit("DisplayObjectContainer.addChildAt: index " + std::to_string(index) + " is out of range");
            return nullptr;
        }
        setChildIndex(child, index);
        return child;
    }
    if (index < 0 || index > get_numChildren()) {
        Warnings::emit("DisplayObjectContainer.addChildAt: index " + std::to_string(index) + " is out of range");
        return nullptr;
    }
    if (auto old = child->get_parent()) {
        old->removeChild(child);
        // Only lowers the index, so it stays valid for the insert.
        index = std::min(index, get_numChildren());  // listeners of the removal may have changed this list
    }
    _children.insert(_children.begin() + index, child);
    // The parent is set before the dispatch so the event travels up through this container and its
    // ancestors.
    child->_setParent(self);
    child->dispatchEvent(std::make_shared<Event>(Event::ADDED, true));
    // An "added" listener may already have moved the child elsewhere; then no stage event is sent
    // from here.
    if (get_stage() && child->get_parent() == self) child->_stageChanged(true);
    return child;
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChild(const std::shared_ptr<DisplayObject>& child) {
    int index = getChildIndex(child);
    if (index < 0) {
        Warnings::emit("DisplayObjectContainer.removeChild: the object is not a child of this container");
        return nullptr;
    }
    return removeChildAt(index);
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChildAt(int index) {
    if (index < 0 || index >= get_numChildren()) {
        Warnings::emit("DisplayObjectContainer.removeChildAt: index " + std::to_string(index) + " is out of range");
        return nullptr;
    }
    // Holding a copy keeps the child alive through the dispatches even if a listener removes it.
    std::shared_ptr<DisplayObject> child = _children[static_cast<std::size_t>(index)];
    // Events go out while the child is still attached, so they reach this container and its
    // ancestors.
    child->dispatchEvent(std::make_shared<Event>(Event::REMOVED, true));
    if (get_stage()) child->_stageChanged(false);
    // Listeners may have moved things; remove the child wherever it is now in this list.
    auto it = std::find(_children.begin(), _children.end(), child);
    // If a listener already took the child out, nothing is erased and its current parent is left
    // as is, but the child is still returned.
    if (it != _children.end()) {
        _children.erase(it);
        child->_setParent(nullptr);
    }
    return child;
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::getChildAt(int index) const {
    // Out of range gives null without a warning.
    if (index < 0 || index >= get_numChildren()) return nullptr;
    return _children[static_cast<std::size_t>(index)];
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::getChildByName(const std::string& childName) const {
    for (const auto& c : _children)
        if (c->name == childName) return c;
    return nullptr;
}

int DisplayObjectContainer::getChildIndex(const std::shared_ptr<DisplayObject>& child) const {
    auto it = std::find(_children.begin(), _children.end(), child);
    return it == _children.end() || !child ? -1 : static_cast<int>(it - _children.begin());
}

void DisplayObjectContainer::setChildIndex(const std::shared_ptr<DisplayObject>& child, int index) {
    int from = getChildIndex(child);
    if (from < 0) {
        Warnings::emit("DisplayObjectContainer.setChildIndex: the object is not a child of this container");
        return;
    }
    if (index < 0 || index >= get_numChildren()) {
        Warnings::emit("DisplayObjectContainer.setChildIndex: index " + std::to_string(index) + " is out of range");
        return;
    }
    // The index is checked against the count before erasing, so it is at most the shortened size:
    // moving A to 2 in [A, B, C] gives [B, C], then [B, C, A].
    _children.erase(_children.begin() + from);
    _children.insert(_children.begin() + index, child);
}

bool DisplayObjectContainer::contains(const std::shared_ptr<DisplayObject>& object) const {
    // Walks up from the object, so the container contains itself.
    for (auto o = object; o; o = o->get_parent())
        if (o.get() == this) return true;
    return false;
}

bool DisplayObjectContainer::_fullBounds(Rectangle& out) const {
    // A scroll rectangle alone decides the bounds; children outside it are cut away.
    if (_scrollRectRaw()) return DisplayObject::_fullBounds(out);
    bool own = _contentBounds(out);
    BoundsAccumulator box = own ? BoundsAccumulator(out) : BoundsAccumulator();
    bool grew = false;  // without children's boxes the own one stands exactly as it was given
    for (const auto& child : _children) {
        Rectangle r;
        if (!child->_fullBounds(r)) continue;
        grew = true;
        // Each child's four corners go through its local matrix into this space: own content (0,
        // 0, 10, 10) and a child at x 20 with bounds (0, 0, 5, 5) give (0, 0, 25, 10).
        Matrix m = child->_localMatrix();
        double xs[4] = {r.x, r.x + r.width, r.x, r.x + r.width};
        double ys[4] = {r.y, r.y, r.y + r.height, r.y + r.height};
        for (int i = 0; i < 4; ++i) box.add(m.mapX(xs[i], ys[i]), m.mapY(xs[i], ys[i]));
    }
    if (grew) out = box.toRectangle();
    return own || grew;
}

void DisplayObjectContainer::_stageChanged(bool onStage) {
    DisplayObject::_stageChanged(onStage);
    // Iterates a copy because listeners may change the list; children that left during the walk
    // are skipped.
    auto snapshot = _children;
    for (const auto& child : snapshot)
        if (child->get_parent().get() == this) child->_stageChanged(onStage);
}

RT_CLASS(DisplayObjectContainer, DisplayObject, "native.display.DisplayObjectContainer") {
    c.field("mouseChildren", &DisplayObjectContainer::mouseChildren)
        .property("numChildren", &DisplayObjectContainer::get_numChildren)
        .method("addChild", &DisplayObjectContainer::addChild)
        .method("addChildAt", &DisplayObjectContainer::addChildAt)
        .method("removeChild", &DisplayObjectContainer::removeChild)
        .method("getChildAt", &DisplayObjectContainer::getChildAt)
        .method("getChildIndex", &DisplayObjectContainer::getChildIndex)
        .method("contains", &DisplayObjectContainer::contains);
}

}  // namespace native
