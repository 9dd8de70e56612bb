/*
 * Exposes a recorded key state to the runtime, constructible from a code and a value.
 */
#include "engine/system/replay/CodeValuePair.h"

#include "runtime/ClassInfo.h"

RT_CLASS(CodeValuePair, void, "engine.system.replay.CodeValuePair") {
    c.constructor<int, int>().field("code", &CodeValuePair::code).field("value", &CodeValuePair::value);
}
