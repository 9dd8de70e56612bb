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

void fillRows(const PixelSurface& frame, int y0, int y1, std::uint32_t colour) {
    for (int y = y0; y < y1; ++y) {
        std::uint32_t* row = frame.pixels + static_cast<std::ptrdiff_t>(y) * frame.stride;
        std::fill(row, row + frame.width, colour);
    }
}

std::uint32_t background(const Stage& stage) {
    return 0xFF000000u | (static_cast<std::uint32_t>(stage.color) & 0xFFFFFFu);
}

}  // namespace

void Compositor::frameSize(const Stage& stage, int& width, int& height) {
    width = std::max(1, stage.get_stageWidth());
    height = std::max(1, stage.get_stageHeight());
}

BitmapData& Compositor::composite(const Stage& stage) {
    int w, h;
    frameSize(stage, w, h);
    if (!_frame || _frame->get_width() != w || _frame->get_height() != h)
        _frame = std::make_shared<BitmapData>(w, h, false, static_cast<int>(background(stage)));
    _frame->_touch();
    draw(stage, _frame->_surface());
    return *_frame;
}

void Compositor::composite(const Stage& stage, const PixelSurface& target) {
    _frame.reset();
    draw(stage, target);
}

void Compositor::draw(const Stage& stage, const PixelSurface& target) {
    const int w = target.width, h = target.height;
    const std::uint32_t colour = background(stage);
    RenderState root;
    root.clip = PixelRect{0, 0, w, h};

    int threads = RenderThreads::count();
    if (threads <= 1 || static_cast<long long>(w) * h < PARALLEL_PIXELS) {
        fillRows(target, 0, h, colour);
        Renderer renderer(target);
        renderer.renderObject(stage, root, true);
        return;
    }
    // The display list is walked here, on this thread; the workers only replay what it recorded, each into its own
    // rows.
    DrawList list;
    Renderer recorder(target, list);
    recorder.renderObject(stage, root, true);
    int bands = std::min(h, threads * BANDS_PER_THREAD);
    RenderThreads::run(bands, [&](int i) {
        PixelRect band{0, static_cast<int>(static_cast<long long>(h) * i / bands), w,
                       static_cast<int>(static_cast<long long>(h) * (i + 1) / bands)};
        // The stage's colour only where the first drawing does not paint over it (a camera's opaque background).
        if (!list.opensCovering(band)) fillRows(target, band.y0, band.y1, colour);
        list.replay(target, band);
    });
}

}  // namespace native
