#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/media/PcmData.h"

namespace native {

// Decodes a WAV file held in memory through SDL2 and converts it to the mixer's format.
class WavDecoder {
public:
    // Bounds that no real sound file exceeds; a header outside them is damaged or hostile, and the sizes derived
    // from it would overflow or take gigabytes.
    static constexpr int MAX_RATE = 384000;
    static constexpr int MAX_CHANNELS = 8;

    // The file's bytes are taken, and let go as soon as SDL holds the samples. Their chunks are checked first, as
    // SDL reserves what a chunk declares before reading it: a data chunk that runs past the end of the file (a
    // recording cut off) is read as far as the file goes, with the reason in `notice`; any other chunk that does is
    // refused. Null, with the reason in `error`, when the bytes are not a WAV file SDL can read or are over the
    // limits (PcmData::MAX_FRAMES included).
    static std::shared_ptr<PcmData> decode(std::vector<unsigned char> bytes, std::string& error, std::string& notice);
};

}  // namespace native
