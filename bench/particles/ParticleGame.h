#pragma once
#include <chrono>

#include "engine/GxGame.h"

// Runs the particle scene: warm-up frames until every pool is alive, then measured frames; prints the mean frame
// time with the shares of the engine step (update) and of the draw (the engine's draw and the compositing).
class ParticleGame : public GxGame {
public:
    static constexpr int WARM_UP_FRAMES = 90;
    static constexpr int MEASURED_FRAMES = 300;

    ParticleGame();

    void onEnterFrame(const native::EventPtr& event) override;

    bool finished() const { return _finished; }

private:
    using Clock = std::chrono::steady_clock;

    int _frame = 0;
    bool _finished = false;
    Clock::time_point _measureStart;
    double _updateMs = 0;
    double _engineDrawMs = 0;
};
