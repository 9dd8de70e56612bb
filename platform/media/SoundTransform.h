#pragma once
#include <memory>

#include "runtime/Object.h"

namespace native {

// Volume and stereo pan of a play. Pan follows a linear balance law: a centred sound plays at full volume on both
// sides, and panning towards one side lowers only the other (pan 0.5 keeps the right side at 1 and halves the left).
// So pan never makes a sound louder or quieter than its volume on the side it leans to.
class SoundTransform : public rt::Object {
public:
    explicit SoundTransform(double volume = 1, double pan = 0) : volume(volume), pan(pan) {}

    double volume;  // 0 silent, 1 as recorded; values above 1 amplify
    double pan;     // -1 full left .. 1 full right

    // The gains the mixer applies; non-finite or negative volumes read as 0, pans outside -1..1 are clamped.
    double leftGain() const;
    double rightGain() const;
};

using SoundTransformPtr = std::shared_ptr<SoundTransform>;

}  // namespace native
