/*
 * Registers a draw batch's fields and methods with the runtime by name, and defines how a batch
 * lets go of its contents: dispose drops its atlas, values and chain link, while reset only
 * readies it for reuse.
 */
#include "engine/system/layer/DrawStackItem.h"

#include "engine/system/layer/Atlas.h"
#include "runtime/ClassInfo.h"

RT_CLASS(DrawStackItem, void, "engine.system.layer.DrawStackItem") {
    c.field("atlas", &DrawStackItem::atlas)
        .field("position", &DrawStackItem::position)
        .field("next", &DrawStackItem::next)
        .field("colored", &DrawStackItem::colored)
        .field("blending", &DrawStackItem::blending)
        .field("initialized", &DrawStackItem::initialized)
        .method("dispose", &DrawStackItem::dispose)
        .method("reset", &DrawStackItem::reset);
}

DrawStackItem::~DrawStackItem() {
    // Each next link is taken out before the previous batch is released, so that batch's
    // destructor finds no chain and returns at once; a batch still held elsewhere ends the walk.
    DrawStackItemPtr link = std::move(next);
    while (link && link.use_count() == 1) link = std::move(link->next);
}

void DrawStackItem::dispose() {
    atlas = nullptr;
    drawData = {};
    next = nullptr;
}

// drawData and next are kept, so the storage and the pool link survive; position 0 marks the
// stored values as stale.
void DrawStackItem::reset() {
    atlas = nullptr;
    initialized = false;
    position = 0;
}
