/*
 * Adds mouse and gravity behaviour to a sprite: clicks, dragging with offsets, bounds and grid
 * snapping, throwing with the pointer's speed on release, a spring towards the pointer, and
 * gravity with contact friction. Each frame, update runs drag, click detection, gravity and the
 * spring before the base sprite update. checkForClick only pushes the sprite onto GxMouseControl's
 * stack; the press, release and drag handlers are public entry points that set isPressed and
 * isDragged, which update then reads. The enable methods that depend on the pointer throw unless
 * GxMouseControl is activated, and pointer reads fall back to 0 or false while GxG::mouse is null.
 */
#include "engine/plugin/brontavelix/GxExtendedSprite.h"

#include <cmath>
#include <string>

#include "engine/GxG.h"
#include "engine/plugin/brontavelix/GxCollision.h"
#include "engine/plugin/brontavelix/GxMath.h"
#include "engine/plugin/brontavelix/GxMouseControl.h"
#include "engine/plugin/brontavelix/baseTypes/MouseSpring.h"
#include "engine/system/input/GxMouse.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "runtime/Numbers.h"

namespace {
// Floors before converting, so negatives round down: -1.5 becomes -2, not -1.
int floorInt(double value) { return rt::toInt(std::floor(value)); }
}  // namespace

// Exposes the listed fields, properties and methods by name; the enable methods, setGravity and
// setDragLock are not in this list.
RT_CLASS(GxExtendedSprite, GxSprite, "engine.plugin.brontavelix.GxExtendedSprite") {
    c.constructor<double, double, rt::Dynamic>()
        .field("priorityID", &GxExtendedSprite::priorityID)
        .field("isPressed", &GxExtendedSprite::isPressed)
        .field("clickable", &GxExtendedSprite::clickable)
        .field("clickOnRelease", &GxExtendedSprite::clickOnRelease)
        .field("clickPixelPerfect", &GxExtendedSprite::clickPixelPerfect)
        .field("clickPixelPerfectAlpha", &GxExtendedSprite::clickPixelPerfectAlpha)
        .field("clickCounter", &GxExtendedSprite::clickCounter)
        .field("mousePressedCallback", &GxExtendedSprite::mousePressedCallback)
        .field("mouseReleasedCallback", &GxExtendedSprite::mouseReleasedCallback)
        .field("throwable", &GxExtendedSprite::throwable)
        .field("throwXFactor", &GxExtendedSprite::throwXFactor)
        .field("throwYFactor", &GxExtendedSprite::throwYFactor)
        .field("hasGravity", &GxExtendedSprite::hasGravity)
        .field("gravityX", &GxExtendedSprite::gravityX)
        .field("gravityY", &GxExtendedSprite::gravityY)
        .field("frictionX", &GxExtendedSprite::frictionX)
        .field("frictionY", &GxExtendedSprite::frictionY)
        .field("toleranceX", &GxExtendedSprite::toleranceX)
        .field("toleranceY", &GxExtendedSprite::toleranceY)
        .field("isDragged", &GxExtendedSprite::isDragged)
        .field("draggable", &GxExtendedSprite::draggable)
        .field("dragPixelPerfect", &GxExtendedSprite::dragPixelPerfect)
        .field("dragPixelPerfectAlpha", &GxExtendedSprite::dragPixelPerfectAlpha)
        .field("dragOffsetX", &GxExtendedSprite::dragOffsetX)
        .field("dragOffsetY", &GxExtendedSprite::dragOffsetY)
        .field("dragFromPoint", &GxExtendedSprite::dragFromPoint)
        .field("allowHorizontalDrag", &GxExtendedSprite::allowHorizontalDrag)
        .field("allowVerticalDrag", &GxExtendedSprite::allowVerticalDrag)
        .field("mouseStartDragCallback", &GxExtendedSprite::mouseStartDragCallback)
        .field("mouseStopDragCallback", &GxExtendedSprite::mouseStopDragCallback)
        .field("boundsRect", &GxExtendedSprite::boundsRect)
        .field("boundsSprite", &GxExtendedSprite::boundsSprite)
        .field("snapOnDrag", &GxExtendedSprite::snapOnDrag)
        .field("snapOnRelease", &GxExtendedSprite::snapOnRelease)
        .field("snapX", &GxExtendedSprite::snapX)
        .field("snapY", &GxExtendedSprite::snapY)
        .field("hasMouseSpring", &GxExtendedSprite::hasMouseSpring)
        .field("springOnPressed", &GxExtendedSprite::springOnPressed)
        .field("springOffsetX", &GxExtendedSprite::springOffsetX)
        .field("springOffsetY", &GxExtendedSprite::springOffsetY)
        .property("clicks", &GxExtendedSprite::get_clicks, &GxExtendedSprite::set_clicks)
        .property("point", &GxExtendedSprite::get_point, &GxExtendedSprite::set_point)
        .property("springX", &GxExtendedSprite::get_springX)
        .property("springY", &GxExtendedSprite::get_springY)
        .property("mouseOver", &GxExtendedSprite::get_mouseOver)
        .property("mouseX", &GxExtendedSprite::get_mouseX)
        .property("mouseY", &GxExtendedSprite::get_mouseY)
        .property("rect", &GxExtendedSprite::get_rect)
        .method("disableMouseClicks", &GxExtendedSprite::disableMouseClicks)
        .method("disableMouseDrag", &GxExtendedSprite::disableMouseDrag)
        .method("disableMouseThrow", &GxExtendedSprite::disableMouseThrow)
        .method("disableMouseSnap", &GxExtendedSprite::disableMouseSnap)
        .method("disableMouseSpring", &GxExtendedSprite::disableMouseSpring)
        .method("flipGravity", &GxExtendedSprite::flipGravity)
        .method("mousePressedHandler", &GxExtendedSprite::mousePressedHandler)
        .method("mouseReleasedHandler", &GxExtendedSprite::mouseReleasedHandler)
        .method("startDrag", &GxExtendedSprite::startDrag)
        .method("stopDrag", &GxExtendedSprite::stopDrag);
}

