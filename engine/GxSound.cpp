/*
 * A sound object wraps a platform Sound and, while it plays, one SoundChannel. startSound creates
 * the channel and listens for its completion; dropChannel removes that listener and stops the
 * channel; get_playing simply tests for a channel. Each update reads the position, derives a
 * proximity factor and a pan from the target, advances the fade, and pushes mute × global volume ×
 * own volume × fade × proximity into the transform. cleanup is the shared stop path: it either
 * resets the whole object or drops the channel and, optionally, the position and the fade. Loading
 * sets exists, and play does nothing until it is set.
 */
#include "engine/GxSound.h"

#include <algorithm>
#include <cmath>

#include "engine/Assets.h"
#include "engine/GxG.h"
#include "engine/GxObject.h"
#include "platform/events/Event.h"
#include "platform/media/Sound.h"
#include "platform/media/SoundChannel.h"
#include "platform/media/SoundTransform.h"
#include "platform/net/URLRequest.h"
#include "runtime/ClassInfo.h"
#include "runtime/Reflect.h"

namespace {
// Loops asked of the platform for a looped sound started from its beginning.
constexpr int LOOPED_PASSES = 9999;
}  // namespace

// The volume property can be read and written; playing is read-only. proximity, reset and cleanup
// are not registered.
RT_CLASS(GxSound, GxBasic, "engine.GxSound") {
    c.field("x", &GxSound::x)
        .field("y", &GxSound::y)
        .field("survive", &GxSound::survive)
        .field("name", &GxSound::name)
        .field("artist", &GxSound::artist)
        .field("amplitude", &GxSound::amplitude)
        .field("amplitudeLeft", &GxSound::amplitudeLeft)
        .field("amplitudeRight", &GxSound::amplitudeRight)
        .field("autoDestroy", &GxSound::autoDestroy)
        .property("volume", &GxSound::get_volume, &GxSound::set_volume)
        .property("playing", &GxSound::get_playing)
        .method("play", &GxSound::play)
        .method("stop", &GxSound::stop)
        .method("pause", &GxSound::pause)
        .method("resume", &GxSound::resume)
        .method("fadeIn", &GxSound::fadeIn)
        .method("fadeOut", &GxSound::fadeOut)
        .method("loadEmbedded", &GxSound::loadEmbedded)
        .method("loadStream", &GxSound::loadStream)
        .method("getActualVolume", &GxSound::getActualVolume);
}

GxSound::GxSound() {
    _volumeAdjust = 1;
    // reset runs destroy, which clears the transform and exists, and then creates a fresh
    // transform with centre pan. A new object therefore starts unloaded and inactive.
    reset();
}

GxSoundPtr GxSound::self() { return std::static_pointer_cast<GxSound>(shared_from_this()); }

void GxSound::dropChannel() {
    if (!_channel) return;
    // The listener goes before the channel stops, so this channel can no longer reach stopped;
    // afterwards get_playing is false.
    _channel->removeEventListener(native::Event::SOUND_COMPLETE, _completeListener);
    _channel->stop();
    _channel = nullptr;
}

void GxSound::dropFade() {
    if (_fade) _fade->destroy();
    _fade = nullptr;
    // The callback is cleared as well, so a fade that is cut short never runs its pause or its
    // stop.
    _onFadeComplete = nullptr;
}

void GxSound::reset() {
    // destroy clears the channel, the sound and the transform. The transform is rebuilt at the end
    // so that later updateTransform calls have a target. exists is left false, so the object must
    // be loaded again before it can play.
    destroy();
    x = y = 0;
    _paused = false;
    _position = 0;
    _looped = false;
    _volume = 1;
    _volumeAdjust = 1;
    _target = nullptr;
    _radius = 0;
    _pan = false;
    dropFade();
    amplitude = amplitudeLeft = amplitudeRight = 0;
    visible = false;
    autoDestroy = false;
    if (!_transform) _transform = std::make_shared<native::SoundTransform>();
    _transform->pan = 0;
}

void GxSound::destroy() {
    // With no transform, updateTransform returns at once until reset builds a new one.
    _transform = nullptr;
    active = false;
    exists = false;
    _target = nullptr;
    name = std::nullopt;
    artist = std::nullopt;
    dropChannel();
    if (_sound) {
        _sound->removeEventListener(native::Event::ID3, _id3Listener);
        _sound = nullptr;
    }
    GxBasic::destroy();
}

