#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Object.h"

class Atlas;
class Node;
class GxSpriteFrames;
class GxCamera;
class GxTween;

class GxBasic;
using GxBasicPtr = std::shared_ptr<GxBasic>;
// A camera list shared by reference: an object whose `cameras` is null takes the global list object itself on its
// first draw and follows it from then on (GxG::cameras is emptied and refilled in place, never replaced).
using GxCameraList = std::vector<std::shared_ptr<GxCamera>>;
using GxCameraListPtr = std::shared_ptr<GxCameraList>;

// Root of everything a state or group holds (and of cameras, sound objects and plug-ins): the life-cycle flags the
// update and draw loops test, an ID, the cameras to draw to, an intrusive list of attached tweens and the binding
// of the object's bitmap to a node of a texture atlas.
//
// The tween list is threaded through the tweens' own links: the object holds the head, each tween its `_next`;
// a tween's `_parent` and `_prev` do not own, so an object that goes away detaches whatever is still attached.
//
// Objects are always held by std::shared_ptr.
class GxBasic : public rt::Object {
public:
    GxBasic() = default;
    GxBasic(const GxBasic&) = delete;
    GxBasic& operator=(const GxBasic&) = delete;
    ~GxBasic() override;

    std::shared_ptr<Node> _node;                // node of _atlas holding the graphic
    std::shared_ptr<Atlas> _atlas;              // atlas holding the graphic
    std::shared_ptr<GxSpriteFrames> _framesData;
    std::optional<std::string> _bitmapDataKey;  // bitmap-cache key of the graphic
    std::shared_ptr<GxTween> _tween;            // head of the attached tween list

    bool autoClear = true;          // destroy also removes and destroys the attached tweens
    bool ignoreDrawDebug = false;
    GxCameraListPtr cameras;        // null: all cameras
    bool alive = true;
    bool visible = true;
    bool active = true;
    bool exists = true;
    int ID = -1;

    // Objects that ran preUpdate in the current step, and camera draws in the current frame.
    inline static int _ACTIVECOUNT = 0;
    inline static int _VISIBLECOUNT = 0;

    virtual void updateFrameData() {}
    virtual std::shared_ptr<Atlas> getAtlas();
    virtual void updateAtlasInfo(bool updateAtlas = false);
    virtual std::optional<std::string> get_bitmapDataKey() const { return _bitmapDataKey; }
    virtual std::shared_ptr<Atlas> set_atlas(const std::shared_ptr<Atlas>& value);
    virtual std::shared_ptr<Atlas> get_atlas() const { return _atlas; }
    virtual bool get_hasTween() const { return _tween != nullptr; }
    virtual void updateTweens();
    virtual void clearTweens(bool destroy = false);
    virtual std::shared_ptr<GxTween> removeTween(const std::shared_ptr<GxTween>& tween, bool destroy = false);
    virtual std::shared_ptr<GxTween> addTween(const std::shared_ptr<GxTween>& tween, bool start = false);
    virtual void revive();
    virtual void kill();
    virtual void drawDebug(const std::shared_ptr<GxCamera>& /*camera*/) {}
    virtual void draw();
    virtual void postUpdate() {}
    virtual void update() {}
    virtual void preUpdate();
    virtual void destroy();

    // The class's short name (the last segment of its dotted name); plug-ins are told apart by it.
    std::string toString() const override;

private:
    // Binds the graphic's node in the atlas, packing the cached bitmap into it when it lacks the key; null with
    // nothing changed when the bitmap is not cached or does not fit.
    std::shared_ptr<Atlas> bindAtlasNode(const std::shared_ptr<Atlas>& value);
};
