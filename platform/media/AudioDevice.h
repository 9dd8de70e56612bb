#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace native {

// The SDL audio output: stereo float frames at AudioFormat::RATE, pulled by SDL's audio thread through `fill`.
class AudioDevice {
public:
    // Called on the audio thread with a zeroed buffer of `frames` interleaved stereo frames to mix into.
    using Fill = std::function<void(float* out, int frames)>;

    AudioDevice() = default;
    ~AudioDevice() { close(); }
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Opens the default output and starts it; false, with the reason in `error`, when there is none.
    bool open(Fill fill, std::string& error);
    void close();
    bool isOpen() const { return _device != 0; }

private:
    static void _callback(void* self, std::uint8_t* stream, int bytes);

    Fill _fill;
    std::uint32_t _device = 0;
    bool _ownsSubsystem = false;
};

}  // namespace native
