/*
 * Turns the presses that sprites report into one chosen sprite per press, starts that sprite's
 * drag once the pointer moves off the press point, and lets it go when the button goes up or the
 * pointer leaves the zone. All state is static, shared between the plug-in instance and the
 * sprites: addToStack fills clickStack, update chooses a target through assignClickedSprite, and
 * releaseMouse, clear and dropTargets empty the targets. update also records the pointer's screen
 * movement per step.
 */
#include "engine/plugin/brontavelix/GxMouseControl.h"

#include <algorithm>

#include "engine/GxCamera.h"
#include "engine/GxG.h"
#include "engine/plugin/brontavelix/GxExtendedSprite.h"
#include "engine/plugin/brontavelix/GxMath.h"
#include "engine/system/input/GxMouse.h"
#include "runtime/ClassInfo.h"
#include "runtime/Reflect.h"

RT_CLASS(GxMouseControl, GxBasic, "engine.plugin.brontavelix.GxMouseControl") {
    c.staticField("sortIndex", &GxMouseControl::sortIndex)
        .staticField("sortOrder", &GxMouseControl::sortOrder)
        .staticField("clickTarget", &GxMouseControl::clickTarget)
        .staticField("hasClickTarget", &GxMouseControl::hasClickTarget)
        .staticField("clickCoords", &GxMouseControl::clickCoords)
        .staticField("dragTarget", &GxMouseControl::dragTarget)
        .staticField("isDragging", &GxMouseControl::isDragging)
        .staticField("mouseZone", &GxMouseControl::mouseZone)
        .staticField("linkToDeadZone", &GxMouseControl::linkToDeadZone)
        .staticField("oldX", &GxMouseControl::oldX)
        .staticField("oldY", &GxMouseControl::oldY)
        .staticField("speedX", &GxMouseControl::speedX)
        .staticField("speedY", &GxMouseControl::speedY)
        .staticMethod("addToStack", &GxMouseControl::addToStack)
        .staticMethod("clear", &GxMouseControl::clear)
        .method("assignClickedSprite", &GxMouseControl::assignClickedSprite)
        .method("releaseMouse", &GxMouseControl::releaseMouse);
}

bool GxMouseControl::isActivated() { return GxG::getPlugin(&rt::ClassInfo::slot<GxMouseControl>()) != nullptr; }

// Presses are listed only while the plug-in is installed and the pointer is inside mouseZone; a
// missing zone accepts every press.
void GxMouseControl::addToStack(const GxExtendedSpritePtr& sprite) {
    if (!isActivated()) return;
    if (!GxMath::mouseInGxRect(true, mouseZone)) return;
    clickStack.push_back(sprite);
}

void GxMouseControl::update() {
    const GxMousePtr& mouse = GxG::mouse;
    if (!mouse) return;
    // Speeds are measured before any target work, so they stay current while nothing is held: a
    // move from 100 to 112 in one step gives speedX 12.
    speedX = mouse->screenX - oldX;
    speedY = mouse->screenY - oldY;
    oldX = mouse->screenX;
    oldY = mouse->screenY;

    if (!hasClickTarget) {
        // The sprites update after the plug-ins, so they fill the fresh list during this step.
        if (mouse->justPressed()) clickStack.clear();
        if (mouse->pressed() && !clickStack.empty()) assignClickedSprite();
        return;
    }
    if (!mouse->pressed()) {
        releaseMouse();
        return;
    }
    // The drag starts only for a draggable target, only once per hold since isDragging stays set,
    // and only after the pointer's world position differs from clickCoords.
    if (!isDragging && clickTarget->draggable && clickCoords &&
        (mouse->x != clickCoords->x || mouse->y != clickCoords->y)) {
        isDragging = true;
        dragTarget = clickTarget;
        dragTarget->startDrag();
    }
    // Leaving the zone releases the sprite even while the button stays down.
    if (!pointerInZone()) releaseMouse();
}

