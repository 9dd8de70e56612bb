/*
 * Keeps two static maps keyed by SDL instance id: the open joystick handles and the latest axis
 * values of each device. open fills both, setAxis grows a device's axis list as values arrive, and
 * close or reset release the handles and drop the lists. SDL joystick calls are made only while
 * that subsystem is initialised.
 */
#include "platform/input/JoystickDevices.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "platform/system/Warnings.h"

namespace native {

namespace {
// SDL reports at most this many axes per device; a larger index is refused.
constexpr int MAX_AXES = 64;
}  // namespace

int JoystickDevices::open(int deviceIndex) {
    SDL_Joystick* joystick = SDL_WasInit(SDL_INIT_JOYSTICK) ? SDL_JoystickOpen(deviceIndex) : nullptr;
    if (!joystick) {
        Warnings::emit("Joystick " + std::to_string(deviceIndex) + " cannot be opened: " + SDL_GetError());
        return -1;
    }
    const int device = SDL_JoystickInstanceID(joystick);
    _open[device] = joystick;
    // The axis list starts with one zero per reported axis, at most MAX_AXES.
    _axes[device].assign(std::clamp(SDL_JoystickNumAxes(joystick), 0, MAX_AXES), 0.0);
    return device;
}

void JoystickDevices::close(int device) {
    if (auto it = _open.find(device); it != _open.end()) {
        if (SDL_WasInit(SDL_INIT_JOYSTICK)) SDL_JoystickClose(it->second);
        _open.erase(it);
    }
    // The axis list is erased even for an id that was never opened, so values recorded for such a
    // device are dropped too.
    _axes.erase(device);
}

const std::vector<double>& JoystickDevices::setAxis(int device, int axis, double value) {
    // operator[] creates an empty list for an unknown id, so values are kept for a device that was
    // never opened. An out-of-range axis is ignored, but the current list is still returned. The
    // reference points into the map and stays valid until close or reset erases that device.
    std::vector<double>& values = _axes[device];
    if (axis >= 0 && axis < MAX_AXES) {
        if (static_cast<int>(values.size()) <= axis) values.resize(axis + 1, 0.0);
        values[axis] = value;
    }
    return values;
}

void JoystickDevices::reset() {
    for (auto& [device, joystick] : _open)
        if (SDL_WasInit(SDL_INIT_JOYSTICK)) SDL_JoystickClose(joystick);
    _open.clear();
    _axes.clear();
}

}  // namespace native
