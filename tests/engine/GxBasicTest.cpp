/*
 * Tests GxBasic: its defaults, kill and revive, the static counters bumped by draw and preUpdate,
 * and its list of tweens. Tweens form a doubly linked list with the newest at the head (_tween),
 * holding a shared _next, a raw _prev and their _parent. In the expectations each FakeTween step
 * appears in the optional trace as its name plus ".tween".
 */
#include <gtest/gtest.h>

#include "TestObjects.h"
#include "engine/GxG.h"
#include "runtime/Exception.h"

namespace {

// Builds a named FakeTween that logs into trace when one is given.
std::shared_ptr<FakeTween> tween(const std::string& name, std::vector<std::string>* trace = nullptr) {
    auto t = std::make_shared<FakeTween>();
    t->name = name;
    t->trace = trace;
    return t;
}

TEST(GxBasic, NewObjectDefaults) {
    auto b = std::make_shared<GxBasic>();
    EXPECT_EQ(b->ID, -1);
    EXPECT_TRUE(b->exists && b->active && b->visible && b->alive && b->autoClear);
    EXPECT_FALSE(b->ignoreDrawDebug);
    EXPECT_FALSE(b->get_hasTween());
    EXPECT_EQ(b->cameras, nullptr);
    EXPECT_EQ(b->toString(), "GxBasic");
}

TEST(GxBasic, KillAndReviveLeaveActiveAndVisible) {
    auto b = std::make_shared<GxBasic>();
    b->active = false;
    // kill clears exists and alive. revive sets them back but leaves active false as it was set
    // before.
    b->kill();
    EXPECT_FALSE(b->exists);
    EXPECT_FALSE(b->alive);
    b->revive();
    EXPECT_TRUE(b->exists);
    EXPECT_TRUE(b->alive);
    EXPECT_FALSE(b->active);
    EXPECT_TRUE(b->visible);
}

TEST(GxBasic, TweensAreInsertedAtTheHeadAndUnlinked) {
    auto owner = std::make_shared<GxBasic>();
    auto a = tween("a"), b = tween("b");
    owner->addTween(a);
    // The true flag starts b active, while a was added without it and stays inactive. b, added
    // last, becomes the head with a behind it.
    owner->addTween(b, true);
    EXPECT_EQ(owner->_tween, b);
    EXPECT_EQ(b->_next, a);
    EXPECT_EQ(a->_prev, b.get());
    EXPECT_TRUE(b->active);
    EXPECT_FALSE(a->active);

    EXPECT_THROW(
        {
            try {
                // Adding a tween already in the list throws. The inner catch checks the message
                // and rethrows so EXPECT_THROW still sees rt::Exception.
                owner->addTween(a);
            } catch (const rt::Exception& e) {
                EXPECT_STREQ(e.what(), "Cannot add a GxTween object more than once.");
                throw;
            }
        },
        rt::Exception);

    // Unlinking the head makes a the head with no _prev, clears b's _parent and deactivates b.
    owner->removeTween(b);
    EXPECT_EQ(owner->_tween, a);
    EXPECT_EQ(a->_prev, nullptr);
    EXPECT_EQ(b->_parent, nullptr);
    EXPECT_FALSE(b->active);

    auto stranger = std::make_shared<GxBasic>();
    try {
        // a belongs to owner, so another object refuses to remove it.
        stranger->removeTween(a);
        FAIL() << "removing a tween of another object must throw";
    } catch (const rt::Exception& e) {
        EXPECT_STREQ(e.what(), "Core object does not contain GxTween.");
    }
    EXPECT_EQ(owner->_tween, a);  // unchanged by the refused call
    owner->clearTweens();
}

TEST(GxBasic, ClearTweensKeepsThemUsableAndDestroyDestroysThem) {
    auto owner = std::make_shared<GxBasic>();
    auto a = tween("a"), b = tween("b");
    owner->addTween(a, true);
    owner->addTween(b, true);
    // With false, every tween is detached without being destroyed, so both can be added again
    // below. destroy on the owner, by contrast, destroys them.
    owner->clearTweens(false);
    EXPECT_FALSE(owner->get_hasTween());
    for (auto& t : {a, b}) {
        EXPECT_EQ(t->_parent, nullptr);
        EXPECT_EQ(t->_next, nullptr);
        EXPECT_FALSE(t->active);
        EXPECT_FALSE(t->destroyed);
    }

    owner->addTween(a);
    owner->addTween(b);
    owner->destroy();
    EXPECT_FALSE(owner->get_hasTween());
    EXPECT_TRUE(a->destroyed);
    EXPECT_TRUE(b->destroyed);
}

// A one-shot tween that leaves its owner in the middle of the list must not stop the tweens behind it.
TEST(GxBasic, EveryAttachedTweenRunsOncePerStepWhenAOneShotFinishes) {
    std::vector<std::string> trace;
    auto owner = std::make_shared<GxBasic>();
    // Added in reverse with head insertion, they run first, middle, last. middle destroys itself
    // after one step and is unlinked mid-walk, yet last still runs.
    auto last = tween("last", &trace), middle = tween("middle", &trace), first = tween("first", &trace);
    middle->finishAfter = 1;
    owner->addTween(last, true);
    owner->addTween(middle, true);
    owner->addTween(first, true);

    owner->updateTweens();
    EXPECT_EQ(trace, (std::vector<std::string>{"first.tween", "middle.tween", "last.tween"}));
    EXPECT_TRUE(middle->destroyed);
    EXPECT_EQ(first->_next, last);

    trace.clear();
    owner->updateTweens();
    // middle is gone, so only the two left run.
    EXPECT_EQ(trace, (std::vector<std::string>{"first.tween", "last.tween"}));
    owner->clearTweens();
}

TEST(GxBasic, InactiveTweensAreSkipped) {
    std::vector<std::string> trace;
    auto owner = std::make_shared<GxBasic>();
    auto idle = tween("idle", &trace), running = tween("running", &trace);
    owner->addTween(running, true);
    // idle is added without the flag, so updateTweens passes over it.
    owner->addTween(idle);
    owner->updateTweens();
    EXPECT_EQ(trace, (std::vector<std::string>{"running.tween"}));
    owner->clearTweens();
}

TEST(GxBasic, DrawTakesTheGlobalCameraListAndCountsEachCamera) {
    auto saved = GxG::cameras;
    // Three default entries. Drawing counts list entries, so 0 + 3 = 3, and after shrinking the
    // same list to 1, 3 + 1 = 4.
    GxG::cameras = std::make_shared<GxCameraList>(3);
    GxBasic::_VISIBLECOUNT = 0;
    auto b = std::make_shared<GxBasic>();
    b->draw();
    EXPECT_EQ(GxBasic::_VISIBLECOUNT, 3);
    EXPECT_EQ(b->cameras, GxG::cameras);  // the list object itself, so refills are followed
    GxG::cameras->resize(1);
    b->draw();
    EXPECT_EQ(GxBasic::_VISIBLECOUNT, 4);
    // GxG::cameras is global, so it is put back for later tests.
    GxG::cameras = saved;
}

TEST(GxBasic, PreUpdateCountsActiveObjects) {
    // The counter is static and shared across tests, so it is zeroed first. Each preUpdate adds
    // one.
    GxBasic::_ACTIVECOUNT = 0;
    auto b = std::make_shared<GxBasic>();
    b->preUpdate();
    b->preUpdate();
    EXPECT_EQ(GxBasic::_ACTIVECOUNT, 2);
}

}  // namespace
