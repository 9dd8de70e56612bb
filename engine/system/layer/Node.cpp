/*
 * Implements the packing-tree node: construction records the rectangle's corner, destroy severs
 * every link, and the two tile helpers turn rectangles and regions given relative to the node's
 * item into atlas coordinates before handing them to the owning atlas's tile sheet. Both helpers
 * lock the weak atlas link first and give up when the atlas or its tile sheet is gone. The size
 * and position getters read the rectangle and give 0 when there is none, and canPlace compares
 * sizes only.
 */
#include "engine/system/layer/Node.h"

#include "engine/system/layer/Atlas.h"
#include "engine/system/layer/TileSheetData.h"
#include "runtime/ClassInfo.h"
#include "runtime/Numbers.h"

RT_CLASS(Node, void, "engine.system.layer.Node") {
    c.field("item", &Node::item)
        .field("left", &Node::left)
        .field("right", &Node::right)
        .field("rect", &Node::rect)
        .field("point", &Node::point)
        .field("key", &Node::key)
        .property("x", &Node::get_x)
        .property("y", &Node::get_y)
        .property("width", &Node::get_width)
        .property("height", &Node::get_height)
        .property("isEmpty", &Node::get_isEmpty)
        .method("canPlace", &Node::canPlace)
        .method("destroy", &Node::destroy);
}

Node::Node(const std::shared_ptr<Atlas>& atlas, native::RectanglePtr rect, native::BitmapDataPtr item, std::string key)
    : atlas(atlas), item(std::move(item)), rect(std::move(rect)), key(std::move(key)) {
    // A node built without a rectangle gets a corner of 0, 0.
    point = std::make_shared<native::Point>(this->rect ? this->rect->x : 0, this->rect ? this->rect->y : 0);
}

void Node::destroy() {
    point = nullptr;
    rect = nullptr;
    right = nullptr;
    left = nullptr;
    item = nullptr;
    // Only the back link is reset; the atlas itself is not touched.
    atlas.reset();
}

int Node::addTileRect(const native::RectanglePtr& rectangle, const native::PointPtr& centre) {
    const std::shared_ptr<Atlas> owner = atlas.lock();
    // A null rectangle also gives -1, and in every early return the caller's rectangle is left
    // unmoved.
    if (!owner || !owner->_tileSheetData || !rectangle) return -1;
    // The caller's rectangle object itself is shifted: 3, 4 on a node whose corner is 64, 0
    // becomes 67, 4 before it reaches the tile sheet.
    rectangle->x += get_x();
    rectangle->y += get_y();
    return owner->_tileSheetData->addTileRect(rectangle, centre);
}

GxSpriteFramesPtr Node::addSpriteFramesData(int frameWidth, int frameHeight, const native::PointPtr& origin,
                                            int startX, int startY, int endX, int endY, int xSpacing, int ySpacing) {
    const std::shared_ptr<Atlas> owner = atlas.lock();
    if (!owner || !owner->_tileSheetData) return nullptr;
    // Zero ends default to the item's size, not the atlas's: a 16-wide item on a node at 32, 0
    // gives endX 16, then 48 below.
    if (endX == 0) endX = item ? item->get_width() : 0;
    if (endY == 0) endY = item ? item->get_height() : 0;
    const int x = get_x();
    const int y = get_y();
    return owner->_tileSheetData->addSpriteFramesData(frameWidth, frameHeight, origin, startX + x, startY + y,
                                                      endX + x, endY + y, xSpacing, ySpacing);
}

int Node::get_height() const { return rect ? rt::toInt(rect->height) : 0; }
int Node::get_width() const { return rect ? rt::toInt(rect->width) : 0; }
int Node::get_y() const { return rect ? rt::toInt(rect->y) : 0; }
int Node::get_x() const { return rect ? rt::toInt(rect->x) : 0; }

bool Node::canPlace(int width, int height) const {
    // Fits when neither side is larger than the rectangle's; whether the node is already occupied
    // is not checked here, and a node without a rectangle never fits.
    return rect && width <= rect->width && height <= rect->height;
}
