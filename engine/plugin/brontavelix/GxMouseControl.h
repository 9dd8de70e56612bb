#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/GxBasic.h"
#include "engine/GxPoint.h"
#include "engine/GxRect.h"

class GxExtendedSprite;
using GxExtendedSpritePtr = std::shared_ptr<GxExtendedSprite>;

// The plug-in that turns the presses mouse-interactive sprites report into one chosen sprite, tracks its drag,
// measures the pointer's speed for throws and releases the sprite when the button goes up or the pointer leaves
// the zone. The sprites reach it through its statics.
class GxMouseControl : public GxBasic {
public:
    static constexpr int ASCENDING = -1;
    static constexpr int DESCENDING = 1;

    // The sprite field pressed sprites are ordered by (read as an integer, missing as 0), and the order; the last
    // sprite after sorting is chosen.
    inline static std::string sortIndex = "y";
    inline static int sortOrder = ASCENDING;
    // The sprites that reported a press in the current press.
    inline static std::vector<GxExtendedSpritePtr> clickStack;
    inline static GxExtendedSpritePtr clickTarget;
    inline static bool hasClickTarget = false;
    // The chosen sprite's own scratch point (the object, not a copy).
    inline static GxPointPtr clickCoords;
    inline static GxExtendedSpritePtr dragTarget;
    inline static bool isDragging = false;
    // Presses outside it (world position, edges included) are not listed and a held sprite is let go when the
    // pointer leaves it; none lists every press.
    inline static GxRectPtr mouseZone;
    // The zone is the main camera's dead zone, tested against the pointer's screen position.
    inline static bool linkToDeadZone = false;
    // The pointer's screen position in the previous step, and its movement during the last step.
    inline static int oldX = 0;
    inline static int oldY = 0;
    inline static int speedX = 0;
    inline static int speedY = 0;

    // Lists a sprite pressed in this step. Nothing is listed while no GxMouseControl is among the facade's
    // plug-ins: nothing would ever empty the list.
    static void addToStack(const GxExtendedSpritePtr& sprite);
    // Whether a GxMouseControl is among the facade's plug-ins.
    static bool isActivated();
    // Releases the chosen sprite, stops the drag, and forgets the speeds and the zone. The click list stays.
    static void clear();
    // Called by the game object on every state switch: the listed and chosen sprites belong to the state that
    // goes, so they are let go of without calling into them.
    static void onStateSwitch();
    // A sprite that is destroyed leaves the list and stops being the chosen or dragged sprite, without being
    // released: nothing may call into it afterwards.
    static void forget(const GxExtendedSprite* sprite);

    // Measures the pointer's speed, then chooses, drags and releases the pressed sprite.
    void update() override;
    void destroy() override;

    // sortOrder when a's sort field is below b's, minus sortOrder when above, 0 when equal.
    virtual int sortHandler(const GxExtendedSpritePtr& a, const GxExtendedSpritePtr& b);
    // Sorts the listed sprites and chooses the last one; the others are dropped.
    virtual void assignClickedSprite();
    virtual void releaseMouse();

private:
    // Whether the pointer is inside the zone (a missing zone always passes).
    static bool pointerInZone();
    // No chosen or dragged sprite any more; the sprites are left alone.
    static void dropTargets();
};
