#pragma once

namespace native {

// Whether a Bitmap is placed on whole pixels. AUTO snaps when it is neither rotated nor scaled.
enum class PixelSnapping { NEVER, AUTO, ALWAYS };

}  // namespace native
