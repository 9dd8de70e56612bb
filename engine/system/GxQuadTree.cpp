#include "engine/system/GxQuadTree.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/GxObject.h"
#include "engine/GxTypedGroup.h"
#include "runtime/ClassInfo.h"
#include "runtime/Numbers.h"

RT_CLASS(GxQuadTree, GxRect, "engine.system.GxQuadTree") {
    c.constructor<double, double, double, double>()
        .field("exists", &GxQuadTree::exists)
        .staticField("A_LIST", &GxQuadTree::A_LIST)
        .staticField("B_LIST", &GxQuadTree::B_LIST)
        .staticField("divisions", &GxQuadTree::divisions)
        .staticField("_NUM_CACHED_QUAD_TREES", &GxQuadTree::_NUM_CACHED_QUAD_TREES);
}

namespace {

// The object part of a member, sharing the member's ownership; null for anything that is not a GxObject.
std::shared_ptr<GxObject> asObject(const GxBasicPtr& Member) {
    auto* object = dynamic_cast<GxObject*>(Member.get());
    return object ? std::shared_ptr<GxObject>(Member, object) : nullptr;
}

}  // namespace

GxQuadTree::GxQuadTree(double X, double Y, double Width, double Height, const GxQuadTreePtr& Parent)
    : GxRect(X, Y, Width, Height) {
    reset(X, Y, Width, Height, Parent);
}

GxQuadTree::~GxQuadTree() {
    // The pool of free trees is one long chain; free the trees only this one holds one after another rather
    // than by one nested destructor call per tree.
    GxQuadTreePtr tree = std::move(next);
    while (tree && tree.use_count() == 1) tree = std::move(tree->next);
}

void GxQuadTree::reset(double X, double Y, double Width, double Height, const GxQuadTreePtr& Parent) {
    // The fields directly rather than make(): a tree is reset from its constructor, before anything owns it.
    x = X;
    y = Y;
    width = Width;
    height = Height;
    exists = true;

    _headA = _tailA = GxList::recycle();
    _headB = _tailB = GxList::recycle();

    if (Parent) {
        // A child made late still holds every object listed in its parent before it existed.
        if (Parent->_headA->object) copyList(Parent->_headA, _tailA);
        if (Parent->_headB->object) copyList(Parent->_headB, _tailB);
    } else {
        // No divisions would divide by zero, and a minimum size below one pixel would let nodes along an object's
        // edge subdivide without end: both are held at 1.
        const double size = std::floor((width + height) / (2.0 * std::max(divisions, 1)));
        _min = std::max(rt::toInt(size), 1);
    }

    _canSubdivide = _min < width || _min < height;

    _northWestTree = nullptr;
    _northEastTree = nullptr;
    _southEastTree = nullptr;
    _southWestTree = nullptr;

    _leftEdge = x;
    _rightEdge = x + width;
    _halfWidth = width / 2;
    _midpointX = _leftEdge + _halfWidth;
    _topEdge = y;
    _bottomEdge = y + height;
    _halfHeight = height / 2;
    _midpointY = _topEdge + _halfHeight;
}

GxQuadTreePtr GxQuadTree::recycle(double X, double Y, double Width, double Height, const GxQuadTreePtr& Parent) {
    if (!_cachedTreesHead) return std::make_shared<GxQuadTree>(X, Y, Width, Height, Parent);
    GxQuadTreePtr tree = std::move(_cachedTreesHead);
    _cachedTreesHead = std::move(tree->next);
    _NUM_CACHED_QUAD_TREES--;
    tree->reset(X, Y, Width, Height, Parent);
    return tree;
}

void GxQuadTree::clearCache() {
    GxQuadTreePtr tree = std::move(_cachedTreesHead);
    while (tree) tree = std::move(tree->next);
    _NUM_CACHED_QUAD_TREES = 0;
}

