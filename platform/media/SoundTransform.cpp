/*
 * Turns a volume and pan into the two gains the mixer applies, and registers both fields for
 * scripts.
 */
#include "platform/media/SoundTransform.h"

#include <algorithm>
#include <cmath>

#include "runtime/ClassInfo.h"

namespace native {
namespace {
double safeVolume(double v) { return std::isfinite(v) && v > 0 ? v : 0.0; }
double safePan(double p) { return std::isfinite(p) ? std::clamp(p, -1.0, 1.0) : 0.0; }
}  // namespace

// Volume 0.8 at pan 0.5 gives left 0.8 × 0.5 = 0.4 and right 0.8 × min(1, 1.5) = 0.8.
double SoundTransform::leftGain() const { return safeVolume(volume) * std::min(1.0, 1.0 - safePan(pan)); }
double SoundTransform::rightGain() const { return safeVolume(volume) * std::min(1.0, 1.0 + safePan(pan)); }

RT_CLASS(SoundTransform, void, "native.media.SoundTransform") {
    c.field("volume", &SoundTransform::volume).field("pan", &SoundTransform::pan);
}

}  // namespace native
