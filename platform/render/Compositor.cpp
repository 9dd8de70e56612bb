/*
 * Renders the stage into one frame bitmap kept between calls and reallocated only when the stage
 * size changes; otherwise it is refilled with the opaque stage colour. The returned reference is
 * that same kept bitmap.
 */
#include "platform/render/Compositor.h"

#include <algorithm>

#include "platform/display/Stage.h"
#include "platform/render/Renderer.h"

namespace native {

BitmapData& Compositor::composite(const Stage& stage) {
    // Each size is at least 1, so a zero-sized stage still gets a 1 x 1 frame.
    int w = std::max(1, stage.get_stageWidth()), h = std::max(1, stage.get_stageHeight());
    std::uint32_t background = 0xFF000000u | (static_cast<std::uint32_t>(stage.color) & 0xFFFFFFu);
    if (!_frame || _frame->get_width() != w || _frame->get_height() != h)
        _frame = std::make_shared<BitmapData>(w, h, false, static_cast<int>(background));
    else
        std::fill(_frame->_data(), _frame->_data() + static_cast<std::size_t>(w) * static_cast<std::size_t>(h),
                  background);
    _frame->_touch();
    Renderer renderer(*_frame);
    RenderState root;
    root.clip = renderer.bounds();
    renderer.renderObject(stage, root, true);
    return *_frame;
}

}  // namespace native
