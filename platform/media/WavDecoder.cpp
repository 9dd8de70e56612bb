#include "platform/media/WavDecoder.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <climits>
#include <cstdint>

namespace native {
namespace {
// Bounds that no real sound file exceeds; a header outside them is damaged or hostile, and the sizes derived from it
// would overflow or take gigabytes.
constexpr int MAX_RATE = 384000;
constexpr int MAX_CHANNELS = 8;
constexpr std::int64_t MAX_SECONDS = 15 * 60;
}  // namespace

std::shared_ptr<PcmData> WavDecoder::decode(const std::vector<unsigned char>& bytes, std::string& error) {
    SDL_AudioSpec spec{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &spec, &buffer, &length)) {
        error = SDL_GetError();
        return nullptr;
    }
    if (spec.freq < 1 || spec.freq > MAX_RATE || spec.channels < 1 || spec.channels > MAX_CHANNELS) {
        error = "unsupported format: " + std::to_string(spec.freq) + " Hz, " + std::to_string(spec.channels) +
                " channels (1 to " + std::to_string(MAX_RATE) + " Hz and 1 to " + std::to_string(MAX_CHANNELS) +
                " channels are read)";
        SDL_FreeWAV(buffer);
        return nullptr;
    }
    // SDL's resampler keeps its last few input frames back even through a flush, so a tail of silence goes in
    // after the sound and the output is cut to the converted length.
    const std::int64_t frameBytes = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
    const std::int64_t inFrames = frameBytes > 0 ? length / frameBytes : 0;
    const std::int64_t outFrames = (inFrames * AudioFormat::RATE + spec.freq / 2) / spec.freq;
    if (length > INT_MAX / 2 || outFrames > MAX_SECONDS * AudioFormat::RATE) {
        error = "sound longer than " + std::to_string(MAX_SECONDS / 60) + " minutes";
        SDL_FreeWAV(buffer);
        return nullptr;
    }
    const std::vector<Uint8> tail(static_cast<std::size_t>(std::max<std::int64_t>(1, spec.freq / 4) * frameBytes),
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
