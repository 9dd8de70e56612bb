#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "engine/GxGroup.h"
#include "engine/GxObject.h"
#include "engine/system/GxList.h"
#include "engine/system/GxQuadTree.h"
#include "runtime/Exception.h"

namespace {

using ObjectPtr = std::shared_ptr<GxObject>;
using Pair = std::pair<const GxObject*, const GxObject*>;

Pair unordered(const ObjectPtr& a, const ObjectPtr& b) {
    return a.get() < b.get() ? Pair{a.get(), b.get()} : Pair{b.get(), a.get()};
}

// Runs one search the way the global overlap does and counts every notification per unordered pair (two-list
// pairs keep their order, A first).
class GxQuadTreeTest : public ::testing::Test {
protected:
    void SetUp() override { savedDivisions = GxQuadTree::divisions; }
    void TearDown() override { GxQuadTree::divisions = savedDivisions; }

    std::map<Pair, int> search(const GxBasicPtr& first, const GxBasicPtr& second = nullptr,
                               GxQuadTree::ProcessFunction process = nullptr, double w = 640, double h = 480,
                               int divisions = 6) {
        std::map<Pair, int> reported;
        GxQuadTree::divisions = divisions;
        auto tree = GxQuadTree::recycle(0, 0, w, h);
        tree->load(first, second,
                   [&](const ObjectPtr& a, const ObjectPtr& b) {
                       ++reported[second ? Pair{a.get(), b.get()} : unordered(a, b)];
                   },
                   std::move(process));
        result = tree->execute();
        tree->destroy();
        return reported;
    }

    static ObjectPtr box(double x, double y, double w, double h) { return std::make_shared<GxObject>(x, y, w, h); }

    static std::shared_ptr<GxGroup> groupOf(const std::vector<ObjectPtr>& objects) {
        auto group = std::make_shared<GxGroup>();
        for (const auto& o : objects) group->add(o);
        return group;
    }

    // Strict overlap of the boxes swept over the last step; for an object at rest, its box.
    static bool hullsOverlap(const GxObject& a, const GxObject& b) {
        const double ax = std::min(a.x, a.last->x), ay = std::min(a.y, a.last->y);
        const double aw = a.width + std::abs(a.x - a.last->x), ah = a.height + std::abs(a.y - a.last->y);
        const double bx = std::min(b.x, b.last->x), by = std::min(b.y, b.last->y);
        const double bw = b.width + std::abs(b.x - b.last->x), bh = b.height + std::abs(b.y - b.last->y);
        return bx < ax + aw && ax < bx + bw && by < ay + ah && ay < by + bh;
    }
    static bool boxesOverlap(const GxObject& a, const GxObject& b) {
        return b.x < a.x + a.width && a.x < b.x + b.width && b.y < a.y + a.height && a.y < b.y + b.height;
    }

    // A reproducible scene inside the 640 x 480 world; moving objects made a step of up to 4 pixels per axis.
    static std::vector<ObjectPtr> scene(unsigned seed, int count, double size, bool moving) {
        std::mt19937 random(seed);
        std::uniform_real_distribution<double> px(0, 640 - size - 10), py(0, 480 - size - 10), step(-4, 4);
        std::vector<ObjectPtr> objects;
        for (int i = 0; i < count; i++) {
            auto o = box(px(random) + 5, py(random) + 5, size, size);
            if (moving) {
                o->last->x = o->x - step(random);
                o->last->y = o->y - step(random);
            }
            objects.push_back(o);
        }
        return objects;
    }

    // The distinct pairs of a search.
    static std::set<Pair> pairsOf(const std::map<Pair, int>& reported) {
        std::set<Pair> pairs;
        for (const auto& [pair, count] : reported) pairs.insert(pair);
        return pairs;
    }

