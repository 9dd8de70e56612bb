#pragma once

namespace native {

// The clock Lib::getTimer reads, in whole milliseconds. It follows the platform's own clock (real time, or the
// virtual clock when headless), unless its owner drives it: then it stands still between calls to advance. The
// engine drives it while a replay records or plays, so that everything timed by it (the tween kit, a game's own
// timers) sees the same times in both runs however the frames fall in real time.
class TimerClock {
public:
    // What Lib::getTimer reports.
    static int now();
    // The platform's own clock, which the frame loop keeps to whatever this clock does.
    static int platformNow();

    // From now on the clock reads `ms` and moves only by advance.
    static void drive(int ms);
    static void advance(int ms);
    static bool driven() { return _driven; }
    // Counts the calls to drive, so that a reader can tell a restarted clock from one that stood still.
    static int drives() { return _drives; }
    // Follows the platform's clock again from the time it reads now, without a jump.
    static void release();

    // Back to the platform's clock, with nothing driven (between runs).
    static void reset();

private:
    inline static bool _driven = false;
    inline static int _drivenMs = 0;
    inline static int _drives = 0;
    inline static int _offset = 0;  // added to the platform's clock while following it
};

}  // namespace native
