/*
 * Packs bitmaps into one atlas bitmap by splitting free rectangles in a binary tree of nodes. Each
 * insert turns a free node into an item node plus free remainders, copies the bitmap's pixels
 * there, and records the item under its key in `nodes`. create registers every atlas by name in
 * the static _atlasCache, which getAtlas, removeAtlas and clearAtlasCache manage. An atlas either
 * owns a packable bitmap or wraps a given bitmap as one root item (_fromBitmapData); in the
 * wrapped case, resize and rebuildAtlas return at once and clone returns null. Batches are queued
 * with createQueue and addToQueue, then inserted largest first by generateAtlasFromQueue.
 */
#include "engine/system/layer/Atlas.h"

#include <algorithm>

#include "platform/geom/Rectangle.h"
#include "runtime/ClassInfo.h"

RT_CLASS(Atlas, void, "engine.system.layer.Atlas") {
    c.field("root", &Atlas::root)
        .field("name", &Atlas::name)
        .field("atlasBitmapData", &Atlas::atlasBitmapData)
        .field("borderX", &Atlas::borderX)
        .field("borderY", &Atlas::borderY)
        .field("_tileSheetData", &Atlas::_tileSheetData)
        .field("_fromBitmapData", &Atlas::_fromBitmapData)
        .property("width", &Atlas::get_width)
        .property("height", &Atlas::get_height)
        .staticMethod("isExists", &Atlas::isExists)
        .staticMethod("getUniqueKey", &Atlas::getUniqueKey)
        .staticMethod("clearAtlasCache", &Atlas::clearAtlasCache)
        .method("hasNodeWithName", &Atlas::hasNodeWithName)
        .method("getNodeByKey", &Atlas::getNodeByKey)
        .method("addNode", &Atlas::addNode)
        .method("redrawAll", &Atlas::redrawAll)
        .method("rebuildAtlas", &Atlas::rebuildAtlas)
        .method("clear", &Atlas::clear)
        .method("destroy", &Atlas::destroy);
}

// The Private tag lets only code that can name it, such as create, build an atlas; create then
// fills in the tree, bitmap and tile sheet.
Atlas::Atlas(Private, const std::string& name, int borderX, int borderY)
    : name(name), borderX(borderX), borderY(borderY) {}

AtlasPtr Atlas::create(const std::string& name, int width, int height, int borderX, int borderY,
                       const native::BitmapDataPtr& bitmap) {
    auto atlas = std::make_shared<Atlas>(Private{}, name, borderX, borderY);
    if (bitmap) {
        atlas->root = atlas->makeNode(0, 0, bitmap->get_width(), bitmap->get_height(), bitmap, name);
        atlas->atlasBitmapData = bitmap;
        atlas->nodes[name] = atlas->root;
        atlas->_fromBitmapData = true;
    } else {
        atlas->root = atlas->makeNode(0, 0, width, height);
        atlas->atlasBitmapData = std::make_shared<native::BitmapData>(width, height, true, 0);
        atlas->_fromBitmapData = false;
    }
    atlas->_tileSheetData = atlas->createTileSheetData(atlas->atlasBitmapData);
    // A name already cached is overwritten; the older atlas is no longer found by name.
    _atlasCache[name] = atlas;
    return atlas;
}

NodePtr Atlas::makeNode(double x, double y, double width, double height, const native::BitmapDataPtr& item,
                        const std::string& key) {
    return std::make_shared<Node>(self(), std::make_shared<native::Rectangle>(x, y, width, height), item, key);
}

bool Atlas::isExists(const std::string& key) { return _atlasCache.count(key) > 0; }

// Appends the first free number: with "ui" and "ui1" cached, the result is "ui2".
std::string Atlas::getUniqueKey(const std::string& key) {
    if (!isExists(key)) return key;
    for (int i = 1;; ++i) {
        std::string candidate = key + std::to_string(i);
        if (!isExists(candidate)) return candidate;
    }
}

// Without unique, an atlas cached under key is returned as it is, whatever bitmap is passed.
// Otherwise a new atlas is made under a free name, either wrapping bitmap or, when bitmap is null,
// sized 0 by 0 with borders 1.
AtlasPtr Atlas::getAtlas(const std::string& key, const native::BitmapDataPtr& bitmap, bool unique) {
    if (!unique) {
        if (auto it = _atlasCache.find(key); it != _atlasCache.end()) return it->second;
    }
    const std::string atlasName = unique ? getUniqueKey(key) : key;
    return create(atlasName, 0, 0, 1, 1, bitmap);
}

