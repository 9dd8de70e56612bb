/*
 * Checks how a GxState hosts a sub-state: who updates and draws while it is open, when it is
 * created, closed and destroyed, and how close callbacks run. The fixture's Thing members append
 * "name.step" entries to one shared trace, so the order of calls can be compared as a vector.
 * CountingSubState counts its creations in `created`. The parent link of a sub-state shows whether
 * it is still open.
 */
#include <gtest/gtest.h>

#include "TestObjects.h"
#include "engine/GxG.h"
#include "engine/GxState.h"
#include "engine/GxSubState.h"
#include "runtime/Exception.h"

namespace {

struct StateFixture : ::testing::Test {
    // Receives the update and draw calls of both members, in the order they happen.
    std::vector<std::string> trace;
    std::shared_ptr<CountingState> state = std::make_shared<CountingState>();
    std::shared_ptr<Thing> member = std::make_shared<Thing>();
    std::shared_ptr<CountingSubState> sub = std::make_shared<CountingSubState>();
    std::shared_ptr<Thing> subMember = std::make_shared<Thing>();

    void SetUp() override {
        member->name = "member";
        member->trace = &trace;
        subMember->name = "sub";
        subMember->trace = &trace;
        state->add(member);
        sub->add(subMember);
    }
    // Destroying the state in teardown also closes any sub-state a test left open.
    void TearDown() override { state->destroy(); }
};

TEST_F(StateFixture, OpenSubStateFreezesTheStateButItKeepsDrawingUnderneath) {
    state->setSubState(sub);
    EXPECT_EQ(sub->created, 1);
    state->tryUpdate();
    // While the sub-state is open, only its members update, but both layers draw: the state first,
    // then the sub-state.
    EXPECT_EQ(trace, (std::vector<std::string>{"sub.pre", "sub.update", "sub.post"}));
    trace.clear();
    state->draw();
    EXPECT_EQ(trace, (std::vector<std::string>{"member.draw", "sub.draw"}));

    trace.clear();
    state->persistantUpdate = true;
    state->persistantDraw = false;
    // persistantUpdate lets the state's own members update before the sub-state, and
    // persistantDraw false stops them drawing.
    state->tryUpdate();
    state->draw();
    EXPECT_EQ(trace, (std::vector<std::string>{"member.pre", "member.update", "member.post", "sub.pre",
                                               "sub.update", "sub.post", "sub.draw"}));
}

TEST_F(StateFixture, SettingTheSameSubStateAgainDoesNotCreateItAgain) {
    state->setSubState(sub);
    // Setting the sub-state that is already open neither creates it again nor closes it.
    state->setSubState(sub);
    EXPECT_EQ(sub->created, 1);
    EXPECT_EQ(state->get_subState(), sub);
}

TEST_F(StateFixture, OpeningASecondSubStateClosesAndDestroysTheFirst) {
    int closed = 0;
    state->setSubState(sub, [&] { ++closed; });
    auto second = std::make_shared<CountingSubState>();
    // Opening the second runs the first one's close callback once, destroys its members and clears
    // its parent link.
    state->setSubState(second);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(sub->members.empty());  // destroyed
    EXPECT_EQ(sub->_parentState.lock(), nullptr);
    EXPECT_EQ(state->get_subState(), second);
    EXPECT_EQ(second->_parentState.lock(), state);
}

TEST_F(StateFixture, ClosingFromTheSubStateCallsBackOnce) {
    int closed = 0;
    state->setSubState(sub, [&] { ++closed; });
    sub->close();
    // The first close cleared the parent link, so the second finds no parent and does not call
    // back.
    sub->close();  // already closed: no parent any more
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(state->get_subState(), nullptr);
}

TEST_F(StateFixture, DestroyingTheStateClosesItsSubState) {
    int closed = 0;
    state->setSubState(sub, [&] { ++closed; });
    state->destroy();
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(state->members.empty());
}

// A close callback that opens the next sub-state must not close the one being closed over and over.
TEST_F(StateFixture, ACloseCallbackMayOpenAnotherSubState) {
    auto next = std::make_shared<CountingSubState>();
    int closed = 0;
    state->setSubState(sub, [&] {
        ++closed;
        state->setSubState(next);
    });
    sub->close();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(state->get_subState(), next);
    EXPECT_EQ(next->created, 1);
    EXPECT_TRUE(sub->members.empty());

    // The same when the first is closed by opening a third: the callback's choice is replaced by the request.
    auto third = std::make_shared<CountingSubState>();
    auto fourth = std::make_shared<CountingSubState>();
    auto requested = std::make_shared<CountingSubState>();
    state->setSubState(third, [&] { state->setSubState(fourth); });
    state->setSubState(requested);
    EXPECT_EQ(state->get_subState(), requested);
    EXPECT_EQ(requested->created, 1);
    EXPECT_EQ(fourth->created, 1);
    // The callback opened fourth, and the request then replaced it, so fourth ends up closed with
    // no parent.
    EXPECT_EQ(fourth->_parentState.lock(), nullptr);  // opened by the callback, then closed for the request
}

TEST_F(StateFixture, SubStateKeepsItsOwnBackgroundColour) {
    EXPECT_EQ(sub->get_bgColor(), 0);
    EXPECT_EQ(sub->set_bgColor(static_cast<int>(0x80000000u)), static_cast<int>(0x80000000u));
    EXPECT_EQ(sub->get_bgColor(), static_cast<int>(0x80000000u));
}

TEST(GxState, AtlasForAnUncachedKeyIsRefused) {
    auto state = std::make_shared<GxState>();
    try {
        // Looking up a key with no cached bitmap throws an rt::Exception that names the key.
        state->getAtlasFor("nothing");
        FAIL();
    } catch (const rt::Exception& e) {
        EXPECT_STREQ(e.what(), "There isn't bitmapdata in cache with key: nothing");
    }
}

}  // namespace
