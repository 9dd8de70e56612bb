#include "platform/display/Compositor.h"

#include <algorithm>

#include "platform/display/Stage.h"
#include "platform/display/DrawList.h"
#include "platform/pixels/RenderThreads.h"
#include "platform/display/Renderer.h"

namespace native {

namespace {

// Frames smaller than this are drawn on the calling thread: waking the workers would cost more than it saves.
constexpr long long PARALLEL_PIXELS = 1 << 17;
// Bands per thread: more, thinner bands even out frames whose drawing is bunched in a few rows.
constexpr int BANDS_PER_THREAD = 4;

void fillRows(BitmapData& frame, int y0, int y1, std::uint32_t colour) {
    std::size_t w = static_cast<std::size_t>(frame.get_width());
    std::fill(frame._data() + w * static_cast<std::size_t>(y0), frame._data() + w * static_cast<std::size_t>(y1),
              colour);
}

}  // namespace

BitmapData& Compositor::composite(const Stage& stage) {
    int w = std::max(1, stage.get_stageWidth()), h = std::max(1, stage.get_stageHeight());
    std::uint32_t background = 0xFF000000u | (static_cast<std::uint32_t>(stage.color) & 0xFFFFFFu);
    if (!_frame || _frame->get_width() != w || _frame->get_height() != h)
        _frame = std::make_shared<BitmapData>(w, h, false, static_cast<int>(background));
    _frame->_touch();
    RenderState root;
    root.clip = PixelRect{0, 0, w, h};

    int threads = RenderThreads::count();
    if (threads <= 1 || static_cast<long long>(w) * h < PARALLEL_PIXELS) {
        fillRows(*_frame, 0, h, background);
        Renderer renderer(*_frame);
        renderer.renderObject(stage, root, true);
        return *_frame;
    }
    // The display list is walked here, on this thread; the workers only replay what it recorded, each into its own
    // rows.
    DrawList list;
    Renderer recorder(*_frame, list);
    recorder.renderObject(stage, root, true);
    int bands = std::min(h, threads * BANDS_PER_THREAD);
    RenderThreads::run(bands, [&](int i) {
        PixelRect band{0, static_cast<int>(static_cast<long long>(h) * i / bands), w,
                       static_cast<int>(static_cast<long long>(h) * (i + 1) / bands)};
        fillRows(*_frame, band.y0, band.y1, background);
        list.replay(*_frame, band);
    });
    return *_frame;
}

}  // namespace native
