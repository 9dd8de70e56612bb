#pragma once
#include <memory>

#include "runtime/Dynamic.h"

class GxEmitter;
class BulletManager;

// The game's globals: the state of the current run, the logical screen size, the game's data tables and the gib
// emitter and bullet pools of the running level. Never instantiated; every member is static and reachable by name.
class G {
public:
    G() = delete;

    // Run state.
    inline static int score = 0;      // enemies killed in this run
    inline static int pv = 5;         // the player's hearts
    inline static int level = 0;      // current level, from 1 once a run has started
    inline static int weapon = 3;     // row of the weapon table the player fires (the machine gun)
    inline static int timerFire = 0;  // the player's fire delay in frames
    inline static int idColor = 0;    // row of colorz in use
    inline static bool started = false;  // the run's first level has been created
    inline static bool isMenu = false;   // the title menu is shown (Escape then quits)

    // Logical screen size: 640 x 480 until the start-up replaces it by the window-derived size.
    inline static int width = 640;
    inline static int height = 480;
    // The zoom factor chosen by the start-up.
    inline static double ratio = 0.0;

    // The running level's gib emitter and bullet pools.
    inline static std::shared_ptr<GxEmitter> emitGibs;
    inline static std::shared_ptr<BulletManager> bulletManager;

    // Tables, null until init: palettes (rows of three 0xAARRGGBB colours), levels (rows of enemy count, spawn
    // interval in seconds, kind-1 and kind-2 thresholds in percent) and tip groups (rows of lines).
    inline static rt::ArrayPtr colorz;
    inline static rt::ArrayPtr levelz;
    inline static rt::ArrayPtr textz;

    // Builds the three tables anew.
    static void init();
    // Starts a run: not started, 5 hearts, score 0, level 1, fire delay 19, palette 0.
    static void reset();
    // Stops everything that outlives a state: every sound (music included, survivors too) and every tween.
    static void clean();
    // clean, then ends the program 0.1 s later.
    static void quitGame();
    // Ends the program.
    static void byebye();

    // A cell of a table: null when the table, the row or the column does not exist.
    static rt::Dynamic cell(const rt::ArrayPtr& table, int row, int column);
    // Colour `index` of the current palette (idColor); 0 when there is no such colour.
    static int paletteColor(int index);
};
