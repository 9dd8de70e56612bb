// Broad-phase cost: GxG.overlap of 2,000 moving 8x8 objects against 200 moving 24x24 objects in a 640x480 world,
// over 300 steps, next to a plain loop over every pair with the same swept-hull test in the same run.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include "engine/GxG.h"
#include "engine/GxGroup.h"
#include "engine/GxObject.h"
#include "engine/GxRect.h"
#include "engine/system/GxList.h"
#include "engine/system/GxQuadTree.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int WORLD_W = 640, WORLD_H = 480;
constexpr int SMALL = 2000, LARGE = 200, STEPS = 300;

std::vector<std::shared_ptr<GxObject>> spawn(std::mt19937& random, int count, double size, double speed) {
    std::uniform_real_distribution<double> px(0, WORLD_W - size), py(0, WORLD_H - size), v(-speed, speed);
    std::vector<std::shared_ptr<GxObject>> objects;
    for (int i = 0; i < count; ++i) {
        auto o = std::make_shared<GxObject>(px(random), py(random), size, size);
        o->last->x = o->x;
        o->last->y = o->y;
        o->velocity->x = v(random);
        o->velocity->y = v(random);
        objects.push_back(o);
    }
    return objects;
}

// One motion step: last position taken, velocity applied, bounced off the world's edges.
void move(const std::vector<std::shared_ptr<GxObject>>& objects) {
    for (const auto& o : objects) {
        o->preUpdate();
        o->postUpdate();
        if ((o->x < 0 && o->velocity->x < 0) || (o->x + o->width > WORLD_W && o->velocity->x > 0))
            o->velocity->x = -o->velocity->x;
        if ((o->y < 0 && o->velocity->y < 0) || (o->y + o->height > WORLD_H && o->velocity->y > 0))
            o->velocity->y = -o->velocity->y;
    }
}

struct Hull {
    double x, y, w, h;
};

Hull hullOf(const GxObject& o) {
    return {std::min(o.x, o.last->x), std::min(o.y, o.last->y), o.width + std::abs(o.x - o.last->x),
            o.height + std::abs(o.y - o.last->y)};
}

}  // namespace

int main() {
    // As GxG.init sets them for a 640 x 480 game.
    GxG::worldBounds = std::make_shared<GxRect>(-10, -10, WORLD_W + 20, WORLD_H + 20);
    GxG::worldDivisions = 6;
    GxG::elapsed = 1.0 / 60;

    std::mt19937 random(20261214);
    const auto small = spawn(random, SMALL, 8, 120);
    const auto large = spawn(random, LARGE, 24, 60);
    auto smallGroup = std::make_shared<GxGroup>();
    auto largeGroup = std::make_shared<GxGroup>();
    for (const auto& o : small) smallGroup->add(o);
    for (const auto& o : large) largeGroup->add(o);

    long treePairs = 0, brutePairs = 0;
    const auto countTree = [&](const std::shared_ptr<GxObject>&, const std::shared_ptr<GxObject>&) { ++treePairs; };
    const auto countBrute = [&](const std::shared_ptr<GxObject>&, const std::shared_ptr<GxObject>&) { ++brutePairs; };
    double treeUs = 0, bruteUs = 0;

    for (int step = 0; step < STEPS; ++step) {
        move(small);
        move(large);

        auto t0 = Clock::now();
        GxG::overlap(smallGroup, largeGroup, countTree);
        auto t1 = Clock::now();
        treeUs += std::chrono::duration<double, std::micro>(t1 - t0).count();

        // Every pair, the same strict swept-hull test, the same notification.
        t0 = Clock::now();
        for (const auto& a : small) {
            const Hull ha = hullOf(*a);
            for (const auto& b : large) {
                const Hull hb = hullOf(*b);
                if (hb.x < ha.x + ha.w && ha.x < hb.x + hb.w && hb.y < ha.y + ha.h && ha.y < hb.y + hb.h)
                    countBrute(a, b);
            }
        }
        t1 = Clock::now();
        bruteUs += std::chrono::duration<double, std::micro>(t1 - t0).count();
    }

    std::printf("objects=%d us_per_overlap=%.1f\n", SMALL + LARGE, treeUs / STEPS);
    std::printf("objects=%d us_per_bruteforce=%.1f\n", SMALL + LARGE, bruteUs / STEPS);
    // Pairs sharing several leaves are reported once per leaf, so the tree's count is at least the distinct one.
    std::printf("pairs_per_step tree=%.1f bruteforce=%.1f pooled_trees=%d pooled_cells=%d\n",
                static_cast<double>(treePairs) / STEPS, static_cast<double>(brutePairs) / STEPS,
                GxQuadTree::_NUM_CACHED_QUAD_TREES, GxList::_NUM_CACHED_GX_LIST);
    return 0;
}
