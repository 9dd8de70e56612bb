// Tilemap hot paths: GxG.collide of 2,000 moving 8x8 objects against a 256x256 map of 16x16 tiles with 40% walls,
// per step, and findPath between opposite corners of the same map. Medians over the runs.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/GxG.h"
#include "engine/GxGroup.h"
#include "engine/GxObject.h"
#include "engine/GxPath.h"
#include "engine/GxRect.h"
#include "engine/GxTilemap.h"
#include "platform/Headless.h"
#include "platform/display/BitmapData.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int SIZE = 256, TILE = 16, OBJECTS = 2000, STEPS = 300, PATHS = 21;

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Walls on the border and on 40% of the cells inside; the two corner cells of the route stay open.
GxTilemap::IntArrayPtr makeMap(std::mt19937& random) {
    auto data = std::make_shared<GxTilemap::IntArray>(SIZE * SIZE);
    std::bernoulli_distribution wall(0.4);
    for (int row = 0; row < SIZE; ++row)
        for (int column = 0; column < SIZE; ++column) {
            const bool border = row == 0 || column == 0 || row == SIZE - 1 || column == SIZE - 1;
            (*data)[static_cast<std::size_t>(row * SIZE + column)] = border || wall(random) ? 1 : 0;
        }
    (*data)[SIZE + 1] = 0;
    (*data)[(SIZE - 2) * SIZE + SIZE - 2] = 0;
    return data;
}

}  // namespace

int main() {
    native::Headless::create(64, 64);
    GxG::worldBounds = std::make_shared<GxRect>(-10, -10, SIZE * TILE + 20, SIZE * TILE + 20);
    GxG::worldDivisions = 6;
    GxG::elapsed = 1.0 / 60;

    const auto tiles = std::make_shared<native::BitmapData>(2 * TILE, TILE, true, static_cast<int>(0xFF808080u));
    std::mt19937 random(20261214);
    const auto start = std::make_shared<GxPoint>(TILE * 1.5, TILE * 1.5);
    const auto end = std::make_shared<GxPoint>(TILE * (SIZE - 1.5), TILE * (SIZE - 1.5));

    // A map in which the corners are connected (40% walls lie near the limit where they stop being).
    auto map = std::make_shared<GxTilemap>();
    for (int attempt = 0;; ++attempt) {
        map->widthInTiles = SIZE;
        map->heightInTiles = SIZE;
        map->loadMap(makeMap(random), rt::Dynamic(tiles), TILE, TILE);
        if (auto path = map->findPath(start, end)) {
            path->destroy();
            break;
        }
        if (attempt == 50) {
            std::printf("no connected map found\n");
            return 1;
        }
    }

    // Objects start in open cells.
    std::uniform_int_distribution<int> cell(1, SIZE - 2);
    std::uniform_real_distribution<double> speed(-120, 120);
    auto group = std::make_shared<GxGroup>();
    std::vector<std::shared_ptr<GxObject>> objects;
    while (static_cast<int>(objects.size()) < OBJECTS) {
        const int column = cell(random);
        const int row = cell(random);
        if (map->getTile(column, row) != 0) continue;
        auto o = std::make_shared<GxObject>(column * TILE + 4, row * TILE + 4, 8, 8);
        o->velocity->x = speed(random);
        o->velocity->y = speed(random);
        objects.push_back(o);
        group->add(o);
    }

    std::vector<double> collideUs;
    long touching = 0;
    for (int step = 0; step < STEPS; ++step) {
        for (const auto& o : objects) {
            o->preUpdate();
            o->postUpdate();
        }
        const auto t0 = Clock::now();
        GxG::collide(group, map);
        const auto t1 = Clock::now();
        collideUs.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        for (const auto& o : objects) {
            // A stopped object is sent off again, so the whole crowd keeps moving.
            if (o->touching != GxObject::NONE) ++touching;
            if (o->velocity->x == 0) o->velocity->x = speed(random);
            if (o->velocity->y == 0) o->velocity->y = speed(random);
        }
    }

    std::vector<double> pathMs;
    std::size_t nodes = 0;
    for (int run = 0; run < PATHS; ++run) {
        const auto t0 = Clock::now();
        const GxPathPtr path = map->findPath(start, end);
        const auto t1 = Clock::now();
        pathMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        nodes = path ? path->nodes->size() : 0;
        if (path) path->destroy();
    }

    std::printf("objects=%d us_per_collide=%.1f\n", OBJECTS, median(collideUs));
    std::printf("cells=%d ms_per_path=%.3f\n", SIZE * SIZE, median(pathMs));
    std::printf("contacts_per_step=%.1f path_nodes=%zu\n", static_cast<double>(touching) / STEPS, nodes);
    return 0;
}
