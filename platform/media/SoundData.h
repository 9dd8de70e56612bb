#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/media/ID3Info.h"
#include "platform/media/PcmData.h"
#include "platform/media/SoundSource.h"

namespace native {

// A loaded sound, shared by every voice that plays it: either decoded whole (WAV, and MP3 effects) or, for MP3
// music, the file's bytes, which each voice decodes as it plays so a long track never sits in memory decoded.
class SoundData {
public:
    // The largest sound file read: half an hour of MP3 music, three minutes of CD-quality WAV. SDL decodes a WAV
    // whole, up to four times its size (4-bit ADPCM), before it is converted.
    static constexpr std::size_t MAX_FILE_BYTES = 32u << 20;

    // Reads and decodes a file (WAV or MP3, told apart by their content). A file that cannot be read or decoded,
    // that is not a regular file or is over the limits (MAX_FILE_BYTES; PcmData::MAX_FRAMES for a sound decoded
    // whole) gives null after one warning naming it.
    static std::shared_ptr<const SoundData> load(const std::string& path, bool stream);

    std::int64_t frames() const { return _frames; }
    // The file's ID3 tags; null when it has none.
    const std::shared_ptr<ID3Info>& tags() const { return _tags; }
    // A reader for one voice, at the start of the sound.
    std::unique_ptr<SoundSource> openSource() const;

private:
    std::shared_ptr<const PcmData> _pcm;
    std::shared_ptr<const std::vector<unsigned char>> _mp3;
    std::int64_t _frames = 0;
    std::shared_ptr<ID3Info> _tags;
};

}  // namespace native