bool GxMouseControl::pointerInZone() {
    if (!linkToDeadZone) return GxMath::mouseInGxRect(true, mouseZone);
    const GxRectPtr deadzone = GxG::camera ? GxG::camera->deadzone : nullptr;
    return GxMath::mouseInGxRect(false, deadzone);
}

// Example with the defaults "y" and ASCENDING (-1): a.y 10 and b.y 20 give -1, so a sorts first
// and the sprite with the greatest y ends last and is chosen. A missing or null field counts as 0.
int GxMouseControl::sortHandler(const GxExtendedSpritePtr& a, const GxExtendedSpritePtr& b) {
    const auto sortValue = [](const GxExtendedSpritePtr& sprite) {
        const rt::Dynamic target(std::static_pointer_cast<rt::Object>(sprite));
        if (!rt::Reflect::hasField(target, sortIndex)) return 0;
        const rt::Dynamic value = rt::Reflect::field(target, sortIndex);
        return value.isNull() ? 0 : value.asInt();
    };
    const int first = sortValue(a);
    const int second = sortValue(b);
    if (first < second) return sortOrder;
    if (first > second) return -sortOrder;
    return 0;
}

void GxMouseControl::assignClickedSprite() {
    // stable_sort keeps report order among equal values, so of tied sprites the last one reported
    // wins.
    if (clickStack.size() > 1)
        std::stable_sort(
            clickStack.begin(), clickStack.end(),
            [this](const GxExtendedSpritePtr& a, const GxExtendedSpritePtr& b) { return sortHandler(a, b) < 0; });
    clickTarget = clickStack.back();
    clickStack.pop_back();
    clickCoords = clickTarget->get_point();
    hasClickTarget = true;
    // The handler runs once the statics name the new target, so it can read them; the other listed
    // sprites are dropped afterwards without being notified.
    clickTarget->mousePressedHandler();
    clickStack.clear();
}

void GxMouseControl::releaseMouse() {
    // Held while its handler runs: a callback may destroy it, which clears the statics.
    const GxExtendedSpritePtr released = clickTarget;
    if (released) released->mouseReleasedHandler();
    hasClickTarget = false;
    clickTarget = nullptr;
    isDragging = false;
    dragTarget = nullptr;
}

void GxMouseControl::clear() {
    hasClickTarget = false;
    const GxExtendedSpritePtr released = clickTarget;
    if (released) released->mouseReleasedHandler();
    clickTarget = nullptr;
    isDragging = false;
    // The release above already stopped the drag of the chosen sprite; a drag is stopped once.
    const GxExtendedSpritePtr dragged = dragTarget;
    if (dragged && dragged->isDragged) dragged->stopDrag();
    speedX = speedY = 0;
    dragTarget = nullptr;
    // The zone settings are reset as well, so later presses pass no zone test until one is set
    // again.
    mouseZone = nullptr;
    linkToDeadZone = false;
}

void GxMouseControl::destroy() {
    clear();
    GxBasic::destroy();
}

// Only the flags on the sprites are reset; unlike releaseMouse this also drops clickCoords.
void GxMouseControl::dropTargets() {
    if (clickTarget) clickTarget->isPressed = false;
    if (dragTarget) dragTarget->isDragged = false;
    hasClickTarget = false;
    clickTarget = nullptr;
    clickCoords = nullptr;
    isDragging = false;
    dragTarget = nullptr;
}

void GxMouseControl::onStateSwitch() {
    clickStack.clear();
    dropTargets();
}

void GxMouseControl::forget(const GxExtendedSprite* sprite) {
    // Entries are matched by address, and every entry for the sprite goes, repeats included.
    std::erase_if(clickStack, [sprite](const GxExtendedSpritePtr& listed) { return listed.get() == sprite; });
    if (clickTarget.get() == sprite || dragTarget.get() == sprite) dropTargets();
}
