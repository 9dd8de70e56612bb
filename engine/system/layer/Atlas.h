#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/system/layer/Node.h"
#include "engine/system/layer/TileSheetData.h"
#include "platform/display/BitmapData.h"
#include "runtime/Object.h"

class Atlas;
using AtlasPtr = std::shared_ptr<Atlas>;

// A texture atlas: one bitmap, a packing tree of nodes saying where each source bitmap sits in it, and the tile
// sheet through which every quad cut from it is drawn. An atlas is either made from a bitmap (the bitmap itself is
// the atlas, its root holds it under the atlas's name) or made empty with a size, and then source bitmaps are
// packed into it by a guillotine packer, each with a gutter of borderX / borderY transparent pixels to its right
// and below. Every atlas is registered by name in a global cache that state switches and game resets empty.
//
// Made through Atlas::create (the cache and the nodes keep references to the atlas, which a constructor cannot
// hand out).
class Atlas : public rt::Object {
    struct Private {};

public:
    // One bitmap waiting to be packed.
    struct QueueEntry {
        native::BitmapDataPtr bmd;
        std::string keyStr;
    };

    // Without a bitmap: an empty transparent atlas of width x height. With one: width and height are ignored and
    // the bitmap is the atlas. Either way the atlas replaces any cached atlas of the same name.
    static AtlasPtr create(const std::string& name, int width, int height, int borderX = 1, int borderY = 1,
                           const native::BitmapDataPtr& bitmap = nullptr);
    Atlas(Private, const std::string& name, int borderX, int borderY);

    std::optional<std::vector<QueueEntry>> tempStorage;
    NodePtr root;
    std::string name;
    std::map<std::string, NodePtr> nodes;
    native::BitmapDataPtr atlasBitmapData;
    int borderX = 1;
    int borderY = 1;
    TileSheetDataPtr _tileSheetData;
    bool _fromBitmapData = false;  // the atlas bitmap was handed in: not ours to dispose

    inline static std::map<std::string, AtlasPtr> _atlasCache;

    static bool isExists(const std::string& key);
    // The key itself when free, else the key followed by the first free number 1, 2, 3, ...
    static std::string getUniqueKey(const std::string& key);
    // The cached atlas of the key (unless unique), else a new atlas made from the bitmap.
    static AtlasPtr getAtlas(const std::string& key, const native::BitmapDataPtr& bitmap, bool unique = false);
    static void removeAtlas(const AtlasPtr& atlas, bool destroy = false);
    static void clearAtlasCache();

    virtual NodePtr findNodeToInsert(int insertWidth, int insertHeight);
    virtual void deleteSubtree(const NodePtr& node);
    virtual AtlasPtr clone(const std::string& newName);
    virtual NodePtr clearAndFillWith(const native::BitmapDataPtr& bitmap);
    virtual void clear();
    virtual void destroy();
    virtual void generateAtlasFromQueue();
    virtual Atlas& addToQueue(const native::BitmapDataPtr& bitmap, const std::string& key);
    virtual Atlas& createQueue();
    virtual int bitmapSorter(const native::BitmapDataPtr& a, const native::BitmapDataPtr& b) const;
    virtual int indexOf(const std::vector<native::BitmapDataPtr>& bitmaps, const native::BitmapDataPtr& bitmap) const;
    virtual bool addNodes(const std::vector<native::BitmapDataPtr>& bitmaps, const std::vector<std::string>& keys);
    virtual NodePtr getNodeByBitmap(const native::BitmapDataPtr& bitmap) const;
    virtual NodePtr getNodeByKey(const std::string& key) const;
    virtual bool hasNodeWithName(const std::string& nodeName) const;
    virtual int get_height() const;
    virtual int get_width() const;
    // Packs the bitmap under the key; the node that holds it (an existing node of the key is returned unchanged),
    // or null when it does not fit.
    virtual NodePtr addNode(const native::BitmapDataPtr& bitmap, const std::string& key);
    virtual void resize(int width, int height);
    virtual void redrawAll();
    virtual void redrawNode(const NodePtr& node);
    virtual void rebuildAtlas();
    virtual TileSheetDataPtr createTileSheetData(const native::BitmapDataPtr& bitmap);

private:
    AtlasPtr self() { return std::static_pointer_cast<Atlas>(shared_from_this()); }
    NodePtr makeNode(double x, double y, double width, double height, const native::BitmapDataPtr& item = nullptr,
                     const std::string& key = "");
    void copyItem(const NodePtr& node);
};
