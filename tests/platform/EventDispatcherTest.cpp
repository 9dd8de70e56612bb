/*
 * Tests listener bookkeeping in EventDispatcher on its own: ordering by priority and registration,
 * removal and addition while a dispatch is running, and a dispatcher that loses its last outside
 * owner during a dispatch. The EventTravel tests then put Sprites on the headless stage to follow
 * one event through the capture, target and bubble phases, and to count ENTER_FRAME deliveries
 * over several frames. Listeners are lambdas that capture locals by reference, and removal goes
 * through the ListenerId that addEventListener returns.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/events/EventDispatcher.h"
#include "support/HeadlessFixture.h"

namespace {

using native::Event;
using native::EventDispatcher;
using native::EventPtr;

// Builds an event of the given type, with bubbling off unless asked for.
std::shared_ptr<Event> event(const std::string& type, bool bubbles = false) {
    return std::make_shared<Event>(type, bubbles);
}

TEST(EventDispatcher, ListenersRunInRegistrationOrderThenByPriority) {
    auto d = std::make_shared<EventDispatcher>();
    std::string log;
    d->addEventListener("x", [&](const EventPtr&) { log += "a"; });
    d->addEventListener("x", [&](const EventPtr&) { log += "b"; });
    // Priority 5 runs ahead of the default-priority a and b, which keep the order they were added
    // in; the y listener never hears an x event.
    d->addEventListener("x", [&](const EventPtr&) { log += "P"; }, false, 5);
    d->addEventListener("y", [&](const EventPtr&) { log += "y"; });
    d->dispatchEvent(event("x"));
    EXPECT_EQ(log, "Pab");
}

TEST(EventDispatcher, RemovingDuringDispatchIsSafe) {
    auto d = std::make_shared<EventDispatcher>();
    std::string log;
    native::ListenerId second = 0, self = 0;
    // The lambda reads self by reference when it runs, by which time it holds the id this call
    // returned.
    self = d->addEventListener("x", [&](const EventPtr&) {
        log += "1";
        d->removeEventListener("x", self);    // itself
        d->removeEventListener("x", second);  // one that has not run yet
    });
    second = d->addEventListener("x", [&](const EventPtr&) { log += "2"; });
    d->addEventListener("x", [&](const EventPtr&) { log += "3"; });
    d->dispatchEvent(event("x"));
    // 2 was removed before its turn, so it is skipped within the same dispatch, while 3 still
    // runs.
    EXPECT_EQ(log, "13");
    d->dispatchEvent(event("x"));
    EXPECT_EQ(log, "133");
    // Removing an id that is already gone reports false.
    EXPECT_FALSE(d->removeEventListener("x", second));
}

TEST(EventDispatcher, AddingDuringDispatchWaitsForTheNextOne) {
    auto d = std::make_shared<EventDispatcher>();
    int added = 0, outer = 0;
    d->addEventListener("x", [&](const EventPtr&) {
        // The listener added during the first dispatch must not run in that dispatch, only in the
        // next one.
        if (outer++ == 0) d->addEventListener("x", [&](const EventPtr&) { ++added; });
    });
    d->dispatchEvent(event("x"));
    EXPECT_EQ(added, 0);
    d->dispatchEvent(event("x"));
    EXPECT_EQ(added, 1);
}

TEST(EventDispatcher, ListenerMayDestroyItsOwnDispatcher) {
    auto d = std::make_shared<EventDispatcher>();
    int after = 0;
    std::weak_ptr<EventDispatcher> weak = d;
    d->addEventListener("x", [&](const EventPtr& e) {
        d.reset();  // the last outside reference goes
        EXPECT_TRUE(e->target);
    });
    d->addEventListener("x", [&](const EventPtr&) { ++after; });
    // The dispatch runs through a raw pointer, and the second listener must still run after d is
    // reset.
    auto keep = d.get();
    keep->dispatchEvent(event("x"));
    EXPECT_EQ(after, 1);
    // Once the dispatch is over, nothing keeps the dispatcher alive.
    EXPECT_TRUE(weak.expired());
}

class EventTravel : public platformtest::HeadlessTest {};

TEST_F(EventTravel, CaptureTargetAndBubbleThroughDisplayParents) {
    auto outer = std::make_shared<native::Sprite>();
    auto inner = std::make_shared<native::Sprite>();
    root()->addChild(outer);
    outer->addChild(inner);
    std::vector<std::string> log;
    auto note = [&](const std::string& who) {
        // Each record holds the listener's name and the phase number it saw.
        return [&log, who](const EventPtr& e) { log.push_back(who + ":" + std::to_string(e->eventPhase)); };
    };
    outer->addEventListener("click", note("outer-capture"), true);
    outer->addEventListener("click", note("outer"));
    inner->addEventListener("click", note("inner"));
    native::Lib::get_stage()->addEventListener("click", note("stage"));
    inner->dispatchEvent(event("click", true));
    // Phases are 1 capture, 2 at target, 3 bubbling: outer's capture listener runs first, then
    // inner, then outer and the stage on the way up.
    EXPECT_EQ(log, (std::vector<std::string>{"outer-capture:1", "inner:2", "outer:3", "stage:3"}));

    log.clear();
    inner->dispatchEvent(event("click", false));  // no bubbling
    // Without bubbling the capture pass still runs; only the upward pass is skipped.
    EXPECT_EQ(log, (std::vector<std::string>{"outer-capture:1", "inner:2"}));

    log.clear();
    // This listener is added after inner's note, so inner still sees the event before propagation
    // stops and nothing above it hears the bubble.
    inner->addEventListener("click", [](const EventPtr& e) { e->stopPropagation(); });
    inner->dispatchEvent(event("click", true));
    EXPECT_EQ(log, (std::vector<std::string>{"outer-capture:1", "inner:2"}));
}

TEST_F(EventTravel, EnterFrameReachesEveryListenerOncePerFrame) {
    auto onStage = std::make_shared<native::Sprite>();
    root()->addChild(onStage);
    auto offStage = std::make_shared<native::Sprite>();
    int a = 0, b = 0, s = 0;
    onStage->addEventListener(Event::ENTER_FRAME, [&](const EventPtr&) { ++a; });
    offStage->addEventListener(Event::ENTER_FRAME, [&](const EventPtr&) { ++b; });
    native::Lib::get_stage()->addEventListener(Event::ENTER_FRAME, [&](const EventPtr&) { ++s; });
    native::Headless::runFrames(3);
    EXPECT_EQ(a, 3);
    // ENTER_FRAME reaches an object that is not on the stage just as often.
    EXPECT_EQ(b, 3);
    EXPECT_EQ(s, 3);
    offStage.reset();  // a destroyed listener owner drops out quietly
    native::Headless::runFrames(1);
    // The on-stage count goes on rising after the other owner is gone.
    EXPECT_EQ(a, 4);
}

}  // namespace
