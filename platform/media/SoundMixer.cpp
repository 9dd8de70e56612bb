/*
 * Mixes up to VOICES plays into one stereo stream. start claims a free voice under _mutex; render,
 * pulled by the device, or frame's no-device clock advances each playing voice through _mixVoice.
 * A voice whose last pass ends is marked by _finish and queued in _completed while staying busy,
 * and frame, on the main thread, then frees it, calls its channel's _ended and sends
 * "soundComplete". stop and stopAll free voices directly and drop them from the queue, so no event
 * follows.
 */
#include "platform/media/SoundMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/FrameServices.h"
#include "platform/Lib.h"
#include "platform/events/Event.h"
#include "platform/media/AudioFormat.h"
#include "platform/media/Sound.h"
#include "platform/media/SoundChannel.h"
#include "platform/system/Warnings.h"

namespace native {
namespace {
constexpr int BLOCK = 1024;  // frames mixed per step of the no-device clock

double framesToMs(std::int64_t frames) { return static_cast<double>(frames) * 1000.0 / AudioFormat::RATE; }

// The frame's sound phase and the reset between runs.
const bool registered = [] {
    // Runs during static initialisation, so the hooks are installed before any frame runs.
    FrameServices::sound = [](int frameMs) { SoundMixer::instance().frame(frameMs); };
    FrameServices::resetSound = [] {
        SoundMixer::instance().reset();
        Sound::_dropQueuedEvents();
    };
    return true;
}();
}  // namespace

SoundMixer& SoundMixer::instance() {
    static SoundMixer mixer;
    return mixer;
}

SoundMixer::~SoundMixer() { _device.close(); }

void SoundMixer::_openDeviceOnce() {
    // A headless run returns without marking the attempt, and reset clears the flag, so a failed
    // open is not retried within a run.
    if (_deviceTried || Lib::isHeadless()) return;
    _deviceTried = true;
    std::string error;
    if (!_device.open([this](float* out, int frames) { render(out, frames); }, error))
        Warnings::emit("Sound: no audio device (" + error + "); sounds play silently");
}

int SoundMixer::start(std::unique_ptr<SoundSource> source, std::int64_t startFrame, int passes, double leftGain,
                      double rightGain, std::shared_ptr<SoundChannel> channel) {
    _openDeviceOnce();
    std::lock_guard lock(_mutex);
    // The first voice that is not busy is taken; a voice stays busy after it stops playing until
    // frame or stop frees it.
    auto free = std::find_if(_voices.begin(), _voices.end(), [](const Voice& v) { return !v.busy; });
    if (free == _voices.end()) return -1;
    const int index = static_cast<int>(free - _voices.begin());
    Voice& v = *free;
    v.busy = true;
    v.playing = true;
    // A negative start becomes 0 and fewer than one pass becomes one, so passes 0 plays once.
    v.startFrame = std::max<std::int64_t>(0, startFrame);
    v.position = v.startFrame;
    v.passesLeft = std::max(1, passes);
    v.leftGain = static_cast<float>(leftGain);
    v.rightGain = static_cast<float>(rightGain);
    v.leftPeak = v.rightPeak = 0;
    v.source = std::move(source);
    if (v.source && v.startFrame < v.source->length())
        v.source->seek(v.startFrame);
    else
        _finish(index);
    _channels[static_cast<std::size_t>(index)] = std::move(channel);
    return index;
}

void SoundMixer::_finish(int index) {
    Voice& v = _voices[static_cast<std::size_t>(index)];
    v.playing = false;
    v.leftPeak = v.rightPeak = 0;
    // busy stays true, so the index cannot be reused before frame has sent its event.
    _completed.push_back(index);
}

double SoundMixer::stop(int voice) {
    std::shared_ptr<SoundChannel> channel;
    std::unique_ptr<SoundSource> source;
    double position = 0;
    {
        std::lock_guard lock(_mutex);
        Voice& v = _voices[static_cast<std::size_t>(voice)];
        if (!v.busy) return 0;
        position = framesToMs(v.position);
        // Taking the index off the queue is what keeps a play that had already finished from
        // sending "soundComplete".
        std::erase(_completed, voice);
        source = std::move(v.source);
        v = Voice();
        // Moved into locals, so channel and source are destroyed at return, after the lock is
        // released.
        channel = std::move(_channels[static_cast<std::size_t>(voice)]);
    }
    return position;
}

void SoundMixer::setGains(int voice, double left, double right) {
    std::lock_guard lock(_mutex);
    Voice& v = _voices[static_cast<std::size_t>(voice)];
    v.leftGain = static_cast<float>(left);
    v.rightGain = static_cast<float>(right);
}

double SoundMixer::position(int voice) const {
    std::lock_guard lock(_mutex);
    return framesToMs(_voices[static_cast<std::size_t>(voice)].position);
}

double SoundMixer::leftPeak(int voice) const {
    std::lock_guard lock(_mutex);
    return _voices[static_cast<std::size_t>(voice)].leftPeak;
}

double SoundMixer::rightPeak(int voice) const {
    std::lock_guard lock(_mutex);
    return _voices[static_cast<std::size_t>(voice)].rightPeak;
}

void SoundMixer::render(float* out, int frames) {
    std::lock_guard lock(_mutex);
    for (Voice& v : _voices)
        if (v.playing) v.leftPeak = v.rightPeak = 0;
    _renderBlock(out, frames);
}

void SoundMixer::_renderBlock(float* out, int frames) {
    _scratch.resize(static_cast<std::size_t>(BLOCK) * AudioFormat::CHANNELS);
    for (int i = 0; i < VOICES; ++i)
        if (_voices[static_cast<std::size_t>(i)].playing) _mixVoice(i, out, frames);
}

void SoundMixer::_mixVoice(int index, float* out, int frames) {
    Voice& v = _voices[static_cast<std::size_t>(index)];
    // Maps 16-bit samples to -1..1: a sample of 16384 at gain 0.5 adds 0.25 to the output.
    constexpr float scale = 1.0f / 32768.0f;
    // True when an earlier call already mixed frames of this pass.
    bool passHadFrames = v.position > v.startFrame;
    while (frames > 0) {
        const int want = std::min(frames, BLOCK);
        const int got = v.source->read(_scratch.data(), want);
        for (int i = 0; i < got; ++i) {
            const float l = _scratch[static_cast<std::size_t>(2 * i)] * scale * v.leftGain;
            const float r = _scratch[static_cast<std::size_t>(2 * i + 1)] * scale * v.rightGain;
            out[2 * i] += l;
            out[2 * i + 1] += r;
            v.leftPeak = std::max(v.leftPeak, std::fabs(l));
            v.rightPeak = std::max(v.rightPeak, std::fabs(r));
        }
        v.position += got;
        out += 2 * got;
        frames -= got;
        if (got > 0) passHadFrames = true;
        // A full read with frames left continues the pass; a short read or reaching length ends
        // it.
        if (got == want && v.position < v.source->length()) continue;
        // The end of a pass: start the next one, or finish. An empty pass means every later one is empty too.
        if (--v.passesLeft > 0 && passHadFrames) {
            v.source->seek(v.startFrame);
            v.position = v.startFrame;
            passHadFrames = false;
            continue;
        }
        const float leftPeak = v.leftPeak, rightPeak = v.rightPeak;
        _finish(index);
        // The block that ended the play still reports its level.
        v.leftPeak = leftPeak;
        v.rightPeak = rightPeak;
        return;
    }
}

void SoundMixer::frame(int frameMs) {
    if (!_device.isOpen() && frameMs > 0) {
        _elapsedMs += frameMs;
        // Taken from the total time, so fractions carry over: at a rate of 44100, 17 ms gives 749
        // frames and 34 ms gives 1499, so the second step mixes 750.
        const std::int64_t target = _elapsedMs * AudioFormat::RATE / 1000;
        std::int64_t frames = target - _renderedFrames;
        // Advanced even with nothing playing, so silent time still counts.
        _renderedFrames = target;
        std::lock_guard lock(_mutex);
        if (std::any_of(_voices.begin(), _voices.end(), [](const Voice& v) { return v.playing; })) {
            for (Voice& v : _voices)
                if (v.playing) v.leftPeak = v.rightPeak = 0;
            _silentOut.resize(static_cast<std::size_t>(BLOCK) * AudioFormat::CHANNELS);
            while (frames > 0) {
                const int n = static_cast<int>(std::min<std::int64_t>(frames, BLOCK));
                // The mix lands in a buffer that is never played; only positions, peaks and
                // completions matter.
                _renderBlock(_silentOut.data(), n);
                frames -= n;
            }
        }
    }

    // Plays that ended since the last phase: free their voices, then tell their channels.
    std::vector<std::pair<std::shared_ptr<SoundChannel>, double>> ended;
    std::vector<std::unique_ptr<SoundSource>> sources;
    {
        std::lock_guard lock(_mutex);
        for (int index : _completed) {
            Voice& v = _voices[static_cast<std::size_t>(index)];
            ended.emplace_back(std::move(_channels[static_cast<std::size_t>(index)]), framesToMs(v.position));
            sources.push_back(std::move(v.source));
            v = Voice();
        }
        _completed.clear();
    }
    // Channels are told after the lock is released, so a handler can call start or stop, which
    // take the same non-recursive mutex.
    for (auto& [channel, position] : ended) {
        if (!channel) continue;
        channel->_ended(position);
        channel->dispatchEvent(std::make_shared<Event>(Event::SOUND_COMPLETE));
    }
    Sound::_dispatchQueuedEvents();
}

void SoundMixer::stopAll() {
    std::array<std::shared_ptr<SoundChannel>, VOICES> channels;
    std::array<Voice, VOICES> voices;
    {
        std::lock_guard lock(_mutex);
        for (std::size_t i = 0; i < _voices.size(); ++i) {
            if (!_voices[i].busy) continue;
            // Channels learn where they ended but get no event; the moved voices and channels are
            // destroyed after the lock is released.
            if (_channels[i]) _channels[i]->_ended(framesToMs(_voices[i].position));
            voices[i] = std::move(_voices[i]);
            _voices[i] = Voice();
            channels[i] = std::move(_channels[i]);
        }
        _completed.clear();
    }
}

void SoundMixer::reset() {
    // Closed before the voices are dropped; clearing _deviceTried lets the next start open a
    // device again.
    _device.close();
    stopAll();
    _deviceTried = false;
    _elapsedMs = 0;
    _renderedFrames = 0;
}

}  // namespace native
