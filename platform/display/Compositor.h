#pragma once
#include <memory>

#include "platform/display/BitmapData.h"

namespace native {

class Stage;

// Draws the whole display list into one opaque frame buffer the size of the stage, over the stage's colour.
class Compositor {
public:
    // Returns the frame buffer, remade when the stage size changed.
    BitmapData& composite(const Stage& stage);
    // The last frame (null before the first).
    const std::shared_ptr<BitmapData>& frame() const { return _frame; }

private:
    std::shared_ptr<BitmapData> _frame;
};

}  // namespace native
