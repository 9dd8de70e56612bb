/*
 * Tracks one pointer for the game. Button events set a single state code in _current; update reads
 * the stage position each step, converts it through the camera into screenX/screenY and world x/y,
 * and ages the code. The drawn cursor is a display object in the container given at construction,
 * loaded from a class, bitmap data or an asset id; hide and show switch it on and off and decide
 * whether it follows the pointer. record and playback carry position, button and wheel for
 * replays, and the debugger overlay and replays take events before they reach the state.
 */
#include "engine/system/input/GxMouse.h"

#include <algorithm>
#include <cmath>

#include "engine/GxAssets.h"
#include "engine/GxCamera.h"
#include "engine/GxG.h"
#include "engine/GxGame.h"
#include "engine/system/input/GxInputStates.h"
#include "engine/system/input/GxInputs.h"
#include "platform/display/Bitmap.h"
#include "platform/ui/Mouse.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "runtime/Numbers.h"
#include "runtime/Reflect.h"

RT_CLASS(GxMouse, GxPoint, "engine.system.input.GxMouse") {
    c.field("wheel", &GxMouse::wheel)
        .field("screenX", &GxMouse::screenX)
        .field("screenY", &GxMouse::screenY)
        .property("visible", &GxMouse::get_visible)
        .field("_current", &GxMouse::_current)
        .field("_last", &GxMouse::_last)
        .field("_updateCursorContainer", &GxMouse::_updateCursorContainer)
        .method("pressed", &GxMouse::pressed)
        .method("justPressed", &GxMouse::justPressed)
        .method("justReleased", &GxMouse::justReleased)
        .method("reset", &GxMouse::reset)
        .method("hide", &GxMouse::hide);
}

GxMouse::GxMouse(const native::SpritePtr& CursorContainer) : GxPoint(0, 0) {
    // A null container throws, so the mouse cannot be made without the game object's input
    // container.
    if (!CursorContainer) throw rt::Exception("GxMouse needs a container for its cursor.");
    _cursorContainer = CursorContainer;
    // Neither the container nor its children receive pointer events.
    _cursorContainer->mouseChildren = false;
    _cursorContainer->mouseEnabled = false;
    _point = std::make_shared<GxPoint>(0, 0);
    _globalScreenPosition = std::make_shared<GxPoint>(0, 0);
    // The system pointer starts hidden.
    set_systemCursor(false);

    _listeners.listen(native::MouseEvent::MOUSE_DOWN, [this](const native::EventPtr& e) {
        if (auto m = std::dynamic_pointer_cast<native::MouseEvent>(e)) onMouseDown(m);
    });
    _listeners.listen(native::MouseEvent::MOUSE_UP, [this](const native::EventPtr& e) {
        if (auto m = std::dynamic_pointer_cast<native::MouseEvent>(e)) onMouseUp(m);
    });
    _listeners.listen(native::MouseEvent::MOUSE_WHEEL, [this](const native::EventPtr& e) {
        if (auto m = std::dynamic_pointer_cast<native::MouseEvent>(e)) onMouseWheel(m);
    });
}

namespace {
// The overlay is up and has the pointer: button and wheel events belong to it.
bool debuggerHasMouse(const GxGame* game) { return game && game->_debuggerUp && game->debuggerHasMouse(); }
}  // namespace

bool GxMouse::set_systemCursor(bool Value) {
    useSystemCursor = Value;
    if (Value)
        native::Mouse::show();
    else
        native::Mouse::hide();
    return Value;
}

void GxMouse::onFocusLost() { native::Mouse::show(); }

void GxMouse::onFocus() {
    const GxGame* game = GxG::_game;
    // The system pointer stays visible while the overlay is up or the system cursor is chosen;
    // reset drops any press left over from before focus was lost.
    if (!(game && game->_debuggerUp) && !useSystemCursor) native::Mouse::hide();
    reset();
}