    int savedDivisions = 0;
    bool result = false;
};

TEST_F(GxQuadTreeTest, OneListFindsTheSamePairsAsBruteForce) {
    const auto objects = scene(7, 150, 20, false);
    std::set<Pair> expected;
    for (size_t i = 0; i < objects.size(); i++)
        for (size_t j = i + 1; j < objects.size(); j++)
            if (boxesOverlap(*objects[i], *objects[j])) expected.insert(unordered(objects[i], objects[j]));
    ASSERT_GT(expected.size(), 10u);

    EXPECT_EQ(pairsOf(search(groupOf(objects))), expected);
    EXPECT_TRUE(result);
}

TEST_F(GxQuadTreeTest, TwoListsFindTheSamePairsAsBruteForce) {
    const auto small = scene(11, 200, 8, false);
    const auto large = scene(12, 30, 24, false);
    // The large objects also go into nested groups.
    auto largeGroup = groupOf({large.begin(), large.begin() + 10});
    largeGroup->add(groupOf({large.begin() + 10, large.end()}));
    std::set<Pair> expected;
    for (const auto& a : small)
        for (const auto& b : large)
            if (boxesOverlap(*a, *b)) expected.insert({a.get(), b.get()});
    ASSERT_GT(expected.size(), 5u);

    EXPECT_EQ(pairsOf(search(groupOf(small), largeGroup)), expected);
}

TEST_F(GxQuadTreeTest, MovingObjectsAreComparedByTheirSweptHulls) {
    // Objects are listed by their current boxes and compared by their hulls: every pair of overlapping boxes is
    // found, and nothing whose hulls do not overlap.
    const auto objects = scene(5, 200, 16, true);
    std::set<Pair> boxes, hulls;
    for (size_t i = 0; i < objects.size(); i++)
        for (size_t j = i + 1; j < objects.size(); j++) {
            if (boxesOverlap(*objects[i], *objects[j])) boxes.insert(unordered(objects[i], objects[j]));
            if (hullsOverlap(*objects[i], *objects[j])) hulls.insert(unordered(objects[i], objects[j]));
        }
    ASSERT_GT(hulls.size(), boxes.size());

    const auto found = pairsOf(search(groupOf(objects)));
    EXPECT_TRUE(std::includes(found.begin(), found.end(), boxes.begin(), boxes.end()));
    EXPECT_TRUE(std::includes(hulls.begin(), hulls.end(), found.begin(), found.end()));
    EXPECT_GT(found.size(), boxes.size());
}

TEST_F(GxQuadTreeTest, EachPairIsReportedOncePerSharedLeaf) {
    // World 200 x 100, one division: the minimum size is 150, so the root splits once into four 100 x 50 leaves.
    auto inOneLeaf1 = box(10, 10, 10, 10);
    auto inOneLeaf2 = box(15, 15, 10, 10);
    auto inOneLeaf3 = box(12, 12, 10, 10);
    auto acrossCentre1 = box(90, 40, 20, 20);
    auto acrossCentre2 = box(95, 45, 20, 20);
    const auto reported =
        search(groupOf({inOneLeaf1, inOneLeaf2, inOneLeaf3, acrossCentre1, acrossCentre2}), nullptr, nullptr, 200,
               100, 1);
    // Three objects in one leaf: each unordered pair once, never an object with itself.
    EXPECT_EQ(reported.at(unordered(inOneLeaf1, inOneLeaf2)), 1);
    EXPECT_EQ(reported.at(unordered(inOneLeaf1, inOneLeaf3)), 1);
    EXPECT_EQ(reported.at(unordered(inOneLeaf2, inOneLeaf3)), 1);
    // Both straddle the centre and share all four leaves.
    EXPECT_EQ(reported.at(unordered(acrossCentre1, acrossCentre2)), 4);
    EXPECT_EQ(reported.size(), 4u);
}

TEST_F(GxQuadTreeTest, ObjectsThatCannotCollideAreIgnored) {
    auto a = box(10, 10, 10, 10);
    auto touchingEdge = box(20, 10, 10, 10);  // shares only an edge with a
    auto solidless = box(12, 12, 10, 10);
    solidless->allowCollisions = GxObject::NONE;
    auto gone = box(14, 14, 10, 10);
    gone->exists = false;
    auto outside = box(-50, 10, 30, 10);  // wholly left of the world
    auto outsideToo = box(-45, 12, 30, 10);
    // Destroyed (no last position left) but still in its group: never read beyond its flags.
    auto destroyed = box(11, 11, 10, 10);
    destroyed->allowCollisions = GxObject::NONE;
    destroyed->destroy();
    const auto reported = search(groupOf({a, touchingEdge, solidless, gone, outside, outsideToo, destroyed}));
    EXPECT_TRUE(reported.empty());
    EXPECT_FALSE(result);
}

TEST_F(GxQuadTreeTest, ARootThatCannotSubdivideListsObjectsOutsideIt) {
    // World 10 x 10 with one division: minimum size 10, so the root is the only node.
    auto a = box(-50, 10, 30, 10);
    auto b = box(-45, 12, 30, 10);
    const auto reported = search(groupOf({a, b}), nullptr, nullptr, 10, 10, 1);
    EXPECT_EQ(reported.at(unordered(a, b)), 1);
}

TEST_F(GxQuadTreeTest, ARefusedPairIsNotNotifiedButOthersAre) {
    auto a = box(10, 10, 10, 10);
    auto b = box(15, 15, 10, 10);
    auto c = box(12, 12, 10, 10);
    std::vector<Pair> asked;
    const auto reported = search(groupOf({a, b, c}), nullptr, [&](const ObjectPtr& x, const ObjectPtr& y) {
        asked.push_back(unordered(x, y));
        return unordered(x, y) != unordered(a, b);
    });
    EXPECT_EQ(asked.size(), 3u);
    EXPECT_EQ(reported.count(unordered(a, b)), 0u);
    EXPECT_EQ(reported.at(unordered(a, c)), 1);
    EXPECT_EQ(reported.at(unordered(b, c)), 1);
    EXPECT_TRUE(result);
}

TEST_F(GxQuadTreeTest, SweptHullsCatchObjectsThatPassedEachOther) {
    // Within one step a moved right through b: the boxes are apart now, the swept hulls are not. Both lie in the
    // same 80 x 60 leaf (objects are listed by their current box).
    auto a = box(60, 10, 10, 10);
    a->last->x = 10;
    auto b = box(40, 10, 10, 10);
    const auto reported = search(a, b);
    EXPECT_EQ(reported.at({a.get(), b.get()}), 1);
}

TEST_F(GxQuadTreeTest, TheMinimumNodeSizeFollowsTheDivisions) {
    // 640 x 480 and 6 divisions: floor(1120 / 12) = 93, so 160 x 120 nodes still subdivide and 80 x 60 do not.
    GxQuadTree::divisions = 6;
    auto root = GxQuadTree::recycle(0, 0, 640, 480);
    EXPECT_EQ(GxQuadTree::_min, 93);
    auto medium = GxQuadTree::recycle(0, 0, 160, 120, root);
    auto small = GxQuadTree::recycle(0, 0, 80, 60, root);
    EXPECT_TRUE(medium->_canSubdivide);
    EXPECT_FALSE(small->_canSubdivide);
    for (const auto& tree : {small, medium, root}) tree->destroy();
}

TEST_F(GxQuadTreeTest, NoDivisionsCountAsOne) {
    // Without the guard this divides by zero; as one division, 640 x 480 splits once (minimum 560).
    auto a = box(10, 10, 10, 10);
    auto b = box(15, 15, 10, 10);
    const auto reported = search(groupOf({a, b}), nullptr, nullptr, 640, 480, 0);
    EXPECT_EQ(GxQuadTree::_min, 560);
    EXPECT_EQ(reported.at(unordered(a, b)), 1);
}

TEST_F(GxQuadTreeTest, ALargeDivisionCountStillEndsAtOnePixelNodes) {
    // A minimum size of 0 would let nodes along every edge subdivide without end.
    auto a = box(10.5, 10.5, 8, 8);
    auto b = box(15.25, 15.25, 8, 8);
    const auto reported = search(groupOf({a, b}), nullptr, nullptr, 64, 48, 100000);
    EXPECT_EQ(GxQuadTree::_min, 1);
    EXPECT_GE(reported.at(unordered(a, b)), 1);
}

TEST_F(GxQuadTreeTest, ASearchStartedInsideACallbackIsRefused) {
    // The running search keeps its state in statics: a second search would overwrite it under it.
    auto a = box(10, 10, 10, 10);
    auto b = box(15, 15, 10, 10);
    auto c = box(12, 12, 10, 10);
    auto group = groupOf({a, b, c});
    GxQuadTree::divisions = 6;
    int notified = 0;
    auto tree = GxQuadTree::recycle(0, 0, 640, 480);
    tree->load(group, nullptr, [&](const ObjectPtr&, const ObjectPtr&) {
        auto inner = GxQuadTree::recycle(0, 0, 640, 480);
        EXPECT_THROW(inner->load(a, b), rt::Exception);
        inner->destroy();
        ++notified;
    });
    EXPECT_TRUE(tree->execute());
    tree->destroy();
    // The running search went on undisturbed, and the next one finds everything again.
    EXPECT_EQ(notified, 3);
    EXPECT_EQ(search(group).size(), 3u);
}

// Nodes and cells of a tree in use, counted by walking it: a list holds a cell per entry, an empty one its head.
void countTree(const GxQuadTree& tree, int& nodes, int& cells) {
    ++nodes;
    for (const auto* list : {&tree._listA, &tree._listB}) cells += std::max(1, static_cast<int>(list->size()));
    for (const auto* child : {tree._northWestTree.get(), tree._northEastTree.get(), tree._southEastTree.get(),
                              tree._southWestTree.get()})
        if (child) countTree(*child, nodes, cells);
}

TEST_F(GxQuadTreeTest, DestroyReturnsEveryNodeAndCellToThePools) {
    GxQuadTree::clearCache();
    GxList::clearCache();
    const auto small = scene(3, 300, 8, true);
    const auto large = scene(4, 40, 24, true);
    auto smallGroup = groupOf(small);
    auto largeGroup = groupOf(large);

    GxQuadTree::divisions = 6;
    auto tree = GxQuadTree::recycle(0, 0, 640, 480);
    tree->load(smallGroup, largeGroup);
    tree->execute();
    int nodes = 0, cells = 0;
    countTree(*tree, nodes, cells);
    ASSERT_GT(nodes, 20);
    EXPECT_EQ(GxQuadTree::_NUM_CACHED_QUAD_TREES, 0);
    tree->destroy();
    tree = nullptr;
    EXPECT_EQ(GxQuadTree::_NUM_CACHED_QUAD_TREES, nodes);
    EXPECT_EQ(GxList::_NUM_CACHED_GX_LIST, cells);

    // The same search again takes everything from the pools and gives it back: the counts stay at their peak.
    search(smallGroup, largeGroup);
    EXPECT_EQ(GxQuadTree::_NUM_CACHED_QUAD_TREES, nodes);
    EXPECT_EQ(GxList::_NUM_CACHED_GX_LIST, cells);

    // A pooled tree destroyed again stays in the pool once.
    auto pooled = GxQuadTree::_cachedTreesHead;
    pooled->destroy();
    EXPECT_EQ(GxQuadTree::_NUM_CACHED_QUAD_TREES, nodes);

    GxQuadTree::clearCache();
    EXPECT_EQ(GxQuadTree::_NUM_CACHED_QUAD_TREES, 0);
    EXPECT_EQ(GxQuadTree::_cachedTreesHead, nullptr);
    EXPECT_EQ(pooled->next, nullptr);
}

TEST(GxListTest, DestroyingAHeadReturnsItsChainInOrder) {
    GxList::clearCache();
    auto head = GxList::recycle();
    auto second = GxList::recycle();
    auto third = GxList::recycle();
    head->next = second;
    second->next = third;
    head->object = std::make_shared<GxObject>();
    third->object = std::make_shared<GxObject>();

    head->destroy();
    EXPECT_EQ(GxList::_NUM_CACHED_GX_LIST, 3);
    EXPECT_EQ(GxList::_cachedListsHead, head);
    EXPECT_EQ(head->next, second);
    EXPECT_EQ(second->next, third);
    for (const auto& cell : {head, second, third}) {
        EXPECT_FALSE(cell->exists);
        EXPECT_EQ(cell->object, nullptr);
    }

    // A pooled cell is left alone.
    third->destroy();
    EXPECT_EQ(GxList::_NUM_CACHED_GX_LIST, 3);

    // Recycling pops the head, in use again and unlinked.
    auto again = GxList::recycle();
    EXPECT_EQ(again, head);
    EXPECT_TRUE(again->exists);
    EXPECT_EQ(again->next, nullptr);
    EXPECT_EQ(GxList::_NUM_CACHED_GX_LIST, 2);

    GxList::clearCache();
    EXPECT_EQ(GxList::_NUM_CACHED_GX_LIST, 0);
    EXPECT_EQ(second->next, nullptr);
}

// A chain as long as the pool can grow: one nested call per cell would exhaust the stack.
GxListPtr longChain(int length) {
    auto head = GxList::recycle();
    GxList* tail = head.get();
    for (int i = 1; i < length; i++) {
        tail->next = std::make_shared<GxList>();
        tail = tail->next.get();
    }
    return head;
}

TEST(GxListTest, ALongChainIsDestroyedAndFreedWithoutDeepRecursion) {
    GxList::clearCache();
    constexpr int length = 300000;
    auto dropped = longChain(length);
    dropped = nullptr;

    auto head = longChain(length);
    head->destroy();
    EXPECT_EQ(GxList::_NUM_CACHED_GX_LIST, length);
    head = nullptr;
    GxList::clearCache();
    EXPECT_EQ(GxList::_NUM_CACHED_GX_LIST, 0);
}

}  // namespace
