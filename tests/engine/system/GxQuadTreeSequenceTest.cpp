#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <unordered_map>
#include <vector>

#include "engine/GxG.h"
#include "engine/GxGroup.h"
#include "engine/GxObject.h"
#include "engine/GxRect.h"
#include "engine/system/GxList.h"
#include "engine/system/GxQuadTree.h"

namespace {

using ObjectPtr = std::shared_ptr<GxObject>;

// FNV-1a over a stream of integers.
struct Digest {
    std::uint64_t hash = 14695981039346656037ull;
    long count = 0;
    void add(std::int64_t value) {
        for (int i = 0; i < 8; i++) {
            hash ^= static_cast<std::uint64_t>(value >> (8 * i)) & 0xFF;
            hash *= 1099511628211ull;
        }
    }
};

// A busy scene stepped through many searches of every kind: one list with separation, two lists, callbacks that
// refuse pairs, kill objects, switch collisions off and move third objects, walls spanning many nodes, objects in
// two groups at once and objects outside the world. Every pair, in order, the results, the positions after
// separation and the pool counts after each search are folded into one digest per kind of search; the figures
// are those of the plain linked-list tree, so any change in pairs, order, callbacks or pool counts shows here.
class GxQuadTreeSequenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedBounds = GxG::worldBounds;
        savedDivisions = GxG::worldDivisions;
        savedElapsed = GxG::elapsed;
        GxG::worldBounds = std::make_shared<GxRect>(-10, -10, 660, 500);
        GxG::worldDivisions = 6;
        GxG::elapsed = 1.0 / 60;
        GxQuadTree::clearCache();
        GxList::clearCache();
    }
    void TearDown() override {
        GxG::worldBounds = savedBounds;
        GxG::worldDivisions = savedDivisions;
        GxG::elapsed = savedElapsed;
    }

    // Uniform in [Low, High) from the generator's raw output, the same with every standard library.
    double uniform(double Low, double High) { return Low + (High - Low) * (random() / 4294967296.0); }

    ObjectPtr make(double size, double wide, double speed) {
        auto o = std::make_shared<GxObject>(uniform(-30, 650), uniform(-30, 490), size * wide, size);
        o->velocity->x = uniform(-speed, speed);
        o->velocity->y = uniform(-speed, speed);
        index[o.get()] = static_cast<int>(objects.size());
        objects.push_back(o);
        return o;
    }

    void record(Digest& digest, int searchNumber, bool result) {
        digest.add(searchNumber);
        digest.add(result);
        digest.add(GxQuadTree::_NUM_CACHED_QUAD_TREES);
        digest.add(GxList::_NUM_CACHED_GX_LIST);
    }
    void recordPair(Digest& digest, const ObjectPtr& a, const ObjectPtr& b) {
        digest.add(index.at(a.get()));
        digest.add(index.at(b.get()));
        ++digest.count;
    }

    std::mt19937 random{20261214};
    std::vector<ObjectPtr> objects;
    std::unordered_map<const GxObject*, int> index;
    std::shared_ptr<GxRect> savedBounds;
    int savedDivisions = 0;
    double savedElapsed = 0;
};

