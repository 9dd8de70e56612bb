#pragma once
#include <algorithm>
#include <memory>
#include <vector>

#include "runtime/Object.h"

class Atlas;
class DrawStackItem;
using DrawStackItemPtr = std::shared_ptr<DrawStackItem>;

// One draw batch of a camera: consecutive quads that share an atlas, a colour flag and a blend value, handed to
// the platform in one tile-drawing call. Each quad is x, y, tile id, a, b, c, d, then red, green, blue when the
// batch is coloured, then alpha. Batches are pooled through `next`; their number arrays keep their storage from
// frame to frame.
class DrawStackItem : public rt::Object {
public:
    DrawStackItem() = default;
    // Unlinks the chain behind it one batch at a time, so a long pool is not freed by deep recursion.
    ~DrawStackItem() override;

    std::shared_ptr<Atlas> atlas;
    std::vector<double> drawData;  // may be longer than position: only the first position values are this frame's
    int position = 0;
    DrawStackItemPtr next;
    bool colored = false;
    int blending = 0;  // 0, or the tile sheet's additive blend flag
    bool initialized = false;

    virtual void dispose();
    virtual void reset();

    // Room for one record of count values at position: the array grows when needed, position moves past the
    // record, and the returned pointer is where its values go. Growing takes the whole reserved storage at once,
    // so a frame after a cut does not resize record by record.
    double* append(int count) {
        const std::size_t end = static_cast<std::size_t>(position) + static_cast<std::size_t>(count);
        if (drawData.size() < end) drawData.resize(std::max(end, drawData.capacity()));
        double* record = drawData.data() + position;
        position += count;
        return record;
    }
};