GxExtendedSprite::GxExtendedSprite(double X, double Y, const rt::Dynamic& SimpleGraphic)
    : GxSprite(X, Y, SimpleGraphic) {}

// Drag runs first so the pointer sets the position before the base update moves the sprite; a
// press is checked for only while the sprite isn't already pressed.
void GxExtendedSprite::update() {
    if (draggable && isDragged) updateDrag();
    if (!isPressed && pointerJustPressed()) checkForClick();
    if (hasGravity) updateGravity();
    if (hasMouseSpring && mouseSpring) {
        // With springOnPressed the spring works only while the sprite is held and is reset
        // otherwise; without it, it always updates.
        if (!springOnPressed || isPressed)
            mouseSpring->update();
        else
            mouseSpring->reset();
    }
    GxSprite::update();
}

// Leaves GxMouseControl first, then drops every callback and shared reference held here before the
// base sprite is destroyed.
void GxExtendedSprite::destroy() {
    GxMouseControl::forget(this);
    mousePressedCallback = nullptr;
    mouseReleasedCallback = nullptr;
    mouseStartDragCallback = nullptr;
    mouseStopDragCallback = nullptr;
    boundsRect = nullptr;
    boundsSprite = nullptr;
    mouseSpring = nullptr;
    GxSprite::destroy();
}

void GxExtendedSprite::requireMouseControl(const char* Operation) {
    if (!GxMouseControl::isActivated())
        throw rt::Exception(std::string("GxExtendedSprite.") + Operation +
                            " called but GxMouseControl plugin not activated");
}

// ---- Clicks ----

void GxExtendedSprite::enableMouseClicks(bool OnRelease, bool PixelPerfect, int AlphaThreshold) {
    // Each call restarts the click count at 0.
    requireMouseControl("enableMouseClicks");
    clickPixelPerfectAlpha = AlphaThreshold;
    clickPixelPerfect = PixelPerfect;
    clickable = true;
    clickOnRelease = OnRelease;
    clickCounter = 0;
}

// The click count is kept; only the flag and both callbacks are cleared.
void GxExtendedSprite::disableMouseClicks() {
    clickable = false;
    mousePressedCallback = nullptr;
    mouseReleasedCallback = nullptr;
}

int GxExtendedSprite::set_clicks(int Value) {
    clickCounter = Value;
    return Value;
}

