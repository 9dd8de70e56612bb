/*
 * A sub-state draws its full-screen background sprite before its own group, and keeps its
 * background colour in one pixel of that sprite's bitmap. It closes by asking its parent, through
 * the weak link, to run the close handler, and only when the parent still holds this very
 * sub-state. destroy drops that link and the callback after the group is destroyed.
 */
#include "engine/GxSubState.h"

#include "engine/system/BGSprite.h"
#include "runtime/ClassInfo.h"

RT_CLASS(GxSubState, GxState, "engine.GxSubState") {
    c.field("closeCallback", &GxSubState::closeCallback).method("close", &GxSubState::close);
}

GxSubState::GxSubState() {
    _bgSprite = BGSprite::make();
    _bgColor = 0;
}

void GxSubState::draw() {
    _bgSprite->draw();
    GxState::draw();
}

void GxSubState::destroy() {
    GxState::destroy();
    _parentState.reset();
    closeCallback = nullptr;
}

int GxSubState::set_bgColor(int Color) {
    _bgColor = Color;
    // The pixel is written into the cached bitmap, then copied into the atlas again.
    if (auto pixels = _bgSprite->get_pixels()) {
        pixels->setPixel32(0, 0, Color);
        if (_bgSprite->_atlas) _bgSprite->updateAtlasInfo(true);
    }
    return Color;
}

void GxSubState::close() {
    auto parent = _parentState.lock();
    if (parent && parent->_subState.get() == this) parent->subStateCloseHandler();
}
