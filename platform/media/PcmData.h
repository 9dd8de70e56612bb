#pragma once
#include <cstdint>
#include <vector>

#include "platform/media/AudioFormat.h"

namespace native {

// A whole decoded sound: interleaved stereo signed 16-bit samples at AudioFormat::RATE.
struct PcmData {
    std::vector<std::int16_t> samples;

    std::int64_t frames() const { return static_cast<std::int64_t>(samples.size()) / AudioFormat::CHANNELS; }
};

}  // namespace native
