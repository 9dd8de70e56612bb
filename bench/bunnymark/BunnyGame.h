#pragma once
#include <chrono>
#include <vector>

#include "engine/GxGame.h"

// Runs the scene for each bunny count in turn: 30 warm-up frames, then 300 measured ones, and prints one line per
// count. Every frame is exactly one engine step and one draw (whatever the clock says), so a window that presents
// frames as fast as it can and a headless run do the same work per frame.
class BunnyGame : public GxGame {
public:
    static constexpr int WARM_UP_FRAMES = 30;
    static constexpr int MEASURED_FRAMES = 300;

    explicit BunnyGame(std::vector<int> Counts);

    void onEnterFrame(const native::EventPtr& event) override;

    bool finished() const { return _next > _counts.size(); }

private:
    using Clock = std::chrono::steady_clock;

    // Switches to a state with the next count of bunnies, or ends the run after the last.
    void startNextCount();

    std::vector<int> _counts;
    std::size_t _next = 0;
    int _frame = 0;
    Clock::time_point _measureStart;
};
