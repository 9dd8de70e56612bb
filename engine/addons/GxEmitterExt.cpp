/*
 * Registers GxEmitterExt with the runtime, exposing its three-argument constructor.
 */
#include "engine/addons/GxEmitterExt.h"

#include "runtime/ClassInfo.h"

RT_CLASS(GxEmitterExt, GxTypedEmitterExt, "engine.addons.GxEmitterExt") { c.constructor<double, double, int>(); }
