/*
 * Switches the clock between the platform clock plus an offset and a driven value that only
 * advance moves.
 */
#include "platform/system/TimerClock.h"

#include "platform/FrameLoop.h"

namespace native {

int TimerClock::now() { return _driven ? _drivenMs : platformNow() + _offset; }

int TimerClock::platformNow() { return FrameLoop::timer(); }

void TimerClock::drive(int ms) {
    _driven = true;
    _drivenMs = ms;
    ++_drives;
}

void TimerClock::advance(int ms) {
    if (_driven) _drivenMs += ms;
}

void TimerClock::release() {
    if (!_driven) return;
    // Example: driven at 5000 while the platform reads 3000 gives an offset of 2000, so now()
    // stays 5000 and then follows the platform.
    _offset = _drivenMs - platformNow();
    _driven = false;
}

void TimerClock::reset() {
    _driven = false;
    _drivenMs = 0;
    _offset = 0;
}

}  // namespace native
