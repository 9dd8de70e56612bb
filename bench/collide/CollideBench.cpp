// Broad-phase cost: GxG.overlap of moving 8x8 objects against ten times fewer moving 24x24 ones, next to a plain
// loop over every pair with the same swept-hull test in the same run. Without arguments: 2,000 against 200 in a
// 640x480 world, then 10,000 and 50,000 objects at the same density; with "OBJECTS WIDTH HEIGHT", that one case.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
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
struct World {
    double w, h;
};

std::vector<std::shared_ptr<GxObject>> spawn(std::mt19937& random, const World& world, int count, double size,
                                             double speed) {
    std::uniform_real_distribution<double> px(0, world.w - size), py(0, world.h - size), v(-speed, speed);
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
void move(const World& world, const std::vector<std::shared_ptr<GxObject>>& objects) {
    for (const auto& o : objects) {
        o->preUpdate();
        o->postUpdate();
        if ((o->x < 0 && o->velocity->x < 0) || (o->x + o->width > world.w && o->velocity->x > 0))
            o->velocity->x = -o->velocity->x;
        if ((o->y < 0 && o->velocity->y < 0) || (o->y + o->height > world.h && o->velocity->y > 0))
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

void run(int objects, const World& world) {
    // As GxG.init sets them for a game of that size.
    GxG::worldBounds = std::make_shared<GxRect>(-10, -10, world.w + 20, world.h + 20);
    GxG::worldDivisions = 6;
    GxG::elapsed = 1.0 / 60;
    const int LARGE = std::max(1, objects / 11), SMALL = std::max(1, objects - LARGE);
    // Fewer steps for the larger cases: the brute-force loop grows with the square of the count.
    const int STEPS = std::clamp(static_cast<int>(300L * 2200 / std::max(1, objects)), 10, 300);

    std::mt19937 random(20261214);
    const auto small = spawn(random, world, SMALL, 8, 120);
    const auto large = spawn(random, world, LARGE, 24, 60);
    auto smallGroup = std::make_shared<GxGroup>();
    auto largeGroup = std::make_shared<GxGroup>();
    for (const auto& o : small) smallGroup->add(o);
    for (const auto& o : large) largeGroup->add(o);

    long treePairs = 0, brutePairs = 0;
    const auto countTree = [&](const std::shared_ptr<GxObject>&, const std::shared_ptr<GxObject>&) { ++treePairs; };
    const auto countBrute = [&](const std::shared_ptr<GxObject>&, const std::shared_ptr<GxObject>&) { ++brutePairs; };
    double treeUs = 0, bruteUs = 0;

    for (int step = 0; step < STEPS; ++step) {
        move(world, small);
        move(world, large);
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

    std::printf("objects=%d world=%gx%g steps=%d\n", SMALL + LARGE, world.w, world.h, STEPS);
    std::printf("objects=%d us_per_overlap=%.1f\n", SMALL + LARGE, treeUs / STEPS);
    std::printf("objects=%d us_per_bruteforce=%.1f ratio=%.2f\n", SMALL + LARGE, bruteUs / STEPS, bruteUs / treeUs);
    // Pairs sharing several leaves are reported once per leaf, so the tree's count is at least the distinct one.
    std::printf("pairs_per_step tree=%.1f bruteforce=%.1f pooled_trees=%d pooled_cells=%d\n",
                static_cast<double>(treePairs) / STEPS, static_cast<double>(brutePairs) / STEPS,
                GxQuadTree::_NUM_CACHED_QUAD_TREES, GxList::_NUM_CACHED_GX_LIST);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4) {
        const int objects = std::atoi(argv[1]);
        const double w = std::atof(argv[2]), h = std::atof(argv[3]);
        if (objects > 0 && w >= 24 && h >= 24) {
            run(objects, {w, h});
            return 0;
        }
    }
    if (argc != 1) {
        std::fprintf(stderr, "usage: %s [OBJECTS WIDTH HEIGHT]  (objects > 0, width and height at least 24)\n",
                     argv[0]);
        return 2;
    }
    // The same density as 2,200 objects in 640 x 480: the world's sides grow with the square root of the count.
    for (int objects : {2200, 10000, 50000}) {
        const double side = std::sqrt(objects / 2200.0);
        run(objects, {std::round(640 * side), std::round(480 * side)});
    }
    return 0;
}
