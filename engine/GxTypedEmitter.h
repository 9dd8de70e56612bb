#pragma once
#include <memory>

#include "engine/GxObject.h"
#include "engine/GxParticle.h"
#include "engine/GxPoint.h"
#include "engine/GxTypedGroup.h"
#include "runtime/ClassInfo.h"
#include "runtime/Dynamic.h"

class GxTypedEmitter;
using GxTypedEmitterPtr = std::shared_ptr<GxTypedEmitter>;

// A group owning a pool of particles that it launches from a rectangular area, all at once (explode) or one at a
// time at a set frequency (stream), with random speed and spin and optional gravity, drag, bounce and floor. Every
// random draw comes from the engine's seeded generator, in a fixed order, so replays reproduce the particles.
//
// The emitter starts not existing and off; start makes it exist.
class GxTypedEmitter : public GxTypedGroup {
public:
    explicit GxTypedEmitter(double X = 0, double Y = 0, int Size = 0);

    double x = 0;  // top-left of the launch area
    double y = 0;
    double width = 0;
    double height = 0;
    double floor = 0;      // base floor height of launched particles; 0: none
    double floorStep = 0;  // random spread of the particle floor around floor
    double accelX = 0;
    GxPointPtr minParticleSpeed = std::make_shared<GxPoint>(-100, -100);
    GxPointPtr maxParticleSpeed = std::make_shared<GxPoint>(100, 100);
    GxPointPtr particleDrag = std::make_shared<GxPoint>();
    double minRotation = -360;  // launch spin, degrees per second
    double maxRotation = 360;
    double gravity = 0;
    bool on = false;
    double frequency = 0.1;  // seconds between launches in stream mode
    double lifespan = 3;     // given to launched particles; after a burst, how long the emitter waits to die
    double bounce = 0;       // elasticity of launched particles
    int _quantity = 0;       // launches left in this run; 0: unlimited (stream) or all (explode)
    bool _explode = true;
    double _timer = 0;
    int _counter = 0;
    GxPointPtr _point = std::make_shared<GxPoint>();
    bool _waitForKill = false;

    void kill() override;
    void update() override;
    void destroy() override;

    virtual const rt::ClassInfo* set_particleClass(const rt::ClassInfo* Value);
    virtual const rt::ClassInfo* get_particleClass() const { return _particleClass; }
    // Centres the launch area on the object's midpoint (the area's size halved with an integer shift).
    virtual void at(const GxObjectPtr& Object);
    virtual void setRotation(double Min = 0, double Max = 0);
    virtual void setYSpeed(double Min = 0, double Max = 0);
    virtual void setXSpeed(double Min = 0, double Max = 0);
    virtual void setSize(int Width, int Height);
    // Launches one recycled particle; nothing when the pool hands out no particle.
    virtual void emitParticle();
    virtual void start(bool Explode = true, double Lifespan = 0, double Frequency = 0.1, int Quantity = 0);
    // Fills the pool with Quantity particles of the particle class showing Graphic (a random frame of it with
    // RandomFrames), their boxes scaled by BoxScale about the graphic's centre (no collisions when BoxScale <= 0).
    // Throws when the particle class does not make particles.
    virtual std::shared_ptr<GxTypedEmitter> makeParticles(const rt::Dynamic& Graphic, int Quantity = 50,
                                                          int Rotations = 16, bool RandomFrames = false,
                                                          double BoxScale = 0.8);

protected:
    const rt::ClassInfo* _particleClass = &rt::ClassInfo::slot<GxParticle>();

    // The group's next particle for a launch; null when it hands out nothing that is a particle.
    GxParticlePtr recycleParticle();
    // Explode mode's launch count: Quantity, or every member when it is below 1 or above the member count.
    int burstCount() const;
};
