#pragma once
#include <memory>

#include "engine/GxBasic.h"
#include "engine/plugin/brontavelix/GxControlHandler.h"
#include "platform/system/ObjectHash.h"

// The plug-in that owns the keyboard movement controllers: its statics create handlers for up to four numbered
// players (or any number of unnumbered ones), remove, pause and resume them, and each frame its draw updates every
// enabled handler, after the state's update. Handlers outlive state switches until removed or cleared.
class GxControl : public GxBasic {
public:
    inline static GxControlHandlerPtr player1;
    inline static GxControlHandlerPtr player2;
    inline static GxControlHandlerPtr player3;
    inline static GxControlHandlerPtr player4;
    // Every handler the plug-in updates, keyed by itself, in the order they were created.
    inline static native::ObjectHash<GxControlHandler, GxControlHandlerPtr> members;

    // A new handler in members; players 1 to 4 are also kept in player1 to player4 (an earlier one of that number
    // stays a member), any other number gives an unnumbered handler.
    static GxControlHandlerPtr create(const GxSpritePtr& Source, int MovementType, int StoppingType, int Player = 1,
                                      bool UpdateFacing = false, bool EnableArrowKeys = true);
    // False when the handler is not a member. The player references stay.
    static bool remove(const GxControlHandlerPtr& Source);
    // Empties members; the player references stay.
    static void clear();
    // Enables (start) or pauses (stop) the given member, or every member without an argument; a handler that is not
    // a member is left alone.
    static void start(const GxControlHandlerPtr& Source = nullptr);
    static void stop(const GxControlHandlerPtr& Source = nullptr);

    // Updates every enabled member, in the order they were added.
    void draw() override;
    void destroy() override;

private:
    static void setEnabled(const GxControlHandlerPtr& Source, bool Enabled);
};
