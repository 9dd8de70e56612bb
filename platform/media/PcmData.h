#pragma once
#include <cstdint>
#include <vector>

#include "platform/media/AudioFormat.h"

namespace native {

// A whole decoded sound: interleaved stereo signed 16-bit samples at AudioFormat::RATE.
struct PcmData {
    // The longest sound decoded whole: 15 minutes, 160 MB of samples. Longer ones are refused (music streams
    // instead).
    static constexpr std::int64_t MAX_FRAMES = std::int64_t{15} * 60 * AudioFormat::RATE;

    std::vector<std::int16_t> samples;

    std::int64_t frames() const { return static_cast<std::int64_t>(samples.size()) / AudioFormat::CHANNELS; }
};

}  // namespace native