void GxQuadTree::destroy() {
    // A tree already in the pool stays there once: pushing it again would link the pool into a loop.
    if (!exists) return;

    // Destroying a head returns its whole chain; the tail is then already pooled and its destroy does nothing.
    for (GxListPtr* cell : {&_headA, &_tailA, &_headB, &_tailB}) {
        if (*cell) (*cell)->destroy();
        *cell = nullptr;
    }
    for (GxQuadTreePtr* tree : {&_northWestTree, &_northEastTree, &_southEastTree, &_southWestTree}) {
        if (*tree) (*tree)->destroy();
        *tree = nullptr;
    }

    _object = nullptr;
    _iterator = nullptr;
    _processingCallback = nullptr;
    _notifyCallback = nullptr;

    exists = false;
    next = std::move(_cachedTreesHead);
    _cachedTreesHead = selfTree();
    _NUM_CACHED_QUAD_TREES++;
}

void GxQuadTree::load(const GxBasicPtr& ObjectOrGroup1, const GxBasicPtr& ObjectOrGroup2,
                      NotifyFunction NotifyCallback, ProcessFunction ProcessCallback) {
    add(ObjectOrGroup1, A_LIST);
    if (ObjectOrGroup2) {
        add(ObjectOrGroup2, B_LIST);
        _useBothLists = true;
    } else {
        _useBothLists = false;
    }
    _notifyCallback = std::move(NotifyCallback);
    _processingCallback = std::move(ProcessCallback);
}

void GxQuadTree::add(const GxBasicPtr& ObjectOrGroup, int List) {
    _list = List;
    if (auto* group = dynamic_cast<GxTypedGroup*>(ObjectOrGroup.get())) {
        const int count = std::min(group->length, static_cast<int>(group->members.size()));
        for (int i = 0; i < count; i++) {
            const GxBasicPtr& member = group->members[i];
            if (!member || !member->exists) continue;
            // Objects first: they are nearly all the members.
            if (auto object = asObject(member)) {
                insert(object);
            } else if (dynamic_cast<GxTypedGroup*>(member.get())) {
                add(member, List);
            }
        }
        return;
    }
    if (auto object = asObject(ObjectOrGroup)) insert(object);
}

void GxQuadTree::insert(const std::shared_ptr<GxObject>& Object) {
    _object = Object;
    // Objects that do not exist or collide on no side are never listed.
    if (!Object->exists || Object->allowCollisions == 0) return;
    _objectLeftEdge = Object->x;
    _objectTopEdge = Object->y;
    _objectRightEdge = Object->x + Object->width;
    _objectBottomEdge = Object->y + Object->height;
    addObject();
}

GxQuadTree& GxQuadTree::child(GxQuadTreePtr& Slot, double X, double Y) {
    if (!Slot) Slot = recycle(X, Y, _halfWidth, _halfHeight, selfTree());
    return *Slot;
}

void GxQuadTree::addObject() {
    // A node that cannot subdivide, or that lies wholly inside the object, lists it here.
    if (!_canSubdivide || (_leftEdge >= _objectLeftEdge && _rightEdge <= _objectRightEdge &&
                           _topEdge >= _objectTopEdge && _bottomEdge <= _objectBottomEdge)) {
        addToList();
        return;
    }

    // Wholly inside one quadrant: only that child.
    if (_objectLeftEdge > _leftEdge && _objectRightEdge < _midpointX) {
        if (_objectTopEdge > _topEdge && _objectBottomEdge < _midpointY) {
            child(_northWestTree, _leftEdge, _topEdge).addObject();
            return;
        }
        if (_objectTopEdge > _midpointY && _objectBottomEdge < _bottomEdge) {
            child(_southWestTree, _leftEdge, _midpointY).addObject();
            return;
        }
    }
    if (_objectLeftEdge > _midpointX && _objectRightEdge < _rightEdge) {
        if (_objectTopEdge > _topEdge && _objectBottomEdge < _midpointY) {
            child(_northEastTree, _midpointX, _topEdge).addObject();
            return;
        }
        if (_objectTopEdge > _midpointY && _objectBottomEdge < _bottomEdge) {
            child(_southEastTree, _midpointX, _midpointY).addObject();
            return;
        }
    }

    // Otherwise every quadrant the object overlaps.
    const auto overlapsQuadrant = [](double Left, double Top, double Right, double Bottom) {
        return _objectRightEdge > Left && _objectLeftEdge < Right && _objectBottomEdge > Top &&
               _objectTopEdge < Bottom;
    };
    if (overlapsQuadrant(_leftEdge, _topEdge, _midpointX, _midpointY))
        child(_northWestTree, _leftEdge, _topEdge).addObject();
    if (overlapsQuadrant(_midpointX, _topEdge, _rightEdge, _midpointY))
        child(_northEastTree, _midpointX, _topEdge).addObject();
    if (overlapsQuadrant(_midpointX, _midpointY, _rightEdge, _bottomEdge))
        child(_southEastTree, _midpointX, _midpointY).addObject();
    if (overlapsQuadrant(_leftEdge, _midpointY, _midpointX, _bottomEdge))
        child(_southWestTree, _leftEdge, _midpointY).addObject();
}

