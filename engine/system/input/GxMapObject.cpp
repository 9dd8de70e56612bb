#include "engine/system/input/GxMapObject.h"

#include "runtime/ClassInfo.h"

RT_CLASS(GxMapObject, void, "engine.system.input.GxMapObject") {
    c.constructor<std::string, int, int>()
        .field("name", &GxMapObject::name)
        .field("current", &GxMapObject::current)
        .field("last", &GxMapObject::last);
}
