// Tile-drawing throughput: N 32x32 tiles into a 1920x1080 headless stage, for each kind of tile the engine draws,
// next to a plain per-pixel alpha-blend loop over the same pixels in the same run.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "platform/Headless.h"
#include "platform/Lib.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Sprite.h"
#include "platform/display/Tilesheet.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "platform/pixels/RenderThreads.h"
#include "platform/display/Renderer.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int W = 1920, H = 1080, TILE = 32, ATLAS = 256;

struct Placement {
    int x, y;    // top-left on the stage (whole pixels, for the reference loop)
    int id;      // tile
    double angle;
    double r, g, b, a;
};

// Runs fn `reps` times and gives the fastest, in milliseconds.
template <class F>
double fastestMs(int reps, F fn) {
    double best = 1e30;
    for (int i = 0; i < reps; ++i) {
        auto t0 = Clock::now();
        fn();
        best = std::min(best, std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    return best;
}

// The reference: every pixel of every tile blended over the frame with its own alpha, straight per channel.
void referenceBlend(const std::uint32_t* atlas, std::uint32_t* frame, const std::vector<Placement>& tiles) {
    for (const Placement& p : tiles) {
        int tx = (p.id % (ATLAS / TILE)) * TILE, ty = (p.id / (ATLAS / TILE)) * TILE;
        for (int y = 0; y < TILE; ++y) {
            const std::uint32_t* s = atlas + (ty + y) * ATLAS + tx;
            std::uint32_t* d = frame + (p.y + y) * W + p.x;
            for (int x = 0; x < TILE; ++x) {
                std::uint32_t sp = s[x], dp = d[x], a = sp >> 24, ia = 255 - a;
                std::uint32_t r = (((sp >> 16) & 0xFF) * a + ((dp >> 16) & 0xFF) * ia) / 255;
                std::uint32_t g = (((sp >> 8) & 0xFF) * a + ((dp >> 8) & 0xFF) * ia) / 255;
                std::uint32_t b = ((sp & 0xFF) * a + (dp & 0xFF) * ia) / 255;
                d[x] = 0xFF000000u | (r << 16) | (g << 8) | b;
            }
        }
    }
}

// The floor: the same per-pixel blend over the same number of pixels, read and written in order through one
// contiguous buffer each (the atlas's tiles end to end, the frame from its top), with no placement at all.
void contiguousBlend(const std::vector<std::uint32_t>& texels, std::uint32_t* frame, std::size_t pixels) {
    const std::size_t frameSize = static_cast<std::size_t>(W) * H;
    std::size_t done = 0;
    while (done < pixels) {
        std::size_t run = std::min({pixels - done, texels.size(), frameSize});
        const std::uint32_t* s = texels.data();
        std::uint32_t* d = frame;
        for (std::size_t x = 0; x < run; ++x) {
            std::uint32_t sp = s[x], dp = d[x], a = sp >> 24, ia = 255 - a;
            std::uint32_t r = (((sp >> 16) & 0xFF) * a + ((dp >> 16) & 0xFF) * ia) / 255;
            std::uint32_t g = (((sp >> 8) & 0xFF) * a + ((dp >> 8) & 0xFF) * ia) / 255;
            std::uint32_t b = ((sp & 0xFF) * a + (dp & 0xFF) * ia) / 255;
            d[x] = 0xFF000000u | (r << 16) | (g << 8) | b;
        }
        done += run;
    }
}

enum class Kind { AXIS, ROTATED, TINTED, ADDITIVE, ROTATED_SMOOTH };

const char* name(Kind k) {
    switch (k) {
        case Kind::AXIS: return "axis-aligned";
        case Kind::ROTATED: return "rotated";
        case Kind::TINTED: return "tinted+alpha";
        case Kind::ADDITIVE: return "additive";
        case Kind::ROTATED_SMOOTH: return "rotated, smoothed";
    }
    return "";
}

}  // namespace

// With an argument, only the kinds whose name contains it run (e.g. "rotated").
int main(int argc, char** argv) {
    std::string only = argc > 1 ? argv[1] : "";
    // One thread, so the ratio to the one-thread reference loop means something; the threaded frame is timed apart.
    const int threads = native::RenderThreads::count();
    native::RenderThreads::setCount(1);
    native::Headless::create(W, H, 60, 0x203040);
    std::mt19937 rng(12345);
    std::uniform_real_distribution<double> unit(0, 1);

    // An atlas of 64 tiles with soft edges: opaque middles, fading borders, some clear texels.
    auto atlas = std::make_shared<native::BitmapData>(ATLAS, ATLAS, true, 0);
    for (int y = 0; y < ATLAS; ++y)
        for (int x = 0; x < ATLAS; ++x) {
            int ex = std::min(x % TILE, TILE - 1 - x % TILE), ey = std::min(y % TILE, TILE - 1 - y % TILE);
            int a = std::min(255, std::min(ex, ey) * 48);
            atlas->setPixel32(x, y, (a << 24) | (int(unit(rng) * 255) << 16) | (int(unit(rng) * 255) << 8) | 0x80);
        }
    std::vector<std::uint32_t> texels;
    for (int id = 0; id < (ATLAS / TILE) * (ATLAS / TILE); ++id)
        for (int y = 0; y < TILE; ++y)
            for (int x = 0; x < TILE; ++x)
                texels.push_back(static_cast<std::uint32_t>(atlas->getPixel32((id % (ATLAS / TILE)) * TILE + x, (id / (ATLAS / TILE)) * TILE + y)));
    auto sheet = std::make_shared<native::Tilesheet>(atlas);
    native::Point centre(TILE / 2.0, TILE / 2.0);
    for (int i = 0; i < (ATLAS / TILE) * (ATLAS / TILE); ++i)
        sheet->addTileRect(native::Rectangle((i % (ATLAS / TILE)) * TILE, (i / (ATLAS / TILE)) * TILE, TILE, TILE),
                           &centre);

    auto canvas = std::make_shared<native::Sprite>();
    native::Lib::get_current()->addChild(canvas);
    auto target = std::make_shared<native::BitmapData>(W, H, false, 0x203040);

    std::printf("bench_raster: %dx%d tiles into a %dx%d opaque frame, one thread (threaded frame: %d threads)\n", TILE,
                TILE, W, H, threads);
    std::printf("%-18s %7s %12s %12s %12s %12s %7s %13s %7s\n", "kind", "N", "tiles ms", "frame ms", "threaded ms",
                "reference ms", "ratio", "contiguous ms", "ratio");
    for (Kind kind : {Kind::AXIS, Kind::ROTATED, Kind::TINTED, Kind::ADDITIVE, Kind::ROTATED_SMOOTH}) {
        if (std::string(name(kind)).find(only) == std::string::npos) continue;
        for (int n : {1000, 5000, 20000}) {
            std::vector<Placement> tiles;
            std::vector<double> data;
            for (int i = 0; i < n; ++i) {
                Placement p{int(unit(rng) * (W - 2 * TILE)) + TILE / 2, int(unit(rng) * (H - 2 * TILE)) + TILE / 2,
                            int(unit(rng) * 64), 0, 1, 1, 1, 1};
                if (kind == Kind::ROTATED || kind == Kind::ROTATED_SMOOTH) p.angle = unit(rng) * 2 * M_PI;
                if (kind == Kind::TINTED) {
                    p.r = unit(rng);
                    p.g = unit(rng);
                    p.b = unit(rng);
                    p.a = 0.3 + 0.6 * unit(rng);
                }
                tiles.push_back(p);
                // The engine's record: x, y, id, 2x2 matrix, red, green, blue, alpha (centre-based).
                double cs = std::cos(p.angle), sn = std::sin(p.angle);
                data.insert(data.end(), {p.x + TILE / 2.0, p.y + TILE / 2.0, double(p.id), cs, -sn, sn, cs, p.r, p.g,
                                         p.b, p.a});
            }
            int flags = native::Tilesheet::TILE_TRANS_2x2 | native::Tilesheet::TILE_RGB | native::Tilesheet::TILE_ALPHA;
            if (kind == Kind::ADDITIVE) flags |= native::Tilesheet::TILE_BLEND_ADD;
            bool smooth = kind == Kind::ROTATED_SMOOTH;
            int reps = n >= 20000 ? 5 : 15;

            native::Renderer renderer(*target);
            native::RenderState state;
            state.clip = renderer.bounds();
            double tilesMs = fastestMs(reps, [&] { renderer.drawTiles(*sheet, data, smooth, flags, state); });

            canvas->get_graphics()->clear();
            sheet->drawTiles(canvas->get_graphics(), data, smooth, flags);
            double frameMs = fastestMs(reps, [&] { native::Headless::runFrames(1); });
            native::RenderThreads::setCount(threads);
            double threadedMs = fastestMs(reps, [&] { native::Headless::runFrames(1); });
            native::RenderThreads::setCount(1);

            double refMs = fastestMs(reps, [&] { referenceBlend(atlas->_data(), target->_data(), tiles); });
            double flatMs = fastestMs(reps, [&] {
                contiguousBlend(texels, target->_data(), static_cast<std::size_t>(n) * TILE * TILE);
            });
            std::printf("%-18s %7d %12.3f %12.3f %12.3f %12.3f %7.2f %13.3f %7.2f\n", name(kind), n, tilesMs, frameMs,
                        threadedMs, refMs, tilesMs / refMs, flatMs, tilesMs / flatMs);
        }
    }
    std::printf("tiles ms: the drawTiles batch alone; frame ms: a whole headless frame (clear, batch, composite);\n"
                "threaded ms: the same frame composited by the render threads;\n"
                "reference ms: a plain per-pixel alpha-blend loop over the same pixels; ratio = tiles / reference;\n"
                "contiguous ms: that loop over as many pixels through one contiguous buffer; ratio = tiles / it.\n");
    native::Lib::reset();
    return 0;
}
