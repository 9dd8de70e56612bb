#pragma once
#include <vector>

#include "engine/system/input/IGxInput.h"

// The list of every input device, through which the frame loop and the facade update, reset and inform them as a
// group. Each fan-out goes over the devices listed when it starts, front to back.
class GxInputs {
public:
    inline static std::vector<IGxInputPtr> inputs;

    // A new list with the devices made in order, each stored in its facade field (GxG::keys, GxG::mouse,
    // GxG::touchManager, GxG::joystickManager) and appended; called once by the game object when it is put on the
    // stage.
    static void init();
    static void initKeyboard();
    static void initMouse();
    static void initTouch();
    static void initJoystick();
    // Appends the device unless one with the same text is listed already; gives the device back either way.
    static IGxInputPtr addInput(const IGxInputPtr& input);

    static void updateInputs();
    static void resetInputs();
    static void onFocus();
    static void onFocusLost();

    // Destroys every listed device.
    void destroy();

    // A cancel key of the running replay was seen: the replay's callback runs once (it is cleared first), or
    // without one the replay stops.
    static void cancelReplay();
};
