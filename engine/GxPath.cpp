/*
 * A path keeps a shared, ordered vector of point handles and offers insertion, removal and end
 * lookups over it, all registered with the runtime's reflection. At construction the path joins
 * the debug path display plug-in when the facade has one, and it keeps only a weak handle so that
 * destroy and the destructor can leave that display again. drawDebug converts each node into
 * camera space through the reusable _point scratch, then draws a square for the node and a line to
 * the next node. destroy sets nodes to null, so every list operation checks for a null list first
 * and then either does nothing or returns null.
 */
#include "engine/GxPath.h"

#include <algorithm>

#include "engine/GxCamera.h"
#include "engine/GxG.h"
#include "engine/plugin/DebugPathDisplay.h"
#include "platform/display/Graphics.h"
#include "runtime/ClassInfo.h"

// Exposes the fields and the list methods under "engine.GxPath"; drawDebug, get_manager and
// insertAt are not registered.
RT_CLASS(GxPath, void, "engine.GxPath") {
    c.field("debugColor", &GxPath::debugColor)
        .field("debugScrollFactor", &GxPath::debugScrollFactor)
        .field("ignoreDrawDebug", &GxPath::ignoreDrawDebug)
        .method("tail", &GxPath::tail)
        .method("head", &GxPath::head)
        .method("removeAt", &GxPath::removeAt)
        .method("remove", &GxPath::remove)
        .method("addPointAt", &GxPath::addPointAt)
        .method("addPoint", &GxPath::addPoint)
        .method("addAt", &GxPath::addAt)
        .method("add", &GxPath::add)
        .method("destroy", &GxPath::destroy);
}

// A null argument is replaced with a fresh empty vector, so a newly built path always has a
// non-null list.
GxPath::GxPath(std::shared_ptr<NodeList> Nodes) : nodes(Nodes ? std::move(Nodes) : std::make_shared<NodeList>()) {
    // Without the plug-in, _display stays empty, and both destroy and the destructor skip leaving
    // the display.
    if (std::shared_ptr<DebugPathDisplay> display = get_manager()) {
        display->add(this);
        _display = display;
    }
}

GxPath::~GxPath() {
    // Every entry goes, so the display never holds a path that no longer exists.
    if (std::shared_ptr<DebugPathDisplay> display = _display.lock()) display->removeAll(this);
}

std::shared_ptr<DebugPathDisplay> GxPath::get_manager() {
    // Looks the plug-in up by its reflection slot; the cast is static, so the object registered
    // under that slot is taken to be a DebugPathDisplay.
    return std::static_pointer_cast<DebugPathDisplay>(GxG::getPlugin(&rt::ClassInfo::slot<DebugPathDisplay>()));
}

void GxPath::add(double X, double Y) {
    if (nodes) nodes->push_back(std::make_shared<GxPoint>(X, Y));
}

void GxPath::addAt(double X, double Y, int Index) { insertAt(std::make_shared<GxPoint>(X, Y), Index); }

void GxPath::addPoint(const GxPointPtr& Node, bool AsReference) {
    if (!nodes || !Node) return;
    // With AsReference false the path stores a new point at the same coordinates, so later changes
    // to the caller's point do not move the path; with true the path shares that object.
    nodes->push_back(AsReference ? Node : std::make_shared<GxPoint>(Node->x, Node->y));
}

void GxPath::addPointAt(const GxPointPtr& Node, int Index, bool AsReference) {
    if (!Node) return;
    insertAt(AsReference ? Node : std::make_shared<GxPoint>(Node->x, Node->y), Index);
}

// addAt and addPointAt both use this. The index is clamped to the size: with 3 nodes, Index 7
// inserts at 3, which appends. A negative index inserts nothing.
void GxPath::insertAt(GxPointPtr Node, int Index) {
    if (!nodes || Index < 0) return;
    const std::size_t at = std::min(static_cast<std::size_t>(Index), nodes->size());
    nodes->insert(nodes->begin() + static_cast<std::ptrdiff_t>(at), std::move(Node));
}

