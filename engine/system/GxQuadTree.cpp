#include "engine/system/GxQuadTree.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <typeinfo>
#include <utility>

#include "engine/GxObject.h"
#include "engine/GxTypedGroup.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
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

enum class Kind { Other, Object, Group };

// What a member is, found by dynamic cast once per dynamic type: groups hold many members of few types.
Kind kindOf(const GxBasic& Member) {
    struct Known {
        const std::type_info* type = nullptr;
        Kind kind = Kind::Other;
    };
    static std::array<Known, 8> known;
    static std::size_t nextSlot = 0;
    const std::type_info& type = typeid(Member);
    for (const Known& k : known)
        if (k.type == &type) return k.kind;
    const Kind kind = dynamic_cast<const GxObject*>(&Member)       ? Kind::Object
                      : dynamic_cast<const GxTypedGroup*>(&Member) ? Kind::Group
                                                                   : Kind::Other;
    known[nextSlot] = {&type, kind};
    nextSlot = (nextSlot + 1) % known.size();
    return kind;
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

    _listA.clear();
    _listB.clear();
    if (Parent) {
        // A child made late still holds every object listed in its parent before it existed.
        _listA = Parent->_listA;
        _listB = Parent->_listB;
    } else {
        // No divisions would divide by zero, and a minimum size below one pixel would let nodes along an object's
        // edge subdivide without end: both are held at 1.
        const double size = std::floor((width + height) / (2.0 * std::max(divisions, 1)));
        _min = std::max(rt::toInt(size), 1);
    }
    GxList::take(cells());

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

int GxQuadTree::cells() const {
    return std::max<int>(1, static_cast<int>(_listA.size())) + std::max<int>(1, static_cast<int>(_listB.size()));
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

    GxList::putBack(cells());
    _listA.clear();
    _listB.clear();

    for (GxQuadTreePtr* tree : {&_northWestTree, &_northEastTree, &_southEastTree, &_southWestTree}) {
        if (*tree) (*tree)->destroy();
        *tree = nullptr;
    }

    // A tree destroyed inside a callback leaves the running search's state alone.
    if (_running == 0) {
        _listed.clear();
        _held.clear();
        _pass = 0;
        _iterator = _iteratorEnd = nullptr;
        _processingCallback = nullptr;
        _notifyCallback = nullptr;
    }

    exists = false;
    next = std::move(_cachedTreesHead);
    _cachedTreesHead = selfTree();
    _NUM_CACHED_QUAD_TREES++;
}

void GxQuadTree::load(const GxBasicPtr& ObjectOrGroup1, const GxBasicPtr& ObjectOrGroup2, NotifyFunction NotifyCallback,
                      ProcessFunction ProcessCallback) {
    // The running search's table would be overwritten under it.
    if (_running > 0) throw rt::Exception("A search cannot start inside a callback of another search.");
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
    if (!ObjectOrGroup) return;
    switch (kindOf(*ObjectOrGroup)) {
        case Kind::Object:
            insert(static_cast<GxObject&>(*ObjectOrGroup), ObjectOrGroup);
            return;
        case Kind::Other:
            return;
        case Kind::Group:
            break;
    }
    // The group's objects in order, nested groups in place, then inserted one by one. Reading the objects is
    // what costs: they are spread over memory, so each is fetched a few objects ahead of its turn.
    _found.clear();
    collect(static_cast<const GxTypedGroup&>(*ObjectOrGroup));
    const Found* found = _found.data();
    const std::size_t count = _found.size();
    for (std::size_t i = 0; i < count; i++) {
        if (i + 2 * FETCH_AHEAD < count) fetch(*found[i + 2 * FETCH_AHEAD].object);
        if (i + FETCH_AHEAD < count) fetchLast(*found[i + FETCH_AHEAD].object);
        insert(*found[i].object, *found[i].owner);
    }
}

void GxQuadTree::fetch(const GxObject& Object) {
    __builtin_prefetch(&Object.x);
    __builtin_prefetch(&Object.height);
    __builtin_prefetch(&Object.allowCollisions);
}

void GxQuadTree::fetchLast(const GxObject& Object) {
    // A destroyed object has none.
    const auto* last = reinterpret_cast<const char*>(Object.last.get());
    if (!last) return;
    __builtin_prefetch(last);
    __builtin_prefetch(last + 32);
}

void GxQuadTree::collect(const GxTypedGroup& Group) {
    const std::size_t count = std::min<std::size_t>(std::max(Group.length, 0), Group.members.size());
    const GxBasicPtr* members = Group.members.data();
    for (std::size_t i = 0; i < count; i++) {
        if (i + FETCH_AHEAD < count) {
            const GxBasic* ahead = members[i + FETCH_AHEAD].get();
            __builtin_prefetch(ahead);
            if (ahead) __builtin_prefetch(&ahead->exists);
        }
        GxBasic* member = members[i].get();
        if (!member || !member->exists) continue;
        const Kind kind = kindOf(*member);
        if (kind == Kind::Object) {
            _found.push_back({static_cast<GxObject*>(member), &members[i]});
        } else if (kind == Kind::Group) {
            collect(static_cast<const GxTypedGroup&>(*member));
        }
    }
}

inline void GxQuadTree::take(Listed& Entry, GxObject& Object) {
    Entry.object = &Object;
    Entry.taken = _pass;
    Entry.exists = Object.exists;
    Entry.collides = Object.allowCollisions > 0;
    // Swept hull: the box stretched over the last motion step, so objects that passed each other within one step
    // still meet. Only read for objects that exist and collide.
    if (Entry.exists && Entry.collides) {
        const double lastX = Object.last->x, lastY = Object.last->y;
        Entry.left = std::min(Object.x, lastX);
        Entry.top = std::min(Object.y, lastY);
        Entry.right = Entry.left + (Object.width + std::abs(Object.x - lastX));
        Entry.bottom = Entry.top + (Object.height + std::abs(Object.y - lastY));
    }
}

void GxQuadTree::insert(GxObject& Object, const GxBasicPtr& Owner) {
    // Objects that do not exist or collide on no side are never listed.
    if (!Object.exists || Object.allowCollisions == 0) return;
    _object = static_cast<int>(_listed.size());
    _listed.emplace_back();
    take(_listed.back(), Object);
    // Held while listed: a callback may drop every other reference to it.
    _held.emplace_back(Owner, &Object);
    _objectLeftEdge = Object.x;
    _objectTopEdge = Object.y;
    _objectRightEdge = Object.x + Object.width;
    _objectBottomEdge = Object.y + Object.height;
    addObject();
}

GxQuadTree& GxQuadTree::child(GxQuadTreePtr& Slot, double X, double Y) {
    if (!Slot) Slot = recycle(X, Y, _halfWidth, _halfHeight, selfTree());
    return *Slot;
}

void GxQuadTree::addObject() {
    const double left = _objectLeftEdge, top = _objectTopEdge, right = _objectRightEdge, bottom = _objectBottomEdge;
    // Down through the nodes whose single quadrant holds the object, in a loop rather than one call per level.
    GxQuadTree* node = this;
    for (;;) {
        GxQuadTree& n = *node;
        // A node that cannot subdivide, or that lies wholly inside the object, lists it here.
        if (!n._canSubdivide ||
            (n._leftEdge >= left && n._rightEdge <= right && n._topEdge >= top && n._bottomEdge <= bottom)) {
            n.addToList();
            return;
        }
        // Wholly inside one quadrant: only that child, left before right and top before bottom (only a box of
        // negative size fits both). Picked without a branch per comparison, as their outcomes are unpredictable.
        const bool inLeft = (left > n._leftEdge) & (right < n._midpointX);
        const bool inRight = !inLeft & (left > n._midpointX) & (right < n._rightEdge);
        const bool inTop = (top > n._topEdge) & (bottom < n._midpointY);
        const bool inBottom = !inTop & (top > n._midpointY) & (bottom < n._bottomEdge);
        if (!((inLeft | inRight) & (inTop | inBottom))) {
            n.spread();
            return;
        }
        GxQuadTreePtr* const slots[] = {&n._northWestTree, &n._northEastTree, &n._southWestTree, &n._southEastTree};
        GxQuadTreePtr& slot = *slots[inRight + 2 * inBottom];
        node = slot ? slot.get()
                    : &n.child(slot, inRight ? n._midpointX : n._leftEdge, inBottom ? n._midpointY : n._topEdge);
    }
}

void GxQuadTree::spread() {
    const auto overlapsQuadrant = [](double Left, double Top, double Right, double Bottom) {
        return _objectRightEdge > Left && _objectLeftEdge < Right && _objectBottomEdge > Top && _objectTopEdge < Bottom;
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

void GxQuadTree::addToList() {
    std::vector<int>& list = _list == A_LIST ? _listA : _listB;
    // An empty list already counts its head cell.
    if (!list.empty()) GxList::take(1);
    list.push_back(_object);
    if (!_canSubdivide) return;
    // Children that exist now get the object too; children made later copy it from this node.
    for (GxQuadTree* tree : {_northWestTree.get(), _northEastTree.get(), _southEastTree.get(), _southWestTree.get()})
        if (tree) tree->addToList();
}

bool GxQuadTree::execute() {
    struct Running {
        Running() { _running++; }
        ~Running() { _running--; }
    } running;
    bool result = false;
    const std::size_t count = _listA.size();
    for (std::size_t i = 0; i < count; i++) {
        // After a callback each object is taken again as its turn comes: its entry, then the object, then its last
        // position are fetched ahead. Before any callback the entries are current.
        if (_pass != 0) {
            if (i + 3 * FETCH_AHEAD < count) __builtin_prefetch(&_listed[_listA[i + 3 * FETCH_AHEAD]]);
            if (i + 2 * FETCH_AHEAD < count) fetch(*_listed[_listA[i + 2 * FETCH_AHEAD]].object);
            if (i + FETCH_AHEAD < count) fetchLast(*_listed[_listA[i + FETCH_AHEAD]].object);
        }
        _object = _listA[i];
        // Two lists: against all of B. One list: against the objects after this one, so each pair once.
        if (_useBothLists) {
            _iterator = _listB.data();
            _iteratorEnd = _iterator + _listB.size();
        } else {
            _iterator = _listA.data() + i + 1;
            _iteratorEnd = _listA.data() + count;
        }
        const Listed& object = current(_object);
        if (object.exists && object.collides && _iterator != _iteratorEnd && current(*_iterator).exists &&
            overlapNode())
            result = true;
    }
    for (GxQuadTree* tree : {_northWestTree.get(), _northEastTree.get(), _southEastTree.get(), _southWestTree.get()})
        if (tree && tree->execute()) result = true;
    return result;
}

bool GxQuadTree::overlapNode() {
    bool processed = false;
    const int objectIndex = _object;
    Listed* const listed = _listed.data();
    const Listed* object = &current(objectIndex);
    std::uint32_t pass = _pass;
    for (const int *entry = _iterator, *end = _iteratorEnd; entry != end; ++entry) {
        // A callback may have killed the object or switched its collisions off.
        if (!object->exists || !object->collides) break;
        Listed& other = listed[*entry];
        if (other.taken != pass) take(other, *other.object);
        // Strict overlap of the hulls, tested as one condition: the outcome of each comparison is unpredictable.
        const bool meet = (other.object != object->object) & other.exists & other.collides &
                          (other.left < object->right) & (object->left < other.right) & (other.top < object->bottom) &
                          (object->top < other.bottom);
        if (meet) {
            if (report(objectIndex, *entry)) processed = true;
            // Callbacks may have moved anything: entries are taken again as they are read.
            pass = _pass;
            object = &current(objectIndex);
        }
    }
    return processed;
}

bool GxQuadTree::report(int Object, int Other) {
    if (!_processingCallback && !_notifyCallback) return true;
    const bool counts = !_processingCallback || _processingCallback(_held[Object], _held[Other]);
    if (counts && _notifyCallback) _notifyCallback(_held[Object], _held[Other]);
    _pass++;
    return counts;
}
