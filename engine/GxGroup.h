#pragma once
#include <memory>

#include "engine/GxTypedGroup.h"

class GxGroup;
using GxGroupPtr = std::shared_ptr<GxGroup>;

// A group whose members are any GxBasic: the same container as GxTypedGroup (which already holds GxBasic members),
// kept as its own class because states and the game's groups are GxGroups.
class GxGroup : public GxTypedGroup {
public:
    explicit GxGroup(int MaxSize = 0) : GxTypedGroup(MaxSize) {}
};