TEST_F(GxQuadTreeSequenceTest, EverySearchReportsTheSamePairsInTheSameOrder) {
    auto crowd = std::make_shared<GxGroup>();
    auto big = std::make_shared<GxGroup>();
    auto bigInner = std::make_shared<GxGroup>();
    auto walls = std::make_shared<GxGroup>();
    auto mixed = std::make_shared<GxGroup>();
    auto everything = std::make_shared<GxGroup>();

    for (int i = 0; i < 220; i++) {
        auto o = make(uniform(3, 13), uniform(0.5, 2), 240);
        if (i % 9 == 0) o->immovable = true;
        if (i % 13 == 0) o->allowCollisions = GxObject::WALL;
        if (i % 17 == 0) o->allowCollisions = GxObject::CEILING | GxObject::FLOOR;
        if (i % 23 == 0) o->allowCollisions = GxObject::NONE;
        if (i % 29 == 0) o->exists = false;
        o->elasticity = (i % 4) * 0.25;
        o->mass = 1 + i % 3;
        crowd->add(o);
        if (i % 5 == 0) mixed->add(o);
    }
    for (int i = 0; i < 36; i++) {
        auto o = make(uniform(16, 70), uniform(0.6, 1.8), 90);
        if (i % 6 == 0) o->immovable = true;
        (i % 2 ? bigInner : big)->add(o);
        if (i % 4 == 0) mixed->add(o);
    }
    big->add(bigInner);
    // Long bars cross many nodes and are listed in nodes that lie wholly inside them.
    for (int i = 0; i < 6; i++) {
        auto o = make(uniform(8, 14), 1, 0);
        if (i % 2) {
            o->width = uniform(300, 700);
            o->x = uniform(-40, 200);
        } else {
            o->height = uniform(250, 520);
            o->width = o->height / 20;
            o->y = uniform(-40, 100);
        }
        o->immovable = true;
        walls->add(o);
    }
    everything->add(crowd);
    everything->add(big);

    Digest oneList, twoLists, refusing, againstWalls;
    int searchNumber = 0;
    for (int step = 0; step < 12; step++) {
        for (const auto& o : objects) {
            o->preUpdate();
            o->postUpdate();
            // Back into the world from time to time, so the scene stays busy.
            if (o->x < -60 || o->x > 700) o->velocity->x = -o->velocity->x;
            if (o->y < -60 || o->y > 540) o->velocity->y = -o->velocity->y;
        }
        // The previous step's kills and switched-off objects come back.
        for (size_t i = 0; i < objects.size(); i++) {
            if (i < 220 && i % 29 == 0) continue;
            objects[i]->exists = true;
            if (i < 220 && i % 23 == 0) continue;
            if (objects[i]->allowCollisions == 0) objects[i]->allowCollisions = GxObject::ANY;
        }

        bool result = GxG::collide(everything, nullptr,
                                   [&](const ObjectPtr& a, const ObjectPtr& b) { recordPair(oneList, a, b); });
        record(oneList, ++searchNumber, result);

        result = GxG::overlap(crowd, big, [&](const ObjectPtr& a, const ObjectPtr& b) { recordPair(twoLists, a, b); });
        record(twoLists, ++searchNumber, result);

        // The same group on both sides: one list, each pair once.
        result = GxG::overlap(crowd, crowd, [&](const ObjectPtr& a, const ObjectPtr& b) { recordPair(oneList, a, b); });
        record(oneList, ++searchNumber, result);

        int calls = 0;
        result = GxG::overlap(
            mixed, everything,
            [&](const ObjectPtr& a, const ObjectPtr& b) {
                recordPair(refusing, a, b);
                ++calls;
                // Kill the other, switch the first off, or move a third object onto the first.
                if (calls % 5 == 0) b->exists = false;
                if (calls % 7 == 0) a->allowCollisions = GxObject::NONE;
                if (calls % 3 == 0) {
                    const auto& third = objects[(index.at(a.get()) * 7 + calls) % objects.size()];
                    third->x = a->x + 1;
                    third->y = a->y + 1;
                }
            },
            [&](const ObjectPtr& a, const ObjectPtr& b) {
                recordPair(refusing, a, b);
                return (index.at(a.get()) + index.at(b.get())) % 3 != 0;
            });
        record(refusing, ++searchNumber, result);

        result = GxG::collide(walls, everything,
                              [&](const ObjectPtr& a, const ObjectPtr& b) { recordPair(againstWalls, a, b); });
        record(againstWalls, ++searchNumber, result);
    }
    // Where separation left everything.
    for (const auto& o : objects) {
        againstWalls.add(std::llround(o->x * 1024));
        againstWalls.add(std::llround(o->y * 1024));
    }

    struct Expected {
        const char* name;
        const Digest& actual;
        long pairs;
        std::uint64_t hash;
    };
    for (const Expected& e : {Expected{"one list", oneList, 1024, 0x4dfe87b41b9d4925ull},
                              Expected{"two lists", twoLists, 1664, 0x6abf9cea2c7edefeull},
                              Expected{"refusing and killing", refusing, 1698, 0x342d751549003f1bull},
                              Expected{"against walls", againstWalls, 288, 0x900805340e1dad81ull}}) {
        EXPECT_EQ(e.actual.count, e.pairs) << e.name;
        EXPECT_EQ(e.actual.hash, e.hash) << e.name << " 0x" << std::hex << e.actual.hash;
    }
}

}  // namespace
