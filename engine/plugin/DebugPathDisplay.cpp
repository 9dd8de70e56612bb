#include "engine/plugin/DebugPathDisplay.h"

#include <algorithm>

#include "engine/GxG.h"
#include "engine/GxPath.h"
#include "runtime/ClassInfo.h"

RT_CLASS(DebugPathDisplay, GxBasic, "engine.plugin.DebugPathDisplay") {
    c.method("clear", &DebugPathDisplay::clear);
}

DebugPathDisplay::DebugPathDisplay() { active = false; }

void DebugPathDisplay::draw() {
    if (!GxG::visualDebug || ignoreDrawDebug) return;
    if (!cameras) cameras = GxG::cameras;
    if (!cameras) return;
    // A path's draw may not change the camera list, but a camera list shorter than expected must not be overrun.
    for (std::size_t i = 0; i < cameras->size(); ++i) drawDebug((*cameras)[i]);
}

void DebugPathDisplay::drawDebug(const std::shared_ptr<GxCamera>& Camera) {
    const std::shared_ptr<GxCamera> camera = Camera ? Camera : GxG::camera;
    // Read afresh at every index: a path may leave the list while the list is drawn.
    for (std::size_t i = _paths.size(); i-- > 0;) {
        if (i >= _paths.size()) continue;
        GxPath* path = _paths[i];
        if (path && !path->ignoreDrawDebug) path->drawDebug(camera);
    }
}

void DebugPathDisplay::clear() {
    // Each destroy takes its path out of _paths: work on the list as it was.
    const std::vector<GxPath*> listed = _paths;
    for (std::size_t i = listed.size(); i-- > 0;) {
        // A path listed twice is destroyed once; the second visit finds it no longer listed.
        if (std::find(_paths.begin(), _paths.end(), listed[i]) != _paths.end()) listed[i]->destroy();
    }
    _paths.clear();
}

void DebugPathDisplay::remove(GxPath* Path) {
    const auto found = std::find(_paths.begin(), _paths.end(), Path);
    if (found != _paths.end()) _paths.erase(found);
}

void DebugPathDisplay::add(GxPath* Path) { _paths.push_back(Path); }

void DebugPathDisplay::removeAll(GxPath* Path) { std::erase(_paths, Path); }

void DebugPathDisplay::destroy() {
    clear();
    GxBasic::destroy();
}
