/*
 * Holds one pad's input and answers queries on it. The manager's event handlers write the buttons,
 * axes, hat and ball, update ages the button codes, and the query methods read them back. Buttons
 * live in an id-ordered map and only getButton makes them, so a query on an unseen id answers
 * false without adding an entry. Axes are stored raw and getAxis applies the dead zone when it
 * reads them.
 */
#include "engine/system/input/GxJoystick.h"

#include <algorithm>
#include <cmath>

#include "engine/system/input/GxInputStates.h"
#include "runtime/ClassInfo.h"

RT_CLASS(GxJoystick, void, "engine.system.input.GxJoystick") {
    c.field("id", &GxJoystick::id)
        .field("deadZone", &GxJoystick::deadZone)
        .field("hat", &GxJoystick::hat)
        .field("ball", &GxJoystick::ball)
        .method("anyInput", &GxJoystick::anyInput)
        .method("anyButton", &GxJoystick::anyButton)
        .method("getAxis", &GxJoystick::getAxis)
        .method("justReleased", &GxJoystick::justReleased)
        .method("justPressed", &GxJoystick::justPressed)
        .method("pressed", &GxJoystick::pressed)
        .method("reset", &GxJoystick::reset)
        .method("update", &GxJoystick::update);
}

GxJoystick::GxJoystick(int ID, double GlobalDeadZone)
    : hat(std::make_shared<GxPoint>()), ball(std::make_shared<GxPoint>()), id(ID) {
    // A GlobalDeadZone of 0 leaves the default: (3, 0) gives 0.15, (3, 0.2) gives 0.2.
    if (GlobalDeadZone != 0) deadZone = GlobalDeadZone;
}

GxJoyButtonPtr GxJoystick::findButton(int ButtonID) const {
    auto it = buttons.find(ButtonID);
    return it == buttons.end() ? nullptr : it->second;
}

bool GxJoystick::anyButton() const {
    // Only codes above 0 count, so a button at -1, just released, is not held.
    return std::any_of(buttons.begin(), buttons.end(), [](const auto& entry) { return entry.second->current > 0; });
}

bool GxJoystick::anyInput() const {
    if (anyButton()) return true;
    // Raw axis values are tested here, so a stick resting inside the dead zone still counts as
    // input.
    if (std::any_of(axis.begin(), axis.end(), [](double value) { return value != 0; })) return true;
    return (ball && (ball->x != 0 || ball->y != 0)) || (hat && (hat->x != 0 || hat->y != 0));
}

double GxJoystick::getAxis(int AxisID) const {
    // axis stays empty until the pad's first axis event, so every index reads 0 until then.
    if (AxisID < 0 || AxisID >= static_cast<int>(axis.size())) return 0;
    const double value = axis[static_cast<std::size_t>(AxisID)];
    // Strictly beyond: with dead zone 0.15, a value of 0.15 reads 0 and -0.2 reads -0.2.
    return std::abs(value) > deadZone ? value : 0;
}

bool GxJoystick::justReleased(int ButtonID) const {
    const GxJoyButtonPtr button = findButton(ButtonID);
    return button && button->current == -1;
}

bool GxJoystick::justPressed(int ButtonID) const {
    const GxJoyButtonPtr button = findButton(ButtonID);
    return button && button->current == 2;
}

bool GxJoystick::pressed(int ButtonID) const {
    const GxJoyButtonPtr button = findButton(ButtonID);
    return button && button->current > 0;
}

void GxJoystick::destroy() {
    buttons.clear();
    axis.clear();
    hat = nullptr;
    ball = nullptr;
}

void GxJoystick::reset() {
    for (const auto& [buttonId, button] : buttons) button->reset();
    std::fill(axis.begin(), axis.end(), 0.0);
    // hat and ball are null after destroy, hence the checks.
    if (hat) hat->make(0, 0);
    if (ball) ball->make(0, 0);
}

void GxJoystick::update() {
    for (const auto& [buttonId, button] : buttons) GxInputStates::age(button->current, button->last);
}

GxJoyButtonPtr GxJoystick::getButton(int ButtonID) {
    // operator[] inserts a null pointer for a new id; writing through the reference stores the new
    // button in the map.
    GxJoyButtonPtr& button = buttons[ButtonID];
    if (!button) button = std::make_shared<GxJoyButton>(ButtonID);
    return button;
}
