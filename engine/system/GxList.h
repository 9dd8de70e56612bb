#pragma once
#include <memory>

#include "runtime/Object.h"

class GxObject;
class GxList;
using GxListPtr = std::shared_ptr<GxList>;

// One cell of a singly linked list of objects, as the quad tree keeps them per node. Cells are pooled: recycle
// takes one from the pool (or makes one), destroy returns a cell and the rest of its chain to it. The pool only
// grows until clearCache; its size is shown by the statistics window. Cells are always held by std::shared_ptr.
class GxList : public rt::Object {
public:
    GxList() = default;
    GxList(const GxList&) = delete;
    GxList& operator=(const GxList&) = delete;
    ~GxList() override;

    std::shared_ptr<GxObject> object;
    GxListPtr next;
    bool exists = true;

    inline static int _NUM_CACHED_GX_LIST = 0;  // cells in the pool
    inline static GxListPtr _cachedListsHead;   // first free cell

    // Clears this cell and every cell after it that is still in use and pushes them onto the pool; the pool then
    // starts with this cell and keeps the chain's order. Nothing happens to a cell that is already pooled.
    virtual void destroy();

    // The first pooled cell, in use again and unlinked, or a new cell when the pool is empty.
    static GxListPtr recycle();
    // Empties the pool, unlinking and clearing every cell in it.
    static void clearCache();
};
