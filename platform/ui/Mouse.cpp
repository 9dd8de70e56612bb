#include "platform/ui/Mouse.h"

#include <SDL2/SDL.h>

namespace native {

void Mouse::show() {
    _shown = true;
    _apply();
}

void Mouse::hide() {
    _shown = false;
    _apply();
}

void Mouse::_reset() { _shown = true; }

void Mouse::_apply() {
    // Without video (headless) there is no pointer to change; the state is kept for when there is one.
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(_shown ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace native