// Without pixel-perfect checks, any press inside the box counts. Otherwise the click threshold is
// tried, then the drag one; a sprite with only clickPixelPerfect whose pixel fails the threshold
// is not stacked.
void GxExtendedSprite::checkForClick() {
    if (!get_mouseOver() || !pointerJustPressed()) return;
    if (!clickPixelPerfect && !dragPixelPerfect) {
        GxMouseControl::addToStack(selfExtended());
        return;
    }
    if (clickPixelPerfect && pixelUnderPointerPasses(clickPixelPerfectAlpha)) {
        GxMouseControl::addToStack(selfExtended());
        return;
    }
    if (dragPixelPerfect && pixelUnderPointerPasses(dragPixelPerfectAlpha)) GxMouseControl::addToStack(selfExtended());
}

void GxExtendedSprite::mousePressedHandler() {
    isPressed = true;
    // A press counts only when clicks count on press; release counting is in mouseReleasedHandler,
    // so each click is counted once.
    if (clickable && !clickOnRelease) clickCounter++;
    callMouseCallback(mousePressedCallback);
}

void GxExtendedSprite::mouseReleasedHandler() {
    isPressed = false;
    // Ending the drag first makes the stop-drag callback run before the release callback.
    if (isDragged) stopDrag();
    if (clickable && clickOnRelease) clickCounter++;
    // Replaces the velocity instead of adding to it: with speedX 120 and throwXFactor 2,
    // velocity.x becomes 240.
    if (throwable) {
        velocity->x = GxMouseControl::speedX * throwXFactor;
        velocity->y = GxMouseControl::speedY * throwYFactor;
    }
    callMouseCallback(mouseReleasedCallback);
}

void GxExtendedSprite::callMouseCallback(const MouseCallback& Callback) {
    // Callbacks receive the sprite and the pointer position relative to it, or -1 for each axis
    // when the pointer is off the sprite.
    if (Callback) Callback(selfExtended(), get_mouseX(), get_mouseY());
}

// ---- Drag ----

void GxExtendedSprite::enableMouseDrag(bool LockCenter, bool PixelPerfect, int AlphaThreshold,
                                       const GxRectPtr& BoundsRect, const GxSpritePtr& BoundsSprite) {
    requireMouseControl("enableMouseDrag");
    draggable = true;
    dragFromPoint = LockCenter;
    dragPixelPerfect = PixelPerfect;
    dragPixelPerfectAlpha = AlphaThreshold;
    // A null rectangle or sprite keeps the bounds already set rather than clearing them.
    if (BoundsRect) boundsRect = BoundsRect;
    if (BoundsSprite) boundsSprite = BoundsSprite;
}

void GxExtendedSprite::disableMouseDrag() {
    // GxMouseControl's shared drag state is released only if this sprite is the one being dragged.
    if (isDragged) {
        GxMouseControl::dragTarget = nullptr;
        GxMouseControl::isDragging = false;
    }
    draggable = false;
    isDragged = false;
    mouseStartDragCallback = nullptr;
    mouseStopDragCallback = nullptr;
}

void GxExtendedSprite::setDragLock(bool AllowHorizontal, bool AllowVertical) {
    allowHorizontalDrag = AllowHorizontal;
    allowVerticalDrag = AllowVertical;
}

void GxExtendedSprite::startDrag() {
    isDragged = true;
    // A centre lock uses half the frame size: a 32x48 frame gives offsets 16 and 24.
    if (dragFromPoint) {
        dragOffsetX = rt::toInt(frameWidth * 0.5);
        dragOffsetY = rt::toInt(frameHeight * 0.5);
    } else {
        // Keeps the grab point under the pointer: pointer 105.7 floors to 105, minus x 100.2 gives
        // 4.8, stored as 4.
        dragOffsetX = floorInt(floorInt(pointerX()) - x);
        dragOffsetY = floorInt(floorInt(pointerY()) - y);
    }
    callMouseCallback(mouseStartDragCallback);
}

