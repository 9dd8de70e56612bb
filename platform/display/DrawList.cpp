/*
 * Replays every recorded command into one band through its own renderer, with change marking off.
 */
#include "platform/display/DrawList.h"

#include "platform/display/Renderer.h"

namespace native {

void DrawList::replay(const PixelSurface& target, const PixelRect& band) const {
    Renderer renderer(target);
    renderer._markChanges = false;
    for (const Command& command : _commands) command(renderer, band);
}

}  // namespace native
