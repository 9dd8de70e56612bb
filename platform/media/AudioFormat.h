#pragma once

namespace native {

// The one format the mixer works in: every sound is converted to it when loaded (or, for music, as it is decoded).
struct AudioFormat {
    static constexpr int RATE = 44100;   // frames per second
    static constexpr int CHANNELS = 2;   // interleaved left, right
};

}  // namespace native
