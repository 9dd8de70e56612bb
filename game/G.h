#pragma once

// The game's globals: state shared by every screen and actor of a run. Never instantiated.
// Only the logical screen size and zoom that the start-up fits to the window are here so far; the run state, the
// data tables and the clean-up and quit operations land with the rest of the game's globals.
class G {
public:
    G() = delete;

    // Logical screen size: 640 x 480 until the start-up replaces it by the window-derived size.
    inline static int width = 640;
    inline static int height = 480;
    // The zoom factor chosen by the start-up.
    inline static double ratio = 0.0;
};
