/*
 * Maps an SDL key to a platform key code in three tries: the keypad by place, then the character
 * the layout gives the key, then the key's place on a US keyboard. Each helper returns 0 when it
 * has no answer, which sends keyCode on to the next one, and a key that all three miss yields 0.
 * Keypad scancodes are tried first, so no character reading can override them.
 */
#include "platform/input/KeyCodeTable.h"

#include "platform/ui/Keyboard.h"

namespace native {

int KeyCodeTable::keyCode(SDL_Keycode sym, SDL_Scancode scancode) {
    if (int code = keypadCode(scancode)) return code;
    if (int code = characterCode(sym)) return code;
    return placeCode(scancode);
}

int KeyCodeTable::keypadCode(SDL_Scancode scancode) {
    // Relies on KP_1..KP_9 forming one run of scancodes and on the NUMPAD codes being consecutive.
    // Example: KP_4 gives NUMPAD_0 + 1 + 3 = NUMPAD_0 + 4. KP_0 lies outside that run and is
    // handled in the switch.
    if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9)
        return Keyboard::NUMPAD_0 + 1 + (scancode - SDL_SCANCODE_KP_1);
    switch (scancode) {
        case SDL_SCANCODE_KP_0: return Keyboard::NUMPAD_0;
        case SDL_SCANCODE_KP_MULTIPLY: return Keyboard::NUMPAD_MULTIPLY;
        case SDL_SCANCODE_KP_PLUS: return Keyboard::NUMPAD_ADD;
        case SDL_SCANCODE_KP_MINUS: return Keyboard::NUMPAD_SUBTRACT;
        case SDL_SCANCODE_KP_PERIOD: return Keyboard::NUMPAD_DECIMAL;
        case SDL_SCANCODE_KP_DIVIDE: return Keyboard::NUMPAD_DIVIDE;
        // The keypad's Enter confirms like the main one.
        case SDL_SCANCODE_KP_ENTER: return Keyboard::ENTER;
        default: return 0;
    }
}

int KeyCodeTable::characterCode(SDL_Keycode sym) {
    // Only lower-case letters are matched, since SDL gives the key's unshifted character as sym;
    // 'w' gives A + 22.
    if (sym >= 'a' && sym <= 'z') return Keyboard::A + (sym - 'a');
    if (sym >= '0' && sym <= '9') return Keyboard::NUMBER_0 + (sym - '0');
    switch (sym) {
        case ';': return Keyboard::SEMICOLON;
        // Both '=' and '+' give EQUAL, so a layout whose key types '+' unshifted still maps it
        // here.
        case '=':
        case '+': return Keyboard::EQUAL;
        case ',': return Keyboard::COMMA;
        case '-': return Keyboard::MINUS;
        case '.': return Keyboard::PERIOD;
        case '/': return Keyboard::SLASH;
        case '`': return Keyboard::BACKQUOTE;
        case '[': return Keyboard::LEFTBRACKET;
        case '\\': return Keyboard::BACKSLASH;
        case ']': return Keyboard::RIGHTBRACKET;
        case '\'': return Keyboard::QUOTE;
        default: return 0;
    }
}

int KeyCodeTable::placeCode(SDL_Scancode scancode) {
    // An AZERTY digit-row key types a character with no code here (such as '&'), so it falls
    // through to this table, where SDL_SCANCODE_1 gives NUMBER_0 + 1.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) return Keyboard::A + (scancode - SDL_SCANCODE_A);
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return Keyboard::NUMBER_0 + 1 + (scancode - SDL_SCANCODE_1);
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) return Keyboard::F1 + (scancode - SDL_SCANCODE_F1);
    // F13 maps to F1 + 12, just past F12; SDL does not number F13 right after F12, so it needs its
    // own range.
    if (scancode >= SDL_SCANCODE_F13 && scancode <= SDL_SCANCODE_F15)
        return Keyboard::F1 + 12 + (scancode - SDL_SCANCODE_F13);
    switch (scancode) {
        case SDL_SCANCODE_0: return Keyboard::NUMBER_0;
        case SDL_SCANCODE_BACKSPACE: return Keyboard::BACKSPACE;
        case SDL_SCANCODE_TAB: return Keyboard::TAB;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_RETURN2: return Keyboard::ENTER;
        case SDL_SCANCODE_LSHIFT:
        case SDL_SCANCODE_RSHIFT: return Keyboard::SHIFT;
        case SDL_SCANCODE_LCTRL:
        case SDL_SCANCODE_RCTRL: return Keyboard::CONTROL;
        case SDL_SCANCODE_LALT:
        case SDL_SCANCODE_RALT: return Keyboard::ALTERNATE;
        case SDL_SCANCODE_PAUSE: return Keyboard::PAUSE;
        case SDL_SCANCODE_CAPSLOCK: return Keyboard::CAPS_LOCK;
        case SDL_SCANCODE_ESCAPE: return Keyboard::ESCAPE;
        case SDL_SCANCODE_SPACE: return Keyboard::SPACE;
        case SDL_SCANCODE_PAGEUP: return Keyboard::PAGE_UP;
        case SDL_SCANCODE_PAGEDOWN: return Keyboard::PAGE_DOWN;
        case SDL_SCANCODE_END: return Keyboard::END;
        case SDL_SCANCODE_HOME: return Keyboard::HOME;
        case SDL_SCANCODE_LEFT: return Keyboard::LEFT;
        case SDL_SCANCODE_UP: return Keyboard::UP;
        case SDL_SCANCODE_RIGHT: return Keyboard::RIGHT;
        case SDL_SCANCODE_DOWN: return Keyboard::DOWN;
        case SDL_SCANCODE_INSERT: return Keyboard::INSERT;
        case SDL_SCANCODE_DELETE: return Keyboard::DELETE;
        case SDL_SCANCODE_NUMLOCKCLEAR: return Keyboard::NUM_LOCK;
        case SDL_SCANCODE_SCROLLLOCK: return Keyboard::SCROLL_LOCK;
        case SDL_SCANCODE_SEMICOLON: return Keyboard::SEMICOLON;
        case SDL_SCANCODE_EQUALS: return Keyboard::EQUAL;
        case SDL_SCANCODE_COMMA: return Keyboard::COMMA;
        case SDL_SCANCODE_MINUS: return Keyboard::MINUS;
        case SDL_SCANCODE_PERIOD: return Keyboard::PERIOD;
        case SDL_SCANCODE_SLASH: return Keyboard::SLASH;
        case SDL_SCANCODE_GRAVE: return Keyboard::BACKQUOTE;
        case SDL_SCANCODE_LEFTBRACKET: return Keyboard::LEFTBRACKET;
        case SDL_SCANCODE_BACKSLASH:
        // The extra key beside Enter on ISO keyboards shares BACKSLASH's code.
        case SDL_SCANCODE_NONUSHASH: return Keyboard::BACKSLASH;
        case SDL_SCANCODE_RIGHTBRACKET: return Keyboard::RIGHTBRACKET;
        case SDL_SCANCODE_APOSTROPHE: return Keyboard::QUOTE;
        default: return 0;
    }
}

}  // namespace native
