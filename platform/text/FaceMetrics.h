#pragma once

namespace native {

// Vertical measures of a face at one pixel size, in whole pixels.
struct FaceMetrics {
    int ascent = 0;   // above the baseline
    int descent = 0;  // below the baseline
    int underlineOffset = 1;  // from the baseline down to the underline's top
    int underlineThickness = 1;
};

}  // namespace native