void GxQuadTree::append(GxListPtr& Tail, const std::shared_ptr<GxObject>& Object) {
    if (Tail->object) {
        GxListPtr cell = GxList::recycle();
        Tail->next = cell;
        Tail = std::move(cell);
    }
    Tail->object = Object;
}

void GxQuadTree::copyList(const GxListPtr& Source, GxListPtr& Tail) {
    for (GxList* cell = Source.get(); cell; cell = cell->next.get()) append(Tail, cell->object);
}

void GxQuadTree::addToList() {
    append(_list == A_LIST ? _tailA : _tailB, _object);
    if (!_canSubdivide) return;
    // Children that exist now get the object too; children made later copy it from this node.
    for (GxQuadTree* tree : {_northWestTree.get(), _northEastTree.get(), _southEastTree.get(), _southWestTree.get()})
        if (tree) tree->addToList();
}

bool GxQuadTree::execute() {
    bool result = false;
    if (_headA->object) {
        for (GxList* cell = _headA.get(); cell; cell = cell->next.get()) {
            _object = cell->object;
            // Two lists: against all of B. One list: against the objects after this one, so each pair once.
            _iterator = _useBothLists ? _headB.get() : cell->next.get();
            if (_object && _object->exists && _object->allowCollisions > 0 && _iterator && _iterator->object &&
                _iterator->object->exists && overlapNode())
                result = true;
        }
    }
    for (GxQuadTree* tree : {_northWestTree.get(), _northEastTree.get(), _southEastTree.get(), _southWestTree.get()})
        if (tree && tree->execute()) result = true;
    return result;
}

bool GxQuadTree::overlapNode() {
    bool processed = false;
    // Held here: the callbacks see this reference while the static may be reassigned.
    const std::shared_ptr<GxObject> object = _object;
    if (!object) return false;
    // Swept hulls: the boxes stretched over the last motion step, so objects that passed each other within one
    // step still meet. This object's hull changes only when a callback moves it, so it is taken again only then.
    const auto takeObjectHull = [&object] {
        _objectHullX = std::min(object->x, object->last->x);
        _objectHullY = std::min(object->y, object->last->y);
        _objectHullWidth = object->width + std::abs(object->x - object->last->x);
        _objectHullHeight = object->height + std::abs(object->y - object->last->y);
    };
    takeObjectHull();
    while (_iterator) {
        // A callback may have killed the object or switched its collisions off.
        if (!object->exists || object->allowCollisions <= 0) break;

        const std::shared_ptr<GxObject>& other = _iterator->object;
        if (other && other != object && other->exists && other->allowCollisions > 0) {
            _checkObjectHullX = std::min(other->x, other->last->x);
            _checkObjectHullY = std::min(other->y, other->last->y);
            _checkObjectHullWidth = other->width + std::abs(other->x - other->last->x);
            _checkObjectHullHeight = other->height + std::abs(other->y - other->last->y);

            if (_checkObjectHullX < _objectHullX + _objectHullWidth &&
                _objectHullX < _checkObjectHullX + _checkObjectHullWidth &&
                _checkObjectHullY < _objectHullY + _objectHullHeight &&
                _objectHullY < _checkObjectHullY + _checkObjectHullHeight) {
                const bool callbacks = _processingCallback || _notifyCallback;
                if (!_processingCallback || _processingCallback(object, other)) {
                    processed = true;
                    if (_notifyCallback) _notifyCallback(object, other);
                }
                if (callbacks) takeObjectHull();
            }
        }
        _iterator = _iterator->next.get();
    }
    return processed;
}
