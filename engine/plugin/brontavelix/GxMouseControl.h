#pragma once
#include <memory>
#include <vector>

#include "engine/GxBasic.h"
#include "engine/GxRect.h"

class GxExtendedSprite;
using GxExtendedSpritePtr = std::shared_ptr<GxExtendedSprite>;

// The plug-in that turns the presses mouse-interactive sprites report into one chosen sprite, tracks its drag and
// measures the pointer's speed for throws. The sprites reach it through its statics.
class GxMouseControl : public GxBasic {
public:
    // The sprites that reported a press in the current press.
    inline static std::vector<GxExtendedSpritePtr> clickStack;
    inline static GxExtendedSpritePtr dragTarget;
    inline static bool isDragging = false;
    // Presses outside it (world position, edges included) are not listed; none lists every press.
    inline static GxRectPtr mouseZone;
    // The pointer's screen movement during the last step.
    inline static int speedX = 0;
    inline static int speedY = 0;

    // Lists a sprite pressed in this step. Nothing is listed while no GxMouseControl is among the facade's
    // plug-ins: nothing would ever empty the list.
    static void addToStack(const GxExtendedSpritePtr& sprite);
    // Whether a GxMouseControl is among the facade's plug-ins.
    static bool isActivated();
    // Called by the game object on every state switch: the listed sprites belong to the state that goes.
    static void onStateSwitch();

    // Per-step choosing, dragging and releasing of the pressed sprite: lands with the plug-in's update.
};
