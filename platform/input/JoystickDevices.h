#pragma once
#include <map>
#include <vector>

struct _SDL_Joystick;

namespace native {

// The joysticks and game pads in use. SDL reports a device when it is plugged in (and for those present at
// start); it is opened then so its input events arrive, and closed when it is unplugged. A device is numbered by
// SDL's instance id, which its later events carry; a device plugged in again gets a new number.
class JoystickDevices {
public:
    // Opens the device SDL added at that index; its number, or -1 (with a warning) when it cannot be opened.
    static int open(int deviceIndex);
    static void close(int device);
    // Records an axis value (-1..1) of a device; the values of all its axes seen so far, in axis order.
    static const std::vector<double>& setAxis(int device, int axis, double value);
    // Closes every device and forgets every axis.
    static void reset();

private:
    inline static std::map<int, _SDL_Joystick*> _open;
    inline static std::map<int, std::vector<double>> _axes;
};

}  // namespace native
