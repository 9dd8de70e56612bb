/*
 * Tracks per-key state in a vector indexed by key code, with a name-to-code map for lookups by
 * name. A slot's current value is 2 when just pressed, 1 while held, -1 when just released and 0
 * when up. update ages 2 to 1 and -1 to 0 once a value has lasted through one update. The pressed
 * state by name is a separate boolean kept in a reflected or dynamic field named after the key.
 * record and playback turn the nonzero slots into code-value pairs and back.
 */
#include "engine/system/input/GxInputStates.h"

#include "runtime/ClassInfo.h"

RT_CLASS(GxInputStates, void, "engine.system.input.GxInputStates") {
    c.field("_total", &GxInputStates::_total)
        .method("addKey", &GxInputStates::addKey)
        .method("any", &GxInputStates::any)
        .method("getKeyCode", &GxInputStates::getKeyCode)
        .method("justReleased", &GxInputStates::justReleased)
        .method("justPressed", &GxInputStates::justPressed)
        .method("pressed", &GxInputStates::pressed)
        .method("reset", &GxInputStates::reset)
        .method("update", &GxInputStates::update);
}

// Slots exist for codes 0 to _total minus 1 and stay empty until addKey fills them.
GxInputStates::GxInputStates() { _map.resize(static_cast<std::size_t>(_total)); }

void GxInputStates::destroy() {
    _map.clear();
    _lookup.clear();
}

void GxInputStates::addKey(const std::string& name, int code) {
    _lookup[name] = code;
    // A code outside the slot range is still mapped by name but gets no slot; a repeated code
    // replaces the slot, and a repeated name replaces the mapping.
    if (code >= 0 && code < static_cast<int>(_map.size())) _map[code] = std::make_shared<GxMapObject>(name, 0, 0);
}

GxMapObjectPtr GxInputStates::slot(int code) const {
    // An out-of-range code gives null, and every caller skips null slots.
    if (code < 0 || code >= static_cast<int>(_map.size())) return nullptr;
    return _map[code];
}

std::vector<GxMapObjectPtr> GxInputStates::getIsDown() const {
    std::vector<GxMapObjectPtr> down;
    for (int i = 0; i < _total; ++i)
        if (auto entry = slot(i); entry && entry->current > 0) down.push_back(entry);
    return down;
}

bool GxInputStates::any() const {
    for (int i = 0; i < _total; ++i)
        if (auto entry = slot(i); entry && entry->current > 0) return true;
    return false;
}

int GxInputStates::getKeyCode(const std::string& name) const {
    auto it = _lookup.find(name);
    // An unknown name gives code 0, so justPressed and justReleased for it read the slot at code
    // 0.
    return it == _lookup.end() ? 0 : it->second;
}

void GxInputStates::playback(const std::vector<CodeValuePairPtr>& Record) {
    for (const CodeValuePairPtr& pair : Record) {
        if (!pair) continue;
        auto entry = slot(pair->code);
        if (!entry) continue;
        entry->current = pair->value;
        // Only positive values set the name's flag; zero or negative values leave it as it was.
        if (pair->value > 0) setFlag(entry->name, true);
    }
}

std::optional<std::vector<CodeValuePairPtr>> GxInputStates::record() const {
    // Returns no list at all, rather than an empty one, when every slot is 0.
    std::optional<std::vector<CodeValuePairPtr>> pairs;
    for (int i = 0; i < _total; ++i) {
        auto entry = slot(i);
        if (!entry || entry->current == 0) continue;
        if (!pairs) pairs.emplace();
        pairs->push_back(std::make_shared<CodeValuePair>(i, entry->current));
    }
    return pairs;
}

bool GxInputStates::justReleased(const std::string& name) const {
    auto entry = slot(getKeyCode(name));
    return entry && entry->current == -1;
}

bool GxInputStates::justPressed(const std::string& name) const {
    auto entry = slot(getKeyCode(name));
    return entry && entry->current == 2;
}

bool GxInputStates::pressed(const std::string& name) const { return getFlag(name); }

void GxInputStates::reset() {
    for (int i = 0; i < _total; ++i) {
        auto entry = slot(i);
        if (!entry) continue;
        setFlag(entry->name, false);
        entry->current = 0;
        entry->last = 0;
    }
}

// A value ages only after one update has seen it: pressing gives current 2, the next update copies
// it to last, and the one after turns it to 1; -1 falls to 0 the same way.
void GxInputStates::age(int& current, int& last) {
    if (last == -1 && current == -1)
        current = 0;
    else if (last == 2 && current == 2)
        current = 1;
    last = current;
}

void GxInputStates::update() {
    for (int i = 0; i < _total; ++i)
        if (auto entry = slot(i)) age(entry->current, entry->last);
}

bool GxInputStates::getFlag(const std::string& name) const {
    rt::Dynamic value;
    const rt::ClassInfo* info = classInfo();
    // A registered field of the key's name wins over a dynamic field, and any value that is not a
    // boolean reads as false.
    if (const rt::FieldInfo* field = info ? info->findField(name) : nullptr)
        value = field->get(const_cast<GxInputStates&>(*this));
    else
        value = dynamicFields().get(name);
    return value.kind() == rt::Dynamic::Kind::Bool && value.asBool();
}

void GxInputStates::setFlag(const std::string& name, bool value) {
    const rt::ClassInfo* info = classInfo();
    if (const rt::FieldInfo* field = info ? info->findField(name) : nullptr) {
        // A registered field without a setter is left unchanged.
        if (field->set) field->set(*this, rt::Dynamic(value));
        return;
    }
    dynamicFields().set(name, rt::Dynamic(value));
}
