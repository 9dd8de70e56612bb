/*
 * Sprite hands all of its own content work (drawing, bounds and hit testing) to one Graphics
 * object made in the constructor, and registers its two flags and the graphics getter with the
 * runtime.
 */
#include "platform/display/Sprite.h"

#include "runtime/ClassInfo.h"

namespace native {

Sprite::Sprite() : _graphics(std::make_shared<Graphics>()) {}

void Sprite::_renderContent(Renderer& renderer, const RenderState& state) const { _graphics->_render(renderer, state); }

bool Sprite::_contentBounds(Rectangle& out) const { return _graphics->_bounds(out); }

bool Sprite::_hitContent(double localX, double localY) const { return _graphics->_hitTest(localX, localY); }

RT_CLASS(Sprite, DisplayObjectContainer, "native.display.Sprite") {
    c.field("buttonMode", &Sprite::buttonMode)
        .field("useHandCursor", &Sprite::useHandCursor)
        .property("graphics", &Sprite::get_graphics);
}

}  // namespace native
