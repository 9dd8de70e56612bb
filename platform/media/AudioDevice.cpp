#include "platform/media/AudioDevice.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/media/AudioFormat.h"

namespace native {

bool AudioDevice::open(Fill fill, std::string& error) {
    close();
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = SDL_GetError();
            return false;
        }
        _ownsSubsystem = true;
    }
    _fill = std::move(fill);
    SDL_AudioSpec want{};
    want.freq = AudioFormat::RATE;
    want.format = AUDIO_F32SYS;
    want.channels = AudioFormat::CHANNELS;
    want.samples = 1024;
    want.callback = &AudioDevice::_callback;
    want.userdata = this;
    // No changes allowed: SDL converts to whatever the hardware wants, so the mixer keeps one format.
    _device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (_device == 0) {
        error = SDL_GetError();
        close();
        return false;
    }
    SDL_PauseAudioDevice(_device, 0);
    return true;
}

void AudioDevice::close() {
    // Closing waits for a running callback to return, so nothing calls _fill afterwards.
    if (_device != 0 && SDL_WasInit(SDL_INIT_AUDIO)) SDL_CloseAudioDevice(_device);
    _device = 0;
    if (_ownsSubsystem && SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    _ownsSubsystem = false;
    _fill = nullptr;
}

void AudioDevice::_callback(void* self, std::uint8_t* stream, int bytes) {
    auto* device = static_cast<AudioDevice*>(self);
    auto* out = reinterpret_cast<float*>(stream);
    const int samples = bytes / static_cast<int>(sizeof(float));
    std::fill(out, out + samples, 0.0f);
    device->_fill(out, samples / AudioFormat::CHANNELS);
    // The sum of many voices can leave the valid range; clip rather than wrap.
    for (int i = 0; i < samples; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace native
