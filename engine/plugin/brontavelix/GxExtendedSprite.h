#pragma once
#include <functional>
#include <memory>

#include "engine/GxPoint.h"
#include "engine/GxRect.h"
#include "engine/GxSprite.h"
#include "runtime/Dynamic.h"

class GxExtendedSprite;
using GxExtendedSpritePtr = std::shared_ptr<GxExtendedSprite>;
class MouseSpring;

// A sprite the mouse can press, click, drag (within bounds, locked to an axis, snapped to a grid), throw and pull
// on a spring, and that can fall under its own gravity with friction on the surfaces it touches. It works with
// the GxMouseControl plug-in: a press over the sprite is reported to the plug-in, which chooses one pressed sprite
// and calls mousePressedHandler, startDrag and mouseReleasedHandler on it. Enabling clicks, drag, throw or the
// spring needs that plug-in among the facade's plug-ins.
class GxExtendedSprite : public GxSprite {
public:
    // Called with the sprite and the pointer's position within it (mouseX, mouseY).
    using MouseCallback = std::function<void(const GxExtendedSpritePtr&, int, int)>;

    explicit GxExtendedSprite(double X = 0, double Y = 0, const rt::Dynamic& SimpleGraphic = rt::Dynamic());

    int priorityID = 0;  // an order for pressed sprites when the plug-in sorts by this field
    bool isPressed = false;
    bool clickable = false;
    bool clickOnRelease = false;
    bool clickPixelPerfect = false;
    int clickPixelPerfectAlpha = 0;
    int clickCounter = 0;  // read and written as `clicks`
    MouseCallback mousePressedCallback;
    MouseCallback mouseReleasedCallback;
    bool throwable = false;
    int throwXFactor = 0;
    int throwYFactor = 0;
    bool hasGravity = false;
    int gravityX = 0;
    int gravityY = 0;
    double frictionX = 0;
    double frictionY = 0;
    double toleranceX = 0;
    double toleranceY = 0;
    bool isDragged = false;
    bool draggable = false;
    bool dragPixelPerfect = false;
    int dragPixelPerfectAlpha = 0;
    int dragOffsetX = 0;  // the grab point within the sprite
    int dragOffsetY = 0;
    bool dragFromPoint = false;  // grab at the frame's centre instead of where the pointer is
    bool allowHorizontalDrag = true;
    bool allowVerticalDrag = true;
    // Called when a drag starts and when it stops, like the press callbacks.
    MouseCallback mouseStartDragCallback;
    MouseCallback mouseStopDragCallback;
    GxRectPtr boundsRect;
    GxSpritePtr boundsSprite;
    bool snapOnDrag = false;
    bool snapOnRelease = false;
    int snapX = 0;  // grid size; 0 or less leaves that axis unsnapped
    int snapY = 0;
    bool hasMouseSpring = false;
    bool springOnPressed = true;
    std::shared_ptr<MouseSpring> mouseSpring;
    int springOffsetX = 0;  // where the spring attaches, from the sprite's position
    int springOffsetY = 0;

    void update() override;
    // Drops the callbacks, bounds and spring: a callback that holds the sprite would otherwise keep it alive.
    void destroy() override;

    virtual void enableMouseClicks(bool OnRelease, bool PixelPerfect = false, int AlphaThreshold = 255);
    virtual void disableMouseClicks();
    virtual int get_clicks() const { return clickCounter; }
    virtual int set_clicks(int Value);
    virtual void enableMouseDrag(bool LockCenter = false, bool PixelPerfect = false, int AlphaThreshold = 255,
                                 const GxRectPtr& BoundsRect = nullptr, const GxSpritePtr& BoundsSprite = nullptr);
    virtual void disableMouseDrag();
    virtual void setDragLock(bool AllowHorizontal = true, bool AllowVertical = true);
    virtual void enableMouseThrow(int XFactor, int YFactor);
    virtual void disableMouseThrow();
    virtual void enableMouseSnap(int SnapX, int SnapY, bool OnDrag = true, bool OnRelease = false);
    virtual void disableMouseSnap();
    virtual void enableMouseSpring(bool OnPressed = true, bool RetainVelocity = false, double Tension = 0.1,
                                   double Friction = 0.95, double Gravity = 0);
    virtual void disableMouseSpring();
    virtual int get_springX() const;
    virtual int get_springY() const;

    // Gravity as the sprite's acceleration, with friction along the surfaces it touches and speed tolerances
    // that stop it on landing.
    virtual void setGravity(int GravityX, int GravityY, double FrictionX = 500, double FrictionY = 500,
                            double ToleranceX = 10, double ToleranceY = 10);
    virtual void flipGravity();
    virtual void updateGravity();

    // Called by the plug-in.
    virtual void mousePressedHandler();
    virtual void mouseReleasedHandler();
    virtual void startDrag();
    virtual void stopDrag();
    virtual void updateDrag();
    virtual void checkForClick();
    virtual void checkBoundsRect();
    virtual void checkBoundsSprite();

    virtual GxPointPtr get_point() const { return _point; }
    virtual GxPointPtr set_point(const GxPointPtr& Point);
    // The pointer's world position within the sprite's box (edges included).
    virtual bool get_mouseOver() const;
    // The pointer's position from the sprite's corner while it is over the sprite, else -1.
    virtual int get_mouseX() const;
    virtual int get_mouseY() const;
    // x, y, width and height copied into the object's scratch rectangle.
    virtual GxRectPtr get_rect();

protected:
    GxExtendedSpritePtr selfExtended() { return std::static_pointer_cast<GxExtendedSprite>(shared_from_this()); }

private:
    // Throws unless a GxMouseControl plug-in is present; Operation names the caller in the message.
    static void requireMouseControl(const char* Operation);
    // x and y on the snap grid (an axis whose grid is 0 or less stays as it is).
    void snapToGrid();
    // The mouse's world position and whether its button was just pressed (never without a mouse device).
    static bool hasPointer();
    static double pointerX();
    static double pointerY();
    static bool pointerJustPressed();
    // Whether the shown frame's pixel under the pointer has an alpha of at least Alpha.
    bool pixelUnderPointerPasses(int Alpha);
    void callMouseCallback(const MouseCallback& Callback);
};
