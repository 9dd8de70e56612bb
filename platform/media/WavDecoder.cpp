#include "platform/media/WavDecoder.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace native {

std::shared_ptr<PcmData> WavDecoder::decode(const std::vector<unsigned char>& bytes, std::string& error) {
    SDL_AudioSpec spec{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &spec, &buffer, &length)) {
        error = SDL_GetError();
        return nullptr;
    }
    // SDL's resampler keeps its last few input frames back even through a flush, so a tail of silence goes in
    // after the sound and the output is cut to the converted length.
    const int frameBytes = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
    const std::int64_t inFrames = frameBytes > 0 ? length / frameBytes : 0;
    const std::int64_t outFrames = (inFrames * AudioFormat::RATE + spec.freq / 2) / std::max(1, spec.freq);
    const std::vector<Uint8> tail(static_cast<std::size_t>(std::max(1, spec.freq / 4) * frameBytes),
                                  SDL_AUDIO_ISSIGNED(spec.format) ? 0 : 0x80);
    std::shared_ptr<PcmData> pcm;
    if (SDL_AudioStream* stream = SDL_NewAudioStream(spec.format, spec.channels, spec.freq, AUDIO_S16SYS,
                                                     AudioFormat::CHANNELS, AudioFormat::RATE)) {
        if (SDL_AudioStreamPut(stream, buffer, static_cast<int>(length)) == 0 &&
            SDL_AudioStreamPut(stream, tail.data(), static_cast<int>(tail.size())) == 0 &&
            SDL_AudioStreamFlush(stream) == 0) {
            pcm = std::make_shared<PcmData>();
            pcm->samples.resize(static_cast<std::size_t>(outFrames) * AudioFormat::CHANNELS);
            const int want = static_cast<int>(pcm->samples.size() * sizeof(std::int16_t));
            if (want > 0 && SDL_AudioStreamGet(stream, pcm->samples.data(), want) != want) pcm.reset();
        }
        SDL_FreeAudioStream(stream);
    }
    if (!pcm) error = SDL_GetError();
    SDL_FreeWAV(buffer);
    return pcm;
}

}  // namespace native
