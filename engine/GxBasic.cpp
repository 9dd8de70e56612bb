/*
 * Implements the base object's atlas binding, its tween list and its life-cycle defaults.
 * updateAtlasInfo, and set_atlas when it binds, end in updateFrameData, which subclasses override
 * to pick their tiles from the bound node. Tweens form a doubly linked list headed by _tween:
 * addTween pushes at the front, removeTween unlinks from any place, updateTweens walks from the
 * head, and the destructor detaches whatever is left. draw and preUpdate only raise the static
 * counts, and destroy drops the atlas binding and, with autoClear, the tweens.
 */
#include "engine/GxBasic.h"

#include "engine/GxG.h"
#include "engine/GxState.h"
#include "engine/system/layer/Atlas.h"
#include "engine/tweens/GxTween.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"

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

std::shared_ptr<Atlas> GxBasic::getAtlas() {
    // A missing key is looked up as the literal "null", so every object without a graphic asks for
    // the same entry; without a current state, GxState's cache is asked instead.
    const std::string key = _bitmapDataKey.value_or("null");
    auto state = GxG::get_state();
    return state ? state->getAtlasFor(key) : GxState::cachedAtlasFor(key);
}

void GxBasic::updateAtlasInfo(bool updateAtlas) {
    const std::string key = _bitmapDataKey.value_or("null");
    // First binding: take the key's own atlas and its node there; either may come back null.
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
    // This runs on every path, even when _node ended up null, so an override must handle a missing
    // node, as GxBackdrop's does by returning early.
    updateFrameData();
}

std::shared_ptr<Atlas> GxBasic::set_atlas(const std::shared_ptr<Atlas>& value) {
    // The same atlas, null included, changes nothing; a null value clears the binding without
    // calling updateFrameData.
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
    // The walk holds its own reference, so the tween being updated stays alive even if its update
    // or finish removes it from the list.
    std::shared_ptr<GxTween> tween = _tween;
    while (tween) {
        GxTween* t = tween.get();
        if (!t->active) {
            tween = t->_next;
            continue;
        }
        // A one-shot tween leaves the list in its finish and its links are cleared, so the next link is read
        // before it runs; one that stays attached gives its current next (a neighbour removed meanwhile is skipped).
        std::shared_ptr<GxTween> next = t->_next;
        t->update();
        if (t->_finish) t->finish();
        // With A, B, C attached, if A's update removes B, A's _next becomes C and the walk goes on
        // to C, not to the detached B; if A's finish detached A itself, the B read earlier is
        // used.
        if (t->_parent == this && t->_next != next) next = t->_next;
        tween = std::move(next);
    }
}

void GxBasic::clearTweens(bool destroy) {
    std::shared_ptr<GxTween> tween = _tween;
    while (tween) {
        // The next link is read before removal, because removeTween clears the tween's links.
        std::shared_ptr<GxTween> next = tween->_next;
        removeTween(tween, destroy);
        tween = std::move(next);
    }
}

std::shared_ptr<GxTween> GxBasic::removeTween(const std::shared_ptr<GxTween>& tween, bool destroy) {
    // A tween that is already detached has a null _parent, so removing it twice throws as well.
    if (!tween || tween->_parent != this) throw rt::Exception("Core object does not contain GxTween.");
    // A copy: the argument may be one of the links rewritten below.
    std::shared_ptr<GxTween> t = tween;
    // The follower's back link is fixed before _next is moved out; the forward link owns the
    // tween, _prev is a raw back pointer, and a null _prev means the tween is the head.
    GxTween* prev = t->_prev;
    if (t->_next) t->_next->_prev = prev;
    if (prev)
        prev->_next = std::move(t->_next);
    else
        _tween = std::move(t->_next);
    t->_next = nullptr;
    t->_prev = nullptr;
    t->_parent = nullptr;
    // destroy runs on the detached tween, and it is deactivated afterwards so a removed tween
    // never stays active.
    if (destroy) t->destroy();
    t->active = false;
    return t;
}

std::shared_ptr<GxTween> GxBasic::addTween(const std::shared_ptr<GxTween>& tween, bool start) {
    if (!tween) throw rt::Exception("Cannot add a null GxTween.");
    // A tween belongs to one object at a time; it must be removed before it is added elsewhere.
    if (tween->_parent) throw rt::Exception("Cannot add a GxTween object more than once.");
    std::shared_ptr<GxTween> t = tween;
    t->_parent = this;
    // It is pushed at the front, so the newest tween is updated first on each step.
    t->_next = _tween;
    if (_tween) _tween->_prev = t.get();
    _tween = t;
    // It starts only once linked, so a start that looks at its parent already finds it.
    if (start) t->start();
    return t;
}

GxBasic::~GxBasic() {
    // Tweens still attached (or held elsewhere) must not point back at this object.
    std::shared_ptr<GxTween> tween = std::move(_tween);
    while (tween) {
        std::shared_ptr<GxTween> next = std::move(tween->_next);
        tween->_prev = nullptr;
        if (tween->_parent == this) tween->_parent = nullptr;
        tween = std::move(next);
    }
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
        // It counts once per camera, whether or not debug drawing is on.
        ++_VISIBLECOUNT;
        if (GxG::visualDebug && !ignoreDrawDebug) drawDebug((*cameras)[i]);
    }
}

void GxBasic::preUpdate() { ++_ACTIVECOUNT; }

void GxBasic::destroy() {
    // Without autoClear the tweens stay attached through destroy, and the destructor still
    // detaches them later.
    if (autoClear && _tween) {
        clearTweens(true);
        _tween = nullptr;
    }
    _node = nullptr;
    _atlas = nullptr;
    _framesData = nullptr;
    // With the key cleared, a later updateAtlasInfo asks for the "null" key's atlas.
    _bitmapDataKey = std::nullopt;
}

std::string GxBasic::toString() const {
    const rt::ClassInfo* info = classInfo();
    // Falls back to the base name when the object has no registered class.
    return info ? info->shortName() : "GxBasic";
}
