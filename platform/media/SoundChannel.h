#pragma once
#include <memory>

#include "platform/events/EventDispatcher.h"
#include "platform/media/SoundTransform.h"

namespace native {

// One play of a sound, made by Sound::play. Sends "soundComplete" (on the main thread, from the frame's sound
// phase) after its last pass; stop() ends it without that event.
class SoundChannel : public EventDispatcher {
public:
    SoundChannel() = default;

    // Milliseconds from the start of the sound within the current pass; where it ended once it has ended.
    double get_position() const;
    // Output level of each side in the last mixed block, 0 once the play has ended.
    double get_leftPeak() const;
    double get_rightPeak() const;
    // A copy of the transform in use; writing one applies it at once (a null one means volume 1, pan 0).
    std::shared_ptr<SoundTransform> get_soundTransform() const;
    void set_soundTransform(const std::shared_ptr<SoundTransform>& value);
    void stop();

    // Used by Sound and the mixer.
    void _started(int voice, const std::shared_ptr<SoundTransform>& transform);
    void _ended(double positionMs);

private:
    int _voice = -1;  // the mixer voice while playing
    double _position = 0;
    SoundTransform _transform;
};

using SoundChannelPtr = std::shared_ptr<SoundChannel>;

}  // namespace native
