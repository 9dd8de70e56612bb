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

private:
    explicit ProjectClass(const Fit& fitted);
    static Fit fitStage();
};
