/*
 * Builds the keyboard's key table and routes the stage's key events into it. A down event sets the
 * key's state code and flag, unless the watch window is editing or a replay with cancel keys is
 * running, in which case it may cancel the replay instead. An up event is first offered to the
 * debugger toggle and the volume hot keys, then clears the code and flag unless a replay is
 * running. Aging and resetting come from GxInputStates through the IGxInput overrides.
 */
#include "engine/system/input/GxKeyboard.h"

#include <algorithm>

#include "engine/GxG.h"
#include "engine/GxGame.h"
#include "engine/system/input/GxInputs.h"
#include "runtime/ClassInfo.h"

// Each flag member is registered under its own name, so by-name access through the runtime reaches
// the same bool that game code reads.
RT_CLASS(GxKeyboard, GxInputStates, "engine.system.input.GxKeyboard") {
#define GX_KEYBOARD_FLAG_FIELD(name) c.field(#name, &GxKeyboard::name);
    GX_KEYBOARD_FLAGS(GX_KEYBOARD_FLAG_FIELD)
#undef GX_KEYBOARD_FLAG_FIELD
    c.method("onFocusLost", &GxKeyboard::onFocusLost).method("onFocus", &GxKeyboard::onFocus);
}

namespace {
// Key codes with a fixed meaning to the keyboard device.
constexpr int CODE_BACKQUOTE = 192;
constexpr int CODE_BACKSLASH = 220;
constexpr int CODE_ZERO = 48;
constexpr int CODE_NUMPAD_ZERO = 96;
constexpr int CODE_NUMPAD_MINUS = 109;
constexpr int CODE_MINUS = 189;
constexpr int CODE_NUMPAD_PLUS = 107;
constexpr int CODE_PLUS = 187;
// Volume change per hot key press: minus at volume 0.5 passes 0.4 to setVolume.
constexpr double VOLUME_STEP = 0.1;

bool isDebuggerKey(int keyCode) { return keyCode == CODE_BACKQUOTE || keyCode == CODE_BACKSLASH; }

// The game object's overlay is up and its watch window edits a value: keys belong to the edit.
bool watchWindowHasKeys(const GxGame* game) { return game && game->_debuggerUp && game->debuggerWatchEditing(); }
}  // namespace

GxKeyboard::GxKeyboard() {
    // Letters use their uppercase character value as their code, so A is 65.
    for (char letter = 'A'; letter <= 'Z'; ++letter) addKey(std::string(1, letter), letter);
    static const char* const digits[] = {"ZERO", "ONE", "TWO",   "THREE", "FOUR",
                                         "FIVE", "SIX", "SEVEN", "EIGHT", "NINE"};
    // Digits get 48 for ZERO up to 57 for NINE.
    for (int i = 0; i < 10; ++i) addKey(digits[i], 48 + i);
    static const std::pair<const char*, int> others[] = {
        {"PAGEUP", 33},     {"PAGEDOWN", 34},  {"HOME", 36},         {"END", 35},     {"INSERT", 45},
        {"ESCAPE", 27},     {"MINUS", 189},    {"PLUS", 187},        {"DELETE", 46},  {"BACKSPACE", 8},
        {"LBRACKET", 219},  {"RBRACKET", 221}, {"BACKSLASH", 220},   {"CAPSLOCK", 20}, {"SEMICOLON", 186},
        {"QUOTE", 222},     {"ENTER", 13},     {"SHIFT", 16},        {"COMMA", 188},  {"PERIOD", 190},
        {"SLASH", 191},     {"NUMPADSLASH", 191}, {"CONTROL", 17},   {"ALT", 18},     {"SPACE", 32},
        {"UP", 38},         {"DOWN", 40},      {"LEFT", 37},         {"RIGHT", 39},   {"TAB", 9},
    };
    for (const auto& [name, code] : others) addKey(name, code);

    // Each cast ignores an event of another class.
    _listeners.listen(native::KeyboardEvent::KEY_DOWN, [this](const native::EventPtr& e) {
        if (auto key = std::dynamic_pointer_cast<native::KeyboardEvent>(e)) onKeyDown(key);
    });
    _listeners.listen(native::KeyboardEvent::KEY_UP, [this](const native::EventPtr& e) {
        if (auto key = std::dynamic_pointer_cast<native::KeyboardEvent>(e)) onKeyUp(key);
    });
}