void GxMouse::playback(const MouseRecordPtr& Record) {
    if (!Record) return;
    // Recorded values replace the live ones, and updateCursor recomputes the screen and world
    // positions from the recorded position.
    _current = Record->button;
    wheel = Record->wheel;
    _globalScreenPosition->x = Record->x;
    _globalScreenPosition->y = Record->y;
    updateCursor();
}

MouseRecordPtr GxMouse::record() {
    // Nothing is recorded when position and wheel match the last record and the button code is 0;
    // any nonzero code is recorded every step.
    if (_globalScreenPosition->x == _lastX && _globalScreenPosition->y == _lastY && _current == 0 &&
        wheel == _lastWheel)
        return nullptr;
    // Positions are stored floored, so 12.7 becomes 12, and later comparisons use these floored
    // values.
    _lastX = rt::toInt(std::floor(_globalScreenPosition->x));
    _lastY = rt::toInt(std::floor(_globalScreenPosition->y));
    _lastWheel = wheel;
    return std::make_shared<MouseRecord>(_lastX, _lastY, _current, _lastWheel);
}

void GxMouse::reset() {
    _current = 0;
    _last = 0;
}

GxPointPtr GxMouse::getScreenPosition(std::shared_ptr<GxCamera> Camera, GxPointPtr Point) {
    if (!Camera) Camera = GxG::camera;
    if (!Camera) throw rt::Exception("GxMouse.getScreenPosition: there is no camera.");
    // Falls back to the global camera and throws when there is none.
    return Camera->viewPointOf(*_globalScreenPosition, std::move(Point));
}

GxPointPtr GxMouse::getWorldPosition(std::shared_ptr<GxCamera> Camera, GxPointPtr Point) {
    if (!Camera) Camera = GxG::camera;
    // The screen point is written into the scratch _point and then taken to world space; with no
    // camera at all, getScreenPosition throws.
    getScreenPosition(Camera, _point);
    return Camera->worldPointOf(*_point, std::move(Point));
}

void GxMouse::updateCursor() {
    if (!_globalScreenPosition) return;  // destroyed
    // The container follows the pointer only while the cursor is shown.
    if (_updateCursorContainer) {
        _cursorContainer->x = _globalScreenPosition->x;
        _cursorContainer->y = _globalScreenPosition->y;
    }
    const std::shared_ptr<GxCamera> camera = GxG::camera;
    // Without a camera, the screen and world positions keep their old values.
    if (!camera) return;
    camera->viewPointOf(*_globalScreenPosition, _point);
    screenX = rt::toInt(std::floor(_point->x));
    screenY = rt::toInt(std::floor(_point->y));
    // World coordinates are the floored view coordinates plus the camera scroll: screenX 100 with
    // scroll x 250 gives x 350.
    x = screenX + camera->scroll->x;
    y = screenY + camera->scroll->y;
}

void GxMouse::update() {
    // While hidden or destroyed, nothing is read and the button code is not aged either.
    if (!_updateCursorContainer || !_globalScreenPosition) return;
    if (const GxGame* game = GxG::_game) {
        // Flooring means sub-pixel moves do not change the position.
        _globalScreenPosition->x = std::floor(game->get_mouseX());
        _globalScreenPosition->y = std::floor(game->get_mouseY());
    }
    updateCursor();
    // A -2 found unchanged across an update becomes 0 before aging.
    if (_last == -2 && _current == -2) _current = 0;
    GxInputStates::age(_current, _last);
}

void GxMouse::unload() {
    if (!_cursor) return;
    // A visible cursor is not removed; load() runs instead.
    if (_cursorContainer->visible) {
        load();
        return;
    }
    _cursorContainer->removeChild(_cursor);
    _cursor = nullptr;
}

