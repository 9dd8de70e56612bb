/*
 * Checks KeyCodeTable::keyCode, which turns an SDL layout symbol and physical scancode into one
 * integer code. Latin letters go by the character the layout types, so AZERTY's a still gives 65.
 * A symbol with no code of its own, such as a Cyrillic letter or the & on AZERTY's 1 key, falls
 * back to the key's place. Letters give their upper-case ASCII value and digits their ASCII digit,
 * so 7 gives 55. Left and right modifiers share one code, numpad keys go by place even with
 * num-lock off, and a key with no mapping gives 0.
 */
#include <gtest/gtest.h>

#include "platform/input/KeyCodeTable.h"

namespace {

// One expectation: a symbol and scancode pair, and the code it must give.
struct KeyCase {
    // A label printed when the case fails.
    const char* what;
    SDL_Keycode sym;
    SDL_Scancode scancode;
    // The expected code, 0 for a key the table leaves unmapped.
    int code;
};

// sym is what the active layout makes of the key at `scancode`.
const KeyCase cases[] = {
    {"W on QWERTY", SDLK_w, SDL_SCANCODE_W, 87},
    {"A on QWERTY", SDLK_a, SDL_SCANCODE_A, 65},
    {"AZERTY: the key typing a sits where QWERTY has Q", SDLK_a, SDL_SCANCODE_Q, 65},
    {"AZERTY: the key typing q sits where QWERTY has A", SDLK_q, SDL_SCANCODE_A, 81},
    {"AZERTY: the key typing z sits where QWERTY has W", SDLK_z, SDL_SCANCODE_W, 90},
    {"AZERTY: the key typing m sits where QWERTY has ;", SDLK_m, SDL_SCANCODE_SEMICOLON, 77},
    {"a non-Latin letter falls back to its place", 0x0444, SDL_SCANCODE_A, 65},
    {"digit", SDLK_7, SDL_SCANCODE_7, 55},
    {"zero", SDLK_0, SDL_SCANCODE_0, 48},
    {"AZERTY digit row types & on the 1 key", SDLK_AMPERSAND, SDL_SCANCODE_1, 49},
    {"back-quote", SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE, 192},
    {"German ^ on the back-quote key", SDLK_CARET, SDL_SCANCODE_GRAVE, 192},
    {"backslash", SDLK_BACKSLASH, SDL_SCANCODE_BACKSLASH, 220},
    {"semicolon", SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, 186},
    {"equals", SDLK_EQUALS, SDL_SCANCODE_EQUALS, 187},
    {"a layout's own plus key", SDLK_PLUS, SDL_SCANCODE_RIGHTBRACKET, 187},
    {"comma", SDLK_COMMA, SDL_SCANCODE_COMMA, 188},
    {"minus", SDLK_MINUS, SDL_SCANCODE_MINUS, 189},
    {"period", SDLK_PERIOD, SDL_SCANCODE_PERIOD, 190},
    {"slash", SDLK_SLASH, SDL_SCANCODE_SLASH, 191},
    {"left bracket", SDLK_LEFTBRACKET, SDL_SCANCODE_LEFTBRACKET, 219},
    {"right bracket", SDLK_RIGHTBRACKET, SDL_SCANCODE_RIGHTBRACKET, 221},
    {"quote", SDLK_QUOTE, SDL_SCANCODE_APOSTROPHE, 222},
    {"numpad 0", SDLK_KP_0, SDL_SCANCODE_KP_0, 96},
    {"numpad 5", SDLK_KP_5, SDL_SCANCODE_KP_5, 101},
    {"numpad 9", SDLK_KP_9, SDL_SCANCODE_KP_9, 105},
    {"numpad 1 with num-lock off", SDLK_END, SDL_SCANCODE_KP_1, 97},
    {"numpad multiply", SDLK_KP_MULTIPLY, SDL_SCANCODE_KP_MULTIPLY, 106},
    {"numpad plus", SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, 107},
    {"numpad minus", SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS, 109},
    {"numpad period", SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, 110},
    {"numpad slash", SDLK_KP_DIVIDE, SDL_SCANCODE_KP_DIVIDE, 111},
    {"numpad enter confirms like Enter", SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, 13},
    {"enter", SDLK_RETURN, SDL_SCANCODE_RETURN, 13},
    {"escape", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 27},
    {"space", SDLK_SPACE, SDL_SCANCODE_SPACE, 32},
    {"backspace", SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 8},
    {"tab", SDLK_TAB, SDL_SCANCODE_TAB, 9},
    {"caps lock", SDLK_CAPSLOCK, SDL_SCANCODE_CAPSLOCK, 20},
    {"left shift", SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, 16},
    {"right shift", SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, 16},
    {"right control", SDLK_RCTRL, SDL_SCANCODE_RCTRL, 17},
    {"left alt", SDLK_LALT, SDL_SCANCODE_LALT, 18},
    {"page up", SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, 33},
    {"page down", SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, 34},
    {"end", SDLK_END, SDL_SCANCODE_END, 35},
    {"home", SDLK_HOME, SDL_SCANCODE_HOME, 36},
    {"left", SDLK_LEFT, SDL_SCANCODE_LEFT, 37},
    {"up", SDLK_UP, SDL_SCANCODE_UP, 38},
    {"right", SDLK_RIGHT, SDL_SCANCODE_RIGHT, 39},
    {"down", SDLK_DOWN, SDL_SCANCODE_DOWN, 40},
    {"insert", SDLK_INSERT, SDL_SCANCODE_INSERT, 45},
    {"delete", SDLK_DELETE, SDL_SCANCODE_DELETE, 46},
    {"F1", SDLK_F1, SDL_SCANCODE_F1, 112},
    {"F12", SDLK_F12, SDL_SCANCODE_F12, 123},
    {"a key with no code", SDLK_APPLICATION, SDL_SCANCODE_APPLICATION, 0},
};

// A layout's own plus key gives 187, the code of equals, because the character is matched before
// the key's place is considered.
TEST(KeyCodeTableTest, MapsKeysByCharacterThenByPlace) {
    for (const KeyCase& c : cases)
        EXPECT_EQ(native::KeyCodeTable::keyCode(c.sym, c.scancode), c.code) << c.what;
}

}  // namespace
