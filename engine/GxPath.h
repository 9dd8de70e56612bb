#pragma once
#include <memory>
#include <vector>

#include "engine/GxPoint.h"
#include "runtime/Object.h"

class GxPath;
using GxPathPtr = std::shared_ptr<GxPath>;

// An ordered list of world points that a positioned object can follow. Only the node list and destroy are here so
// far; editing the list, debug drawing and the path-display registration are still to come.
class GxPath : public rt::Object {
public:
    using NodeList = std::vector<GxPointPtr>;

    // Uses the given list itself (nodes pushed into it later belong to the path); a new empty one when none.
    explicit GxPath(std::shared_ptr<NodeList> Nodes = nullptr)
        : nodes(Nodes ? std::move(Nodes) : std::make_shared<NodeList>()) {}

    std::shared_ptr<NodeList> nodes;

    virtual void destroy() { nodes = nullptr; }
};
