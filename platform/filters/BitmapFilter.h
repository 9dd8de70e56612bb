#pragma once
#include <memory>

#include "runtime/Object.h"

namespace native {

class BitmapData;

// Base of bitmap filters. BitmapData::applyFilter hands a filter a private copy of the source region, so a filter
// may read any source pixel while it writes the destination.
class BitmapFilter : public rt::Object {
public:
    // Writes the filtered picture of `source` (the whole copy) into `destination` with its top-left at
    // (destX, destY); the filter clips to the destination (BitmapData::setPixel32 already ignores writes outside).
    virtual void apply(const BitmapData& source, BitmapData& destination, int destX, int destY) const = 0;
    virtual std::shared_ptr<BitmapFilter> clone() const = 0;
};

using BitmapFilterPtr = std::shared_ptr<BitmapFilter>;

}  // namespace native
