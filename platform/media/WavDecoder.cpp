#include "platform/media/WavDecoder.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

namespace native {
namespace {
constexpr std::size_t RIFF_HEADER = 12;  // "RIFF", its length, "WAVE"
constexpr std::size_t CHUNK_HEADER = 8;  // four-letter name, then the length of the data that follows
// Samples go through the converter this many bytes at a time, so it never holds a copy of the whole sound.
constexpr int CONVERT_STEP = 1 << 20;

std::uint32_t littleEndian32(const unsigned char* p) {
    return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24);
}

void putLittleEndian32(unsigned char* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

// Makes every declared length one the file can hold: the RIFF length, and a data chunk that runs past the end are
// cut to the file; false for any other chunk that runs past it.
bool fitChunksToFile(std::vector<unsigned char>& bytes, std::string& error, std::string& notice) {
    const std::size_t size = bytes.size();
    if (size < RIFF_HEADER || size > 0xFFFFFFFFu) {
        error = "not a WAV file of a readable size";
        return false;
    }
    if (littleEndian32(bytes.data() + 4) > size - 8)
        putLittleEndian32(bytes.data() + 4, static_cast<std::uint32_t>(size - 8));
    for (std::size_t at = RIFF_HEADER; size - at >= CHUNK_HEADER;) {
        const std::uint32_t length = littleEndian32(bytes.data() + at + 4);
        const std::size_t holds = size - at - CHUNK_HEADER;
        if (length > holds) {
            const std::string name(reinterpret_cast<const char*>(bytes.data() + at), 4);
            if (name != "data") {
                error = "the \"" + name + "\" chunk declares " + std::to_string(length) + " bytes; the file holds " +
                        std::to_string(holds) + " after it";
                return false;
            }
            notice = "the data chunk declares " + std::to_string(length) + " bytes; the file holds " +
                     std::to_string(holds) + ", which are played";
            putLittleEndian32(bytes.data() + at + 4, static_cast<std::uint32_t>(holds));
            return true;
        }
        at += CHUNK_HEADER + length + (length & 1);  // chunks are padded to an even length
        if (at > size) break;
    }
    return true;
}

// Moves what the converter holds into `out`, from `got` bytes on, up to `want` bytes in all.
bool drain(SDL_AudioStream* stream, std::int16_t* out, int want, int& got) {
    const int n = SDL_AudioStreamGet(stream, reinterpret_cast<char*>(out) + got, want - got);
    if (n < 0) return false;
    got += n;
    return true;
}
}  // namespace

std::shared_ptr<PcmData> WavDecoder::decode(std::vector<unsigned char> bytes, std::string& error, std::string& notice) {
    if (!fitChunksToFile(bytes, error, notice)) return nullptr;
    SDL_AudioSpec spec{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &spec, &buffer, &length)) {
        error = SDL_GetError();
        return nullptr;
    }
    std::vector<unsigned char>().swap(bytes);  // SDL holds the samples now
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
    if (length > INT_MAX / 2 || outFrames > PcmData::MAX_FRAMES) {
        error = "sound longer than " + std::to_string(PcmData::MAX_FRAMES / AudioFormat::RATE / 60) + " minutes";
        SDL_FreeWAV(buffer);
        return nullptr;
    }
    const std::vector<Uint8> tail(static_cast<std::size_t>(std::max<std::int64_t>(1, spec.freq / 4) * frameBytes),
                                  SDL_AUDIO_ISSIGNED(spec.format) ? 0 : 0x80);
    std::shared_ptr<PcmData> pcm;
    if (SDL_AudioStream* stream = SDL_NewAudioStream(spec.format, spec.channels, spec.freq, AUDIO_S16SYS,
                                                     AudioFormat::CHANNELS, AudioFormat::RATE)) {
        pcm = std::make_shared<PcmData>();
        pcm->samples.resize(static_cast<std::size_t>(outFrames) * AudioFormat::CHANNELS);
        const int want = static_cast<int>(pcm->samples.size() * sizeof(std::int16_t));
        int got = 0;
        bool ok = true;
        // Whole frames only: the converter refuses part of one.
        const std::int64_t inBytes = inFrames * frameBytes, stepBytes = CONVERT_STEP / frameBytes * frameBytes;
        for (std::int64_t at = 0; ok && at < inBytes; at += stepBytes) {
            const int step = static_cast<int>(std::min(stepBytes, inBytes - at));
            ok = SDL_AudioStreamPut(stream, buffer + at, step) == 0 && drain(stream, pcm->samples.data(), want, got);
        }
        ok = ok && SDL_AudioStreamPut(stream, tail.data(), static_cast<int>(tail.size())) == 0 &&
             SDL_AudioStreamFlush(stream) == 0 && drain(stream, pcm->samples.data(), want, got) && got == want;
        if (!ok) pcm.reset();
        SDL_FreeAudioStream(stream);
    }
    if (!pcm) error = SDL_GetError();
    SDL_FreeWAV(buffer);
    return pcm;
}

}  // namespace native
