#pragma once
#include <memory>
#include <string>

#include "engine/system/layer/GxSpriteFrames.h"
#include "platform/display/BitmapData.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "runtime/Object.h"

class Atlas;
class Node;
using NodePtr = std::shared_ptr<Node>;

// One rectangle of an atlas's packing tree: a free leaf, a split node with two children, or a leaf holding one
// source bitmap under its key. Geometry is in whole atlas pixels.
class Node : public rt::Object {
public:
    Node(const std::shared_ptr<Atlas>& atlas, native::RectanglePtr rect, native::BitmapDataPtr item = nullptr,
         std::string key = "");

    // The owning atlas. Held weakly: the atlas owns its tree, and the back link must not keep it alive.
    std::weak_ptr<Atlas> atlas;
    native::BitmapDataPtr item;
    NodePtr left;
    NodePtr right;
    native::RectanglePtr rect;
    native::PointPtr point;  // the rectangle's corner: where the item is copied to
    std::string key;

    virtual void destroy();
    // Moves the rectangle (in place) by this node's corner and registers it with the atlas's tile sheet; the tile
    // id, or -1 when the atlas is gone.
    virtual int addTileRect(const native::RectanglePtr& rectangle, const native::PointPtr& centre = nullptr);
    // Frames cut from this node's item (end 0 = the item's width / height), in atlas coordinates; null when the
    // atlas is gone.
    virtual GxSpriteFramesPtr addSpriteFramesData(int frameWidth, int frameHeight,
                                                  const native::PointPtr& origin = nullptr, int startX = 0,
                                                  int startY = 0, int endX = 0, int endY = 0, int xSpacing = 0,
                                                  int ySpacing = 0);
    virtual int get_height() const;
    virtual int get_width() const;
    virtual int get_y() const;
    virtual int get_x() const;
    virtual bool canPlace(int width, int height) const;
    virtual bool get_isEmpty() const { return !item && !left && !right; }
};
