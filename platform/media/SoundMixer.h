#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/media/AudioDevice.h"
#include "platform/media/SoundSource.h"

namespace native {

class SoundChannel;

// Our mixer: a fixed set of voices, each one play of a sound, summed with its left and right gains. With an audio
// device, SDL's audio thread pulls the mix and queues the voices that finish; the frame's sound phase (on the main
// thread, between frames) then sends their "soundComplete". With no device (headless, or none could be opened) the
// sound phase advances the voices by the frame's elapsed time instead, counted in whole frames of audio from the
// total time so far, so plays end exactly when their length has passed.
class SoundMixer {
public:
    static constexpr int VOICES = 32;

    static SoundMixer& instance();

    // Starts a voice reading `source` from `startFrame`, playing `passes` passes (each from `startFrame`); the
    // channel is kept alive while the voice plays. -1 when every voice is busy. A null source, or a start at or past
    // the end, finishes at once (its "soundComplete" comes with the next sound phase).
    int start(std::unique_ptr<SoundSource> source, std::int64_t startFrame, int passes, double leftGain,
              double rightGain, std::shared_ptr<SoundChannel> channel);
    // Ends a voice without "soundComplete"; returns its position in milliseconds.
    double stop(int voice);
    void setGains(int voice, double left, double right);
    // Milliseconds from the start of the sound within the current pass.
    double position(int voice) const;
    // The largest output sample of each side in the last mixed block (after gains).
    double leftPeak(int voice) const;
    double rightPeak(int voice) const;

    // The frame's sound phase: with no device, advance by frameMs; then send the events that are due.
    void frame(int frameMs);
    // Stops every voice without events.
    void stopAll();
    // Back to the state at start: voices and events dropped, device closed, time 0.
    void reset();
    bool hasDevice() const { return _device.isOpen(); }

    // Adds every playing voice into `out` (`frames` interleaved stereo frames).
    void render(float* out, int frames);

private:
    struct Voice {
        bool busy = false;     // taken until stopped or its completion has been sent
        bool playing = false;  // still producing frames
        std::unique_ptr<SoundSource> source;
        std::int64_t startFrame = 0;
        std::int64_t position = 0;
        int passesLeft = 0;
        float leftGain = 1, rightGain = 1;
        float leftPeak = 0, rightPeak = 0;
    };

    SoundMixer() = default;
    ~SoundMixer();
    void _openDeviceOnce();
    void _mixVoice(int index, float* out, int frames);
    void _finish(int index);
    void _renderBlock(float* out, int frames);

    mutable std::mutex _mutex;  // guards _voices and _completed against the audio thread
    std::array<Voice, VOICES> _voices;
    std::vector<int> _completed;
    std::vector<std::int16_t> _scratch;

    // Main thread only.
    std::array<std::shared_ptr<SoundChannel>, VOICES> _channels;
    AudioDevice _device;
    bool _deviceTried = false;
    std::int64_t _elapsedMs = 0;         // no-device time so far
    std::int64_t _renderedFrames = 0;    // no-device frames mixed so far
    std::vector<float> _silentOut;
};

}  // namespace native