void GxSound::kill() {
    GxBasic::kill();
    // Stops and rewinds and drops the fade, but keeps the loaded sound.
    cleanup(false, true, true);
}

void GxSound::update() {
    if (!get_playing()) return;  // a paused or stopped sound does nothing, its fade included
    _position = _channel->get_position();

    double radial = 1;
    double fade = 1;
    if (_target) {
        const double dx = _target->x - x;
        const double dy = _target->y - y;
        const double distance = std::sqrt(dx * dx + dy * dy);
        // Without a positive radius there is no falloff to divide by: full volume at the point, silence elsewhere.
        const double d = _radius > 0 ? std::clamp(distance / _radius, 0.0, 1.0) : (distance > 0 ? 1.0 : 0.0);
        radial = 1 - d;
        if (_pan) {
            // Only the horizontal offset counts: a sound at x 150 with the target at x 100 and
            // radius 100 pans 0.5 to the right.
            const double offset = x - _target->x;
            _transform->pan = _radius > 0 ? std::clamp(offset / _radius, -1.0, 1.0)
                                          : (offset > 0 ? 1.0 : (offset < 0 ? -1.0 : 0.0));
        }
    }

    if (_fade) {
        // Progress advances in elapsed seconds per step. Because update returns early while
        // paused, a paused fade is frozen until resume.
        _fade->set_progress(_fade->get_progress() + GxG::elapsed);
        fade = _fade->get_value();
        if (_fade->get_finished()) {
            // Cleared before the callback so the finished tween is not advanced again; this step's
            // fade value still applies below. After a stop or pause from the callback there is no
            // channel, so the meters read zero.
            _fade = nullptr;
            // A copy: the callback (stop or pause) may clear _onFadeComplete while it runs.
            if (auto onComplete = _onFadeComplete) onComplete();
        }
    }

    _volumeAdjust = fade * radial;
    updateTransform();

    if (_channel && _transform && _transform->volume > 0) {
        // Peaks are divided by the applied volume to give the level before scaling: a peak of 0.3
        // at volume 0.5 reads 0.6. The volume > 0 guard avoids a division by zero.
        amplitudeLeft = _channel->get_leftPeak() / _transform->volume;
        amplitudeRight = _channel->get_rightPeak() / _transform->volume;
        amplitude = (amplitudeLeft + amplitudeRight) * 0.5;
    } else {
        amplitude = amplitudeLeft = amplitudeRight = 0;
    }
}

GxSoundPtr GxSound::loadEmbedded(const rt::Dynamic& EmbeddedSound, bool Looped, bool AutoDestroy) {
    // A full reset first: position, target, fade and transform all return to their defaults.
    cleanup(true);
    if (auto sound = EmbeddedSound.as<native::Sound>()) {
        _sound = sound;
    } else if (const rt::ClassInfo* cls = EmbeddedSound.asClass()) {
        // Builds an instance by reflection; the cast gives null if the class is not a Sound. When
        // nothing matches, _sound stays null while exists is still set, and the first play then
        // clears exists because no channel comes back.
        _sound = std::dynamic_pointer_cast<native::Sound>(rt::Type::createInstance(cls));
    } else if (const std::string* id = EmbeddedSound.stringPtr()) {
        _sound = Assets::getSound(*id);
    }
    _looped = Looped;
    autoDestroy = AutoDestroy;
    updateTransform();
    exists = true;
    return self();
}

GxSoundPtr GxSound::loadStream(const std::string& SoundURL, bool Looped, bool AutoDestroy) {
    cleanup(true);
    _sound = std::make_shared<native::Sound>();
    std::weak_ptr<rt::Object> weak = weak_from_this();
    // A weak capture, so the pending load does not keep this object alive; gotID3 fills in name
    // and artist.
    _id3Listener = _sound->addEventListener(native::Event::ID3, [weak](const native::EventPtr& event) {
        if (auto object = weak.lock()) std::static_pointer_cast<GxSound>(object)->gotID3(event);
    });
    _sound->load(std::make_shared<native::URLRequest>(SoundURL));
    _looped = Looped;
    autoDestroy = AutoDestroy;
    updateTransform();
    exists = true;
    return self();
}

// The transform is not recomputed here; the new proximity takes effect at the next update.
GxSoundPtr GxSound::proximity(double X, double Y, const std::shared_ptr<GxObject>& Object, double Radius, bool Pan) {
    x = X;
    y = Y;
    _target = Object;
    _radius = Radius;
    _pan = Pan;
    return self();
}

