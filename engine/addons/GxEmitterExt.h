#pragma once

#include "engine/addons/GxTypedEmitterExt.h"

// The radial emitter of GxParticle members.
class GxEmitterExt : public GxTypedEmitterExt {
public:
    explicit GxEmitterExt(double X = 0, double Y = 0, int Size = 0) : GxTypedEmitterExt(X, Y, Size) {}
};
