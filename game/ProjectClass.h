#pragma once
#include "engine/GxGame.h"

// The game's game object: fits the game's 640 x 480 logical screen to the stage without distortion (one logical
// axis exactly the base, the other at least as long) and starts on the logo screen at 60 updates and 60 draws per
// second.
class ProjectClass : public GxGame {
public:
    struct Fit {
        double zoom;
        int width;
        int height;
    };
    // zoom = min(stage height / base height, stage width / base width); logical size = ceil(stage size / zoom).
    static Fit fit(int stageWidth, int stageHeight, int baseWidth, int baseHeight);

    // Reads the stage size; the fitted zoom and logical size are kept in G (ratio, width, height).
    ProjectClass();

    // Every switch, the engine's own included (a reset, a replay), first ends every tween of the kit: the game
    // times its screens' sequences with the kit, and none may run on a screen that is gone.
    void switchState() override;
    // A whole-game reset also starts the game's run afresh, as the title menu does, so that a replay from the
    // start plays the same whatever the run before it left behind.
    void resetGame() override;

private:
    explicit ProjectClass(const Fit& fitted);
    static Fit fitStage();
};
