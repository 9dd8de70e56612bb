/*
 * Drives the particle benchmark frame by frame: the constructor builds a game over the
 * ParticleState world, and onEnterFrame counts frames and times step() and draw() apart once the
 * warm-up is over. At the end of the measured frames it prints per-frame means with the live
 * particle count and asks the platform to exit; every later call returns at once.
 */
#include "bench/particles/ParticleGame.h"

#include <cstdio>

#include "bench/particles/ParticleState.h"
#include "engine/GxEmitter.h"
#include "engine/GxG.h"
#include "platform/Lib.h"
#include "runtime/Reflect.h"

ParticleGame::ParticleGame()
    : GxGame(ParticleState::WORLD_WIDTH, ParticleState::WORLD_HEIGHT, rt::Type::resolveClass("bench.ParticleState"),
             1, 60, 60) {}

namespace {
// Sums countLiving over the state's members that are GxTypedEmitter; any other member adds
// nothing.
int liveParticles() {
    int live = 0;
    for (const GxBasicPtr& member : GxG::get_state()->members)
        if (auto emitter = std::dynamic_pointer_cast<GxTypedEmitter>(member)) live += emitter->countLiving();
    return live;
}
}  // namespace

void ParticleGame::onEnterFrame(const native::EventPtr& /*event*/) {
    if (_finished) return;
    // The time between the starts of two frames covers a whole frame: step, draw and compositing.
    const Clock::time_point now = Clock::now();
    // The clock starts at the start of frame 90 and is read at the start of frame 390, so the span
    // covers exactly the 300 measured frames; update and draw times are added only for those same
    // frames.
    if (_frame == WARM_UP_FRAMES) _measureStart = now;
    if (_frame == WARM_UP_FRAMES + MEASURED_FRAMES) {
        const double ms = std::chrono::duration<double, std::milli>(now - _measureStart).count() / MEASURED_FRAMES;
        const double update = _updateMs / MEASURED_FRAMES;
        // Everything outside step counts as draw. For example, 600 ms over 300 frames is 2.00 ms a
        // frame, and with 150 ms of steps, update is 0.50 and draw is 1.50.
        const double draw = ms - update;
        // The draw share is the engine's draw (quads into the cameras' batches) plus the platform's compositing.
        std::printf("particles=%d ms_per_frame=%.2f update_ms=%.2f draw_ms=%.2f (engine_draw_ms=%.2f)\n",
                    liveParticles(), ms, update, draw, _engineDrawMs / MEASURED_FRAMES);
        std::fflush(stdout);
        _finished = true;
        native::Lib::exit();
        return;
    }
    _mark = native::Lib::getTimer();
    const Clock::time_point stepStart = Clock::now();
    step();
    if (_frame >= WARM_UP_FRAMES)
        _updateMs += std::chrono::duration<double, std::milli>(Clock::now() - stepStart).count();
    GxBasic::_VISIBLECOUNT = 0;
    const Clock::time_point drawStart = Clock::now();
    draw();
    if (_frame >= WARM_UP_FRAMES)
        _engineDrawMs += std::chrono::duration<double, std::milli>(Clock::now() - drawStart).count();
    ++_frame;
}
