/*
 * Wraps one play as a script object: while _voice holds a mixer voice, position, peaks and gain
 * changes go to SoundMixer; once stop() or the mixer's _ended call sets it to -1, the channel
 * answers from its own stored position and transform.
 */
#include "platform/media/SoundChannel.h"

#include "platform/media/SoundMixer.h"
#include "runtime/ClassInfo.h"

namespace native {

double SoundChannel::get_position() const {
    // Once stopped or ended, this is the position stop or _ended stored; before any start it is 0.
    return _voice >= 0 ? SoundMixer::instance().position(_voice) : _position;
}

double SoundChannel::get_leftPeak() const { return _voice >= 0 ? SoundMixer::instance().leftPeak(_voice) : 0.0; }

double SoundChannel::get_rightPeak() const { return _voice >= 0 ? SoundMixer::instance().rightPeak(_voice) : 0.0; }

std::shared_ptr<SoundTransform> SoundChannel::get_soundTransform() const {
    return std::make_shared<SoundTransform>(_transform);
}

void SoundChannel::set_soundTransform(const std::shared_ptr<SoundTransform>& value) {
    // Copied by value, so later edits to the passed object change nothing until it is set again.
    _transform = value ? *value : SoundTransform();
    if (_voice >= 0) SoundMixer::instance().setGains(_voice, _transform.leftGain(), _transform.rightGain());
}

void SoundChannel::stop() {
    if (_voice < 0) return;
    const auto keepAlive = weak_from_this().lock();  // the mixer may hold the last reference
    const int voice = _voice;
    // Cleared before the mixer call, so the channel already reads as ended while the mixer
    // releases it.
    _voice = -1;
    _position = SoundMixer::instance().stop(voice);
}

void SoundChannel::_started(int voice, const std::shared_ptr<SoundTransform>& transform) {
    _voice = voice;
    _transform = transform ? *transform : SoundTransform();
}

void SoundChannel::_ended(double positionMs) {
    _voice = -1;
    _position = positionMs;
}

RT_CLASS(SoundChannel, EventDispatcher, "native.media.SoundChannel") {
    c.property("position", &SoundChannel::get_position)
        .property("leftPeak", &SoundChannel::get_leftPeak)
        .property("rightPeak", &SoundChannel::get_rightPeak)
        .property("soundTransform", &SoundChannel::get_soundTransform, &SoundChannel::set_soundTransform)
        .method("stop", &SoundChannel::stop);
}

}  // namespace native
