/*
 * Reads a shared decoded sound frame by frame, each source keeping its own position.
 */
#include "platform/media/PcmSource.h"

#include <algorithm>
#include <cstring>

namespace native {

void PcmSource::seek(std::int64_t frame) { _position = std::clamp<std::int64_t>(frame, 0, length()); }

int PcmSource::read(std::int16_t* out, int frames) {
    // At the end this copies nothing and returns 0; length 100, position 90 and frames 32 give 10.
    const std::int64_t count = std::clamp<std::int64_t>(length() - _position, 0, frames);
    if (count > 0)
        std::memcpy(out, _data->samples.data() + _position * AudioFormat::CHANNELS,
                    static_cast<std::size_t>(count) * AudioFormat::CHANNELS * sizeof(std::int16_t));
    _position += count;
    return static_cast<int>(count);
}

}  // namespace native
