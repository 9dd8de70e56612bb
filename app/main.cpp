// The quilbo executable: runs the game's start-up, which opens a full-screen window and runs until it is closed.
#include <cstdio>
#include <cstdlib>

#include "game/ApplicationMain.h"

namespace {
bool set(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}
}  // namespace

int main() {
    // Without an X or Wayland display SDL would quietly fall back to an off-screen driver and run unseen. A driver
    // chosen on purpose (SDL_VIDEODRIVER) is respected.
    if (!set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("SDL_VIDEODRIVER")) {
        std::puts("QUILBO needs a display: run it under a desktop session, or with xvfb-run ./quilbo");
        return 1;
    }
    return ApplicationMain::main() ? 0 : 1;
}