// Finds the atlas by pointer, not by name; an atlas not in the cache is left untouched, even when
// destroy is true.
void Atlas::removeAtlas(const AtlasPtr& atlas, bool destroy) {
    for (auto it = _atlasCache.begin(); it != _atlasCache.end(); ++it) {
        if (it->second == atlas) {
            _atlasCache.erase(it);
            if (destroy) atlas->destroy();
            return;
        }
    }
}

void Atlas::clearAtlasCache() {
    // The cache is detached before any destroy runs, so it is already empty while the atlases are
    // torn down.
    std::map<std::string, AtlasPtr> atlases = std::move(_atlasCache);
    _atlasCache = {};
    for (auto& [key, atlas] : atlases)
        if (atlas) atlas->destroy();
}

// Depth-first search without recursion. It descends into a child that can hold the size, takes the
// left one first and keeps a fitting right sibling on the stack, and backtracks when neither child
// fits. The first empty node that can hold the size wins.
NodePtr Atlas::findNodeToInsert(int insertWidth, int insertHeight) {
    std::vector<NodePtr> stack;
    NodePtr node = root;
    while (node) {
        if (node->get_isEmpty() && node->canPlace(insertWidth, insertHeight)) return node;
        const NodePtr& left = node->left;
        const NodePtr& right = node->right;
        const bool leftFits = left && left->canPlace(insertWidth, insertHeight);
        const bool rightFits = right && right->canPlace(insertWidth, insertHeight);
        if (leftFits && rightFits) {
            stack.push_back(right);
            node = left;
        } else if (leftFits) {
            node = left;
        } else if (rightFits) {
            node = right;
        } else if (stack.empty()) {
            return nullptr;
        } else {
            node = stack.back();
            stack.pop_back();
        }
    }
    return nullptr;
}

void Atlas::deleteSubtree(const NodePtr& node) {
    if (!node) return;
    // Children are detached before the descent: node->destroy() would drop the last references mid-walk.
    NodePtr left = node->left;
    NodePtr right = node->right;
    deleteSubtree(left);
    deleteSubtree(right);
    node->destroy();
}

// The copy gets a free name, the same size and borders, and every item re-inserted through the
// queue, so item positions can differ from this atlas's.
AtlasPtr Atlas::clone(const std::string& newName) {
    if (_fromBitmapData) return nullptr;
    AtlasPtr copy = create(getUniqueKey(newName), get_width(), get_height(), borderX, borderY);
    copy->createQueue();
    for (const auto& [key, node] : nodes) copy->addToQueue(node->item, key);
    copy->generateAtlasFromQueue();
    return copy;
}

NodePtr Atlas::clearAndFillWith(const native::BitmapDataPtr& bitmap) {
    if (!bitmap) return nullptr;
    // The old tree, keys and tile sheet record go; this atlas's bitmap is disposed only when the
    // atlas made it, not when it was given.
    deleteSubtree(root);
    nodes.clear();
    if (_tileSheetData) TileSheetData::removeTileSheet(_tileSheetData);
    if (!_fromBitmapData && atlasBitmapData) atlasBitmapData->dispose();
    root = makeNode(0, 0, bitmap->get_width(), bitmap->get_height(), bitmap, name);
    atlasBitmapData = bitmap;
    nodes[name] = root;
    _fromBitmapData = true;
    _tileSheetData = createTileSheetData(bitmap);
    return root;
}

void Atlas::clear() {
    // The size is read before the tree goes, because get_width and get_height read the root.
    const int width = get_width();
    const int height = get_height();
    deleteSubtree(root);
    root = makeNode(0, 0, width, height);
    if (atlasBitmapData) atlasBitmapData->fillRect(*root->rect, 0);
    nodes.clear();
}

// The atlas stays in _atlasCache; removeAtlas or clearAtlasCache takes it out.
void Atlas::destroy() {
    tempStorage.reset();
    deleteSubtree(root);
    root = nullptr;
    if (!_fromBitmapData && atlasBitmapData) atlasBitmapData->dispose();
    atlasBitmapData = nullptr;
    _tileSheetData = nullptr;
    nodes.clear();
}