void GxSound::play(bool ForceRestart) {
    if (!exists) return;
    // A forced restart drops the channel, position and fade first, so a paused sound starts over
    // rather than resuming.
    if (ForceRestart)
        cleanup(false, true, true);
    else if (get_playing())
        return;
    if (_paused)
        resume();
    else
        startSound(0);
}

void GxSound::resume() {
    if (_paused) startSound(_position);
}

void GxSound::pause() {
    if (!get_playing()) return;
    // The position is saved before the channel goes. The cleanup keeps both the position and the
    // fade, so resume continues where play stopped.
    _position = _channel->get_position();
    _paused = true;
    cleanup(false, false, false);
}

// With autoDestroy the object is fully reset and must be loaded again.
void GxSound::stop() { cleanup(autoDestroy, true, true); }

void GxSound::fadeOut(double Seconds, bool PauseInstead) {
    if (!get_playing()) return;
    // A running fade continues from its current value: fading out at 0.4 over 2 seconds goes from
    // 0.4 to 0 rather than jumping to full volume first.
    const double from = _fade ? _fade->get_value() : 1;
    _fade = std::make_shared<FadeTween>(from, 0, Seconds);
    if (PauseInstead)
        _onFadeComplete = [this] { pause(); };
    else
        _onFadeComplete = [this] { stop(); };
}

void GxSound::fadeIn(double Seconds) {
    // While playing without a fade there is nothing to do. A fade in progress, such as a fade-out,
    // is replaced by one rising to 1, and its pending stop or pause is dropped; a sound that is
    // not playing starts from 0, or from a paused fade's value.
    if (get_playing() && !_fade) return;
    const double from = _fade ? _fade->get_value() : 0;
    _fade = std::make_shared<FadeTween>(from, 1, Seconds);
    _onFadeComplete = nullptr;
    play();
}

double GxSound::set_volume(double Volume) {
    // Clamped into 0..1, so 1.5 is stored as 1.
    _volume = std::clamp(Volume, 0.0, 1.0);
    updateTransform();
    return _volume;
}

double GxSound::getActualVolume() const { return _volume * _volumeAdjust; }

void GxSound::updateTransform() {
    if (!_transform) return;  // destroyed: nothing to hand on
    // Worked: unmuted, global 0.8, volume 0.5 and adjust 0.5 give 0.2.
    _transform->volume = (GxG::mute ? 0 : 1) * GxG::volume * _volume * _volumeAdjust;
    if (_channel) _channel->set_soundTransform(_transform);
}

void GxSound::startSound(double Position) {
    // Only a looped sound that starts at 0 asks for repeated passes; a resumed looped sound plays
    // once, and stopped then restarts it from the beginning.
    const int loops = _looped && Position == 0 ? LOOPED_PASSES : 0;
    _position = Position;
    _paused = false;
    // A null channel means nothing played. exists is cleared, so play refuses until the sound is
    // loaded again.
    _channel = _sound ? _sound->play(_position, loops, _transform) : nullptr;
    if (_channel) {
        std::weak_ptr<rt::Object> weak = weak_from_this();
        _completeListener = _channel->addEventListener(native::Event::SOUND_COMPLETE,
                                                       [weak](const native::EventPtr& event) {
                                                           if (auto object = weak.lock())
                                                               std::static_pointer_cast<GxSound>(object)->stopped(event);
                                                       });
        active = true;
    } else {
        exists = false;
        active = false;
    }
}

void GxSound::stopped(const native::EventPtr& /*event*/) {
    // A looped sound is rewound, its fade is dropped, and it is started again from 0.
    if (_looped) {
        cleanup(false, true, true);
        play();
    } else {
        cleanup(autoDestroy, true, true);
    }
}

void GxSound::gotID3(const native::EventPtr& /*event*/) {
    GxG::log("got ID3 info!");
    if (!_sound) return;
    if (auto id3 = _sound->get_id3()) {
        name = id3->songName;
        artist = id3->artist;
    }
    // The listener is removed after the first ID3 event, so the tags are read once.
    _sound->removeEventListener(native::Event::ID3, _id3Listener);
}

void GxSound::cleanup(bool destroySound, bool resetPosition, bool resetFading) {
    // destroySound hands everything to reset, and the other two flags are ignored.
    if (destroySound) {
        reset();
        return;
    }
    dropChannel();
    active = false;
    if (resetPosition) {
        _position = 0;
        _paused = false;
    }
    if (resetFading) dropFade();
}