void GxExtendedSprite::updateDrag() {
    // A locked axis keeps its value. Pointer 110 with offset 4 puts x at 106.
    if (allowHorizontalDrag) x = floorInt(pointerX()) - dragOffsetX;
    if (allowVerticalDrag) y = floorInt(pointerY()) - dragOffsetY;
    // Bounds are applied before snapping, and the rectangle before the other sprite.
    if (boundsRect) checkBoundsRect();
    if (boundsSprite) checkBoundsSprite();
    if (snapOnDrag) snapToGrid();
}

void GxExtendedSprite::stopDrag() {
    isDragged = false;
    if (snapOnRelease) snapToGrid();
    callMouseCallback(mouseStopDragCallback);
}

void GxExtendedSprite::snapToGrid() {
    // A grid of 0 or less has no cells to snap to.
    if (snapX > 0) x = std::floor(x / snapX) * snapX;
    if (snapY > 0) y = std::floor(y / snapY) * snapY;
}

void GxExtendedSprite::checkBoundsRect() {
    // Moves the sprite back inside on each axis: with left 0, right 100 and width 20, x 90 becomes
    // 80.
    if (boundsRect->get_left() > x)
        x = boundsRect->get_left();
    else if (boundsRect->get_right() < x + width)
        x = boundsRect->get_right() - width;
    if (boundsRect->get_top() > y)
        y = boundsRect->get_top();
    else if (boundsRect->get_bottom() < y + height)
        y = boundsRect->get_bottom() - height;
}

void GxExtendedSprite::checkBoundsSprite() {
    // The other sprite's position and size form the box the sprite is held inside.
    const double left = boundsSprite->x;
    const double top = boundsSprite->y;
    const double right = boundsSprite->x + boundsSprite->width;
    const double bottom = boundsSprite->y + boundsSprite->height;
    if (left > x)
        x = left;
    else if (right < x + width)
        x = right - width;
    if (top > y)
        y = top;
    else if (bottom < y + height)
        y = bottom - height;
}

// ---- Throw, snap, spring ----

void GxExtendedSprite::enableMouseThrow(int XFactor, int YFactor) {
    requireMouseControl("enableMouseThrow");
    throwable = true;
    throwXFactor = XFactor;
    throwYFactor = YFactor;
    // A throw happens on release, so a sprite that is neither clickable nor draggable is made
    // clickable to receive the release.
    if (!clickable && !draggable) clickable = true;
}

void GxExtendedSprite::disableMouseThrow() { throwable = false; }

void GxExtendedSprite::enableMouseSnap(int SnapX, int SnapY, bool OnDrag, bool OnRelease) {
    // Needs no activated GxMouseControl; a grid size of 0 or less leaves that axis unsnapped.
    snapX = SnapX;
    snapY = SnapY;
    snapOnDrag = OnDrag;
    snapOnRelease = OnRelease;
}

void GxExtendedSprite::disableMouseSnap() {
    snapOnDrag = false;
    snapOnRelease = false;
}

void GxExtendedSprite::enableMouseSpring(bool OnPressed, bool RetainVelocity, double Tension, double Friction,
                                         double Gravity) {
    requireMouseControl("enableMouseSpring");
    hasMouseSpring = true;
    springOnPressed = OnPressed;
    // An existing spring keeps its velocity setting and only takes the new tension, friction and
    // gravity.
    if (mouseSpring) {
        mouseSpring->tension = Tension;
        mouseSpring->friction = Friction;
        mouseSpring->gravity = Gravity;
    } else {
        // weak_from_this locks to null unless the sprite is owned by a shared_ptr, so the spring
        // receives its owner only in that case.
        auto self = std::static_pointer_cast<GxExtendedSprite>(weak_from_this().lock());
        mouseSpring = std::make_shared<MouseSpring>(self, RetainVelocity, Tension, Friction, Gravity);
    }
    if (!clickable && !draggable) clickable = true;
}

void GxExtendedSprite::disableMouseSpring() {
    hasMouseSpring = false;
    mouseSpring = nullptr;
}

// The spring's anchor point: x 10.6 with springOffsetX 5 gives floor(15.6) = 15.
int GxExtendedSprite::get_springX() const { return floorInt(x + springOffsetX); }

int GxExtendedSprite::get_springY() const { return floorInt(y + springOffsetY); }

// ---- Gravity ----

