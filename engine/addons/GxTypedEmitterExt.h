#pragma once
#include <memory>

#include "engine/GxTypedEmitter.h"

// An emitter that launches its particles along directions spread around an angle, at speeds spread around a base
// speed and with lifespans spread around a base lifespan. An explosive start emits every particle at once.
class GxTypedEmitterExt : public GxTypedEmitter {
public:
    explicit GxTypedEmitterExt(double X = 0, double Y = 0, int Size = 0);

    double angle = 0;          // central launch angle, radians
    double distance = 0;       // base launch speed, pixels per second
    double angleRange = 0;     // radians
    double distanceRange = 0;  // pixels per second
    double lifespanRange = 0;  // seconds

    void emitParticle() override;
    // Lifespan, when above 0, replaces the lifespan setMotion gave; otherwise that one stays.
    void start(bool Explode = true, double Lifespan = 0, double Frequency = 0.1, int Quantity = 0) override;

    // Angle and range in radians; each spread is added as a draw in (0, 1] times its range.
    virtual void setParticleMotion(const GxParticlePtr& Particle, double Angle, double Distance, double Lifespan,
                                   double AngleRange = 0, double DistanceRange = 0, double LifespanRange = 0);
    // Angles in degrees.
    virtual void setMotion(double Angle, double Distance, double Lifespan, double AngleRange = 0,
                           double DistanceRange = 0, double LifespanRange = 0);
};
