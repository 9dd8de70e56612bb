/*
 * Declares GxEmitter, a GxTypedEmitter that passes its position and size straight to the base.
 */
#pragma once
#include <memory>

#include "engine/GxTypedEmitter.h"

class GxEmitter;
using GxEmitterPtr = std::shared_ptr<GxEmitter>;

// The emitter of GxParticle members.
class GxEmitter : public GxTypedEmitter {
public:
    // All three arguments go unchanged to GxTypedEmitter.
    explicit GxEmitter(double X = 0, double Y = 0, int Size = 0) : GxTypedEmitter(X, Y, Size) {}
};
