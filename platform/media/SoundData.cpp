/*
 * Loads a sound file into a SoundData that voices share. The content decides WAV or MP3; a WAV is
 * always decoded whole, and an MP3 is either decoded whole or kept as raw bytes that openSource
 * hands to a fresh decoder for each voice. Each failure warns once and returns null.
 */
#include "platform/media/SoundData.h"

#include <algorithm>
#include <cstring>

#include "platform/media/Mp3Decoder.h"
#include "platform/media/PcmSource.h"
#include "platform/media/WavDecoder.h"
#include "platform/system/InputFile.h"
#include "platform/system/Warnings.h"

namespace native {
namespace {
bool isWav(const std::vector<unsigned char>& b) {
    // Only the RIFF tag at byte 0 and WAVE at byte 8 are checked; anything else is tried as MP3.
    return b.size() >= 12 && std::memcmp(b.data(), "RIFF", 4) == 0 && std::memcmp(b.data() + 8, "WAVE", 4) == 0;
}

// Decodes a streaming reader to its end.
std::shared_ptr<PcmData> decodeAll(SoundSource& source) {
    auto pcm = std::make_shared<PcmData>();
    // Sized for the whole length up front; `at` counts frames, so the write offset is scaled by
    // the channel count. A read that returns nothing ends the loop, and frames it never reached
    // stay zero from the resize.
    pcm->samples.resize(static_cast<std::size_t>(source.length()) * AudioFormat::CHANNELS);
    std::int64_t at = 0;
    while (at < source.length()) {
        const int n = source.read(pcm->samples.data() + at * AudioFormat::CHANNELS,
                                  static_cast<int>(std::min<std::int64_t>(source.length() - at, 1 << 16)));
        if (n <= 0) break;
        at += n;
    }
    return pcm;
}
}  // namespace

std::shared_ptr<const SoundData> SoundData::load(const std::string& path, bool stream) {
    auto bytes = std::make_shared<std::vector<unsigned char>>();
    std::string error;
    if (InputFile::read(path, MAX_FILE_BYTES, *bytes, error) != InputFile::Result::READ) {
        Warnings::emit("Sound: cannot read \"" + path + "\": " + error);
        return nullptr;
    }
    auto data = std::make_shared<SoundData>();
    if (isWav(*bytes)) {
        std::string notice;
        data->_pcm = WavDecoder::decode(std::move(*bytes), error, notice);
        if (!data->_pcm) {
            Warnings::emit("Sound: \"" + path + "\" is not a playable WAV file (" + error + ")");
            return nullptr;
        }
        if (!notice.empty()) Warnings::emit("Sound: \"" + path + "\" is cut short: " + notice);
        data->_frames = data->_pcm->frames();
        return data;
    }
    Mp3Decoder decoder;
    if (!decoder.open(bytes, error)) {
        Warnings::emit("Sound: \"" + path + "\" is neither a WAV nor an MP3 file (" + error + ")");
        return nullptr;
    }
    // The length limit applies only to decoding whole; a streamed MP3 is bounded by MAX_FILE_BYTES
    // alone.
    if (!stream && decoder.length() > PcmData::MAX_FRAMES) {
        Warnings::emit("Sound: \"" + path + "\" is longer than " +
                       std::to_string(PcmData::MAX_FRAMES / AudioFormat::RATE / 60) +
                       " minutes, too long to decode whole (load it as music)");
        return nullptr;
    }
    data->_tags = decoder.tags();
    data->_frames = decoder.length();
    // The flag only matters for MP3; the bytes are moved in, not copied.
    if (stream)
        data->_mp3 = std::move(bytes);
    else
        data->_pcm = decodeAll(decoder);
    return data;
}

std::unique_ptr<SoundSource> SoundData::openSource() const {
    // All voices of a decoded sound share one PcmData, each with its own reader.
    if (_pcm) return std::make_unique<PcmSource>(_pcm);
    auto decoder = std::make_unique<Mp3Decoder>();
    std::string error;
    // The same bytes opened once already when the sound loaded.
    if (!decoder->open(_mp3, error)) return nullptr;
    return decoder;
}

}  // namespace native
