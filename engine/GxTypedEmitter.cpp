/*
 * Launches pooled particles from a rectangle. makeParticles fills the group's pool, sized to the
 * quantity, with dormant particles. start revives the emitter and arms a run. Each update then
 * either fires a whole burst at once or releases one particle per elapsed frequency period until
 * the run's quantity is used up, then waits lifespan seconds before killing itself. emitParticle
 * takes each particle from recycle and copies position, speed, spin, drag, floor and lifespan from
 * the emitter's fields, so changing those fields affects only later launches. Member updates run
 * through the base group's update after the emission step.
 */
#include "engine/GxTypedEmitter.h"

#include "engine/GxG.h"
#include "runtime/Exception.h"
#include "runtime/Numbers.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"

RT_CLASS(GxTypedEmitter, GxTypedGroup, "engine.GxTypedEmitter") {
    c.constructor<double, double, int>()
        .field("x", &GxTypedEmitter::x)
        .field("y", &GxTypedEmitter::y)
        .field("width", &GxTypedEmitter::width)
        .field("height", &GxTypedEmitter::height)
        .field("floor", &GxTypedEmitter::floor)
        .field("floorStep", &GxTypedEmitter::floorStep)
        .field("accelX", &GxTypedEmitter::accelX)
        .field("minParticleSpeed", &GxTypedEmitter::minParticleSpeed)
        .field("maxParticleSpeed", &GxTypedEmitter::maxParticleSpeed)
        .field("particleDrag", &GxTypedEmitter::particleDrag)
        .field("minRotation", &GxTypedEmitter::minRotation)
        .field("maxRotation", &GxTypedEmitter::maxRotation)
        .field("gravity", &GxTypedEmitter::gravity)
        .field("on", &GxTypedEmitter::on)
        .field("frequency", &GxTypedEmitter::frequency)
        .field("lifespan", &GxTypedEmitter::lifespan)
        .field("bounce", &GxTypedEmitter::bounce)
        .method("emitParticle", &GxTypedEmitter::emitParticle)
        .method("start", &GxTypedEmitter::start);
}

// exists is cleared so the emitter stays dormant until start calls revive; Size becomes the
// group's maxSize.
GxTypedEmitter::GxTypedEmitter(double X, double Y, int Size) : GxTypedGroup(Size), x(X), y(Y) { exists = false; }

const rt::ClassInfo* GxTypedEmitter::set_particleClass(const rt::ClassInfo* Value) {
    _particleClass = Value;
    return Value;
}

std::shared_ptr<GxTypedEmitter> GxTypedEmitter::makeParticles(const rt::Dynamic& Graphic, int Quantity,
                                                              int /*Rotations*/, bool RandomFrames,
                                                              double BoxScale) {
    // Resizing first trims and destroys members beyond Quantity. On a fresh emitter the loop below
    // then fills every slot, so length reaches maxSize and recycle hands the slots out in turn,
    // reusing a slot whose particle may still be flying.
    set_maxSize(Quantity);

    int totalFrames = 1;
    if (RandomFrames) {
        // A throwaway sprite loads the graphic only to learn how many frames it holds.
        auto sprite = std::make_shared<GxSprite>();
        sprite->loadGraphic(Graphic, true);
        totalFrames = sprite->frames;
        sprite->destroy();
    }

    for (int i = 0; i < Quantity; ++i) {
        auto particle = std::dynamic_pointer_cast<GxParticle>(rt::Type::createInstance(_particleClass));
        if (!particle)
            throw rt::Exception("GxEmitter: the particle class must make GxParticle objects without arguments.");
        if (RandomFrames) {
            // For example, a draw of 0.7 with 4 frames gives 2.8, which becomes frame 2.
            const int frame = rt::toInt(GxG::random() * totalFrames);
            particle->loadGraphic(Graphic, true);
            particle->set_frame(frame);
        } else {
            particle->loadGraphic(Graphic);
        }
        // A BoxScale of 0.8 on a 10×10 graphic leaves an 8×8 box, recentred on the graphic.
        if (BoxScale > 0) {
            particle->width *= BoxScale;
            particle->height *= BoxScale;
            particle->centerOffsets();
        } else {
            particle->allowCollisions = GxObject::NONE;
        }
        particle->exists = false;
        add(particle);
    }
    // shared_from_this requires the emitter to be owned by a shared_ptr already.
    return std::static_pointer_cast<GxTypedEmitter>(shared_from_this());
}

int GxTypedEmitter::burstCount() const { return _quantity <= 0 || _quantity > length ? length : _quantity; }

