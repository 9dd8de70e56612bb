// GxG's sound functions: the one music object, the recycled group of sound effects, and their per-step update,
// focus pause and resume, and destruction on state switches and resets.
#include <memory>

#include "engine/GxG.h"
#include "engine/GxSound.h"
#include "engine/GxTypedGroup.h"

namespace {
// The effects group; made here when a sound is asked for before init has made it.
GxTypedGroup& soundGroup() {
    if (!GxG::sounds) GxG::sounds = std::make_shared<GxTypedGroup>();
    return *GxG::sounds;
}
}  // namespace

void GxG::playMusic(const rt::Dynamic& Music, double Volume) {
    if (!music)
        music = std::make_shared<GxSound>();
    else if (music->active)
        music->stop();
    music->loadEmbedded(Music, true);
    music->set_volume(Volume);
    music->survive = true;
    music->play();
}

std::shared_ptr<GxSound> GxG::loadSound(const rt::Dynamic& EmbeddedSound, double Volume, bool Looped,
                                        bool AutoDestroy, bool AutoPlay, const std::optional<std::string>& URL) {
    if (EmbeddedSound.isNull() && !URL) {
        log("WARNING: GxG.loadSound() requires either\nan embedded sound or a URL to work.");
        return nullptr;
    }
    auto sound = soundGroup().recycleAs<GxSound>();
    if (!sound) return nullptr;  // a bounded group whose slot holds something else
    if (!EmbeddedSound.isNull())
        sound->loadEmbedded(EmbeddedSound, Looped, AutoDestroy);
    else
        sound->loadStream(*URL, Looped, AutoDestroy);
    sound->set_volume(Volume);
    if (AutoPlay) sound->play();
    return sound;
}

std::shared_ptr<GxSound> GxG::play(const rt::Dynamic& EmbeddedSound, double Volume, bool Looped, bool AutoDestroy) {
    return loadSound(EmbeddedSound, Volume, Looped, AutoDestroy, true);
}

std::shared_ptr<GxSound> GxG::stream(const std::string& URL, double Volume, bool Looped, bool AutoDestroy) {
    return loadSound(rt::Dynamic(), Volume, Looped, AutoDestroy, true, URL);
}

void GxG::updateSounds() {
    if (music && music->active) music->update();
    if (sounds && sounds->active) sounds->update();
}

void GxG::pauseSounds() {
    if (music && music->exists && music->active) {
        music->pause();
        _pausedSounds.push_back(music);
    }
    if (!sounds) return;
    for (int i = 0; i < sounds->length; ++i) {
        auto sound = sounds->memberAt<GxSound>(i);
        if (sound && sound->exists && sound->active) {
            sound->pause();
            _pausedSounds.push_back(sound);
        }
    }
}

void GxG::resumeSounds() {
    // Only what pauseSounds paused, and only while it is still paused: music the game stopped and effects it paused
    // itself stay as the game left them.
    const auto paused = std::move(_pausedSounds);
    _pausedSounds.clear();
    for (const auto& entry : paused)
        if (auto sound = entry.lock(); sound && sound->exists && sound->_paused) sound->resume();
}

void GxG::destroySounds(bool ForceDestroy) {
    if (music && (ForceDestroy || !music->survive)) {
        music->destroy();
        music = nullptr;
    }
    if (!sounds) return;
    for (const GxBasicPtr& member : sounds->members) {
        auto sound = std::dynamic_pointer_cast<GxSound>(member);
        if (sound && (ForceDestroy || !sound->survive)) sound->destroy();
    }
}
