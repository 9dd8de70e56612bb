/*
 * Tests GxEmitterExt, which launches particles outward with a random speed, lifespan and spin. The
 * fixture fixes GxG::globalSeed at 0.3 so the random draws repeat from run to run, and restores
 * both the seed and GxG::elapsed afterwards. The tests call update() directly with a chosen
 * elapsed value to step time by hand. They cover a burst start that launches all particles at
 * once, its quantity, a stream start that launches over time, and recycling of a custom particle
 * class.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/GxG.h"
#include "engine/addons/GxEmitterExt.h"
#include "platform/display/BitmapData.h"
#include "runtime/ClassInfo.h"

// A particle class of its own, to see that the radial emitter recycles the emitter's class.
class RadialTestParticle : public GxParticle {};
// Registered so it can be passed to set_particleClass through rt::ClassInfo::slot.
RT_CLASS(RadialTestParticle, GxParticle, "tests.RadialTestParticle") {}

namespace {

class GxEmitterExtTest : public ::testing::Test {
protected:
    void SetUp() override {
        GxG::clearBitmapCache();
        savedSeed = GxG::globalSeed;
        savedElapsed = GxG::elapsed;
        GxG::globalSeed = 0.3;
    }
    void TearDown() override {
        GxG::globalSeed = savedSeed;
        GxG::elapsed = savedElapsed;
        GxG::clearBitmapCache();
    }
    // An emitter at (50, 60) with `particles` 8 x 8 bitmap particles in its pool.
    static std::shared_ptr<GxEmitterExt> radial(int particles) {
        auto e = std::make_shared<GxEmitterExt>(50, 60);
        e->makeParticles(rt::Dynamic(std::make_shared<native::BitmapData>(8, 8, true, -1)), particles);
        return e;
    }
    // Counts only members whose exists flag is set, so launched particles can be told apart from
    // idle ones in the pool.
    static std::vector<GxParticlePtr> living(const GxTypedEmitter& e) {
        std::vector<GxParticlePtr> out;
        for (int i = 0; i < e.length; ++i)
            if (auto p = e.memberAt<GxParticle>(i); p && p->exists) out.push_back(p);
        return out;
    }
    double savedSeed = 0, savedElapsed = 0;
};

TEST_F(GxEmitterExtTest, ExplosiveStartThrowsEveryParticleOutwards) {
    auto e = radial(20);
    e->setRotation(-90, 90);
    e->start();
    // A burst start leaves the emitter off; no further launches follow.
    EXPECT_FALSE(e->on);
    EXPECT_DOUBLE_EQ(e->lifespan, 0.5);  // the start keeps the lifespan of the motion
    const auto launched = living(*e);
    ASSERT_EQ(launched.size(), 20u);
    for (const GxParticlePtr& p : launched) {
        const double speed = std::hypot(p->velocity->x, p->velocity->y);
        EXPECT_GT(speed, 0);
        EXPECT_LE(speed, 100 + 1e-9);
        EXPECT_GT(p->lifespan, 0.5);
        EXPECT_LE(p->lifespan, 2);
        EXPECT_NE(p->angularVelocity, 0);  // the spin drawn is the particle's
        EXPECT_GE(p->angularVelocity, -90);
        EXPECT_LE(p->angularVelocity, 90);
    }
}

TEST_F(GxEmitterExtTest, BurstWaitsForItsLongestLivingParticles) {
    auto e = radial(5);
    e->start();
    GxG::elapsed = 0.25;
    // 8 steps of 0.25 add up to 2 s, which is still within the longest lifespan. The ninth step
    // passes it, and the emitter stops existing.
    for (int i = 0; i < 8; ++i) e->update();  // 2 s: the longest lifespan
    EXPECT_TRUE(e->exists);
    e->update();
    EXPECT_FALSE(e->exists);
}

TEST_F(GxEmitterExtTest, MotionWithoutSpreadsIsExact) {
    auto e = radial(3);
    // An angle of 90 with no spread gives a velocity of (0, 200) and a lifespan of exactly 1.
    e->setMotion(90, 200, 1);
    e->start();
    for (const GxParticlePtr& p : living(*e)) {
        EXPECT_NEAR(p->velocity->x, 0, 1e-9);
        EXPECT_DOUBLE_EQ(p->velocity->y, 200);  // downwards
        EXPECT_DOUBLE_EQ(p->lifespan, 1);
    }
}

TEST_F(GxEmitterExtTest, QuantityOfTheBurst) {
    struct Case {
        int quantity;
        std::size_t launched;
    };
    // A quantity of 0, or one above the pool size of 20, launches the whole pool. Either way,
    // _quantity is reset to 0 afterwards.
    for (const Case& c : {Case{5, 5}, Case{0, 20}, Case{50, 20}}) {
        auto e = radial(20);
        e->start(true, 0, 0.1, c.quantity);
        EXPECT_EQ(living(*e).size(), c.launched) << c.quantity;
        EXPECT_EQ(e->_quantity, 0);
    }
    // A stream start launches later, through this class's own launch.
    auto stream = radial(20);
    stream->setMotion(0, 30, 1);
    stream->start(false, 0, 0.1);
    EXPECT_TRUE(living(*stream).empty());
    // 0.15 s passes the 0.1 s frequency once, so exactly one particle is launched, at angle 0 and
    // speed 30.
    GxG::elapsed = 0.15;
    stream->update();
    ASSERT_EQ(living(*stream).size(), 1u);
    EXPECT_DOUBLE_EQ(living(*stream)[0]->velocity->x, 30);
}

TEST_F(GxEmitterExtTest, RecyclesTheEmittersParticleClass) {
    auto e = std::make_shared<GxEmitterExt>();
    e->set_particleClass(&rt::ClassInfo::slot<RadialTestParticle>());
    // No makeParticles call is made here, so emitParticle itself must create the one member, of
    // the class set above.
    e->start(true, 0, 0.1, 0);
    e->emitParticle();
    ASSERT_EQ(e->length, 1);
    EXPECT_NE(e->memberAt<RadialTestParticle>(0), nullptr);
}

}  // namespace
