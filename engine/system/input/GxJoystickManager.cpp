/*
 * Turns the stage's joystick events into GxJoystick state. The constructor binds each event type
 * to a handler, and each handler finds or makes the pad by device number and writes its buttons,
 * axes, hat or ball. update then ages every pad's button codes once per step. The dead zone is
 * kept on the manager so that pads made later take it too. Losing focus resets every pad's state.
 */
#include "engine/system/input/GxJoystickManager.h"

#include <cmath>

#include "engine/system/input/GxInputStates.h"
#include "runtime/ClassInfo.h"

RT_CLASS(GxJoystickManager, void, "engine.system.input.GxJoystickManager") {
    c.field("globalDeadZone", &GxJoystickManager::globalDeadZone)
        .field("numActiveJoysticks", &GxJoystickManager::numActiveJoysticks)
        .method("set_deadZone", &GxJoystickManager::set_deadZone)
        .method("getNumActiveJoysticks", &GxJoystickManager::getNumActiveJoysticks)
        .method("joystick", &GxJoystickManager::joystick)
        .method("reset", &GxJoystickManager::reset)
        .method("update", &GxJoystickManager::update);
}

namespace {
// A hat or ball move, cleared when it is strictly within the dead zone.
double outsideDeadZone(double value, double deadZone) { return std::abs(value) < deadZone ? 0 : value; }
}  // namespace

GxJoystickManager::GxJoystickManager() {
    // on binds one event type to a member handler; the cast drops an event of another class
    // instead of calling the handler with null.
    auto on = [this](const char* type, void (GxJoystickManager::*handler)(const native::JoystickEventPtr&)) {
        _listeners.listen(type, [this, handler](const native::EventPtr& e) {
            if (auto j = std::dynamic_pointer_cast<native::JoystickEvent>(e)) (this->*handler)(j);
        });
    };
    on(native::JoystickEvent::AXIS_MOVE, &GxJoystickManager::handleAxisMove);
    on(native::JoystickEvent::BALL_MOVE, &GxJoystickManager::handleBallMove);
    on(native::JoystickEvent::BUTTON_DOWN, &GxJoystickManager::handleButtonDown);
    on(native::JoystickEvent::BUTTON_UP, &GxJoystickManager::handleButtonUp);
    on(native::JoystickEvent::HAT_MOVE, &GxJoystickManager::handleHatMove);
    on(native::JoystickEvent::DEVICE_ADDED, &GxJoystickManager::handleDeviceAdded);
    on(native::JoystickEvent::DEVICE_REMOVED, &GxJoystickManager::handleDeviceRemoved);
}

void GxJoystickManager::onFocusLost() { reset(); }

double GxJoystickManager::set_deadZone(double Value) {
    globalDeadZone = Value;
    // Existing pads take the value at once; joystick() passes globalDeadZone to pads made later.
    for (const auto& [device, stick] : joysticks) stick->deadZone = Value;
    return Value;
}

void GxJoystickManager::handleHatMove(const native::JoystickEventPtr& event) {
    const GxJoystickPtr stick = joystick(event->device);
    if (!stick->hat) return;  // destroyed
    // Each axis is tested on its own: with dead zone 0.15, a move of (0.1, -0.5) is stored as (0,
    // -0.5).
    stick->hat->x = outsideDeadZone(event->x, stick->deadZone);
    stick->hat->y = outsideDeadZone(event->y, stick->deadZone);
}

void GxJoystickManager::handleBallMove(const native::JoystickEventPtr& event) {
    const GxJoystickPtr stick = joystick(event->device);
    if (!stick->ball) return;  // destroyed
    stick->ball->x = outsideDeadZone(event->x, stick->deadZone);
    stick->ball->y = outsideDeadZone(event->y, stick->deadZone);
}

void GxJoystickManager::handleAxisMove(const native::JoystickEventPtr& event) {
    // The whole vector is replaced, so an event with fewer axes shortens it and getAxis reads 0
    // for the rest.
    joystick(event->device)->axis = event->axis;
}

void GxJoystickManager::handleButtonUp(const native::JoystickEventPtr& event) {
    // The button is made by its first event, up or down.
    const GxJoyButtonPtr button = joystick(event->device)->getButton(event->id);
    // Several events can arrive between updates: a down then an up give 2 then -1, so justReleased
    // sees that press but justPressed never does.
    button->current = GxInputStates::codeAfterUp(button->current);
}

void GxJoystickManager::handleButtonDown(const native::JoystickEventPtr& event) {
    const GxJoyButtonPtr button = joystick(event->device)->getButton(event->id);
    // Down on an up button gives 2; a repeated down while held gives 1, so only the first down
    // counts as just pressed.
    button->current = GxInputStates::codeAfterDown(button->current);
}

// Making the pad is the whole effect, so getNumActiveJoysticks counts it before any input.
void GxJoystickManager::handleDeviceAdded(const native::JoystickEventPtr& event) { joystick(event->device); }

void GxJoystickManager::handleDeviceRemoved(const native::JoystickEventPtr& event) {
    auto it = joysticks.find(event->device);
    if (it == joysticks.end()) return;
    // The reset clears the buttons for any holder of this GxJoystick pointer; the erase lets the
    // next event with this number make a fresh pad.
    it->second->reset();
    joysticks.erase(it);
}

void GxJoystickManager::destroy() {
    for (const auto& [device, stick] : joysticks) stick->destroy();
    joysticks.clear();
    // getNumActiveJoysticks counts the map, not this field.
    numActiveJoysticks = 0;
}

void GxJoystickManager::reset() {
    for (const auto& [device, stick] : joysticks) stick->reset();
}

void GxJoystickManager::update() {
    for (const auto& [device, stick] : joysticks) stick->update();
}

GxJoystickPtr GxJoystickManager::joystick(int DeviceID) {
    // A reference into the map, so a new pad is stored under its device number with the current
    // dead zone.
    GxJoystickPtr& stick = joysticks[DeviceID];
    if (!stick) stick = std::make_shared<GxJoystick>(DeviceID, globalDeadZone);
    return stick;
}
