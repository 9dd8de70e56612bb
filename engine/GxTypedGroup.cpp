/*
 * Keeps GxBasic members in an array of slots, with length marking how far the loops reach. add,
 * remove, replace and set_maxSize change the slots. recycle hands a dead member back out, or, in a
 * full bounded group, the slot at _marker in rotation, creating instances through reflection when
 * needed. update, draw, kill and revive walk the slots below length and skip nulls; destroy tears
 * every member down. sort, callAll and setAll reach members by field or method name through
 * reflection, and the thunks give reflected calls defaults for missing arguments.
 */
#include "engine/GxTypedGroup.h"

#include <algorithm>
#include <cstdlib>

#include "engine/GxG.h"
#include "runtime/Numbers.h"
#include "runtime/Reflect.h"

namespace {
// Calls a member by name with arguments read as the reflection reads them (missing ones as null).
rt::Dynamic callAllThunk(GxTypedGroup& g, const rt::Args& a) {
    g.callAll(a.size() > 0 ? a[0].toString() : std::string(), a.size() > 1 ? a[1].asBool() : true);
    return {};
}
rt::Dynamic setAllThunk(GxTypedGroup& g, const rt::Args& a) {
    g.setAll(a.size() > 0 ? a[0].toString() : std::string(), a.size() > 1 ? a[1] : rt::Dynamic(),
             a.size() > 2 ? a[2].asBool() : true);
    return {};
}
rt::Dynamic sortThunk(GxTypedGroup& g, const rt::Args& a) {
    // A missing or null key defaults to "y" and a missing or null order to ASCENDING, matching
    // sort's C++ defaults.
    g.sort(a.size() > 0 && !a[0].isNull() ? a[0].toString() : std::string("y"),
           a.size() > 1 && !a[1].isNull() ? a[1].asInt() : GxTypedGroup::ASCENDING);
    return {};
}
}  // namespace

RT_CLASS(GxTypedGroup, GxBasic, "engine.GxTypedGroup") {
    c.constructor<int>()
        .field("autoReviveMembers", &GxTypedGroup::autoReviveMembers)
        .field("_sortOrder", &GxTypedGroup::_sortOrder)
        .field("_sortIndex", &GxTypedGroup::_sortIndex)
        .field("_marker", &GxTypedGroup::_marker)
        .field("length", &GxTypedGroup::length)
        .field("members", &GxTypedGroup::members)
        .property("maxSize", &GxTypedGroup::get_maxSize, &GxTypedGroup::set_maxSize)
        .method("clear", &GxTypedGroup::clear)
        .method("getRandom", &GxTypedGroup::getRandom)
        .method("countDead", &GxTypedGroup::countDead)
        .method("countLiving", &GxTypedGroup::countLiving)
        .method("getFirstDead", &GxTypedGroup::getFirstDead)
        .method("getFirstAlive", &GxTypedGroup::getFirstAlive)
        .method("getFirstExtant", &GxTypedGroup::getFirstExtant)
        .method("getFirstNull", &GxTypedGroup::getFirstNull)
        .method("getFirstAvailable", &GxTypedGroup::getFirstAvailable)
        .method("callAll", &callAllThunk)
        .method("setAll", &setAllThunk)
        .method("sort", &sortThunk)
        .method("replace", &GxTypedGroup::replace)
        .method("remove", &GxTypedGroup::remove)
        .method("recycle", &GxTypedGroup::recycle)
        .method("add", &GxTypedGroup::add)
        .method("set_maxSize", &GxTypedGroup::set_maxSize);
}

// Negative sizes become positive; 0 leaves the group unbounded.
GxTypedGroup::GxTypedGroup(int MaxSize) { set_maxSize(MaxSize); }

int GxTypedGroup::indexOf(const GxBasicPtr& Object) const {
    auto it = std::find(members.begin(), members.end(), Object);
    return it == members.end() ? -1 : static_cast<int>(it - members.begin());
}

