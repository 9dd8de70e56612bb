/*
 * Reads touch capacity from SDL, and only once video is initialised.
 */
#include "platform/ui/Multitouch.h"

#include <SDL2/SDL.h>

namespace native {

int Multitouch::get_maxTouchPoints() {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return 0;
    return SDL_GetNumTouchDevices() > 0 ? 10 : 0;
}

}  // namespace native
