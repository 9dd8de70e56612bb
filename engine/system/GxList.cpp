#include "engine/system/GxList.h"

#include <algorithm>
#include <utility>

#include "engine/GxObject.h"
#include "runtime/ClassInfo.h"

RT_CLASS(GxList, void, "engine.system.GxList") {
    c.field("object", &GxList::object)
        .field("next", &GxList::next)
        .field("exists", &GxList::exists)
        .staticField("_NUM_CACHED_GX_LIST", &GxList::_NUM_CACHED_GX_LIST);
}

GxList::~GxList() {
    // A long chain (the pool holds thousands of cells) would otherwise be freed by one nested destructor call per
    // cell; unlink the cells this one alone owns one after another instead.
    GxListPtr cell = std::move(next);
    while (cell && cell.use_count() == 1) cell = std::move(cell->next);
}

void GxList::destroy() {
    if (!exists) return;
    // Clear the chain up to its end or the first pooled cell. Done in a loop rather than one call per cell, so a
    // long list cannot exhaust the stack; the pool ends up as the chain itself followed by the old pool.
    GxList* last = this;
    int count = 0;
    for (GxList* cell = this; cell && cell->exists; cell = cell->next.get()) {
        cell->object = nullptr;
        cell->exists = false;
        last = cell;
        ++count;
    }
    last->next = std::move(_cachedListsHead);
    _cachedListsHead = std::static_pointer_cast<GxList>(shared_from_this());
    _NUM_CACHED_GX_LIST += count;
}

GxListPtr GxList::recycle() {
    // Cells counted as taken stay linked behind the head; an empty count means an empty pool.
    if (_NUM_CACHED_GX_LIST == 0) return std::make_shared<GxList>();
    GxListPtr cell = std::move(_cachedListsHead);
    _cachedListsHead = std::move(cell->next);
    _NUM_CACHED_GX_LIST--;
    cell->exists = true;
    return cell;
}

void GxList::clearCache() {
    GxListPtr cell = std::move(_cachedListsHead);
    while (cell) {
        cell->object = nullptr;
        cell = std::move(cell->next);
    }
    _NUM_CACHED_GX_LIST = 0;
    _taken = 0;
}

void GxList::take(int Count) {
    const int fromPool = std::min(Count, _NUM_CACHED_GX_LIST);
    _NUM_CACHED_GX_LIST -= fromPool;
    _taken += fromPool;
}

void GxList::putBack(int Count) {
    const int linked = std::min(Count, _taken);
    _taken -= linked;
    _NUM_CACHED_GX_LIST += linked;
    for (int i = linked; i < Count; i++) {
        auto cell = std::make_shared<GxList>();
        cell->exists = false;
        cell->next = std::move(_cachedListsHead);
        _cachedListsHead = std::move(cell);
        _NUM_CACHED_GX_LIST++;
    }
}
