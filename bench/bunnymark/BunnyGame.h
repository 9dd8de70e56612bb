#pragma once
#include <chrono>
#include <vector>

#include "engine/GxGame.h"

// Runs the scene for each bunny count in turn: 30 warm-up frames, then 300 measured ones, and prints one line per
// count with the stage rate that was in force. Every frame is exactly one engine step and one draw (whatever the clock says), so a window that presents
// frames as fast as it can and a headless run do the same work per frame.
class BunnyGame : public GxGame {
public:
    static constexpr int WARM_UP_FRAMES = 30;
    static constexpr int MEASURED_FRAMES = 300;

    // frameRate: the stage rate the run keeps, whatever focus changes would set.
    BunnyGame(std::vector<int> Counts, double frameRate);

    void onEnterFrame(const native::EventPtr& event) override;
    void onFocus(const native::EventPtr& event) override;
    void onFocusLost(const native::EventPtr& event) override;

    bool finished() const { return _next > _counts.size(); }

private:
    using Clock = std::chrono::steady_clock;

    // Switches to a state with the next count of bunnies, or ends the run after the last.
    void startNextCount();

    void keepFrameRate();

    std::vector<int> _counts;
    double _frameRate;
    std::size_t _next = 0;
    int _frame = 0;
    Clock::time_point _measureStart;
};
