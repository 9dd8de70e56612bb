#pragma once

class GxSave;

// The sound tray's saved setting: GxG::volume and GxG::mute, kept as the object `sound` with the fields `volume`
// and `mute` in the save slot "gx". Read when the tray is made, written each time it has slid out of view.
class SoundTraySettings {
public:
    SoundTraySettings() = delete;

    inline static const char* const SLOT = "gx";

    // Takes the saved volume (a finite number, clamped to 0..1) and mute (a boolean) when present. A value of
    // another kind (a hand-edited or damaged store) is not taken: the current setting stays and the slot is
    // rewritten with it, as is a `sound` entry that is not an object. A slot that cannot be opened changes nothing.
    static void read();
    // Stores the current volume and mute; a slot that cannot be opened is left unsaved.
    static void write();

private:
    // Sets sound.mute and sound.volume (making `sound` anew when it is not an object) and closes the slot.
    static void store(GxSave& save);
};