void GxMouse::load(const rt::Dynamic& Graphic, double Scale, double XOffset, double YOffset) {
    // The old image is removed only while it is still a child of the container.
    if (_cursor && _cursor->get_parent() == _cursorContainer) _cursorContainer->removeChild(_cursor);

    // A null graphic means the default cursor asset.
    const rt::Dynamic graphic = Graphic.isNull() ? rt::Dynamic(GxAssets::imgDefaultCursor) : Graphic;
    native::DisplayObjectPtr image;
    if (const rt::ClassInfo* cls = graphic.asClass())
        image = std::dynamic_pointer_cast<native::DisplayObject>(rt::Type::createInstance(cls));
    else if (auto bitmap = graphic.as<native::BitmapData>())
        image = std::make_shared<native::Bitmap>(bitmap);
    else if (const std::string* id = graphic.stringPtr())
        image = std::make_shared<native::Bitmap>(GxAssets::getBitmapData(*id));
    // A graphic that yields no display object also falls back to the default cursor asset.
    if (!image) image = std::make_shared<native::Bitmap>(GxAssets::getBitmapData(GxAssets::imgDefaultCursor));

    image->x = XOffset;
    image->y = YOffset;
    // One scale for both axes; the offsets place the image relative to the container, whose origin
    // follows the pointer.
    image->scaleX = image->scaleY = Scale;
    _cursorContainer->addChild(image);
    _cursor = image;
}

void GxMouse::hide() {
    // This also stops update from reading the pointer.
    _updateCursorContainer = false;
    _cursorContainer->visible = false;
}

void GxMouse::show(const rt::Dynamic& Graphic, double Scale, double XOffset, double YOffset) {
    _updateCursorContainer = true;
    _cursorContainer->visible = true;
    // A new graphic replaces the cursor; with none, the existing cursor is kept, and load() runs
    // only when there is no cursor yet.
    if (!Graphic.isNull())
        load(Graphic, Scale, XOffset, YOffset);
    else if (!_cursor)
        load();
    // show only ever shows the system pointer, never hides it.
    if (useSystemCursor) native::Mouse::show();
}

void GxMouse::destroy() {
    // With _globalScreenPosition cleared, update and updateCursor return early from now on.
    _cursorContainer = nullptr;
    _cursor = nullptr;
    _point = nullptr;
    _globalScreenPosition = nullptr;
}

void GxMouse::onMouseDown(const native::MouseEventPtr& /*event*/) {
    GxGame* game = GxG::_game;
    // With the overlay up, a press on the overlay belongs to it; a press elsewhere first commits a
    // watch edit and then counts for the game.
    if (game && game->_debuggerUp) {
        if (game->debuggerHasMouse()) return;
        if (game->debuggerWatchEditing()) game->submitDebuggerWatchEdit();
    }
    // During a replay with cancel keys, a press only checks for MOUSE or ANY and never sets the
    // state.
    if (game && game->_replaying && game->_replayCancelKeys) {
        const auto& names = *game->_replayCancelKeys;
        if (std::any_of(names.begin(), names.end(), [](const std::string& name) {
                return name == "MOUSE" || name == "ANY";
            }))
            GxInputs::cancelReplay();
        return;
    }
    // A press on an up button gives 2; a further press while held gives 1.
    _current = GxInputStates::codeAfterDown(_current);
}

void GxMouse::onMouseUp(const native::MouseEventPtr& /*event*/) {
    const GxGame* game = GxG::_game;
    if (debuggerHasMouse(game) || (game && game->_replaying)) return;
    // Held (1 or 2) becomes -1, -2 is left for update to clear, and any other code becomes 0.
    if (_current > 0)
        _current = -1;
    else if (_current != -2)
        _current = 0;
}

void GxMouse::onMouseWheel(const native::MouseEventPtr& event) {
    const GxGame* game = GxG::_game;
    if (debuggerHasMouse(game) || (game && game->_replaying)) return;
    // The last event's delta stays in wheel; reset leaves it untouched.
    wheel = event->delta;
}
