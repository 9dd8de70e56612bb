#pragma once
#include <memory>
#include <vector>

#include "engine/GxPoint.h"
#include "runtime/Object.h"

class GxCamera;
class DebugPathDisplay;
class GxPath;
using GxPathPtr = std::shared_ptr<GxPath>;

// An ordered list of world points that a positioned object can follow. From its construction to its destroy a path
// is listed with the path-display plug-in, which asks it to draw its nodes and connecting lines in visual-debug
// mode. The display lists paths without owning them: a path that goes away unlisted also leaves the list.
class GxPath : public rt::Object {
public:
    using NodeList = std::vector<GxPointPtr>;

    // Uses the given list itself (nodes pushed into it later belong to the path); a new empty one when none.
    // Joins the path display when there is one.
    explicit GxPath(std::shared_ptr<NodeList> Nodes = nullptr);
    ~GxPath() override;
    GxPath(const GxPath&) = delete;
    GxPath& operator=(const GxPath&) = delete;

    std::shared_ptr<NodeList> nodes;
    int debugColor = 0xFFFFFF;
    GxPointPtr debugScrollFactor = std::make_shared<GxPoint>(1, 1);
    bool ignoreDrawDebug = false;
    GxPointPtr _point = std::make_shared<GxPoint>();

    // The path-display plug-in of the facade, or null when there is none.
    static std::shared_ptr<DebugPathDisplay> get_manager();

    // Squares on the nodes (the first green and the last red, both larger) and a line from each node to the next,
    // the last one back to the first, into the camera's effects layer.
    virtual void drawDebug(const std::shared_ptr<GxCamera>& Camera = nullptr);
    virtual GxPointPtr tail();
    virtual GxPointPtr head();
    // An index beyond the last node takes the last one; null when the path is empty.
    virtual GxPointPtr removeAt(int Index);
    // The first node that is this very point object (not merely at the same place); null when there is none.
    virtual GxPointPtr remove(const GxPointPtr& Node);
    // Nothing for a negative index; an index beyond the end appends.
    virtual void addPointAt(const GxPointPtr& Node, int Index, bool AsReference = false);
    virtual void addPoint(const GxPointPtr& Node, bool AsReference = false);
    virtual void addAt(double X, double Y, int Index);
    virtual void add(double X, double Y);
    // Leaves the path display and drops the nodes; a second call does nothing more.
    virtual void destroy();

private:
    void insertAt(GxPointPtr Node, int Index);

    // The display this path joined; weak, so neither keeps the other alive.
    std::weak_ptr<DebugPathDisplay> _display;
};