void GxExtendedSprite::setGravity(int GravityX, int GravityY, double FrictionX, double FrictionY, double ToleranceX,
                                  double ToleranceY) {
    gravityX = GravityX;
    gravityY = GravityY;
    frictionX = FrictionX;
    frictionY = FrictionY;
    toleranceX = ToleranceX;
    toleranceY = ToleranceY;
    // Gravity is only the acceleration set here; a pair of zeroes turns the gravity pass off.
    hasGravity = GravityX != 0 || GravityY != 0;
    acceleration->x = gravityX;
    acceleration->y = gravityY;
}

void GxExtendedSprite::flipGravity() {
    // An axis with no gravity stays at zero, and the acceleration follows the new sign.
    if (gravityX != 0) {
        gravityX = -gravityX;
        acceleration->x = gravityX;
    }
    if (gravityY != 0) {
        gravityY = -gravityY;
        acceleration->y = gravityY;
    }
}

void GxExtendedSprite::updateGravity() {
    // Only runs on an axis with both motion and gravity; otherwise the drag on the other axis
    // keeps its last value.
    if (velocity->x != 0 && acceleration->x != 0) {
        // Touching a wall under horizontal gravity applies frictionY to sliding along it.
        if (touching & WALL) {
            drag->y = frictionY;
            if (!(wasTouching & WALL)) {
                // Only on the first frame of contact: with acceleration.x below 0 and toleranceX
                // 20, velocity.x 10 is stopped since 10 < 20.
                const bool stop = acceleration->x < 0 ? velocity->x < toleranceX : velocity->x > -toleranceX;
                if (stop) velocity->x = 0;
            }
        } else {
            drag->y = 0;
        }
    }
    if (velocity->y != 0 && acceleration->y != 0) {
        // Upward gravity presses into ceilings, downward gravity into floors.
        const int contact = acceleration->y < 0 ? UP : DOWN;
        if (touching & contact) {
            drag->x = frictionX;
            if (!(wasTouching & contact)) {
                // Landing under gravity 400 with toleranceY 30: velocity.y 200 is above -30 and is
                // zeroed; -50, moving away, is kept.
                const bool stop = acceleration->y < 0 ? velocity->y < toleranceY : velocity->y > -toleranceY;
                if (stop) velocity->y = 0;
            }
        } else {
            drag->x = 0;
        }
    }
}

// ---- Pointer ----

GxPointPtr GxExtendedSprite::set_point(const GxPointPtr& Point) {
    // Stores the given pointer itself, so later changes to that point show through.
    _point = Point;
    return Point;
}

bool GxExtendedSprite::get_mouseOver() const {
    if (!hasPointer()) return false;
    // Tests floored pointer coordinates against the sprite's floored box.
    return GxMath::pointInCoordinates(floorInt(pointerX()), floorInt(pointerY()), floorInt(x), floorInt(y),
                                      floorInt(width), floorInt(height));
}

// -1 marks a pointer that is not over the sprite.
int GxExtendedSprite::get_mouseX() const { return get_mouseOver() ? floorInt(pointerX() - x) : -1; }

int GxExtendedSprite::get_mouseY() const { return get_mouseOver() ? floorInt(pointerY() - y) : -1; }

// Tests this sprite's pixel under the pointer against the alpha threshold.
bool GxExtendedSprite::pixelUnderPointerPasses(int Alpha) {
    return GxCollision::pixelPerfectPointCheck(floorInt(pointerX()), floorInt(pointerY()),
                                               std::static_pointer_cast<GxSprite>(shared_from_this()), Alpha);
}

// The pointer helpers read GxG::mouse and give false or 0 while it is null.
bool GxExtendedSprite::hasPointer() { return GxG::mouse != nullptr; }

double GxExtendedSprite::pointerX() { return GxG::mouse ? GxG::mouse->x : 0; }

double GxExtendedSprite::pointerY() { return GxG::mouse ? GxG::mouse->y : 0; }

bool GxExtendedSprite::pointerJustPressed() { return GxG::mouse && GxG::mouse->justPressed(); }

GxRectPtr GxExtendedSprite::get_rect() {
    // Refreshes and returns the same rectangle each call, so a held result changes on the next
    // read.
    _rect->x = x;
    _rect->y = y;
    _rect->width = width;
    _rect->height = height;
    return _rect;
}
