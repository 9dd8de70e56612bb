#pragma once
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/system/input/GxMapObject.h"
#include "engine/system/replay/CodeValuePair.h"
#include "runtime/DynamicObject.h"

// A key table: 256 slots indexed by key code, each empty or holding the entry of one key, and a lookup from key
// names to codes. Besides the state codes every key has a boolean flag of the same name on this object (a declared
// member of a subclass, or else a value held by name), which `pressed` reads.
//
// State codes: 2 went down since the previous update, 1 held, 0 up, -1 went up since the previous update. Events
// change a code at once; `update` ages it, so that each press and each release is new to exactly one step.
class GxInputStates : public rt::DynamicObject {
public:
    GxInputStates();

    std::unordered_map<std::string, int> _lookup;
    std::vector<GxMapObjectPtr> _map;
    int _total = 256;

    // Drops the table and the lookup; the object is not used afterwards.
    virtual void destroy();
    // Registers a key; a code outside the table sets the lookup only.
    virtual void addKey(const std::string& name, int code);
    // The entries held (code 1 or 2), in slot order.
    virtual std::vector<GxMapObjectPtr> getIsDown() const;
    virtual bool any() const;
    // 0 for a name that was never registered.
    virtual int getKeyCode(const std::string& name) const;
    // Puts recorded key states back. Pairs come from replay text, so a pair whose code names no entry is skipped.
    virtual void playback(const std::vector<CodeValuePairPtr>& Record);
    // The keys that are not up, as (code, state) pairs in slot order; nothing at all when every key is up.
    virtual std::optional<std::vector<CodeValuePairPtr>> record() const;
    virtual bool justReleased(const std::string& name) const;
    virtual bool justPressed(const std::string& name) const;
    // Reads the key's flag, not its state code.
    virtual bool pressed(const std::string& name) const;
    // Every flag false, every code and last code 0.
    virtual void reset();
    // Ages every code: a 2 or -1 found unchanged by a second update becomes 1 or 0.
    virtual void update();

    // The state code transitions shared by every device's keys and buttons.
    static int codeAfterDown(int current) { return current > 0 ? 1 : 2; }
    static int codeAfterUp(int current) { return current > 0 ? -1 : 0; }
    static void age(int& current, int& last);

    // The entry in slot `code`; null outside the table or for an empty slot.
    GxMapObjectPtr slot(int code) const;
    // The flag called `name`: a registered member when the class declares one, else a value held by name.
    bool getFlag(const std::string& name) const;
    void setFlag(const std::string& name, bool value);
};
