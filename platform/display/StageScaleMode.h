#pragma once

namespace native {

// How the stage follows the window size. With NO_SCALE the stage is the window's size in pixels; the other modes
// keep the stage at its requested size and scale the picture to the window (SHOW_ALL keeps the aspect ratio with
// bars, NO_BORDER keeps it and crops, EXACT_FIT stretches).
enum class StageScaleMode { NO_SCALE, SHOW_ALL, EXACT_FIT, NO_BORDER };

}  // namespace native
