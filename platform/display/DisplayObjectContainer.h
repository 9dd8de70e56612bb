#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/display/DisplayObject.h"

namespace native {

// A display object with children, drawn in order (the last on top). Misuse (a null child, an index out of range,
// adding an object into its own subtree, removing an object that is not a child) is refused with a warning.
class DisplayObjectContainer : public DisplayObject {
public:
    // Whether mouse events may target the children.
    bool mouseChildren = true;

    int get_numChildren() const { return static_cast<int>(_children.size()); }
    // Adds on top; a child of another container moves here. Returns the child.
    std::shared_ptr<DisplayObject> addChild(const std::shared_ptr<DisplayObject>& child);
    std::shared_ptr<DisplayObject> addChildAt(const std::shared_ptr<DisplayObject>& child, int index);
    std::shared_ptr<DisplayObject> removeChild(const std::shared_ptr<DisplayObject>& child);
    std::shared_ptr<DisplayObject> removeChildAt(int index);
    std::shared_ptr<DisplayObject> getChildAt(int index) const;
    std::shared_ptr<DisplayObject> getChildByName(const std::string& name) const;
    // -1 when it is not a child.
    int getChildIndex(const std::shared_ptr<DisplayObject>& child) const;
    void setChildIndex(const std::shared_ptr<DisplayObject>& child, int index);
    // True for the container itself and anything below it.
    bool contains(const std::shared_ptr<DisplayObject>& object) const;

    const std::vector<std::shared_ptr<DisplayObject>>& _childList() const { return _children; }
    bool _fullBounds(Rectangle& out) const override;
    void _stageChanged(bool onStage) override;

private:
    std::vector<std::shared_ptr<DisplayObject>> _children;
};

using DisplayObjectContainerPtr = std::shared_ptr<DisplayObjectContainer>;

}  // namespace native
