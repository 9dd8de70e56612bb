#include "engine/plugin/brontavelix/GxMouseControl.h"

#include "engine/GxG.h"
#include "engine/plugin/brontavelix/GxExtendedSprite.h"
#include "engine/plugin/brontavelix/GxMath.h"
#include "runtime/ClassInfo.h"

RT_CLASS(GxMouseControl, GxBasic, "engine.plugin.brontavelix.GxMouseControl") {
    c.staticField("dragTarget", &GxMouseControl::dragTarget)
        .staticField("isDragging", &GxMouseControl::isDragging)
        .staticField("mouseZone", &GxMouseControl::mouseZone)
        .staticField("speedX", &GxMouseControl::speedX)
        .staticField("speedY", &GxMouseControl::speedY)
        .staticMethod("addToStack", &GxMouseControl::addToStack);
}

bool GxMouseControl::isActivated() { return GxG::getPlugin(&rt::ClassInfo::slot<GxMouseControl>()) != nullptr; }

void GxMouseControl::addToStack(const GxExtendedSpritePtr& sprite) {
    if (!isActivated()) return;
    if (!GxMath::mouseInGxRect(true, mouseZone)) return;
    clickStack.push_back(sprite);
}

void GxMouseControl::onStateSwitch() { clickStack.clear(); }
