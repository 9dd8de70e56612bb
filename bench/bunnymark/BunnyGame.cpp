#include "bench/bunnymark/BunnyGame.h"

#include <cstdio>

#include "bench/bunnymark/Bunny.h"
#include "bench/bunnymark/BunnyState.h"
#include "engine/GxG.h"
#include "platform/Lib.h"
#include "platform/display/Stage.h"
#include "runtime/Reflect.h"

BunnyGame::BunnyGame(std::vector<int> Counts, double frameRate)
    : GxGame(Bunny::WORLD_WIDTH, Bunny::WORLD_HEIGHT, rt::Type::resolveClass("bench.BunnyState"), 1, 60, 60),
      _counts(std::move(Counts)),
      _frameRate(frameRate) {}

void BunnyGame::keepFrameRate() {
    if (auto stage = get_stage()) stage->set_frameRate(_frameRate);
}

// A window gaining or losing focus sets the game's own rate (60, or the slow unfocused one); the run keeps its own.
void BunnyGame::onFocus(const native::EventPtr& event) {
    GxGame::onFocus(event);
    keepFrameRate();
}

void BunnyGame::onFocusLost(const native::EventPtr& event) {
    GxGame::onFocusLost(event);
    keepFrameRate();
}

void BunnyGame::startNextCount() {
    if (_next >= _counts.size()) {
        ++_next;
        native::Lib::exit();
        return;
    }
    BunnyState::count = _counts[_next++];
    GxG::switchState(std::make_shared<BunnyState>());
    _frame = 0;
}

void BunnyGame::onEnterFrame(const native::EventPtr& /*event*/) {
    // The time between the starts of two frames covers a whole frame: step, draw, composite (and present).
    const Clock::time_point now = Clock::now();
    if (_next == 0) startNextCount();
    if (_frame == WARM_UP_FRAMES) _measureStart = now;
    if (_frame == WARM_UP_FRAMES + MEASURED_FRAMES) {
        const double ms = std::chrono::duration<double, std::milli>(now - _measureStart).count() / MEASURED_FRAMES;
        auto stage = get_stage();
        std::printf("sprites=%d ms_per_frame=%.2f frame_rate=%g\n", BunnyState::count, ms,
                    stage ? stage->get_frameRate() : 0.0);
        std::fflush(stdout);
        startNextCount();
        if (finished()) return;
    }
    _mark = native::Lib::getTimer();
    step();
    GxBasic::_VISIBLECOUNT = 0;
    draw();
    ++_frame;
}
