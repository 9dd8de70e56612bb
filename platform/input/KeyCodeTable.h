#pragma once
#include <SDL2/SDL_keyboard.h>

namespace native {

// Turns SDL's description of a key into the platform key code (see native::Keyboard).
//
// Letters, digits and punctuation go by the character the active layout gives the key, so the key that types "w"
// is W on every layout and "a" is A on both QWERTY and AZERTY. Keys whose character has no code of its own (an
// AZERTY digit row, a German "^") fall back to the code of their place on a US keyboard. Keypad keys go by place
// alone, so they keep their keypad codes whatever the num-lock state.
class KeyCodeTable {
public:
    // 0 for a key that has no platform code.
    static int keyCode(SDL_Keycode sym, SDL_Scancode scancode);

private:
    static int keypadCode(SDL_Scancode scancode);
    static int characterCode(SDL_Keycode sym);
    static int placeCode(SDL_Scancode scancode);
};

}  // namespace native
