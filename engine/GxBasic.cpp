#include "engine/GxBasic.h"

#include "engine/GxG.h"
#include "engine/GxState.h"
#include "engine/system/layer/Atlas.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "runtime/Reflect.h"

RT_CLASS(GxBasic, void, "engine.GxBasic") {
    c.field("_bitmapDataKey", &GxBasic::_bitmapDataKey)
        .field("_tween", &GxBasic::_tween)
        .field("autoClear", &GxBasic::autoClear)
        .field("ignoreDrawDebug", &GxBasic::ignoreDrawDebug)
        .field("alive", &GxBasic::alive)
        .field("visible", &GxBasic::visible)
        .field("active", &GxBasic::active)
        .field("exists", &GxBasic::exists)
        .field("ID", &GxBasic::ID)
        .property("bitmapDataKey", &GxBasic::get_bitmapDataKey)
        .property("hasTween", &GxBasic::get_hasTween)
        .method("updateFrameData", &GxBasic::updateFrameData)
        .method("updateAtlasInfo", &GxBasic::updateAtlasInfo)
        .method("updateTweens", &GxBasic::updateTweens)
        .method("clearTweens", &GxBasic::clearTweens)
        .method("removeTween", &GxBasic::removeTween)
        .method("addTween", &GxBasic::addTween)
        .method("revive", &GxBasic::revive)
        .method("kill", &GxBasic::kill)
        .method("draw", &GxBasic::draw)
        .method("postUpdate", &GxBasic::postUpdate)
        .method("update", &GxBasic::update)
        .method("preUpdate", &GxBasic::preUpdate)
        .method("destroy", &GxBasic::destroy);
}

namespace {
// The tween list is threaded through fields of the tweens, reached by name.
rt::ObjectPtr link(const rt::ObjectPtr& tween, const char* name) {
    return rt::Reflect::field(rt::Dynamic(tween), name).asObject();
}
void setLink(const rt::ObjectPtr& tween, const char* name, const rt::Dynamic& value) {
    rt::Reflect::setField(rt::Dynamic(tween), name, value);
}
bool flag(const rt::ObjectPtr& tween, const char* name) { return rt::Reflect::field(rt::Dynamic(tween), name).asBool(); }
void call(const rt::ObjectPtr& tween, const char* name) { rt::Reflect::callMethod(rt::Dynamic(tween), name); }
}  // namespace

std::shared_ptr<Atlas> GxBasic::getAtlas() {
    const std::string key = _bitmapDataKey.value_or("null");
    auto state = GxG::get_state();
    return state ? state->getAtlasFor(key) : GxState::cachedAtlasFor(key);
}

void GxBasic::updateAtlasInfo(bool updateAtlas) {
    const std::string key = _bitmapDataKey.value_or("null");
    if (!_atlas) {
        _atlas = getAtlas();
        _node = _atlas ? _atlas->getNodeByKey(key) : nullptr;
    } else if (_atlas->hasNodeWithName(key)) {
        if (updateAtlas) _atlas->redrawNode(_node);
    } else {
        // The atlas lacks the graphic (or was destroyed by a state switch): pack it in, or fall back to the atlas
        // made from the graphic itself when it does not fit.
        auto it = GxG::_cache.find(key);
        _node = it != GxG::_cache.end() && it->second ? _atlas->addNode(it->second, key) : nullptr;
        if (!_node) {
            _atlas = getAtlas();
            _node = _atlas ? _atlas->getNodeByKey(key) : nullptr;
        }
    }
    updateFrameData();
}

std::shared_ptr<Atlas> GxBasic::set_atlas(const std::shared_ptr<Atlas>& value) {
    if (value == _atlas) return value;
    if (!value) {
        _atlas = nullptr;
        _node = nullptr;
        _framesData = nullptr;
        return nullptr;
    }
    if (!_bitmapDataKey) {
        updateFrameData();
        return value;
    }
    return bindAtlasNode(value);
}

std::shared_ptr<Atlas> GxBasic::bindAtlasNode(const std::shared_ptr<Atlas>& value) {
    const std::string& key = *_bitmapDataKey;
    if (!value->hasNodeWithName(key)) {
        auto it = GxG::_cache.find(key);
        if (it == GxG::_cache.end() || !it->second || !value->addNode(it->second, key)) return nullptr;
    }
    _atlas = value;
    _node = value->getNodeByKey(key);
    updateFrameData();
    return value;
}

void GxBasic::updateTweens() {
    rt::ObjectPtr tween = _tween;
    while (tween) {
        // A one-shot tween leaves the list in its finish and its links are cleared, so the next link is read
        // before it runs; one that stays attached gives its current next (a neighbour removed meanwhile is skipped).
        rt::ObjectPtr next = link(tween, "_next");
        if (flag(tween, "active")) {
            call(tween, "update");
            if (flag(tween, "_finish")) call(tween, "finish");
        }
        if (link(tween, "_parent").get() == this) next = link(tween, "_next");
        tween = std::move(next);
    }
}

void GxBasic::clearTweens(bool destroy) {
    rt::ObjectPtr tween = _tween;
    while (tween) {
        rt::ObjectPtr next = link(tween, "_next");
        removeTween(tween, destroy);
        tween = std::move(next);
    }
}

rt::ObjectPtr GxBasic::removeTween(const rt::ObjectPtr& tween, bool destroy) {
    if (!tween || link(tween, "_parent").get() != this) throw rt::Exception("Core object does not contain GxTween.");
    rt::ObjectPtr prev = link(tween, "_prev");
    rt::ObjectPtr next = link(tween, "_next");
    if (next) setLink(next, "_prev", prev);
    if (prev)
        setLink(prev, "_next", next);
    else
        _tween = next;
    setLink(tween, "_prev", nullptr);
    setLink(tween, "_next", nullptr);
    setLink(tween, "_parent", nullptr);
    if (destroy) call(tween, "destroy");
    setLink(tween, "active", false);
    return tween;
}

rt::ObjectPtr GxBasic::addTween(const rt::ObjectPtr& tween, bool start) {
    if (!tween) throw rt::Exception("Cannot add a null GxTween.");
    if (link(tween, "_parent")) throw rt::Exception("Cannot add a GxTween object more than once.");
    setLink(tween, "_parent", shared_from_this());
    setLink(tween, "_next", _tween);
    if (_tween) setLink(_tween, "_prev", tween);
    _tween = tween;
    if (start) call(tween, "start");
    return tween;
}

void GxBasic::revive() {
    alive = true;
    exists = true;
}

void GxBasic::kill() {
    alive = false;
    exists = false;
}

void GxBasic::draw() {
    if (!cameras) cameras = GxG::cameras;
    if (!cameras) return;
    const std::size_t count = cameras->size();
    for (std::size_t i = 0; i < count && i < cameras->size(); ++i) {
        ++_VISIBLECOUNT;
        if (GxG::visualDebug && !ignoreDrawDebug) drawDebug((*cameras)[i]);
    }
}

void GxBasic::preUpdate() { ++_ACTIVECOUNT; }

void GxBasic::destroy() {
    if (autoClear && _tween) {
        clearTweens(true);
        _tween = nullptr;
    }
    _node = nullptr;
    _atlas = nullptr;
    _framesData = nullptr;
    _bitmapDataKey = std::nullopt;
}

std::string GxBasic::toString() const {
    const rt::ClassInfo* info = classInfo();
    return info ? info->shortName() : "GxBasic";
}