GxBasicPtr GxTypedGroup::add(const GxBasicPtr& Object) {
    if (!Object) {
        GxG::log("WARNING: Cannot add a `null` object to a GxGroup.");
        return nullptr;
    }
    // add never puts an object in a second slot; adding it again just returns it.
    if (indexOf(Object) >= 0) return Object;

    // A null slot left by a non-splicing remove or by growth is reused before the array grows.
    // Such a slot may lie below length, so length is raised only when the slot is past it.
    const int freeSlot = getFirstNull();
    if (freeSlot >= 0) {
        members[freeSlot] = Object;
        if (freeSlot >= length) length = freeSlot + 1;
        setGroupAtlas(Object);
        return Object;
    }

    const int size = static_cast<int>(members.size());
    if (maxSize > 0 && size >= maxSize) return Object;  // full: returned unadded, no message

    // Capacity doubles; an empty array grows by the one slot written, so capacities run 1, 2, 4, 8...
    int newSize = std::max(size * 2, size + 1);
    // With maxSize 6 and 4 slots, doubling to 8 is cut to 6.
    if (maxSize > 0) newSize = std::min(newSize, maxSize);
    members.resize(newSize);
    setGroupAtlas(Object);
    members[size] = Object;
    // Slots above the new member stay null until later adds fill them through getFirstNull.
    length = size + 1;
    return Object;
}

GxBasicPtr GxTypedGroup::remove(const GxBasicPtr& Object, bool Splice) {
    const int index = Object ? indexOf(Object) : -1;
    if (index < 0) return nullptr;
    // Splicing shifts later members down one slot but leaves length unchanged, so the last counted
    // slot then reads as null through slot(). Without splicing, the slot is nulled for reuse by
    // add.
    if (Splice)
        members.erase(members.begin() + index);
    else
        members[index] = nullptr;
    return Object;
}

GxBasicPtr GxTypedGroup::replace(const GxBasicPtr& OldObject, const GxBasicPtr& NewObject) {
    const int index = OldObject ? indexOf(OldObject) : -1;
    if (index < 0) return nullptr;
    // NewObject may be null, and unlike add it gets no atlas here.
    members[index] = NewObject;
    return NewObject;
}

void GxTypedGroup::clear() {
    length = 0;
    members.clear();
}

GxBasicPtr GxTypedGroup::recycle(const rt::ClassInfo* ObjectClass) {
    // In an unbounded group, a dead member of the class is reused; failing that, a new instance is
    // added at the end.
    if (maxSize < 1) {
        if (GxBasicPtr available = getFirstAvailable(ObjectClass)) return available;
    } else if (length >= maxSize) {
        // A full bounded group hands out its slots in turn. An empty slot (emptied by remove) gets a new instance
        // when a class is given, so a caller never revives null.
        const int index = _marker;
        // With maxSize 3 and _marker 2, slot 2 is returned and _marker wraps to 0.
        if (++_marker >= maxSize) _marker = 0;
        // Uses slot() because a splicing remove can leave the array shorter than maxSize.
        GxBasicPtr member = slot(index);
        if (!member && ObjectClass) {
            member = std::dynamic_pointer_cast<GxBasic>(rt::Type::createInstance(ObjectClass));
            if (member) {
                if (index >= static_cast<int>(members.size())) members.resize(index + 1);
                members[index] = member;
                setGroupAtlas(member);
            }
        }
        return member;
    }
    // Reached by an unbounded group with no dead match, or by a bounded group not yet full. The
    // latter always creates rather than reusing dead members. Without a class there is nothing to
    // create.
    if (!ObjectClass) return nullptr;
    // An instance that is not a GxBasic casts to null, which add logs and returns without adding.
    return add(std::dynamic_pointer_cast<GxBasic>(rt::Type::createInstance(ObjectClass)));
}

GxBasicPtr GxTypedGroup::getFirstAvailable(const rt::ClassInfo* ObjectClass) {
    for (int i = 0; i < length; ++i) {
        GxBasicPtr m = slot(i);
        // A null class accepts any member; only members that do not exist count as available.
        if (m && !m->exists && (!ObjectClass || ObjectClass->isInstance(m.get()))) return m;
    }
    return nullptr;
}

