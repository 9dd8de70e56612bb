#pragma once
#include <memory>

#include "runtime/Object.h"

class GxObject;
class GxList;
using GxListPtr = std::shared_ptr<GxList>;

// One cell of a singly linked list of objects. Cells are pooled: recycle takes one from the pool (or makes one),
// destroy returns a cell and the rest of its chain to it. The pool only grows until clearCache; its size is shown
// by the statistics window. The quad tree keeps its per-node lists in flat arrays but takes and puts back the
// cells such lists would hold, so the count means the same. Cells are always held by std::shared_ptr.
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
    inline static int _taken = 0;               // cells counted as taken that are still linked in the pool

    // Clears this cell and every cell after it that is still in use and pushes them onto the pool; the pool then
    // starts with this cell and keeps the chain's order. Nothing happens to a cell that is already pooled.
    virtual void destroy();

    // The first pooled cell, in use again and unlinked, or a new cell when the pool is empty.
    static GxListPtr recycle();
    // Empties the pool, unlinking and clearing every cell in it.
    static void clearCache();
    // Counts Count cells as taken from the pool by a holder that keeps its entries elsewhere (the quad tree):
    // the pool's count drops as far as it can, while the cells stay linked in the pool, so nothing moves.
    static void take(int Count);
    // Counts Count taken cells as back in the pool; cells taken beyond what the pool had are made now.
    static void putBack(int Count);
};
