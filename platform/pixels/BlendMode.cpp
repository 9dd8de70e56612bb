/*
 * Maps blend modes to and from their names by index into one table, whose order must match the
 * enum.
 */
#include "platform/pixels/BlendMode.h"

namespace native {

namespace {
const char* const names[] = {"normal", "add", "multiply", "screen", "subtract"};
}

std::string blendModeName(BlendMode mode) { return names[static_cast<int>(mode)]; }

BlendMode blendModeFromName(const std::string& name) {
    for (int i = 0; i < 5; ++i)
        if (name == names[i]) return static_cast<BlendMode>(i);
    return BlendMode::NORMAL;
}

}  // namespace native
