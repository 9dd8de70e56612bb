#pragma once
#include <memory>

class GxBackdrop;
class GxSprite;
class GxState;

// What every screen lays over its own content: the drifting scan lines and the vignette darkening the edges. Each is
// drawn over whatever the screen added before it.
class ScreenOverlays {
public:
    // A scan-line backdrop, added to the screen.
    static std::shared_ptr<GxBackdrop> addScanlines(GxState& screen);
    // The vignette stretched over the whole game, added to the screen.
    static std::shared_ptr<GxSprite> addVignette(GxState& screen);
    // The scan lines' drift, once per update.
    static void drift(GxBackdrop& scanlines);
};
