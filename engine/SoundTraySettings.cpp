/*
 * Loads and saves the sound tray's volume and mute through a GxSave slot. read checks each stored
 * field and applies it to GxG, and write stores the current values. Both write through store,
 * which makes the `sound` object when it is missing and closes the slot.
 */
#include "engine/SoundTraySettings.h"

#include <cmath>
#include <memory>

#include "engine/GxG.h"
#include "engine/GxSave.h"
#include "runtime/Dynamic.h"

void SoundTraySettings::read() {
    auto save = std::make_shared<GxSave>();
    if (!save->bind(SLOT)) return;
    bool damaged = false;
    if (save->data->has("sound")) {
        if (const rt::AnonPtr sound = save->data->get("sound").asAnon()) {
            const rt::Dynamic volume = sound->get("volume");
            if (!volume.isNull()) {
                if (volume.isNumber() && std::isfinite(volume.asNumber()))
                    GxG::setVolume(volume.asNumber());
                else
                    damaged = true;
            }
            const rt::Dynamic mute = sound->get("mute");
            if (!mute.isNull()) {
                // Only a true boolean counts: a stored 1 or "true" marks the slot damaged and
                // leaves GxG::mute as it is.
                if (mute.kind() == rt::Dynamic::Kind::Bool)
                    GxG::mute = mute.asBool();
                else
                    damaged = true;
            }
        } else {
            damaged = true;
        }
    }
    // The slot is rewritten only after damage; a clean read destroys the handle without storing.
    if (damaged)
        store(*save);
    else
        save->destroy();
}

void SoundTraySettings::write() {
    auto save = std::make_shared<GxSave>();
    if (save->bind(SLOT)) store(*save);
}

void SoundTraySettings::store(GxSave& save) {
    rt::AnonPtr sound = save.data->get("sound").asAnon();
    if (!sound) {
        sound = std::make_shared<rt::Anon>();
        save.data->set("sound", sound);
    }
    sound->set("mute", GxG::mute);
    sound->set("volume", GxG::volume);
    save.close();
}
