#include "engine/GxState.h"

#include "engine/GxG.h"
#include "engine/GxSubState.h"
#include "engine/system/layer/Atlas.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"

RT_CLASS(GxState, GxGroup, "engine.GxState") {
    c.field("_bgColor", &GxState::_bgColor)
        .field("_subState", &GxState::_subState)
        .field("persistantDraw", &GxState::persistantDraw)
        .field("persistantUpdate", &GxState::persistantUpdate)
        .property("subState", &GxState::get_subState)
        .property("bgColor", &GxState::get_bgColor, &GxState::set_bgColor)
        .method("onFocus", &GxState::onFocus)
        .method("onFocusLost", &GxState::onFocusLost)
        .method("closeSubState", &GxState::closeSubState)
        .method("tryUpdate", &GxState::tryUpdate)
        .method("create", &GxState::create);
}

GxState::GxState() : _bgColor(GxG::get_bgColor()) {}

void GxState::tryUpdate() {
    if (persistantUpdate || !_subState) update();
    if (GxSubStatePtr sub = _subState) sub->tryUpdate();
}

void GxState::draw() {
    if (persistantDraw || !_subState) GxGroup::draw();
    if (GxSubStatePtr sub = _subState) sub->draw();
}

void GxState::setSubState(const GxSubStatePtr& requestedState, std::function<void()> closeCallback) {
    if (requestedState == _subState) return;
    // Close what is open. A close callback may itself open a sub-state: that one is closed too unless it is the
    // one requested here, which is then already open and created.
    while (GxSubStatePtr open = _subState) {
        if (open == requestedState) return;
        open->close();
        if (_subState == open) _subState = nullptr;  // not ours to close (no parent link): just let go of it
    }
    _subState = requestedState;
    if (!requestedState) return;
    requestedState->_parentState = std::static_pointer_cast<GxState>(shared_from_this());
    requestedState->closeCallback = std::move(closeCallback);
    if (!persistantUpdate) GxG::resetInput();
    requestedState->create();
}

void GxState::closeSubState() { setSubState(nullptr); }

void GxState::subStateCloseHandler() {
    // The closed sub-state is detached before its callback runs, so a callback that opens another sub-state does
    // not close this one again (and again).
    GxSubStatePtr closed = std::move(_subState);
    _subState = nullptr;
    if (!closed) return;
    std::function<void()> callback = closed->closeCallback;
    if (callback) callback();
    closed->destroy();
}

void GxState::destroy() {
    if (_subState) closeSubState();
    GxGroup::destroy();
}

int GxState::set_bgColor(int Color) { return GxG::set_bgColor(Color); }

int GxState::get_bgColor() { return GxG::get_bgColor(); }

std::shared_ptr<Atlas> GxState::getAtlasFor(const std::string& key) { return cachedAtlasFor(key); }

std::shared_ptr<Atlas> GxState::cachedAtlasFor(const std::string& key) {
    auto it = GxG::_cache.find(key);
    if (it == GxG::_cache.end() || !it->second)
        throw rt::Exception("There isn't bitmapdata in cache with key: " + key);
    return Atlas::getAtlas(key, it->second);
}

std::shared_ptr<Atlas> GxState::createAtlas(const std::string& atlasName, int atlasWidth, int atlasHeight) {
    return Atlas::create(Atlas::getUniqueKey(atlasName), atlasWidth, atlasHeight);
}

void GxState::removeAtlas(const std::shared_ptr<Atlas>& atlas, bool destroy) { Atlas::removeAtlas(atlas, destroy); }
