/*
 * Checks the child-list rules of display containers through Sprite: insertion order and moves
 * between parents, the null result and single warning for each refused call, and the stage-entry
 * and stage-exit events that travel through a subtree. Each test builds its own small tree and
 * attaches it under the fixture's root() only when stage events matter. The misuse test reads the
 * fixture's warnings list, so it clears that list before each case to count exactly one warning
 * per call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/Bitmap.h"
#include "support/HeadlessFixture.h"

namespace {

using native::Event;
using native::EventPtr;
using native::Sprite;

class DisplayObjectContainerTest : public platformtest::HeadlessTest {};

TEST_F(DisplayObjectContainerTest, ChildrenKeepTheirOrder) {
    auto c = std::make_shared<Sprite>();
    auto a = std::make_shared<Sprite>(), b = std::make_shared<Sprite>(), d = std::make_shared<Sprite>();
    c->addChild(a);
    c->addChild(b);
    // Inserting at index 0 shifts a and b up one place, so the order becomes d, a, b.
    c->addChildAt(d, 0);
    EXPECT_EQ(c->get_numChildren(), 3);
    EXPECT_EQ(c->getChildIndex(d), 0);
    EXPECT_EQ(c->getChildIndex(a), 1);
    EXPECT_EQ(c->getChildIndex(b), 2);
    c->addChild(a);  // re-adding moves it on top
    EXPECT_EQ(c->getChildIndex(a), 2);
    // The count stays 3 because re-adding takes the earlier entry out instead of listing a twice.
    EXPECT_EQ(c->get_numChildren(), 3);
    EXPECT_EQ(c->removeChild(b), b);
    EXPECT_EQ(b->get_parent(), nullptr);
    // An object that is not a child gives index -1.
    EXPECT_EQ(c->getChildIndex(b), -1);

    auto other = std::make_shared<Sprite>();
    other->addChild(a);  // moves from c to other
    // Only d remains in c, since b was removed and a moved away.
    EXPECT_EQ(c->get_numChildren(), 1);
    EXPECT_EQ(a->get_parent(), other);
    EXPECT_TRUE(other->contains(a));
    // contains counts the container itself, not only its descendants.
    EXPECT_TRUE(other->contains(other));
    EXPECT_FALSE(c->contains(a));
}

TEST_F(DisplayObjectContainerTest, AddedToStageReachesTheWholeSubtreeWhenItConnects) {
    auto parent = std::make_shared<Sprite>();
    auto child = std::make_shared<Sprite>();
    parent->addChild(child);
    std::vector<std::string> log;
    parent->addEventListener(Event::ADDED_TO_STAGE, [&](const EventPtr&) { log.push_back("parent+"); });
    child->addEventListener(Event::ADDED_TO_STAGE, [&](const EventPtr&) {
        log.push_back("child+");
        EXPECT_TRUE(child->get_stage());
    });
    child->addEventListener(Event::REMOVED_FROM_STAGE, [&](const EventPtr&) { log.push_back("child-"); });
    EXPECT_TRUE(log.empty());
    root()->addChild(parent);
    // The parent hears the event before its child, and the child already reports a stage when its
    // own listener runs.
    EXPECT_EQ(log, (std::vector<std::string>{"parent+", "child+"}));
    EXPECT_EQ(child->get_stage(), native::Lib::get_stage());
    root()->removeChild(parent);
    EXPECT_EQ(log.back(), "child-");
    EXPECT_EQ(child->get_stage(), nullptr);
}

TEST_F(DisplayObjectContainerTest, MisuseIsRefusedWithAWarning) {
    auto a = std::make_shared<Sprite>();
    auto b = std::make_shared<Sprite>();
    a->addChild(b);
    // Each case pairs a label, printed when a check fails, with a call that must return null.
    struct Case {
        const char* what;
        std::function<std::shared_ptr<native::DisplayObject>()> call;
    };
    // The refused calls are a null child, self-adoption, a cycle (b is already a's child), an
    // index beyond a one-entry list, removing a stranger and a negative index.
    const Case cases[] = {
        {"null child", [&] { return a->addChild(nullptr); }},
        {"itself", [&] { return a->addChild(a); }},
        {"its own parent", [&] { return b->addChild(a); }},
        {"index past the end", [&] { return a->addChildAt(std::make_shared<Sprite>(), 5); }},
        {"not a child", [&] { return b->removeChild(std::make_shared<Sprite>()); }},
        {"bad index", [&] { return a->removeChildAt(-1); }},
    };
    for (const Case& c : cases) {
        warnings.clear();
        EXPECT_EQ(c.call(), nullptr) << c.what;
        EXPECT_EQ(warnings.size(), 1u) << c.what;
    }
    // None of the refused calls may change the tree: a still holds only b and has no parent.
    EXPECT_EQ(a->get_numChildren(), 1);
    EXPECT_EQ(b->get_parent(), a);
    EXPECT_EQ(a->get_parent(), nullptr);
}

TEST_F(DisplayObjectContainerTest, ListenerThatRemovesDuringAddedToStageLeavesAConsistentTree) {
    auto parent = std::make_shared<Sprite>();
    auto child = std::make_shared<Sprite>();
    parent->addChild(child);
    // The listener detaches its own object while the add-to-stage walk is still going on.
    child->addEventListener(Event::ADDED_TO_STAGE, [&](const EventPtr&) { parent->removeChild(child); });
    root()->addChild(parent);
    EXPECT_EQ(parent->get_numChildren(), 0);
    EXPECT_EQ(child->get_parent(), nullptr);
    // Running a frame afterwards checks that the next frame still runs over the tree the listener
    // changed.
    native::Headless::runFrames(1);
}

}  // namespace
