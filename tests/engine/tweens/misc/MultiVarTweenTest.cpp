/*
 * Tests MultiVarTween, mostly through GxG::tween. Named properties of a target are read by
 * reflection, and their names and target-minus-start ranges are recorded. Each step writes
 * interpolated values back through fields or setters and lands exactly on the target at the end.
 * The tween is held by the target itself when it is a GxBasic; otherwise it goes to the tweener
 * given in the options or to GxG::tweener. Options are read by key name, and each kind of bad
 * input fails with its own message. The last test runs a tween through real game frames.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "../../GxCameraScene.h"
#include "engine/GxBasic.h"
#include "engine/GxG.h"
#include "engine/GxObject.h"
#include "engine/tweens/misc/MultiVarTween.h"
#include "engine/tweens/util/Ease.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "runtime/Reflect.h"

// An object with a plain field, a text field and a property whose setter clamps to 0 .. 10.
class Gauge : public GxBasic {
public:
    double needle = 0;
    std::string label = "gauge";
    // Counts setter calls, so a test can check that every step goes through set_level.
    int writes = 0;
    double get_level() const { return _level; }
    double set_level(double v) {
        ++writes;
        // Returns the clamped value that was stored.
        return _level = std::clamp(v, 0.0, 10.0);
    }

private:
    double _level = 0;
};

// Registers needle and label as fields and level as a getter/setter pair, so the tween can reach
// all three by name.
RT_CLASS(Gauge, GxBasic, "tests.Gauge") {
    c.field("needle", &Gauge::needle).field("label", &Gauge::label).property("level", &Gauge::get_level, &Gauge::set_level);
}

namespace {

class MultiVar : public ::testing::Test {
protected:
    void SetUp() override {
        saved = GxG::elapsed;
        GxG::elapsed = 0.25;
    }
    void TearDown() override {
        gauge->clearTweens();
        // Tweens on targets that are not a GxBasic go to the global tweener, so it is cleared as
        // well.
        GxG::tweener->clearTweens();
        GxG::elapsed = saved;
    }
    std::shared_ptr<Gauge> gauge = std::make_shared<Gauge>();
    double saved = 0;
};

TEST_F(MultiVar, MovesEveryPropertyThroughItsSetterAndEndsExactlyOnTarget) {
    gauge->needle = 2;
    // Ranges are target minus start: needle 4 − 2 = 2, level 12 − 0 = 12. After one step of 0.25,
    // needle is 2 + 0.5 = 2.5 and level is 3.
    auto t = GxG::tween(gauge, rt::makeAnon({{"needle", 4}, {"level", 12}}), 1);
    EXPECT_EQ(gauge->_tween, t);  // a GxBasic owns its own tweens
    EXPECT_EQ(t->_vars, (std::vector<std::string>{"needle", "level"}));
    EXPECT_EQ(t->_range, (std::vector<double>{2, 12}));
    gauge->updateTweens();
    EXPECT_EQ(gauge->needle, 2.5);
    EXPECT_EQ(gauge->get_level(), 3);
    for (int i = 0; i < 3; ++i) gauge->updateTweens();
    EXPECT_EQ(gauge->needle, 4);
    EXPECT_EQ(gauge->get_level(), 10);  // clamped by the setter
    // Four writes for four steps: one setter call each.
    EXPECT_EQ(gauge->writes, 4);
    EXPECT_FALSE(gauge->get_hasTween());  // one-shot by default
    EXPECT_TRUE(t->_object.isNull());     // and destroyed
}

TEST_F(MultiVar, AOneShotFinishingLeavesTheOthersOnTheObjectRunning) {
    auto loop = GxG::tween(gauge, rt::makeAnon({{"level", 8}}), 1, GxTween::LOOPING);
    // Both tweens run on the same gauge. After two 0.25 s steps the 0.5 s tween has ended on
    // needle 1, and the loop's level is 8 × 0.5 = 4.
    auto once = GxG::tween(gauge, rt::makeAnon({{"needle", 1}}), 0.5);  // head of the list
    gauge->updateTweens();
    gauge->updateTweens();
    EXPECT_EQ(gauge->needle, 1);
    EXPECT_EQ(gauge->get_level(), 4);  // ran on the step the one-shot left
    EXPECT_EQ(gauge->_tween, loop);
    EXPECT_EQ(once->_parent, nullptr);
    gauge->updateTweens();
    EXPECT_EQ(gauge->get_level(), 6);
}

TEST_F(MultiVar, OptionsAreReadByName) {
    auto owner = std::make_shared<GxBasic>();
    int done = 0;
    // The easing is fetched as a function value through reflection, as a script would pass it.
    const rt::Dynamic quadIn = rt::Reflect::field(rt::Dynamic(rt::Type::resolveClass("engine.tweens.util.Ease")), "quadIn");
    // Keys read: type, ease, complete and tweener. The tweener entry puts the tween on `owner`
    // rather than on the gauge.
    auto options = rt::makeAnon({{"type", GxTween::PINGPONG},
                                 {"ease", quadIn},
                                 {"complete", rt::Dynamic([&](const rt::Args&) {
                                      ++done;
                                      return rt::Dynamic();
                                  })},
                                 {"tweener", rt::Dynamic(owner)}});
    auto t = GxG::tween(gauge, rt::makeAnon({{"needle", 16}}), 1, rt::Dynamic(options));
    EXPECT_EQ(owner->_tween, t);
    EXPECT_FALSE(gauge->get_hasTween());
    owner->updateTweens();
    EXPECT_EQ(gauge->needle, 1);  // 16 x quadIn(0.25)
    // After four steps the ping-pong tween has turned once: one completion, and it stays active.
    for (int i = 0; i < 3; ++i) owner->updateTweens();
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(t->active);
    owner->clearTweens();
}

TEST_F(MultiVar, ObjectsThatAreNoGxBasicUseTheGlobalTweener) {
    // An anonymous record is not a GxBasic, so its tween lands on GxG::tweener. After 0.25 of 0.5
    // s, a is halfway to 10, which is 5.
    auto record = rt::makeAnon({{"a", 0.0}});
    int done = 0;
    auto t = GxG::tween(rt::Dynamic(record), rt::makeAnon({{"a", 10}}), 0.5, GxTween::ONESHOT, [&] { ++done; });
    EXPECT_EQ(GxG::tweener->_tween, t);
    GxG::tweener->updateTweens();
    EXPECT_EQ(record->get("a").asNumber(), 5);

    // Nothing to move: it still runs its time and completes.
    GxG::tween(rt::Dynamic(rt::makeAnon({})), rt::makeAnon({}), 0.5, GxTween::ONESHOT, [&] { ++done; });
    GxG::tweener->updateTweens();
    // The second step ends both 0.5 s one-shots, giving two completions and an empty global list.
    GxG::tweener->updateTweens();
    EXPECT_EQ(done, 2);
    EXPECT_FALSE(GxG::tweener->get_hasTween());
}

TEST_F(MultiVar, BadPropertiesFailWithTheirMessage) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Row {
        rt::Dynamic object;
        rt::Dynamic properties;
        const char* message;
    };
    // The properties must be an object. Each key must exist on the target, so a null target or a
    // null field value fails. Both the current value and the target must be numbers, and NaN is
    // refused.
    const Row rows[] = {
        {gauge, rt::Dynamic(), "Unsupported MultiVar properties container - use Object containing key/value pairs."},
        {gauge, 3, "Unsupported MultiVar properties container - use Object containing key/value pairs."},
        {gauge, true, "Unsupported MultiVar properties container - use Object containing key/value pairs."},
        {gauge, rt::makeAnon({{"speed", 1}}), "The Object does not have the property \"speed\", or it is not accessible."},
        {rt::Dynamic(), rt::makeAnon({{"needle", 1}}),
         "The Object does not have the property \"needle\", or it is not accessible."},
        {rt::makeAnon({{"v", rt::Dynamic()}}), rt::makeAnon({{"v", 1}}),
         "The Object does not have the property \"v\", or it is not accessible."},
        {gauge, rt::makeAnon({{"label", 1}}), "The property \"label\" is not numeric."},
        // A target that is no number would write NaN on every step.
        {gauge, rt::makeAnon({{"needle", "far"}}), "The property \"needle\" is not numeric."},
        {gauge, rt::makeAnon({{"needle", nan}}), "The property \"needle\" is not numeric."},
    };
    for (const Row& row : rows) {
        // A fresh tween per row, so each row's failure is seen alone.
        auto t = std::make_shared<MultiVarTween>();
        try {
            t->tween(row.object, row.properties, 1);
            ADD_FAILURE() << "no error for " << row.message;
        } catch (const rt::Exception& e) {
            EXPECT_STREQ(e.what(), row.message);
        }
        EXPECT_FALSE(t->active) << row.message;
    }
    // Properties read before the error stay recorded.
    auto t = std::make_shared<MultiVarTween>();
    // needle is read before label fails. It stays in _vars but is never written.
    EXPECT_THROW(t->tween(gauge, rt::makeAnon({{"needle", 1}, {"label", 2}}), 1), rt::Exception);
    EXPECT_EQ(t->_vars, std::vector<std::string>{"needle"});
    EXPECT_EQ(gauge->needle, 0);
}

// A tween on a member of the running state, stepped by the game loop on the virtual clock.
class Walker : public GxObject {
public:
    int steps = 0;
    // Counts game steps, which the test uses as the number of tween steps taken.
    void update() override {
        ++steps;
        GxObject::update();
    }
};

struct TweenInGame : CameraScene {};

TEST_F(TweenInGame, FollowsTheGameStepsAndEndsOnTarget) {
    std::shared_ptr<Walker> walker;
    start([&](SceneState& s) {
        walker = std::make_shared<Walker>();
        s.add(walker);
        GxG::tween(walker, rt::makeAnon({{"x", 150}}), 0.15);
    });
    frame(5);
    ASSERT_GT(walker->steps, 0);
    // After the steps taken, x should be on the linear path: 150 × steps × elapsed / 0.15.
    EXPECT_NEAR(walker->x, 150 * (walker->steps * GxG::elapsed) / 0.15, 1e-9);
    EXPECT_TRUE(walker->get_hasTween());
    // Twenty more frames pass the 0.15 s duration: x is exactly 150 and the one-shot tween is
    // gone.
    frame(20);
    EXPECT_EQ(walker->x, 150);
    EXPECT_FALSE(walker->get_hasTween());
}

}  // namespace
