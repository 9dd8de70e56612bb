#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/pixels/BlendMode.h"
#include "platform/events/EventDispatcher.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"

namespace native {

class DisplayObjectContainer;
class Renderer;
class Stage;
struct RenderState;

// A node of the display list. Position, scale and rotation (degrees, clockwise on screen) place it in its parent;
// alpha multiplies down the tree; scrollRect shows only that part of the object's own space, at its origin.
// Events sent to a display object travel through its parents (capture and bubbling).
class DisplayObject : public EventDispatcher {
public:
    DisplayObject() = default;
    ~DisplayObject() override = default;

    double x = 0;
    double y = 0;
    double scaleX = 1;
    double scaleY = 1;
    double rotation = 0;
    double alpha = 1;
    bool visible = true;
    std::string name;
    BlendMode blendMode = BlendMode::NORMAL;
    // Whether mouse events may target this object.
    bool mouseEnabled = true;

    // A copy of the clip rectangle (null when none); setting stores a copy, null removes it.
    std::shared_ptr<Rectangle> get_scrollRect() const;
    std::shared_ptr<Rectangle> set_scrollRect(const std::shared_ptr<Rectangle>& rect);

    std::shared_ptr<DisplayObjectContainer> get_parent() const { return _parent.lock(); }
    // The stage when the object is connected to it, else null.
    std::shared_ptr<Stage> get_stage() const;

    // Size of the object's drawn content (its own and its children's) in its parent's space; setting changes the
    // scale so that the size matches (nothing for an object with no content).
    double get_width() const;
    double set_width(double value);
    double get_height() const;
    double set_height(double value);

    // The pointer position in this object's space.
    double get_mouseX() const;
    double get_mouseY() const;

    std::shared_ptr<Point> globalToLocal(const Point& point) const;
    std::shared_ptr<Point> localToGlobal(const Point& point) const;
    // Bounds of the drawn content in the target's space (the stage's space when target is null).
    std::shared_ptr<Rectangle> getBounds(const std::shared_ptr<DisplayObject>& targetCoordinateSpace) const;
    // Whether a stage point lies inside the content's bounds (shapeFlag false) or on drawn content (true).
    bool hitTestPoint(double stageX, double stageY, bool shapeFlag = false) const;

    // The transform from this object's space to its parent's, and to the stage's (the root of the tree).
    Matrix _localMatrix() const;
    Matrix _concatenatedMatrix() const;
    const Rectangle* _scrollRectRaw() const { return _scrollRect.get(); }

    // Hooks for the kinds of display object (platform-internal): draw the object's own content (children are
    // drawn by the renderer), its content's bounds in local space (false when it draws nothing), and whether a
    // local point lies on drawn content.
    virtual void _renderContent(Renderer& renderer, const RenderState& state) const;
    virtual bool _contentBounds(Rectangle& out) const;
    virtual bool _hitContent(double localX, double localY) const;
    // Bounds of content and children together, in local space (false when empty).
    virtual bool _fullBounds(Rectangle& out) const;

    // Set by the container; also sends "added"/"removed" and the stage events.
    void _setParent(const std::shared_ptr<DisplayObjectContainer>& parent);
    // Sends "addedToStage" / "removedFromStage" to this object and its subtree.
    virtual void _stageChanged(bool onStage);

protected:
    std::vector<std::shared_ptr<EventDispatcher>> _eventAncestors() const override;

private:
    // set_width (horizontal) or set_height: the scale along the axis that gives the extent.
    double _setExtent(double value, bool horizontal);

    std::weak_ptr<DisplayObjectContainer> _parent;
    std::unique_ptr<Rectangle> _scrollRect;
};

using DisplayObjectPtr = std::shared_ptr<DisplayObject>;

}  // namespace native
