#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/GxBasic.h"
#include "runtime/ClassInfo.h"
#include "runtime/Dynamic.h"

class GxTypedGroup;
using GxTypedGroupPtr = std::shared_ptr<GxTypedGroup>;

// An ordered container of GxBasic objects by slot: it runs its members' per-step life cycle and draws them, hands
// out dead members again (recycle) up to an optional maximum size, sorts them by a field named at run time, calls a
// method or sets a field by name on all of them, and passes its texture atlas on to them. A group is itself a
// GxBasic, so groups nest.
//
// Members are held as GxBasic: the element type of a "typed" group is a convention of its user (a member's own
// type is tested where it matters: nested groups, the class filter of recycle/getFirstAvailable). The template
// helpers below give typed access where a caller knows the type.
//
// `length` is one more than the highest slot ever filled by add; loops run over slots below it. It is not lowered
// by remove, and after a splicing remove it can exceed members.size(): such slots read as null.
class GxTypedGroup : public GxBasic {
public:
    static constexpr int ASCENDING = -1;
    static constexpr int DESCENDING = 1;

    explicit GxTypedGroup(int MaxSize = 0);

    bool autoReviveMembers = false;
    int _sortOrder = ASCENDING;
    std::optional<std::string> _sortIndex;
    int _marker = 0;
    int length = 0;
    std::vector<GxBasicPtr> members;
    int maxSize = 0;

    std::shared_ptr<Atlas> set_atlas(const std::shared_ptr<Atlas>& Value) override;
    void revive() override;
    void kill() override;
    void draw() override;
    void update() override;
    void preUpdate() override {}  // groups are not counted as active objects
    void destroy() override;

    virtual int sortHandler(const GxBasicPtr& Obj1, const GxBasicPtr& Obj2);
    virtual void clear();
    virtual GxBasicPtr getRandom(int StartIndex = 0, int Length = 0);
    virtual int countDead();
    virtual int countLiving();
    virtual GxBasicPtr getFirstDead();
    virtual GxBasicPtr getFirstAlive();
    virtual GxBasicPtr getFirstExtant();
    virtual int getFirstNull();
    virtual GxBasicPtr getFirstAvailable(const rt::ClassInfo* ObjectClass = nullptr);
    virtual void callAll(const std::string& FunctionName, bool Recurse = true);
    virtual void setAll(const std::string& VariableName, const rt::Dynamic& Value, bool Recurse = true);
    virtual void sort(const std::string& Index = "y", int Order = ASCENDING);
    virtual GxBasicPtr replace(const GxBasicPtr& OldObject, const GxBasicPtr& NewObject);
    virtual GxBasicPtr remove(const GxBasicPtr& Object, bool Splice = false);
    virtual GxBasicPtr recycle(const rt::ClassInfo* ObjectClass = nullptr);
    virtual void setGroupAtlas(const GxBasicPtr& Object);
    virtual GxBasicPtr add(const GxBasicPtr& Object);
    virtual int set_maxSize(int Size);
    int get_maxSize() const { return maxSize; }

    // Typed helpers.
    template <class T>
    std::shared_ptr<T> recycleAs() {
        return std::dynamic_pointer_cast<T>(recycle(&rt::ClassInfo::slot<T>()));
    }
    template <class T>
    std::shared_ptr<T> memberAt(int index) const {
        return index >= 0 && index < static_cast<int>(members.size()) ? std::dynamic_pointer_cast<T>(members[index])
                                                                      : nullptr;
    }

protected:
    // The member in a slot, null for a slot at or beyond the array's end.
    GxBasicPtr slot(int index) const {
        return index >= 0 && index < static_cast<int>(members.size()) ? members[index] : nullptr;
    }

private:
    // Finds the slot holding the object, -1 when none.
    int indexOf(const GxBasicPtr& Object) const;
};
