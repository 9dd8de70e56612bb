/*
 * Exercises the particle emitter and its particles against the shared engine state in GxG. Each
 * test builds an emitter whose pool makeParticles fills from a white square bitmap, drives it
 * through start, update or emitParticle, and checks the launched particles. The fixture pins
 * GxG::elapsed to a 0.016 s step and GxG::globalSeed to a fixed value, so random launch values
 * repeat, and restores both afterwards. The bitmap cache is cleared on both sides so no test sees
 * another's bitmaps. A particle counts as living only while exists is set, because the pool holds
 * particles dormant until they are launched.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/GxEmitter.h"
#include "engine/GxG.h"
#include "engine/GxParticle.h"
#include "platform/display/BitmapData.h"
#include "runtime/Exception.h"
#include "runtime/Trace.h"

namespace {

class GxEmitterTest : public ::testing::Test {
protected:
    // Clearing first drops bitmaps cached by earlier tests; TearDown writes the saved values back,
    // so any test may change the step and the seed freely.
    void SetUp() override {
        GxG::clearBitmapCache();
        savedElapsed = GxG::elapsed;
        savedSeed = GxG::globalSeed;
        GxG::globalSeed = 0.12345;
        GxG::elapsed = 0.016;
    }
    void TearDown() override {
        GxG::elapsed = savedElapsed;
        GxG::globalSeed = savedSeed;
        GxG::clearBitmapCache();
    }

    // Opaque white size-by-size bitmap with transparency enabled; the cast keeps the bit pattern
    // of 0xFFFFFFFF as a negative int.
    static native::BitmapDataPtr square(int size = 8) {
        return std::make_shared<native::BitmapData>(size, size, true, static_cast<int>(0xFFFFFFFFu));
    }
    // Emitter at (x, y) whose pool holds the given number of particles, all made from the default
    // square.
    static GxEmitterPtr emitter(int particles, double x = 100, double y = 50) {
        auto e = std::make_shared<GxEmitter>(x, y);
        e->makeParticles(rt::Dynamic(square()), particles);
        return e;
    }
    // Keeps pool members that are particles and currently exist; memberAt yields null for a slot
    // that holds no particle, so such slots are skipped, and dormant particles are left out.
    static std::vector<GxParticlePtr> living(const GxTypedEmitter& e) {
        std::vector<GxParticlePtr> out;
        for (int i = 0; i < e.length; ++i)
            if (auto p = e.memberAt<GxParticle>(i); p && p->exists) out.push_back(p);
        return out;
    }

    // Global step and seed found at SetUp, put back in TearDown.
    double savedElapsed = 0, savedSeed = 0;
};

TEST_F(GxEmitterTest, MakeParticlesFillsTheBoundedPool) {
    auto e = std::make_shared<GxEmitter>();
    EXPECT_FALSE(e->exists);
    e->makeParticles(rt::Dynamic(square()), 6);
    EXPECT_EQ(e->maxSize, 6);
    EXPECT_EQ(e->length, 6);
    // Made particles stay dormant until launched, so none counts as living yet.
    EXPECT_TRUE(living(*e).empty());
    auto p = e->memberAt<GxParticle>(0);
    ASSERT_NE(p, nullptr);
    EXPECT_DOUBLE_EQ(p->width, 6.4);  // the collision box is 0.8 of the graphic, centred on it
    // (8 - 6.4) / 2 = 0.8 places the box in the middle of the 8-pixel graphic.
    EXPECT_DOUBLE_EQ(p->offset->x, 0.8);
    EXPECT_EQ(p->allowCollisions, GxObject::ANY);

    auto strip = std::make_shared<native::BitmapData>(16, 8, true, 0);  // two 8 x 8 frames
    auto framed = std::make_shared<GxEmitter>();
    // With these arguments each particle is cut into 8-wide frames, starts on one of the strip's
    // two frames and has collisions off, as the loop checks.
    framed->makeParticles(rt::Dynamic(strip), 12, 16, true, 0);
    for (int i = 0; i < 12; ++i) {
        auto particle = framed->memberAt<GxParticle>(i);
        EXPECT_EQ(particle->frameWidth, 8);
        EXPECT_GE(particle->get_frame(), 0);
        EXPECT_LE(particle->get_frame(), 1);
        EXPECT_EQ(particle->allowCollisions, GxObject::NONE);
    }

    auto wrongClass = std::make_shared<GxEmitter>();
    // Setting a particle class that is not a particle makes makeParticles throw rt::Exception
    // instead of filling the pool.
    wrongClass->set_particleClass(&rt::ClassInfo::slot<GxSprite>());
    EXPECT_THROW(wrongClass->makeParticles(rt::Dynamic(square()), 2), rt::Exception);
}

TEST_F(GxEmitterTest, ExplosionLaunchesEveryParticleWithinItsRanges) {
    auto e = emitter(20);
    e->setSize(40, 30);
    e->setXSpeed(-50, 80);
    e->setYSpeed(10, 20);
    e->setRotation(-90, 90);
    e->gravity = 200;
    e->accelX = 3;
    e->particleDrag->make(7, 8);
    // start(true, 0.5) is a burst: every pooled particle launches on the next update with a 0.5 s
    // lifespan, and the emitter turns itself off.
    e->start(true, 0.5);
    e->update();
    const auto launched = living(*e);
    ASSERT_EQ(launched.size(), 20u);
    EXPECT_FALSE(e->on);
    for (const GxParticlePtr& p : launched) {
        // The particle moved one step from its launch point, centred by its integer half box (6.4 -> 3).
        EXPECT_GE(p->last->x, 100 - 3);
        EXPECT_LE(p->last->x, 100 - 3 + 40);
        EXPECT_GE(p->last->y, 50 - 3);
        EXPECT_LE(p->last->y, 50 - 3 + 30);
        EXPECT_GE(p->velocity->x, -50);  // accelX adds at most 3 x 0.016 in the step
        // 80 + 3 x 0.016 = 80.048, which stays under the 0.05 allowance.
        EXPECT_LE(p->velocity->x, 80 + 0.05);
        EXPECT_GE(p->angularVelocity, -90);
        EXPECT_LE(p->angularVelocity, 90);
        // The launch angle lies within -180..180, and one step of spin at up to 90 per second adds
        // at most 1.44 either way.
        EXPECT_GE(p->angle, -180 - 90 * 0.016);
        EXPECT_LE(p->angle, 180 + 90 * 0.016);
        EXPECT_EQ(p->acceleration->y, 200);
        EXPECT_EQ(p->acceleration->x, 3);
        EXPECT_EQ(p->drag->y, 8);
        // One 0.016 s step has already been taken from the 0.5 s lifespan.
        EXPECT_DOUBLE_EQ(p->lifespan, 0.5 - 0.016);
    }

    // The emitter dies once more than its lifespan passed after the burst.
    GxG::elapsed = 0.125;
    // Counting from the burst, four steps of 0.125 s make exactly 0.5 s, which is not past the
    // lifespan; a fifth step makes 0.625.
    for (int step = 0; step < 4; ++step) e->update();
    EXPECT_TRUE(e->exists);  // 0.5 s waited: not more than 0.5
    e->update();
    EXPECT_FALSE(e->exists);
}

// Resetting the seed before each run must reproduce the same draws; start(true, 0, 0.1, 3)
// launches only three of the eight pooled particles.
TEST_F(GxEmitterTest, FixedSeedGivesTheSameExplosion) {
    std::vector<double> speeds[2];
    for (auto& run : speeds) {
        GxG::globalSeed = 0.5;
        auto e = emitter(8);
        e->start(true, 0, 0.1, 3);
        e->update();
        for (const GxParticlePtr& p : living(*e)) run.push_back(p->velocity->x);
    }
    EXPECT_EQ(speeds[0].size(), 3u);
    EXPECT_EQ(speeds[0], speeds[1]);
}

TEST_F(GxEmitterTest, EqualBoundsLaunchWithoutADraw) {
    auto e = emitter(1);
    e->setXSpeed(30, 30);
    e->setYSpeed(-40, -40);
    e->setRotation(0, 0);
    GxG::globalSeed = 0.25;
    // Because every speed and rotation range is collapsed to one value, emitParticle should draw
    // only twice, for the launch position.
    e->emitParticle();
    const double after = GxG::globalSeed;
    GxG::globalSeed = 0.25;
    // Replaying two draws from the same seed must leave the seed where emitParticle left it.
    GxG::random();
    GxG::random();  // only the two position draws were taken
    EXPECT_EQ(after, GxG::globalSeed);
    auto p = e->memberAt<GxParticle>(0);
    EXPECT_EQ(p->velocity->x, 30);
    EXPECT_EQ(p->velocity->y, -40);
    EXPECT_EQ(p->angle, 0);
}

TEST_F(GxEmitterTest, StreamLaunchesOneParticlePerPeriod) {
    auto e = emitter(10);
    // start(false, 0, 0.1, 5) streams: one particle each 0.1 s until five have launched, after
    // which the emitter turns off.
    e->start(false, 0, 0.1, 5);
    std::vector<int> firstLaunches;
    for (int step = 1; step <= 60; ++step) {
        const std::size_t before = living(*e).size();
        e->update();
        // A step counts as a launch step when the living count grew during it.
        if (living(*e).size() > before) firstLaunches.push_back(step);
    }
    ASSERT_EQ(firstLaunches.size(), 5u);
    // Six steps reach only 0.096 s.
    EXPECT_EQ(firstLaunches[0], 7);  // 0.112 s is the first time strictly past 0.1 s
    EXPECT_EQ(living(*e).size(), 5u);
    EXPECT_FALSE(e->on);

    // Quantities add up before the first update.
    auto twice = emitter(10);
    // A second start before any update adds its quantity to the pending one, 3 + 4 = 7, rather
    // than replacing it.
    twice->start(false, 0, 0.1, 3);
    twice->start(false, 0, 0.1, 4);
    EXPECT_EQ(twice->_quantity, 7);
}

TEST_F(GxEmitterTest, StreamCatchesUpEveryPeriodOfTheStep) {
    struct Case {
        double frequency;
        int quantity, steps;
        std::size_t launched;
    };
    // Each step is 0.0625 s, four times the 0.015625 s period of the first case.
    GxG::elapsed = 0.0625;
    // A period shorter than the step launches every period passed, past the quantity; frequency 0 is one a step.
    for (const Case& c : {Case{0.015625, 2, 1, 3}, Case{0, 0, 4, 4}, Case{0, 2, 4, 2}}) {
        // First case: one step launches three particles, more than its quantity of 2. With
        // frequency 0, quantity 0 launches one per step for all four steps, while quantity 2 stops
        // after two.
        auto e = emitter(10);
        e->start(false, 0, c.frequency, c.quantity);
        for (int i = 0; i < c.steps; ++i) e->update();
        EXPECT_EQ(living(*e).size(), c.launched) << c.frequency << " " << c.quantity;
    }
}

TEST_F(GxEmitterTest, AtCentresTheAreaByItsIntegerHalfSize) {
    auto e = emitter(1);
    e->setSize(5, 7);
    auto target = std::make_shared<GxObject>(10, 20, 10, 30);
    // The target's centre is (10 + 5, 20 + 15) = (15, 35); subtracting integer halves 5 / 2 = 2
    // and 7 / 2 = 3 places the emitter at (13, 32).
    e->at(target);
    EXPECT_EQ(e->x, 15 - 2);
    EXPECT_EQ(e->y, 35 - 3);
}

TEST_F(GxEmitterTest, FloorIsTracedAndSpreadAroundTheBase) {
    auto e = emitter(4);
    e->floor = 100;
    e->floorStep = 10;
    // Collects trace output for the rest of the test.
    rt::TraceCapture trace;
    e->start(true);
    e->update();
    // One trace line per launched particle, four in all; the first is checked to mention SET
    // FLOOR.
    ASSERT_EQ(trace.lines().size(), 4u);
    EXPECT_NE(trace.lines()[0].find("SET FLOOR"), std::string::npos);
    // Each particle's floor lies within floorStep of the emitter's, 100 plus or minus 10.
    for (const GxParticlePtr& p : living(*e)) {
        EXPECT_GE(p->floor, 90);
        EXPECT_LE(p->floor, 110);
    }
}

TEST_F(GxEmitterTest, PoolHandingOutNoParticleSkipsTheLaunch) {
    // A full bounded pool hands out its slots in turn, here one that holds no particle.
    auto e = std::make_shared<GxEmitter>(0, 0, 2);
    auto stranger = std::make_shared<GxSprite>();
    stranger->exists = false;
    e->add(stranger);
    e->add(std::make_shared<GxParticle>());
    // The first launch is handed the sprite, which is not a particle, so nothing launches and the
    // sprite stays nonexistent.
    e->emitParticle();
    EXPECT_FALSE(stranger->exists);
    // The next launch gets the second slot, which holds a real particle.
    e->emitParticle();
    EXPECT_TRUE(e->memberAt<GxParticle>(1)->exists);
}

TEST_F(GxEmitterTest, ParticleSettlesOnTheFloor) {
    struct Case {
        const char* name;
        double lifespan, fallSpeed, spin;
        int touching, wasTouching;
        double expectSpeed, expectSpin;
        bool alive;
    };
    // Each case gives a particle elasticity 0.5, gravity 100, a fall speed and a spin, sets its
    // contact flags for this and the last step, then runs one update.
    const Case cases[] = {
        {"slow landing stops", 2, 3, 40, GxObject::FLOOR, GxObject::NONE, 0, 0, true},
        {"bounce away keeps its speed", 2, -20, 40, GxObject::FLOOR, GxObject::NONE, -20, 0.5 * 40, true},
        {"resting keeps moving", 2, 3, 40, GxObject::FLOOR, GxObject::FLOOR, 3, -40, true},
        {"last step still bounces", 0.01, 3, 40, GxObject::FLOOR, GxObject::NONE, 0, 0, false},
        {"no lifespan ignores all", 0, 3, 40, GxObject::FLOOR, GxObject::NONE, 3, 40, true},
    };
    for (const Case& c : cases) {
        auto p = std::make_shared<GxParticle>();
        p->lifespan = c.lifespan;
        p->elasticity = 0.5;
        p->acceleration->y = 100;
        p->velocity->y = c.fallSpeed;
        p->angularVelocity = c.spin;
        p->touching = c.touching;
        p->wasTouching = c.wasTouching;
        p->update();
        EXPECT_EQ(p->velocity->y, c.expectSpeed) << c.name;
        EXPECT_EQ(p->angularVelocity, c.expectSpin) << c.name;
        EXPECT_EQ(p->exists, c.alive) << c.name;
        // Every particle with a lifespan gets a horizontal drag of 500 on update, even the one
        // that dies in this step.
        if (c.lifespan > 0) {
            EXPECT_EQ(p->drag->x, 500) << c.name;
        }
    }

    // This particle's y of 12 is past its floor of 10, so one update stops it where it is: both
    // speeds zeroed and y unchanged.
    auto stopped = std::make_shared<GxParticle>();
    stopped->lifespan = 1;
    stopped->floor = 10;
    stopped->y = 12;
    stopped->velocity->make(5, 6);
    stopped->update();
    EXPECT_EQ(stopped->velocity->x, 0);
    EXPECT_EQ(stopped->velocity->y, 0);
    EXPECT_EQ(stopped->y, 12);
}

}  // namespace