int GxTypedGroup::getFirstNull() {
    for (std::size_t i = 0; i < members.size(); ++i)
        if (!members[i]) return static_cast<int>(i);
    return -1;
}

GxBasicPtr GxTypedGroup::getFirstExtant() {
    for (int i = 0; i < length; ++i)
        if (GxBasicPtr m = slot(i); m && m->exists) return m;
    return nullptr;
}

GxBasicPtr GxTypedGroup::getFirstAlive() {
    for (int i = 0; i < length; ++i)
        if (GxBasicPtr m = slot(i); m && m->exists && m->alive) return m;
    return nullptr;
}

GxBasicPtr GxTypedGroup::getFirstDead() {
    for (int i = 0; i < length; ++i)
        if (GxBasicPtr m = slot(i); m && !m->alive) return m;
    return nullptr;
}

int GxTypedGroup::countLiving() {
    // Starting at -1 makes a group with no non-null slot below length report -1 rather than 0.
    int count = -1;
    for (int i = 0; i < length; ++i) {
        GxBasicPtr m = slot(i);
        if (!m) continue;
        if (count < 0) count = 0;
        if (m->exists && m->alive) ++count;
    }
    return count;
}

int GxTypedGroup::countDead() {
    int count = -1;
    for (int i = 0; i < length; ++i) {
        GxBasicPtr m = slot(i);
        if (!m) continue;
        if (count < 0) count = 0;
        // Here dead means not alive, whether or not the member exists.
        if (!m->alive) ++count;
    }
    return count;
}

GxBasicPtr GxTypedGroup::getRandom(int StartIndex, int Length) {
    // A Length of 0 or less is replaced by the counted length.
    if (Length <= 0) Length = length;
    return GxG::getRandom(members, StartIndex, Length);
}

void GxTypedGroup::update() {
    // length and the array are read again for every slot: members added during the loop are reached.
    for (int i = 0; i < length; ++i) {
        GxBasicPtr m = slot(i);
        // Null, non-existing and inactive members are skipped; the group's own tweens update after
        // all members.
        if (!m || !m->exists || !m->active) continue;
        m->preUpdate();
        m->update();
        if (m->get_hasTween()) m->updateTweens();
        m->postUpdate();
    }
    if (get_hasTween()) updateTweens();
}

void GxTypedGroup::draw() {
    for (int i = 0; i < length; ++i) {
        GxBasicPtr m = slot(i);
        if (m && m->exists && m->visible) m->draw();
    }
}

void GxTypedGroup::kill() {
    for (int i = 0; i < length; ++i) {
        GxBasicPtr m = slot(i);
        // Only existing members are killed, and the group itself is killed last.
        if (m && m->exists) m->kill();
    }
    GxBasic::kill();
}

void GxTypedGroup::revive() {
    GxBasic::revive();
    // Members revive only when autoReviveMembers is set, and then only those that do not exist.
    if (!autoReviveMembers) return;
    for (int i = 0; i < length; ++i) {
        GxBasicPtr m = slot(i);
        if (m && !m->exists) m->revive();
    }
}

void GxTypedGroup::destroy() {
    // The array is moved out before any member is destroyed, so a member's destroy that reaches
    // this group finds it empty.
    std::vector<GxBasicPtr> old = std::move(members);
    members.clear();
    // After a splice, length can exceed the array, so the loop is bounded by both.
    const int count = std::min(length, static_cast<int>(old.size()));
    for (int i = 0; i < count; ++i)
        if (old[i]) old[i]->destroy();
    _sortIndex = std::nullopt;
    GxBasic::destroy();
}

