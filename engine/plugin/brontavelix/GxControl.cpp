/*
 * Keeps a static registry of keyboard movement handlers and drives them. create adds each new
 * handler to members and may also store it as one of four player references. start and stop toggle
 * enabled, and draw updates the enabled handlers each frame.
 */
#include "engine/plugin/brontavelix/GxControl.h"

#include "runtime/ClassInfo.h"

// Only the player references, remove and clear are reachable by name.
RT_CLASS(GxControl, GxBasic, "engine.plugin.brontavelix.GxControl") {
    c.staticField("player1", &GxControl::player1)
        .staticField("player2", &GxControl::player2)
        .staticField("player3", &GxControl::player3)
        .staticField("player4", &GxControl::player4)
        .staticMethod("remove", &GxControl::remove)
        .staticMethod("clear", &GxControl::clear);
}

GxControlHandlerPtr GxControl::create(const GxSpritePtr& Source, int MovementType, int StoppingType, int Player,
                                      bool UpdateFacing, bool EnableArrowKeys) {
    auto handler =
        std::make_shared<GxControlHandler>(Source, MovementType, StoppingType, UpdateFacing, EnableArrowKeys);
    // The handler is its own key, so each call to create adds a distinct entry.
    members.set(handler, handler);
    switch (Player) {
        case 1:
            player1 = handler;
            break;
        case 2:
            player2 = handler;
            break;
        case 3:
            player3 = handler;
            break;
        case 4:
            player4 = handler;
            break;
        default:
            break;
    }
    return handler;
}

// A null handler gives false without touching members.
bool GxControl::remove(const GxControlHandlerPtr& Source) { return Source && members.remove(Source); }

void GxControl::clear() { members.clear(); }

void GxControl::setEnabled(const GxControlHandlerPtr& Source, bool Enabled) {
    // A null argument applies the setting to every member.
    if (!Source) {
        for (const GxControlHandlerPtr& handler : members.values()) handler->enabled = Enabled;
        return;
    }
    if (GxControlHandlerPtr member = members.get(Source)) member->enabled = Enabled;
}

void GxControl::start(const GxControlHandlerPtr& Source) { setEnabled(Source, true); }

void GxControl::stop(const GxControlHandlerPtr& Source) { setEnabled(Source, false); }

void GxControl::draw() {
    for (const GxControlHandlerPtr& handler : members.values())
        if (handler->enabled) handler->update();
}

void GxControl::destroy() {
    clear();
    GxBasic::destroy();
}
