/*
 * Registers MouseRecord with the runtime under its dotted name, with its four-int constructor and
 * its four fields.
 */
#include "engine/system/replay/MouseRecord.h"

#include "runtime/ClassInfo.h"

RT_CLASS(MouseRecord, void, "engine.system.replay.MouseRecord") {
    c.constructor<int, int, int, int>()
        .field("x", &MouseRecord::x)
        .field("y", &MouseRecord::y)
        .field("button", &MouseRecord::button)
        .field("wheel", &MouseRecord::wheel);
}