void GxTypedEmitter::update() {
    if (on) {
        // Explode fires the whole burst in one step, then leaves the run waiting for lifespan to
        // pass before kill.
        if (_explode) {
            on = false;
            _waitForKill = true;
            const int n = burstCount();
            for (int i = 0; i < n; ++i) emitParticle();
            // Reset so that a later start adds its Quantity to zero rather than to this run's
            // count.
            _quantity = 0;
        } else {
            // Counts launches against the run's quantity: with _quantity 3, the third launch ends
            // the run.
            auto quantityTest = [this] {
                if (_quantity <= 0) return;
                if (++_counter >= _quantity) {
                    on = false;
                    _waitForKill = true;
                    _quantity = 0;
                }
            };
            // A frequency of 0 or less launches one particle on every update.
            if (frequency <= 0) {
                emitParticle();
                quantityTest();
            } else {
                // Every period that has passed launches one, even after the quantity stopped the run this step.
                _timer += GxG::elapsed;
                // The test is strictly greater. With frequency 0.1, a timer of exactly 0.1 waits
                // another step, while 0.25 launches two particles and keeps 0.05.
                while (_timer > frequency) {
                    _timer -= frequency;
                    emitParticle();
                    quantityTest();
                }
            }
        }
    } else if (_waitForKill) {
        // After a burst the timer still holds 0 from start, so it counts from the burst. After a
        // stream it continues from the leftover below frequency.
        _timer += GxG::elapsed;
        // A lifespan of 0, which is start's default, leaves the emitter waiting with no kill.
        if (lifespan > 0 && _timer > lifespan) {
            kill();
            // A killed emitter skips this step's member update.
            return;
        }
    }
    GxTypedGroup::update();
}

GxParticlePtr GxTypedEmitter::recycleParticle() { return std::dynamic_pointer_cast<GxParticle>(recycle(_particleClass)); }

void GxTypedEmitter::emitParticle() {
    const GxParticlePtr particle = recycleParticle();
    if (!particle) return;  // a bounded pool's emptied slot, or no pool at all

    particle->lifespan = lifespan;
    particle->elasticity = bounce;
    // y's draw comes before x's and before any other draw in this method; keeping this order lets
    // seeded replays repeat the same particles.
    const double r1 = GxG::random();
    const double r2 = GxG::random();
    // The particle's centre lands at a random point of the area. With x 100, width 20 and an
    // 8-wide particle, its left edge falls between 96 and 116.
    particle->reset(x - (rt::toInt(particle->width) >> 1) + r2 * width,
                    y - (rt::toInt(particle->height) >> 1) + r1 * height);
    particle->visible = true;

    // A floor of 0 means none, so the particle keeps whatever floor it had.
    if (floor != 0) {
        RT_TRACE("SET FLOOR");
        // The floor is spread over floor ± floorStep: floor 200 with step 10 gives 190 up to 210.
        particle->floor = GxG::random() * floorStep * 2 + floor - floorStep;
    }

    // Equal bounds skip the random draw, which also shifts which draws later launches receive.
    particle->velocity->x = minParticleSpeed->x == maxParticleSpeed->x
                                ? minParticleSpeed->x
                                : minParticleSpeed->x + GxG::random() * (maxParticleSpeed->x - minParticleSpeed->x);
    particle->velocity->y = minParticleSpeed->y == maxParticleSpeed->y
                                ? minParticleSpeed->y
                                : minParticleSpeed->y + GxG::random() * (maxParticleSpeed->y - minParticleSpeed->y);
    particle->acceleration->y = gravity;
    particle->acceleration->x = accelX;

    particle->angularVelocity =
        minRotation == maxRotation ? minRotation : minRotation + GxG::random() * (maxRotation - minRotation);
    // Only spinning particles get a random starting angle between -180 and 180.
    if (particle->angularVelocity != 0) particle->angle = GxG::random() * 360 - 180;

    particle->drag->x = particleDrag->x;
    particle->drag->y = particleDrag->y;
    // Runs after every launch value is set, so an override sees the final values.
    particle->onEmit();
}

void GxTypedEmitter::start(bool Explode, double Lifespan, double Frequency, int Quantity) {
    // Whether the pooled particles revive here as well depends on autoReviveMembers.
    revive();
    lifespan = Lifespan;
    _explode = Explode;
    frequency = Frequency;
    visible = true;
    on = true;
    // Adds to whatever is left of an unfinished run. The paths in update that end a run reset this
    // to 0 first.
    _quantity += Quantity;
    _timer = 0;
    _counter = 0;
    _waitForKill = false;
}

void GxTypedEmitter::setSize(int Width, int Height) {
    width = Width;
    height = Height;
}

void GxTypedEmitter::setXSpeed(double Min, double Max) {
    minParticleSpeed->x = Min;
    maxParticleSpeed->x = Max;
}

void GxTypedEmitter::setYSpeed(double Min, double Max) {
    minParticleSpeed->y = Min;
    maxParticleSpeed->y = Max;
}

void GxTypedEmitter::setRotation(double Min, double Max) {
    minRotation = Min;
    maxRotation = Max;
}

void GxTypedEmitter::at(const GxObjectPtr& Object) {
    Object->getMidpoint(_point);
    x = _point->x - (rt::toInt(width) >> 1);
    y = _point->y - (rt::toInt(height) >> 1);
}

void GxTypedEmitter::kill() {
    on = false;
    // Clearing _waitForKill stops update from killing again; the base kill then kills every
    // existing particle.
    _waitForKill = false;
    GxTypedGroup::kill();
}

void GxTypedEmitter::destroy() {
    // emitParticle dereferences these points, so the emitter must not launch after destroy.
    minParticleSpeed = nullptr;
    maxParticleSpeed = nullptr;
    particleDrag = nullptr;
    _particleClass = nullptr;
    _point = nullptr;
    GxTypedGroup::destroy();
}
