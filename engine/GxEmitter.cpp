/*
 * Registers GxEmitter with the runtime, including its three-argument constructor.
 */
#include "engine/GxEmitter.h"

#include "runtime/ClassInfo.h"

RT_CLASS(GxEmitter, GxTypedEmitter, "engine.GxEmitter") { c.constructor<double, double, int>(); }
