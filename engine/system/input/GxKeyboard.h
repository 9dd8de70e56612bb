#pragma once
#include <string>

#include "engine/system/input/GxInputStates.h"
#include "engine/system/input/IGxInput.h"
#include "engine/system/input/StageListeners.h"
#include "platform/events/KeyboardEvent.h"

// Every key flag of the keyboard, in declaration order.
#define GX_KEYBOARD_FLAGS(FLAG)                                                                                   \
    FLAG(ESCAPE) FLAG(F1) FLAG(F2) FLAG(F3) FLAG(F4) FLAG(F5) FLAG(F6) FLAG(F7) FLAG(F8) FLAG(F9) FLAG(F10)       \
    FLAG(F11) FLAG(F12) FLAG(ONE) FLAG(TWO) FLAG(THREE) FLAG(FOUR) FLAG(FIVE) FLAG(SIX) FLAG(SEVEN) FLAG(EIGHT)   \
    FLAG(NINE) FLAG(ZERO) FLAG(NUMPADONE) FLAG(NUMPADTWO) FLAG(NUMPADTHREE) FLAG(NUMPADFOUR) FLAG(NUMPADFIVE)     \
    FLAG(NUMPADSIX) FLAG(NUMPADSEVEN) FLAG(NUMPADEIGHT) FLAG(NUMPADNINE) FLAG(NUMPADZERO) FLAG(PAGEUP)            \
    FLAG(PAGEDOWN) FLAG(HOME) FLAG(END) FLAG(INSERT) FLAG(MINUS) FLAG(NUMPADMINUS) FLAG(PLUS) FLAG(NUMPADPLUS)    \
    FLAG(DELETE) FLAG(BACKSPACE) FLAG(TAB) FLAG(Q) FLAG(W) FLAG(E) FLAG(R) FLAG(T) FLAG(Y) FLAG(U) FLAG(I)        \
    FLAG(O) FLAG(P) FLAG(LBRACKET) FLAG(RBRACKET) FLAG(BACKSLASH) FLAG(CAPSLOCK) FLAG(A) FLAG(S) FLAG(D) FLAG(F)  \
    FLAG(G) FLAG(H) FLAG(J) FLAG(K) FLAG(L) FLAG(SEMICOLON) FLAG(QUOTE) FLAG(ENTER) FLAG(SHIFT) FLAG(Z) FLAG(X)   \
    FLAG(C) FLAG(V) FLAG(B) FLAG(N) FLAG(M) FLAG(COMMA) FLAG(PERIOD) FLAG(NUMPADPERIOD) FLAG(SLASH)               \
    FLAG(NUMPADSLASH) FLAG(CONTROL) FLAG(ALT) FLAG(SPACE) FLAG(UP) FLAG(DOWN) FLAG(LEFT) FLAG(RIGHT)

// The keyboard device (GxG::keys): a key table with one boolean flag member per key name, true from the key's down
// event to its up event. Game code reads the flags directly; code that names keys as text uses pressed,
// justPressed and justReleased. The flags are also read and written by name through the runtime.
//
// Besides the key states it carries the engine-wide keys: back-quote and backslash show and hide the debugger
// overlay, zero, minus and plus mute and change the volume (while the game object's useSoundHotKeys is set), and
// during a replay the game object's cancel keys end the playback.
class GxKeyboard : public GxInputStates, public IGxInput {
public:
    // Registers the key table and listens for the stage's key events.
    GxKeyboard();

#define GX_KEYBOARD_FLAG_MEMBER(name) bool name = false;
    GX_KEYBOARD_FLAGS(GX_KEYBOARD_FLAG_MEMBER)
#undef GX_KEYBOARD_FLAG_MEMBER

    void destroy() override { GxInputStates::destroy(); }
    void update() override { GxInputStates::update(); }
    void reset() override { GxInputStates::reset(); }
    std::string toString() const override { return "Keyboard"; }

    // Focus lost: every flag false, every state 0. Focus regained changes nothing.
    void onFocusLost() override;
    void onFocus() override {}
    // A down event applied to the key table (nothing for a code without an entry).
    virtual void handleKeyDown(const native::KeyboardEventPtr& event);
    virtual void onKeyDown(const native::KeyboardEventPtr& event);
    virtual void onKeyUp(const native::KeyboardEventPtr& event);

private:
    // True when the key-up was one of the volume keys and has been handled.
    bool soundHotKey(int keyCode);

    StageListeners _listeners;
};