void Atlas::generateAtlasFromQueue() {
    // With no queue this does nothing; the queue is dropped afterwards, so each batch is inserted
    // once.
    if (!tempStorage) return;
    std::vector<native::BitmapDataPtr> bitmaps;
    std::vector<std::string> keys;
    for (const QueueEntry& entry : *tempStorage) {
        bitmaps.push_back(entry.bmd);
        keys.push_back(entry.keyStr);
    }
    addNodes(bitmaps, keys);
    tempStorage.reset();
}

Atlas& Atlas::addToQueue(const native::BitmapDataPtr& bitmap, const std::string& key) {
    if (!tempStorage) tempStorage.emplace();
    tempStorage->push_back({bitmap, key});
    return *this;
}

Atlas& Atlas::createQueue() {
    tempStorage.emplace();
    return *this;
}

// A three-way comparison that puts wider bitmaps first and, at equal width, taller ones: 32×8
// comes before 16×64, and 16×64 before 16×8.
int Atlas::bitmapSorter(const native::BitmapDataPtr& a, const native::BitmapDataPtr& b) const {
    const int aw = a->get_width(), bw = b->get_width();
    const int ah = a->get_height(), bh = b->get_height();
    if (aw > bw || (aw == bw && ah > bh)) return -1;
    if (aw < bw || (aw == bw && ah < bh)) return 1;
    return 0;
}

int Atlas::indexOf(const std::vector<native::BitmapDataPtr>& bitmaps, const native::BitmapDataPtr& bitmap) const {
    for (std::size_t i = 0; i < bitmaps.size(); ++i)
        if (bitmaps[i] == bitmap) return static_cast<int>(i);
    return -1;
}

bool Atlas::addNodes(const std::vector<native::BitmapDataPtr>& bitmaps, const std::vector<std::string>& keys) {
    // Lists of different lengths insert nothing. The stable sort keeps queue order among bitmaps
    // of equal size; a failed insert makes the result false, but the rest are still tried.
    if (bitmaps.size() != keys.size()) return false;
    std::vector<native::BitmapDataPtr> sorted = bitmaps;
    std::stable_sort(sorted.begin(), sorted.end(), [this](const native::BitmapDataPtr& a, const native::BitmapDataPtr& b) {
        return bitmapSorter(a, b) < 0;
    });
    bool result = true;
    for (const native::BitmapDataPtr& bitmap : sorted) {
        // The key is found through the bitmap's index in the unsorted list, since sorting moved
        // only the bitmaps.
        const std::string& key = keys[static_cast<std::size_t>(indexOf(bitmaps, bitmap))];
        if (!addNode(bitmap, key)) result = false;
    }
    return result;
}

NodePtr Atlas::getNodeByBitmap(const native::BitmapDataPtr& bitmap) const {
    for (const auto& [key, node] : nodes)
        if (node && node->item == bitmap) return node;
    return nullptr;
}

NodePtr Atlas::getNodeByKey(const std::string& key) const {
    auto it = nodes.find(key);
    return it == nodes.end() ? nullptr : it->second;
}

bool Atlas::hasNodeWithName(const std::string& nodeName) const { return nodes.count(nodeName) > 0; }

int Atlas::get_height() const { return root ? root->get_height() : 0; }
int Atlas::get_width() const { return root ? root->get_width() : 0; }

