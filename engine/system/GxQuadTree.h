#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/GxRect.h"
#include "engine/system/GxList.h"

class GxBasic;
class GxObject;
class GxQuadTree;
class GxTypedGroup;
using GxQuadTreePtr = std::shared_ptr<GxQuadTree>;

// The broad phase of every overlap and collision test. A tree covering the world is taken from the pool, loaded
// with one list of objects (each pair within it is tried) or two (each object of A against each of B), run and
// destroyed back into the pool. Nodes subdivide while objects are inserted, down to a minimum size set by
// `divisions`; an object is listed in every leaf its box overlaps, and pairs sharing a node are compared by the
// swept hulls of their last motion step. A pair sharing several nodes is reported once per shared node.
//
// A search keeps one table of the objects it listed (raw pointers, their hulls and flags); a node's lists are flat
// arrays of indices into it. An object's hull and flags are taken when it is listed (load and execute follow each
// other, so nothing moves in between) and again as they are read after any callback, which may move, kill or
// switch off any object. Objects are fetched from memory a few ahead of their turn: they are spread over it.
//
// The list-cell pool still counts the cells a tree of linked lists would hold: each list of a node counts as
// max(1, entries) cells, taken from the pool's count as the list grows and put back by destroy.
//
// The search keeps its state in statics, so one search must finish before the next starts: a callback that starts
// another search gets an rt::Exception. Trees are pooled and keep their arrays, so nothing is allocated once they are
// large enough.
class GxQuadTree : public GxRect {
public:
    // Decides whether an overlapping pair counts (GxObject::separate for a collision).
    using ProcessFunction = std::function<bool(const std::shared_ptr<GxObject>&, const std::shared_ptr<GxObject>&)>;
    // Told about every pair that counts.
    using NotifyFunction = std::function<void(const std::shared_ptr<GxObject>&, const std::shared_ptr<GxObject>&)>;

    static constexpr int A_LIST = 0;
    static constexpr int B_LIST = 1;

    GxQuadTree(double X, double Y, double Width, double Height, const GxQuadTreePtr& Parent = nullptr);
    GxQuadTree(const GxQuadTree&) = delete;
    GxQuadTree& operator=(const GxQuadTree&) = delete;
    ~GxQuadTree() override;

    bool exists = false;
    bool _canSubdivide = false;
    // The node's lists A and B: indices into the search's table of listed objects, in the order they were listed.
    std::vector<int> _listA;
    std::vector<int> _listB;
    GxQuadTreePtr _northWestTree;
    GxQuadTreePtr _northEastTree;
    GxQuadTreePtr _southEastTree;
    GxQuadTreePtr _southWestTree;
    double _leftEdge = 0;
    double _rightEdge = 0;
    double _topEdge = 0;
    double _bottomEdge = 0;
    double _halfWidth = 0;
    double _halfHeight = 0;
    double _midpointX = 0;
    double _midpointY = 0;
    GxQuadTreePtr next;  // link in the pool of free trees

    // How many times the root may be halved; values below 1 count as 1.
    inline static int divisions = 0;
    inline static int _min = 0;                    // minimum node size, set by a root's reset
    inline static int _NUM_CACHED_QUAD_TREES = 0;  // trees in the pool
    inline static GxQuadTreePtr _cachedTreesHead;  // first free tree

    // Compares _object with the entries from _iterator to _iteratorEnd; true when a pair counted.
    virtual bool overlapNode();
    // Runs the comparisons of this node and then of its children; true when any pair counted.
    virtual bool execute();
    // Appends _object to this node's list _list and to the same list of every existing child.
    virtual void addToList();
    // Lists _object (with its box in the _object edges) in the smallest nodes below this one that hold it.
    virtual void addObject();
    // Lists an object, or every existing object of a group (recursively), in list List.
    virtual void add(const std::shared_ptr<GxBasic>& ObjectOrGroup, int List);
    // Fills list A (and list B when a second object or group is given) and keeps the callbacks for execute.
    virtual void load(const std::shared_ptr<GxBasic>& ObjectOrGroup1,
                      const std::shared_ptr<GxBasic>& ObjectOrGroup2 = nullptr, NotifyFunction NotifyCallback = nullptr,
                      ProcessFunction ProcessCallback = nullptr);
    // Returns the lists' cells and the whole subtree to the pools.
    virtual void destroy();
    // Takes the area; a node with a parent starts with copies of the parent's lists, a root sets the minimum size.
    virtual void reset(double X, double Y, double Width, double Height, const GxQuadTreePtr& Parent = nullptr);

    // The first pooled tree reset to the arguments, or a new tree when the pool is empty.
    static GxQuadTreePtr recycle(double X, double Y, double Width, double Height,
                                 const GxQuadTreePtr& Parent = nullptr);
    // Empties the pool of trees.
    static void clearCache();

private:
    // An object listed by the search, with what the comparisons read of it as of pass `taken`.
    struct Listed {
        double left, top, right, bottom;  // swept hull
        GxObject* object;
        std::uint32_t taken;
        bool exists;
        bool collides;  // allowCollisions > 0
    };

    // An object of the group being added and the reference its group holds.
    struct Found {
        GxObject* object;
        const std::shared_ptr<GxBasic>* owner;
    };

    // How many objects ahead memory is fetched while listing and comparing.
    static constexpr std::size_t FETCH_AHEAD = 4;

    // The state of the running search.
    inline static std::vector<Found> _found;  // the objects of the group being added, in order
    inline static std::vector<Listed> _listed;
    inline static std::vector<std::shared_ptr<GxObject>> _held;  // _listed's objects, held while listed
    inline static std::uint32_t _pass = 0;  // advanced after every callback, 0 when a search starts
    inline static int _object = 0;          // index of the object being inserted or tested
    inline static double _objectLeftEdge = 0;
    inline static double _objectTopEdge = 0;
    inline static double _objectRightEdge = 0;
    inline static double _objectBottomEdge = 0;
    inline static int _list = A_LIST;
    inline static bool _useBothLists = false;
    inline static ProcessFunction _processingCallback;
    inline static NotifyFunction _notifyCallback;
    inline static const int* _iterator = nullptr;  // cursor into a list of the node being run
    inline static const int* _iteratorEnd = nullptr;
    inline static int _running = 0;  // execute calls in progress

    GxQuadTreePtr selfTree() { return std::static_pointer_cast<GxQuadTree>(shared_from_this()); }
    // Starts loading what take reads of Object, apart from its last position; fetchLast loads that.
    static void fetch(const GxObject& Object);
    static void fetchLast(const GxObject& Object);
    // Appends the existing objects of Group and of its nested groups, in order, to _found.
    static void collect(const GxTypedGroup& Group);
    // Lists one object of list _list from this node down, when it exists and collides on some side.
    void insert(GxObject& Object, const std::shared_ptr<GxBasic>& Owner);
    // Lists _object in every quadrant of this node that its box overlaps.
    void spread();
    // The child in Slot, made over the given quarter when missing.
    GxQuadTree& child(GxQuadTreePtr& Slot, double X, double Y);
    // The cells a list of linked cells would take for these lists.
    int cells() const;
    // Fills Entry from Object as it is now. Inline: it runs for every entry read after a callback.
    [[gnu::always_inline]] static void take(Listed& Entry, GxObject& Object);
    // The entry of listed object Index, taken again from the object when a callback ran since.
    static Listed& current(int Index) {
        Listed& listed = _listed[Index];
        if (listed.taken != _pass) take(listed, *listed.object);
        return listed;
    }
    // Runs the callbacks on a pair whose hulls overlap; true when it counted.
    static bool report(int Object, int Other);
};
