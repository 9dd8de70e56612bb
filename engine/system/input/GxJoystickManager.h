#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/system/input/GxJoystick.h"
#include "engine/system/input/IGxInput.h"
#include "engine/system/input/StageListeners.h"
#include "platform/events/JoystickEvent.h"
#include "runtime/Object.h"

// The joystick device (GxG::joystickManager): one GxJoystick per game pad, by the platform's device number, made by
// the pad's first event. A pad unplugged while running is released and forgotten; the platform numbers it anew
// when it comes back.
class GxJoystickManager : public rt::Object, public IGxInput {
public:
    GxJoystickManager();

    double globalDeadZone = 0;  // written through set_deadZone; 0 leaves new joysticks at their default
    int numActiveJoysticks = 0;
    std::map<int, GxJoystickPtr> joysticks;

    void onFocusLost() override;
    void onFocus() override {}
    // The dead zone of every joystick, those there are and those to come.
    virtual double set_deadZone(double Value);
    virtual void handleHatMove(const native::JoystickEventPtr& event);
    virtual void handleBallMove(const native::JoystickEventPtr& event);
    virtual void handleAxisMove(const native::JoystickEventPtr& event);
    virtual void handleButtonUp(const native::JoystickEventPtr& event);
    virtual void handleButtonDown(const native::JoystickEventPtr& event);
    // Destroys every joystick and forgets them.
    void destroy() override;
    void reset() override;
    // Ages every joystick's buttons.
    void update() override;
    // The number of joysticks known.
    virtual int getNumActiveJoysticks() const { return static_cast<int>(joysticks.size()); }
    // The joystick of a device number, made when it is new.
    virtual GxJoystickPtr joystick(int DeviceID);

    // A pad was plugged in: its joystick exists from now on.
    virtual void handleDeviceAdded(const native::JoystickEventPtr& event);
    // A pad was unplugged: no up event will come for what it held, so its joystick is reset, then forgotten.
    virtual void handleDeviceRemoved(const native::JoystickEventPtr& event);

    std::string toString() const override { return "GxJoyStickManager"; }

private:
    StageListeners _listeners;
};

using GxJoystickManagerPtr = std::shared_ptr<GxJoystickManager>;
