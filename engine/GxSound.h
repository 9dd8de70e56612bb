#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/FadeTween.h"
#include "engine/GxBasic.h"
#include "platform/events/EventDispatcher.h"
#include "runtime/Dynamic.h"

namespace native {
class Sound;
class SoundChannel;
class SoundTransform;
}  // namespace native

class GxObject;
class GxSound;
using GxSoundPtr = std::shared_ptr<GxSound>;

// The engine's sound object: one playable sound (an asset sound or a streamed file) with its own volume, looping,
// fades, a proximity rule that derives volume and pan from the distance to a listener object, and level meters.
// It is a GxBasic so the facade can keep sound objects in a group, recycle them and update them every step; it is
// never drawn. Its output is scaled by the global GxG::volume and silenced by GxG::mute.
//
// Held by std::shared_ptr: the platform's listeners reach the object through a weak reference, so a sound object
// that is dropped while it plays is not kept alive by its channel.
class GxSound : public GxBasic {
public:
    GxSound();

    double x = 0;
    double y = 0;
    bool survive = false;  // spared by GxG::destroySounds unless forced
    std::optional<std::string> name;
    std::optional<std::string> artist;
    double amplitude = 0;
    double amplitudeLeft = 0;
    double amplitudeRight = 0;
    bool autoDestroy = false;  // reset instead of merely stopped when the play ends
    std::shared_ptr<native::Sound> _sound;
    std::shared_ptr<native::SoundChannel> _channel;  // set exactly while the sound plays
    std::shared_ptr<native::SoundTransform> _transform;
    bool _paused = false;
    double _position = 0;  // milliseconds
    double _volume = 1;
    double _volumeAdjust = 1;  // fade value times proximity factor
    bool _looped = false;
    std::shared_ptr<GxObject> _target;
    double _radius = 0;
    bool _pan = false;
    FadeTweenPtr _fade;
    std::function<void()> _onFadeComplete;

    void kill() override;
    void update() override;
    void destroy() override;

    virtual void gotID3(const native::EventPtr& event);
    virtual void cleanup(bool destroySound, bool resetPosition = true, bool resetFading = true);
    virtual void stopped(const native::EventPtr& event);
    virtual void startSound(double Position);
    virtual void updateTransform();
    virtual double getActualVolume() const;
    virtual double set_volume(double Volume);
    virtual double get_volume() const { return _volume; }
    virtual bool get_playing() const { return _channel != nullptr; }
    virtual void fadeIn(double Seconds);
    virtual void fadeOut(double Seconds, bool PauseInstead = false);
    virtual void stop();
    virtual void pause();
    virtual void resume();
    virtual void play(bool ForceRestart = false);
    // Volume falls to 0 and pan reaches full left or right at Radius from (X, Y). A radius of 0 or less is silent
    // anywhere but at (X, Y) itself.
    virtual GxSoundPtr proximity(double X, double Y, const std::shared_ptr<GxObject>& Object, double Radius,
                                 bool Pan = true);
    virtual GxSoundPtr loadStream(const std::string& SoundURL, bool Looped = false, bool AutoDestroy = false);
    // The sound is a platform sound, a class made by reflection, or an asset id.
    virtual GxSoundPtr loadEmbedded(const rt::Dynamic& EmbeddedSound, bool Looped = false, bool AutoDestroy = false);
    virtual void reset();

private:
    GxSoundPtr self();
    void dropChannel();
    void dropFade();

    native::ListenerId _completeListener = 0;
    native::ListenerId _id3Listener = 0;
};
