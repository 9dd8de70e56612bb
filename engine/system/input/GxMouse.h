#pragma once
#include <memory>
#include <string>

#include "engine/GxPoint.h"
#include "engine/system/input/IGxInput.h"
#include "engine/system/input/StageListeners.h"
#include "engine/system/replay/MouseRecord.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Sprite.h"
#include "platform/events/MouseEvent.h"
#include "runtime/Dynamic.h"

class GxCamera;

// The mouse device (GxG::mouse). As a point, x and y are the pointer's position in the main camera's world; it also
// keeps the position on the screen, converts it for any camera, holds the state code of the one button and the
// wheel delta, and draws a cursor image of its own in place of the system pointer.
//
// Button codes are those of the key table (2, 1, 0, -1) plus -2, pressed and released within one step, which only a
// replay sample brings. The position and the button code age only while the engine's cursor is shown.
class GxMouse : public GxPoint, public IGxInput {
public:
    // The cursor container is the sprite that holds the cursor image (the game object's input container).
    explicit GxMouse(const native::SpritePtr& CursorContainer);

    int wheel = 0;    // the delta of the last wheel event; the frame loop clears it after every step
    int screenX = 0;  // pointer position in the main camera's view, in whole pixels
    int screenY = 0;
    int _current = 0;
    int _last = 0;
    native::SpritePtr _cursorContainer;
    bool _updateCursorContainer = false;  // the engine cursor is shown
    native::DisplayObjectPtr _cursor;
    int _lastX = 0;  // the last sample handed to a replay
    int _lastY = 0;
    int _lastWheel = 0;
    GxPointPtr _point;
    GxPointPtr _globalScreenPosition;  // pointer position relative to the game object, in whole pixels
    bool useSystemCursor = false;      // written through set_systemCursor

    virtual bool get_visible() const { return _updateCursorContainer; }

    // Shows the system pointer as well (true) or hides it.
    virtual bool set_systemCursor(bool Value);
    void onFocusLost() override;
    void onFocus() override;
    // Puts a recorded sample back: button code, wheel and position.
    virtual void playback(const MouseRecordPtr& Record);
    // A sample of the position, button and wheel; null while the mouse is idle.
    virtual MouseRecordPtr record();
    virtual bool justReleased() const { return _current == -1 || _current == -2; }
    virtual bool justPressed() const { return _current == 2 || _current == -2; }
    virtual bool pressed() const { return _current > 0; }
    void reset() override;
    // The pointer in a camera's view (the main camera by default), unrounded, into Point (a new one by default).
    virtual GxPointPtr getScreenPosition(std::shared_ptr<GxCamera> Camera = nullptr, GxPointPtr Point = nullptr);
    // The pointer in a camera's world: its view position plus the camera's scroll.
    virtual GxPointPtr getWorldPosition(std::shared_ptr<GxCamera> Camera = nullptr, GxPointPtr Point = nullptr);
    // Moves the cursor to the pointer and works out screenX, screenY, x and y for the main camera.
    virtual void updateCursor();
    void update() override;
    // Back to the default cursor while shown; otherwise no cursor image.
    virtual void unload();
    // A new cursor image: a display-object class, a bitmap, an asset id, or the default cursor for anything else.
    // The offsets place its top-left corner relative to the pointer.
    virtual void load(const rt::Dynamic& Graphic = rt::Dynamic(), double Scale = 1, double XOffset = 0,
                      double YOffset = 0);
    virtual void hide();
    // Shows the engine cursor, loading the graphic when one is given (or the default when none is loaded yet).
    virtual void show(const rt::Dynamic& Graphic = rt::Dynamic(), double Scale = 1, double XOffset = 0,
                      double YOffset = 0);
    void destroy() override;
    virtual void onMouseWheel(const native::MouseEventPtr& event);
    virtual void onMouseUp(const native::MouseEventPtr& event);
    virtual void onMouseDown(const native::MouseEventPtr& event);

    std::string toString() const override { return GxPoint::toString(); }

private:
    StageListeners _listeners;
};

using GxMousePtr = std::shared_ptr<GxMouse>;
