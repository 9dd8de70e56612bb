#pragma once
#include <functional>
#include <memory>

#include "engine/GxRect.h"
#include "engine/system/GxList.h"

class GxBasic;
class GxObject;
class GxQuadTree;
using GxQuadTreePtr = std::shared_ptr<GxQuadTree>;

// The broad phase of every overlap and collision test. A tree covering the world is taken from the pool, loaded
// with one list of objects (each pair within it is tried) or two (each object of A against each of B), run and
// destroyed back into the pool. Nodes subdivide while objects are inserted, down to a minimum size set by
// `divisions`; an object is listed in every leaf its box overlaps, and pairs sharing a node are compared by the
// swept hulls of their last motion step. A pair sharing several nodes is reported once per shared node.
//
// The search keeps its state in statics, so one search must finish before the next starts: callbacks must not
// start another search. Trees and list cells are pooled; nothing is allocated once the pools are large enough.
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
    GxListPtr _headA;
    GxListPtr _tailA;
    GxListPtr _headB;
    GxListPtr _tailB;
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
    inline static int _min = 0;  // minimum node size, set by a root's reset
    inline static int _NUM_CACHED_QUAD_TREES = 0;  // trees in the pool
    inline static GxQuadTreePtr _cachedTreesHead;  // first free tree

    // Compares _object with the objects of the list from _iterator on; true when a pair counted.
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
                      const std::shared_ptr<GxBasic>& ObjectOrGroup2 = nullptr,
                      NotifyFunction NotifyCallback = nullptr, ProcessFunction ProcessCallback = nullptr);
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
    // The state of the running search.
    inline static std::shared_ptr<GxObject> _object;
    inline static double _objectLeftEdge = 0;
    inline static double _objectTopEdge = 0;
    inline static double _objectRightEdge = 0;
    inline static double _objectBottomEdge = 0;
    inline static int _list = A_LIST;
    inline static bool _useBothLists = false;
    inline static ProcessFunction _processingCallback;
    inline static NotifyFunction _notifyCallback;
    inline static GxList* _iterator = nullptr;  // cursor into a list of the tree being run; the tree owns the cells
    inline static double _objectHullX = 0;
    inline static double _objectHullY = 0;
    inline static double _objectHullWidth = 0;
    inline static double _objectHullHeight = 0;
    inline static double _checkObjectHullX = 0;
    inline static double _checkObjectHullY = 0;
    inline static double _checkObjectHullWidth = 0;
    inline static double _checkObjectHullHeight = 0;

    GxQuadTreePtr selfTree() { return std::static_pointer_cast<GxQuadTree>(shared_from_this()); }
    // Lists one object of list _list from this node down, when it exists and collides on some side.
    void insert(const std::shared_ptr<GxObject>& Object);
    // The child in Slot, made over the given quarter when missing.
    GxQuadTree& child(GxQuadTreePtr& Slot, double X, double Y);
    // Appends Object to the list that starts at Head and ends at Tail, filling an empty head cell first.
    static void append(GxListPtr& Tail, const std::shared_ptr<GxObject>& Object);
    // Copies every object of the list starting at Source into the list ending at Tail.
    static void copyList(const GxListPtr& Source, GxListPtr& Tail);
};
