#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/media/PcmData.h"

namespace native {

// Decodes a WAV file held in memory through SDL2 and converts it to the mixer's format.
class WavDecoder {
public:
    // Null, with the reason in `error`, when the bytes are not a WAV file SDL can read.
    static std::shared_ptr<PcmData> decode(const std::vector<unsigned char>& bytes, std::string& error);
};

}  // namespace native
