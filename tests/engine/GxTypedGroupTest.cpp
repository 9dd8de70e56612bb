/*
 * Tests GxGroup, used also as a GxTypedGroup, with Thing members: how its member array grows and
 * is capped, how add, remove, replace, recycle and sort treat slots, and how kill, revive, update,
 * draw and destroy reach members. The group keeps a members array whose size is its capacity and a
 * separate length counting the slots in use, holes included; several tests check both. thing()
 * builds a member with a y value, a name and an optional trace vector, into which the members
 * write their calls such as "a.update", so update and draw order can be compared as lists.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "TestObjects.h"
#include "engine/GxG.h"
#include "engine/GxGroup.h"
#include "runtime/ClassInfo.h"
#include "runtime/Numbers.h"
#include "runtime/Reflect.h"

namespace {

std::shared_ptr<Thing> thing(double y = 0, const std::string& name = "", std::vector<std::string>* trace = nullptr) {
    auto t = std::make_shared<Thing>();
    t->y = y;
    t->name = name;
    t->trace = trace;
    return t;
}

// Looks up Thing's class by its registered runtime name, for recycle to match and create members
// of that class.
const rt::ClassInfo* thingClass() { return rt::Type::resolveClass("tests.Thing"); }

TEST(GxTypedGroup, CapacityDoublesFromOneSlot) {
    auto g = std::make_shared<GxGroup>();
    std::vector<std::size_t> capacities;
    for (int i = 0; i < 5; ++i) {
        g->add(thing());
        capacities.push_back(g->members.size());
    }
    // The array starts at one slot and doubles only when full: the fourth add fits in the four
    // slots made for the third, and the fifth needs eight.
    EXPECT_EQ(capacities, (std::vector<std::size_t>{1, 2, 4, 4, 8}));
    EXPECT_EQ(g->length, 5);
}

TEST(GxTypedGroup, AddingAMemberTwiceOrNullAddsNothing) {
    auto g = std::make_shared<GxGroup>();
    auto a = thing();
    g->add(a);
    EXPECT_EQ(g->add(a), a);
    EXPECT_EQ(g->add(nullptr), nullptr);
    EXPECT_EQ(g->length, 1);
    EXPECT_EQ(g->members.size(), 1u);
}

TEST(GxTypedGroup, FullBoundedGroupRefusesAddsAndRecyclesSlotsInTurn) {
    auto g = std::make_shared<GxGroup>(3);
    std::vector<GxBasicPtr> added;
    for (int i = 0; i < 3; ++i) added.push_back(g->add(thing(i)));
    auto extra = thing(9);
    // A group capped at 3 returns the extra object but neither stores it nor grows.
    EXPECT_EQ(g->add(extra), extra);  // returned as if added
    EXPECT_EQ(g->length, 3);
    EXPECT_EQ(g->members.size(), 3u);
    // Each recycle hands out the next slot in turn and wraps from the last slot back to slot 0.
    for (int expected : {0, 1, 2, 0}) EXPECT_EQ(g->recycle(thingClass()), added[expected]);
}

// A full bounded group whose slot was emptied by remove makes a new member there instead of handing out null.
TEST(GxTypedGroup, RecycleFillsAnEmptiedSlotOfAFullBoundedGroup) {
    auto g = std::make_shared<GxGroup>(2);
    auto a = thing(), b = thing();
    g->add(a);
    g->add(b);
    g->remove(a);
    auto made = g->recycle(thingClass());
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, a);
    EXPECT_EQ(g->members[0], made);
    EXPECT_EQ(g->recycle(thingClass()), b);
    EXPECT_EQ(g->recycle(thingClass()), made);
    // Without a class there is nothing to make: an emptied slot still gives null.
    g->remove(b);
    // Points the turn at slot 1, which remove(b) just emptied, so the null check does not depend
    // on where the earlier recycles left it.
    g->_marker = 1;
    EXPECT_EQ(g->recycle(nullptr), nullptr);
}

TEST(GxTypedGroup, RecycleOfAnUnboundedGroupReusesTheFirstDeadMemberOfTheClass) {
    auto g = std::make_shared<GxGroup>();
    auto plain = std::make_shared<GxBasic>();
    auto a = thing();
    g->add(plain);
    g->add(a);
    plain->kill();
    // plain is dead but not a Thing, so it does not qualify.
    auto made = g->recycle(thingClass());  // nothing dead of the class: a new one is added
    EXPECT_EQ(made, g->members[2]);
    EXPECT_EQ(g->length, 3);
    a->kill();
    EXPECT_EQ(g->recycle(thingClass()), a);
    // With no class any dead member qualifies, and plain in slot 0 comes first.
    EXPECT_EQ(g->recycle(nullptr), plain);
}

TEST(GxTypedGroup, RemoveWithoutSplicingFreesTheSlotForTheNextAdd) {
    auto g = std::make_shared<GxGroup>();
    auto a = thing(), b = thing(), c = thing(), d = thing();
    g->add(a);
    g->add(b);
    g->add(c);
    EXPECT_EQ(g->remove(b), b);
    EXPECT_EQ(g->members[1], nullptr);
    // The add fills the first empty slot instead of appending, so length stays 3.
    g->add(d);
    EXPECT_EQ(g->members[1], d);
    EXPECT_EQ(g->length, 3);
    EXPECT_EQ(g->remove(b), nullptr);  // no longer a member
}

TEST(GxTypedGroup, RemoveWithSplicingMovesLaterMembersDownAndKeepsLength) {
    auto g = std::make_shared<GxGroup>();
    auto a = thing(), b = thing(), c = thing();
    g->add(a);
    g->add(b);
    g->add(c);
    g->remove(a, true);
    // Splicing shifts later members down and shrinks the array by one slot each time, 4 to 3 and
    // then 3 to 2, while length stays 3.
    EXPECT_EQ(g->members, (std::vector<GxBasicPtr>{b, c, nullptr}));
    g->remove(b, true);
    EXPECT_EQ(g->members, (std::vector<GxBasicPtr>{c, nullptr}));
    EXPECT_EQ(g->length, 3);  // slot 2 lies beyond the array and reads as null
    std::vector<std::string> trace;
    c->trace = &trace;
    c->name = "c";
    g->update();
    // update reads past the shortened array without failing and runs only c, the one member left.
    EXPECT_EQ(trace, (std::vector<std::string>{"c.pre", "c.update", "c.post"}));
}

struct SortCase {
    int order;
    std::vector<double> ys;  // NaN marks an empty slot below length
    std::vector<double> sorted;
};

class GxTypedGroupSort : public ::testing::TestWithParam<SortCase> {};

// Only the slots below length are sorted: members never end up at or past length, where they would be left out.
TEST_P(GxTypedGroupSort, SortsTheCountedSlotsByTheNamedField) {
    const SortCase& c = GetParam();
    auto g = std::make_shared<GxGroup>();
    std::vector<std::shared_ptr<Thing>> things;
    // A NaN entry still adds a Thing, so the slots are laid out as listed; the loop below then
    // removes it, leaving a hole below length.
    for (double y : c.ys) things.push_back(thing(std::isnan(y) ? 0 : y));
    for (auto& t : things) g->add(t);
    for (std::size_t i = 0; i < c.ys.size(); ++i)
        if (std::isnan(c.ys[i])) g->remove(things[i]);
    const std::size_t capacity = g->members.size();
    // Sorts by the field named "y"; the array's capacity must not change.
    g->sort("y", c.order);

    ASSERT_EQ(g->members.size(), capacity);
    std::vector<double> got;
    for (int i = 0; i < g->length; ++i) {
        auto m = std::dynamic_pointer_cast<Thing>(g->members[i]);
        got.push_back(m ? m->y : NAN);
    }
    ASSERT_EQ(got.size(), c.sorted.size());
    // Keys compare as integers, so 3.7 and 3.2 tie and may come out in either order; comparing
    // integer parts accepts both orders.
    for (std::size_t i = 0; i < got.size(); ++i) {
        if (std::isnan(c.sorted[i]))
            EXPECT_TRUE(std::isnan(got[i])) << "slot " << i;
        else
            EXPECT_EQ(rt::toInt(got[i]), rt::toInt(c.sorted[i])) << "slot " << i;
    }
    // The slots past length, three of eight for five members, must still be empty.
    for (std::size_t i = g->length; i < g->members.size(); ++i) EXPECT_EQ(g->members[i], nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GxTypedGroupSort,
    ::testing::Values(
        // five members in a capacity of 8: the three empty slots past length stay there
        SortCase{GxTypedGroup::ASCENDING, {5, 1, 4, 2, 3}, {1, 2, 3, 4, 5}},
        SortCase{GxTypedGroup::DESCENDING, {5, 1, 4, 2, 3}, {5, 4, 3, 2, 1}},
        // an empty slot below length compares as 0: first in ascending order, last in descending
        SortCase{GxTypedGroup::ASCENDING, {7, NAN, 2}, {NAN, 2, 7}},
        SortCase{GxTypedGroup::DESCENDING, {7, NAN, 2}, {7, 2, NAN}},
        // keys are compared as integers: 3.7 and 3.2 are equal, below 4
        SortCase{GxTypedGroup::ASCENDING, {4, 3.7, 3.2}, {3, 3, 4}}));

TEST(GxTypedGroup, CountsOfAnEmptyGroupAreMinusOne) {
    auto g = std::make_shared<GxGroup>();
    // An empty group reports -1, not 0, from both counts.
    EXPECT_EQ(g->countDead(), -1);
    EXPECT_EQ(g->countLiving(), -1);
    auto a = thing(), b = thing();
    g->add(a);
    g->add(b);
    b->kill();
    EXPECT_EQ(g->countDead(), 1);
    EXPECT_EQ(g->countLiving(), 1);
    EXPECT_EQ(g->getFirstDead(), b);
    EXPECT_EQ(g->getFirstAlive(), a);
    // Two members fill both slots, so there is no empty slot and -1 comes back.
    EXPECT_EQ(g->getFirstNull(), -1);
}

TEST(GxTypedGroup, KillKillsMembersButReviveOnlyTheGroupUnlessAsked) {
    auto g = std::make_shared<GxGroup>();
    auto a = thing();
    g->add(a);
    g->kill();
    EXPECT_FALSE(g->exists);
    EXPECT_FALSE(a->exists);
    g->revive();
    EXPECT_TRUE(g->exists);
    // revive brings back only the group; once autoReviveMembers is set, the next revive also
    // brings each member back to existing and alive.
    EXPECT_FALSE(a->exists);
    g->autoReviveMembers = true;
    g->kill();
    g->revive();
    EXPECT_TRUE(a->exists && a->alive);
}

TEST(GxTypedGroup, CallAllAndSetAllRecurseIntoNestedGroups) {
    auto outer = std::make_shared<GxGroup>();
    auto inner = std::make_shared<GxGroup>();
    auto a = thing(), b = thing();
    outer->add(a);
    outer->add(inner);
    inner->add(b);

    outer->setAll("y", 12.5);
    EXPECT_EQ(a->y, 12.5);
    EXPECT_EQ(b->y, 12.5);

    // By default callAll and setAll recurse, so the call goes to the inner group's members and not
    // to the inner group itself.
    outer->callAll("kill");
    EXPECT_FALSE(b->exists);
    EXPECT_TRUE(inner->exists);  // the call went to the inner group's members

    outer->callAll("revive");
    // Passing false as the last argument sends the call to the nested group itself.
    outer->callAll("kill", false);
    EXPECT_FALSE(inner->exists);  // the inner group's own kill, which kills its members
    EXPECT_FALSE(b->exists);

    outer->setAll("visible", false, false);
    EXPECT_FALSE(inner->visible);
}

TEST(GxTypedGroup, UpdateRunsEachMembersCycleWithItsTweensBeforePostUpdate) {
    std::vector<std::string> trace;
    auto g = std::make_shared<GxGroup>();
    auto a = thing(0, "a", &trace), b = thing(0, "b", &trace), idle = thing(0, "idle", &trace);
    auto t = std::make_shared<FakeTween>();
    t->name = "a";
    t->trace = &trace;
    a->addTween(t, true);
    idle->active = false;
    g->add(a);
    g->add(idle);
    g->add(b);
    g->update();
    // a's tween runs between its update and post steps; idle is inactive, so it gets no update
    // cycle at all.
    EXPECT_EQ(trace, (std::vector<std::string>{"a.pre", "a.update", "a.tween", "a.post", "b.pre", "b.update",
                                               "b.post"}));
    trace.clear();
    b->visible = false;
    g->draw();
    // draw follows visibility, not activity: inactive idle is drawn while invisible b is not.
    EXPECT_EQ(trace, (std::vector<std::string>{"a.draw", "idle.draw"}));
    g->destroy();
}

// A member added during the update is reached in the same loop.
class Spawner : public Thing {
public:
    std::weak_ptr<GxTypedGroup> group;
    std::shared_ptr<Thing> child;
    void update() override {
        Thing::update();
        // std::exchange clears child as it is added, so the child joins only once even if update
        // runs again.
        if (auto g = group.lock(); g && child) g->add(std::exchange(child, nullptr));
    }
};

TEST(GxTypedGroup, MembersAddedDuringUpdateAreReached) {
    std::vector<std::string> trace;
    auto g = std::make_shared<GxGroup>();
    auto s = std::make_shared<Spawner>();
    s->name = "spawner";
    s->trace = &trace;
    s->group = g;
    s->child = thing(0, "child", &trace);
    g->add(s);
    g->update();
    // The child's post step is the last entry, so the same pass that added it also ran it.
    EXPECT_EQ(trace.back(), "child.post");
}

TEST(GxTypedGroup, ShrinkingMaxSizeDestroysTheMembersCutOff) {
    auto g = std::make_shared<GxGroup>();
    std::vector<std::shared_ptr<Thing>> things;
    for (int i = 0; i < 4; ++i) {
        things.push_back(thing(i));
        g->add(things.back());
    }
    auto t = std::make_shared<FakeTween>();
    things[3]->addTween(t);
    // A negative size is taken as its absolute value, 2, and the two members past it are cut off.
    g->set_maxSize(-2);  // absolute value
    EXPECT_EQ(g->maxSize, 2);
    EXPECT_EQ(g->length, 2);
    EXPECT_EQ(g->members.size(), 2u);
    // The tween belonged to things[3], one of the cut members.
    EXPECT_TRUE(t->destroyed);  // destroying the member destroyed its tweens
}

TEST(GxTypedGroup, ReplaceAndClear) {
    auto g = std::make_shared<GxGroup>();
    auto a = thing(), b = thing();
    g->add(a);
    // Replacing a non-member returns null and changes nothing.
    EXPECT_EQ(g->replace(b, a), nullptr);
    EXPECT_EQ(g->replace(a, b), b);
    EXPECT_EQ(g->members[0], b);
    g->clear();
    EXPECT_EQ(g->length, 0);
    EXPECT_TRUE(g->members.empty());
    // clear empties the array without killing the former members.
    EXPECT_TRUE(b->exists);
}

TEST(GxTypedGroup, DestroyDestroysMembersAndEmptiesTheGroup) {
    auto g = std::make_shared<GxGroup>();
    auto a = thing();
    auto t = std::make_shared<FakeTween>();
    a->addTween(t);
    g->add(a);
    g->destroy();
    EXPECT_TRUE(g->members.empty());
    EXPECT_TRUE(t->destroyed);
    // After destroy a former member is no longer found.
    EXPECT_EQ(g->remove(a), nullptr);
}

TEST(GxTypedGroup, GetRandomDrawsFromTheCountedSlots) {
    auto g = std::make_shared<GxGroup>();
    auto a = thing(), b = thing(), c = thing();
    g->add(a);
    g->add(b);
    g->add(c);  // capacity 4, length 3
    GxG::globalSeed = 1e-10;  // the next random() is exactly 1.0
    // With random() at 1.0 the pick is slot 2, the last counted slot, not slot 3, which is inside
    // the capacity but past length.
    EXPECT_EQ(g->getRandom(), c);
    // A range starting at slot 1 with a length of 1 can only give b.
    EXPECT_EQ(g->getRandom(1, 1), b);
}

}  // namespace