GxPointPtr GxPath::remove(const GxPointPtr& Node) {
    if (!nodes) return nullptr;
    const auto found = std::find(nodes->begin(), nodes->end(), Node);
    // A null Node is rejected even when the list holds a null entry, so this method never removes
    // null entries.
    if (!Node || found == nodes->end()) return nullptr;
    GxPointPtr removed = *found;
    nodes->erase(found);
    return removed;
}

GxPointPtr GxPath::removeAt(int Index) {
    if (!nodes || nodes->empty()) return nullptr;
    // A negative index counts from the end, as the node list's own removal does; below the front it takes the first.
    const int count = static_cast<int>(nodes->size());
    // Worked with 3 nodes: Index 5 becomes 2 (the last node), Index -1 becomes 3 - 1 = 2, and
    // Index -5 becomes max(-2, 0) = 0.
    if (Index >= count) Index = count - 1;
    if (Index < 0) Index = std::max(count + Index, 0);
    GxPointPtr removed = (*nodes)[static_cast<std::size_t>(Index)];
    nodes->erase(nodes->begin() + Index);
    return removed;
}

GxPointPtr GxPath::head() { return nodes && !nodes->empty() ? nodes->front() : nullptr; }

GxPointPtr GxPath::tail() { return nodes && !nodes->empty() ? nodes->back() : nullptr; }

void GxPath::drawDebug(const std::shared_ptr<GxCamera>& Camera) {
    if (!nodes || nodes->empty()) return;
    // Falls back to the global camera. Without an effects layer or a scroll point there is nowhere
    // to draw.
    const GxCameraPtr camera = Camera ? Camera : GxG::camera;
    if (!camera || !camera->_effectsLayer || !camera->scroll) return;
    const native::GraphicsPtr gfx = camera->_effectsLayer->get_graphics();

    // Writes into the shared _point, so each call overwrites the previous screen position. The
    // scroll factor scales the camera scroll; (1, 1) moves the point fully with the camera.
    const auto toScreen = [&](const GxPointPtr& node) {
        _point->x = node->x - debugScrollFactor->x * camera->scroll->x;
        _point->y = node->y - debugScrollFactor->y * camera->scroll->y;
    };

    const std::size_t count = nodes->size();
    for (std::size_t i = 0; i < count; ++i) {
        const GxPointPtr& node = (*nodes)[i];
        if (!node) continue;
        toScreen(node);

        const bool first = i == 0;
        const bool last = i == count - 1;
        // The end nodes get 4-pixel squares and the inner nodes 2-pixel squares, each centred on
        // the node. A lone node is both first and last, but it keeps debugColor because the
        // green/red rule needs two or more nodes.
        const double size = first || last ? 4 : 2;
        int color = debugColor;
        if (count > 1) {
            if (first)
                color = GxG::GREEN;
            else if (last)
                color = GxG::RED;
        }
        gfx->beginFill(color, 0.5);
        gfx->lineStyle();
        gfx->drawRect(_point->x - size * 0.5, _point->y - size * 0.5, size, size);
        gfx->endFill();

        // The last node links back to node 0, which closes the loop, and that closing segment is
        // drawn fainter. With one node the line runs from the node to itself.
        const GxPointPtr& next = (*nodes)[last ? 0 : i + 1];
        if (!next) continue;
        gfx->moveTo(_point->x, _point->y);
        gfx->lineStyle(1, debugColor, last ? 0.15 : 0.3);
        // This overwrites _point after moveTo; the next iteration recomputes _point for its own
        // node.
        toScreen(next);
        gfx->lineTo(_point->x, _point->y);
    }
}

// After this nodes, _point and debugScrollFactor are null. drawDebug returns at the null-list
// check before it would touch them, and a second call finds nothing to leave.
void GxPath::destroy() {
    if (std::shared_ptr<DebugPathDisplay> display = _display.lock()) display->remove(this);
    _display.reset();
    debugScrollFactor = nullptr;
    _point = nullptr;
    nodes = nullptr;
}