NodePtr Atlas::addNode(const native::BitmapDataPtr& bitmap, const std::string& key) {
    // An existing key returns its node unchanged, even for a different bitmap.
    if (NodePtr existing = getNodeByKey(key)) return existing;
    if (!bitmap || !root || !atlasBitmapData) return nullptr;
    const int bitmapWidth = bitmap->get_width();
    const int bitmapHeight = bitmap->get_height();
    if (!root->canPlace(bitmapWidth, bitmapHeight)) return nullptr;

    // A bitmap as wide (tall) as the atlas needs no gutter on that side.
    const int insertWidth = bitmapWidth == get_width() ? bitmapWidth : bitmapWidth + borderX;
    const int insertHeight = bitmapHeight == get_height() ? bitmapHeight : bitmapHeight + borderY;
    // In a 256×256 atlas with borders 1, a 32×256 bitmap asks for 33×256 and a 32×32 one for
    // 33×33.
    NodePtr node = findNodeToInsert(insertWidth, insertHeight);
    if (!node) return nullptr;

    const int nx = node->get_x(), ny = node->get_y(), nw = node->get_width(), nh = node->get_height();
    // The split follows the larger leftover. For a free node of 100×40 and a 30×20 request, dw 70
    // exceeds dh 20: first is 30×40, holding the item and a free 30×20 part below it, and second
    // is the free 70×40 strip to the right.
    const int dw = nw - insertWidth;
    const int dh = nh - insertHeight;
    NodePtr first;
    NodePtr second;
    NodePtr itemNode;
    if (dw > dh) {
        // Cut vertically first: the free part to the right spans the node's full height.
        first = makeNode(nx, ny, insertWidth, nh);
        second = makeNode(nx + insertWidth, ny, nw - insertWidth, nh);
        itemNode = makeNode(nx, ny, insertWidth, insertHeight, bitmap, key);
        first->right = makeNode(nx, ny + insertHeight, insertWidth, nh - insertHeight);
    } else {
        // Cut horizontally first: the free part below spans the node's full width.
        first = makeNode(nx, ny, nw, insertHeight);
        second = makeNode(nx, ny + insertHeight, nw, nh - insertHeight);
        itemNode = makeNode(nx, ny, insertWidth, insertHeight, bitmap, key);
        first->right = makeNode(nx + insertWidth, ny, nw - insertWidth, insertHeight);
    }
    // The found node becomes an inner node. The item node covers the gutter too, but copyItem
    // copies only the bitmap's own rectangle, so the gutter keeps whatever the atlas bitmap held
    // there.
    first->left = itemNode;
    node->left = first;
    node->right = second;

    copyItem(itemNode);
    nodes[key] = itemNode;
    return itemNode;
}

void Atlas::copyItem(const NodePtr& node) {
    const native::BitmapDataPtr& item = node->item;
    atlasBitmapData->copyPixels(item, *item->get_rect(), *node->point, nullptr, nullptr, true);
}

void Atlas::resize(int width, int height) {
    // An atlas made from a bitmap is that bitmap: there is nothing to re-pack, and its pixels belong to the
    // bitmap cache.
    if (_fromBitmapData || !root) return;
    // The root rectangle is resized first because rebuildAtlas clears through get_width and
    // get_height, which read it.
    root->rect->width = width;
    root->rect->height = height;
    if (atlasBitmapData) atlasBitmapData->dispose();
    atlasBitmapData = std::make_shared<native::BitmapData>(width, height, true, 0);
    // The tile sheet draws from the atlas bitmap, so the new bitmap needs a record of its own.
    if (_tileSheetData) TileSheetData::removeTileSheet(_tileSheetData);
    _tileSheetData = createTileSheetData(atlasBitmapData);
    // Items that the new size cannot hold fail to insert and drop out of nodes.
    rebuildAtlas();
}

void Atlas::redrawAll() {
    if (!atlasBitmapData) return;
    // Clears everything and copies each item back to its current place; nothing is re-packed.
    atlasBitmapData->fillRect(*atlasBitmapData->get_rect(), 0);
    for (const auto& [key, node] : nodes)
        if (node && node->item) copyItem(node);
}

void Atlas::redrawNode(const NodePtr& node) {
    // Skips nodes whose key is not in this atlas, and the root of a wrapped bitmap, whose item is
    // the atlas bitmap itself.
    if (!node || !atlasBitmapData || !hasNodeWithName(node->key) || node->item == atlasBitmapData) return;
    atlasBitmapData->fillRect(*node->rect, 0);
    copyItem(node);
}

void Atlas::rebuildAtlas() {
    // Re-packing an atlas made from a bitmap would clear the bitmap it was given.
    if (_fromBitmapData) return;
    // The items are queued before clear, which empties nodes, and are then re-inserted largest
    // first into the fresh root.
    createQueue();
    for (const auto& [key, node] : nodes) addToQueue(node->item, key);
    clear();
    generateAtlasFromQueue();
}

TileSheetDataPtr Atlas::createTileSheetData(const native::BitmapDataPtr& bitmap) {
    return TileSheetData::addTileSheet(bitmap);
}
