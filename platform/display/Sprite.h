/*
 * Declares a display container that owns one Graphics from construction on; the three underscore
 * overrides are the hooks through which that Graphics is drawn, measured and hit-tested.
 */
#pragma once
#include <memory>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Graphics.h"

namespace native {

// A container with its own vector drawing, drawn beneath its children.
class Sprite : public DisplayObjectContainer {
public:
    Sprite();

    bool buttonMode = false;
    bool useHandCursor = true;

    // Hands out the sprite's own Graphics, so drawing through it changes what this sprite shows.
    std::shared_ptr<Graphics> get_graphics() const { return _graphics; }

    void _renderContent(Renderer& renderer, const RenderState& state) const override;
    bool _contentBounds(Rectangle& out) const override;
    bool _hitContent(double localX, double localY) const override;

private:
    std::shared_ptr<Graphics> _graphics;
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace native