void GxKeyboard::onFocusLost() { reset(); }

void GxKeyboard::handleKeyDown(const native::KeyboardEventPtr& event) {
    // slot is null for a code outside the table or a key never registered, and such events change
    // nothing.
    auto entry = slot(event->keyCode);
    if (!entry) return;
    // A repeat while the key is held (code 1 or 2) gives 1, so justPressed is true only for the
    // first down.
    entry->current = codeAfterDown(entry->current);
    setFlag(entry->name, true);
}

void GxKeyboard::onKeyDown(const native::KeyboardEventPtr& event) {
    GxGame* game = GxG::_game;
    // While the watch window edits a value, the key belongs to the editor: no state change and no
    // replay cancel.
    if (watchWindowHasKeys(game)) return;
    const int keyCode = event->keyCode;
    // With a replay running, cancel keys set and no debugger, a down other than a debugger key
    // only checks the cancel keys; in every other case it reaches the table, even during a replay.
    if (game && game->_replaying && game->_replayCancelKeys && !game->_debugger && !isDebuggerKey(keyCode)) {
        const auto& names = *game->_replayCancelKeys;
        if (std::any_of(names.begin(), names.end(), [&](const std::string& name) {
                // ANY matches every key; any other name is looked up, and an unregistered name
                // gives 0, which matches only an event with code 0.
                return name == "ANY" || getKeyCode(name) == keyCode;
            }))
            GxInputs::cancelReplay();
        // The down is consumed whether or not it cancelled the replay.
        return;
    }
    handleKeyDown(event);
}

bool GxKeyboard::soundHotKey(int keyCode) {
    // Zero toggles mute and passes the handler 0 or the kept volume, so unmuting restores the
    // previous level.
    if (keyCode == CODE_ZERO || keyCode == CODE_NUMPAD_ZERO) {
        GxG::mute = !GxG::mute;
        if (GxG::volumeHandler) GxG::volumeHandler(GxG::mute ? 0 : GxG::volume);
    } else if (keyCode == CODE_NUMPAD_MINUS || keyCode == CODE_MINUS) {
        // Minus and plus unmute first and step by VOLUME_STEP.
        GxG::mute = false;
        GxG::setVolume(GxG::volume - VOLUME_STEP);
    } else if (keyCode == CODE_NUMPAD_PLUS || keyCode == CODE_PLUS) {
        GxG::mute = false;
        GxG::setVolume(GxG::volume + VOLUME_STEP);
    } else {
        return false;
    }
    // Reached only for the volume keys; onKeyUp calls this only when the game object is set.
    GxG::_game->showSoundTray();
    return true;
}

void GxKeyboard::onKeyUp(const native::KeyboardEventPtr& event) {
    GxGame* game = GxG::_game;
    if (watchWindowHasKeys(game)) return;
    const int keyCode = event->keyCode;
    // The engine keys act on release, and only when not on mobile.
    if (game && !GxG::mobile) {
        // A debugger key that toggled the overlay does not reach the table: the key keeps reading held.
        if (isDebuggerKey(keyCode) && game->toggleDebugger()) return;
        // Likewise a volume key keeps reading held until the next reset.
        if (game->useSoundHotKeys && soundHotKey(keyCode)) return;
    }
    // During a replay an up event never reaches the table.
    if (game && game->_replaying) return;
    auto entry = slot(keyCode);
    if (!entry) return;
    // Held (1 or 2) becomes -1 for one step; an up on a key that is already up gives 0.
    entry->current = codeAfterUp(entry->current);
    setFlag(entry->name, false);
}
