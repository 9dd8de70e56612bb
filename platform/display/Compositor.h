#pragma once
#include <memory>

#include "platform/display/BitmapData.h"
#include "platform/pixels/PixelSurface.h"

namespace native {

class Stage;

// Draws the whole display list into one opaque frame the size of the stage, over the stage's colour: into a frame
// buffer of its own, or straight into pixels that show it (a window's surface), saving a copy.
class Compositor {
public:
    // Returns the frame buffer, remade when the stage size changed.
    BitmapData& composite(const Stage& stage);
    // Draws the frame into `target`, which must be the stage's size (see frameSize); every pixel is written. The
    // frame buffer, now behind, is dropped.
    void composite(const Stage& stage, const PixelSurface& target);
    // The last frame drawn into the frame buffer (null before the first, and after drawing elsewhere).
    const std::shared_ptr<BitmapData>& frame() const { return _frame; }
    // The size of the frame for this stage.
    static void frameSize(const Stage& stage, int& width, int& height);

private:
    static void draw(const Stage& stage, const PixelSurface& target);

    std::shared_ptr<BitmapData> _frame;
};

}  // namespace native
