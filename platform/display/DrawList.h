#pragma once
#include <functional>
#include <vector>

#include "platform/pixels/PixelRect.h"
#include "platform/pixels/PixelSurface.h"

namespace native {

class Renderer;

// Drawing recorded by a Renderer, to be replayed later a horizontal band at a time, so that several threads can each
// draw every command into their own rows. A pixel sees the same commands in the same order whatever the bands, so
// the result does not depend on them. A command drawing a bitmap keeps a reference to it: the bitmap must not change
// or go away before the replay (the compositor replays at once, with nothing else running in between).
class DrawList {
public:
    // Draws with the given renderer, clipped to the band.
    using Command = std::function<void(Renderer&, const PixelRect& band)>;

    // `covers`: pixels the command sets to an opaque colour whatever they held (empty when none or unknown).
    void add(Command command, const PixelRect& covers = {}) {
        if (_commands.empty()) _opening = covers;
        _commands.push_back(std::move(command));
    }
    bool empty() const { return _commands.empty(); }
    // Whether the first command sets every pixel of `rect` to an opaque colour, so what lies there before does not
    // show.
    bool opensCovering(const PixelRect& rect) const { return !_commands.empty() && _opening.contains(rect); }

    // Draws every command, in order, into the band of target. Touches no pixel outside the band and marks nothing
    // changed (the caller does, once), so disjoint bands may be replayed at the same time.
    void replay(const PixelSurface& target, const PixelRect& band) const;

private:
    std::vector<Command> _commands;
    PixelRect _opening;  // what the first command covers
};

}  // namespace native
