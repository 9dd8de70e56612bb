#pragma once
#include <cstdint>

namespace native {

// What one playing voice reads its samples from (stereo 16-bit frames at AudioFormat::RATE). Each voice owns its
// source, so a source is only ever used by one thread at a time.
class SoundSource {
public:
    virtual ~SoundSource() = default;
    virtual std::int64_t length() const = 0;  // in frames
    // Moves the read position; positions past the end read nothing.
    virtual void seek(std::int64_t frame) = 0;
    // Reads up to `frames` frames into `out`; returns how many were read (fewer only at the end).
    virtual int read(std::int16_t* out, int frames) = 0;
};

}  // namespace native
