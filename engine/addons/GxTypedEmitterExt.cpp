/*
 * Extends the typed emitter with randomised launches. setMotion stores a base angle, speed and
 * lifespan with their spreads. emitParticle recycles a particle, places it at random within the
 * emitter's box and passes it to setParticleMotion for its velocity and lifespan. A start with
 * Explode emits the whole burst at once.
 */
#include "engine/addons/GxTypedEmitterExt.h"

#include <cmath>
#include <numbers>

#include "engine/GxG.h"
#include "runtime/Numbers.h"

RT_CLASS(GxTypedEmitterExt, GxTypedEmitter, "engine.addons.GxTypedEmitterExt") {
    c.constructor<double, double, int>()
        .field("angle", &GxTypedEmitterExt::angle)
        .field("distance", &GxTypedEmitterExt::distance)
        .field("angleRange", &GxTypedEmitterExt::angleRange)
        .field("distanceRange", &GxTypedEmitterExt::distanceRange)
        .field("lifespanRange", &GxTypedEmitterExt::lifespanRange)
        .method("setMotion", &GxTypedEmitterExt::setMotion);
}

GxTypedEmitterExt::GxTypedEmitterExt(double X, double Y, int Size) : GxTypedEmitter(X, Y, Size) {
    // Defaults: any direction (a 360 degree spread), speeds from 0 to 100 and lifespans from 0.5
    // to 2 seconds.
    setMotion(0, 0, 0.5, 360, 100, 1.5);
}

void GxTypedEmitterExt::setMotion(double Angle, double Distance, double Lifespan, double AngleRange,
                                  double DistanceRange, double LifespanRange) {
    angle = Angle * std::numbers::pi / 180;
    distance = Distance;
    lifespan = Lifespan;
    angleRange = AngleRange * std::numbers::pi / 180;
    distanceRange = DistanceRange;
    lifespanRange = LifespanRange;
}

void GxTypedEmitterExt::setParticleMotion(const GxParticlePtr& Particle, double Angle, double Distance,
                                          double Lifespan, double AngleRange, double DistanceRange,
                                          double LifespanRange) {
    // With Angle 0, AngleRange pi/2, Distance 0, DistanceRange 100 and both draws 0.5, a is pi/4
    // and s is 50, giving a velocity of about (35.4, 35.4).
    const double a = Angle + GxG::random() * AngleRange;
    const double s = Distance + GxG::random() * DistanceRange;
    Particle->velocity->x = std::cos(a) * s;
    Particle->velocity->y = std::sin(a) * s;
    Particle->lifespan = Lifespan + GxG::random() * LifespanRange;
}

void GxTypedEmitterExt::emitParticle() {
    const GxParticlePtr particle = recycleParticle();
    if (!particle) return;

    particle->elasticity = bounce;
    // Half the particle's size, as a whole number, is taken off the emitter's corner. With x 100,
    // particle width 9 and emitter width 20, a draw of 0.5 places the particle at 96 + 10 = 106.
    const double x0 = x - (rt::toInt(particle->width) >> 1);
    const double y0 = y - (rt::toInt(particle->height) >> 1);
    const double ry = GxG::random();
    const double rx = GxG::random();
    particle->reset(x0 + rx * width, y0 + ry * height);
    particle->visible = true;

    setParticleMotion(particle, angle, distance, lifespan, angleRange, distanceRange, lifespanRange);
    particle->acceleration->y = gravity;

    // Equal limits skip the draw; a spinning particle also starts at a random angle between -180
    // and 180.
    particle->angularVelocity =
        minRotation != maxRotation ? minRotation + GxG::random() * (maxRotation - minRotation) : minRotation;
    if (particle->angularVelocity != 0) particle->angle = GxG::random() * 360 - 180;

    // Copied component by component, so later changes to particleDrag do not reach particles
    // already in flight.
    particle->drag->x = particleDrag->x;
    particle->drag->y = particleDrag->y;
    particle->onEmit();
}

void GxTypedEmitterExt::start(bool Explode, double Lifespan, double Frequency, int Quantity) {
    const double motionLifespan = lifespan;
    GxTypedEmitter::start(Explode, Lifespan, Frequency, Quantity);
    if (Lifespan <= 0) lifespan = motionLifespan;
    if (!Explode) return;

    // An explosion turns off continuous emission and emits burstCount() particles in this call,
    // then zeroes _quantity and sets _waitForKill.
    on = false;
    const int n = burstCount();
    for (int i = 0; i < n; ++i) emitParticle();
    _quantity = 0;
    _waitForKill = true;
    // The burst's particles live up to lifespan + lifespanRange; the emitter (which kills its particles with it)
    // waits that long, not just the base lifespan.
    _timer = -lifespanRange;
}