int GxTypedGroup::set_maxSize(int Size) {
    maxSize = std::abs(Size);
    // Keeps _marker below maxSize for recycle's rotation.
    if (_marker >= maxSize) _marker = 0;
    // When the group is unbounded or already small enough, nothing is trimmed.
    if (maxSize == 0 || static_cast<int>(members.size()) <= maxSize) return maxSize;
    // The cut members are copied out and the array shrunk before they are destroyed.
    std::vector<GxBasicPtr> cut(members.begin() + maxSize, members.end());
    members.resize(maxSize);
    // With 10 slots and a new size of 4, slots 4 to 9 are destroyed and length becomes 4, even if
    // fewer slots had been filled.
    length = maxSize;
    for (const GxBasicPtr& m : cut)
        if (m) m->destroy();
    return maxSize;
}

void GxTypedGroup::sort(const std::string& Index, int Order) {
    // The key and order are stored because sortHandler reads them from the group.
    _sortIndex = Index;
    _sortOrder = Order;
    // Only the counted slots are sorted: null slots compare as 0 and must not push members to or past `length`,
    // where they would no longer be updated or drawn.
    const int count = std::min(length, static_cast<int>(members.size()));
    // stable_sort keeps members with equal keys in their current order.
    std::stable_sort(members.begin(), members.begin() + count,
                     [this](const GxBasicPtr& a, const GxBasicPtr& b) { return sortHandler(a, b) < 0; });
}

int GxTypedGroup::sortHandler(const GxBasicPtr& Obj1, const GxBasicPtr& Obj2) {
    const std::string& name = _sortIndex ? *_sortIndex : std::string();
    auto key = [&name](const GxBasicPtr& o) {
        // Field values are truncated to int, so keys 1.2 and 1.8 tie; a null member keys as 0.
        return o ? rt::toInt(rt::Reflect::field(rt::Dynamic(o), name).asNumber()) : 0;
    };
    const int a = key(Obj1);
    const int b = key(Obj2);
    // With ASCENDING (-1), a smaller key yields -1 and sorts first; with DESCENDING (1), it sorts
    // after.
    if (a < b) return _sortOrder;
    if (a > b) return -_sortOrder;
    return 0;
}

void GxTypedGroup::callAll(const std::string& FunctionName, bool Recurse) {
    for (int i = 0; i < length; ++i) {
        GxBasicPtr m = slot(i);
        if (!m) continue;
        // With Recurse, a nested group passes the call on to its own members instead of receiving
        // it itself.
        auto group = Recurse ? std::dynamic_pointer_cast<GxTypedGroup>(m) : nullptr;
        if (group)
            group->callAll(FunctionName, Recurse);
        else
            rt::Reflect::callMethod(rt::Dynamic(m), FunctionName);
    }
}

void GxTypedGroup::setAll(const std::string& VariableName, const rt::Dynamic& Value, bool Recurse) {
    for (int i = 0; i < length; ++i) {
        GxBasicPtr m = slot(i);
        if (!m) continue;
        // Follows the same recursion rule as callAll.
        auto group = Recurse ? std::dynamic_pointer_cast<GxTypedGroup>(m) : nullptr;
        if (group)
            group->setAll(VariableName, Value, Recurse);
        else
            rt::Reflect::setProperty(rt::Dynamic(m), VariableName, Value);
    }
}

void GxTypedGroup::setGroupAtlas(const GxBasicPtr& Object) {
    // Without a group atlas, members keep their own.
    if (_atlas && Object) Object->set_atlas(_atlas);
}

std::shared_ptr<Atlas> GxTypedGroup::set_atlas(const std::shared_ptr<Atlas>& Value) {
    if (Value != _atlas) {
        // Clearing the atlas drops the node and frames data, but members keep the atlas they were
        // last given.
        if (!Value) {
            _node = nullptr;
            _framesData = nullptr;
        }
        _atlas = Value;
    }
    // Every slot of the array gets the atlas, not just those below length, and this happens even
    // when the atlas is unchanged.
    if (_atlas)
        for (std::size_t i = 0; i < members.size(); ++i)
            if (GxBasicPtr m = members[i]) setGroupAtlas(m);
    return Value;
}
