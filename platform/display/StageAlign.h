#pragma once

namespace native {

// Which edge or corner of the window the stage is pinned to when the two differ in size.
enum class StageAlign { TOP_LEFT, TOP, TOP_RIGHT, LEFT, CENTER, RIGHT, BOTTOM_LEFT, BOTTOM, BOTTOM_RIGHT };

}  // namespace native
