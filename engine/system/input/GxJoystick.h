#pragma once
#include <map>
#include <memory>
#include <vector>

#include "engine/GxPoint.h"
#include "engine/system/input/GxJoyButton.h"
#include "runtime/Object.h"

// One joystick or game pad (device number `id`): its buttons with their state codes, its latest axis values, its
// hat and its ball. Stick values and hat and ball moves smaller than the dead zone read as 0.
class GxJoystick : public rt::Object {
public:
    // A joystick with the default dead zone 0.15, or the manager's dead zone when one other than 0 was set.
    explicit GxJoystick(int ID = 0, double GlobalDeadZone = 0);

    std::map<int, GxJoyButtonPtr> buttons;  // by button id, made on first use
    std::vector<double> axis;               // as the platform delivered them, without the dead zone
    GxPointPtr hat;
    GxPointPtr ball;
    int id = 0;
    double deadZone = 0.15;

    // A button held, an axis off centre, or the hat or the ball moved.
    virtual bool anyInput() const;
    virtual bool anyButton() const;
    // An axis value beyond the dead zone; 0 within it and for an index the pad has not reported.
    virtual double getAxis(int AxisID) const;
    // These three read a button without making it: false for a button that never had an event.
    virtual bool justReleased(int ButtonID) const;
    virtual bool justPressed(int ButtonID) const;
    virtual bool pressed(int ButtonID) const;
    // Drops the buttons, axes, hat and ball; the joystick is not used afterwards.
    virtual void destroy();
    // Every button up, every axis centred, hat and ball at rest.
    virtual void reset();
    // Ages every button's state code.
    virtual void update();
    // The button with that id, made when it is new.
    virtual GxJoyButtonPtr getButton(int ButtonID);

private:
    GxJoyButtonPtr findButton(int ButtonID) const;
};

using GxJoystickPtr = std::shared_ptr<GxJoystick>;
