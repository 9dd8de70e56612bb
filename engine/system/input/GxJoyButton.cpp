/*
 * Registers GxJoyButton with the runtime, so its id, codes and reset can be reached by name.
 */
#include "engine/system/input/GxJoyButton.h"

#include "runtime/ClassInfo.h"

RT_CLASS(GxJoyButton, void, "engine.system.input.GxJoyButton") {
    c.constructor<int, int, int>()
        .field("id", &GxJoyButton::id)
        .field("current", &GxJoyButton::current)
        .field("last", &GxJoyButton::last)
        .method("reset", &GxJoyButton::reset);
}
