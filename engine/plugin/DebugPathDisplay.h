#pragma once
#include <memory>
#include <vector>

#include "engine/GxBasic.h"

class GxCamera;
class GxPath;

// The plug-in that shows paths in visual-debug mode: every path joins its list when made and leaves it when
// destroyed, and each frame's plug-in draw asks every listed path to draw itself into every camera. It is drawn but
// never updated. Paths are listed, not owned: a path that ceases to exist takes its entries with it.
class DebugPathDisplay : public GxBasic {
public:
    DebugPathDisplay();

    // In the order of registration; a path may stand in it more than once.
    std::vector<GxPath*> _paths;

    // Draws into the facade's own camera list (taken on the first draw), only in visual-debug mode.
    void draw() override;
    // Every listed path into one camera (null: the main camera), the last listed first.
    void drawDebug(const std::shared_ptr<GxCamera>& Camera = nullptr) override;
    void destroy() override;

    // Destroys every listed path, the last first, and empties the list.
    virtual void clear();
    // Takes out the first entry of the path; the others keep their order.
    virtual void remove(GxPath* Path);
    // Appends, without looking for an earlier entry.
    virtual void add(GxPath* Path);

    // Takes out every entry of the path (a path that goes away).
    void removeAll(GxPath* Path);
};
