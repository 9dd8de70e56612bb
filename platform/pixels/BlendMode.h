#pragma once
#include <string>

#include "runtime/Convert.h"

namespace native {

// How drawn colour combines with what is already there.
enum class BlendMode { NORMAL, ADD, MULTIPLY, SCREEN, SUBTRACT };

// "normal", "add", "multiply", "screen", "subtract".
std::string blendModeName(BlendMode mode);
// The mode with that name; NORMAL for any other text.
BlendMode blendModeFromName(const std::string& name);

}  // namespace native

// Blend modes cross reflection as their names.
template <> struct rt::Convert<native::BlendMode> {
    static Dynamic to(native::BlendMode v) { return native::blendModeName(v); }
    static native::BlendMode from(const Dynamic& v) {
        return v.isString() ? native::blendModeFromName(*v.stringPtr()) : native::BlendMode::NORMAL;
    }
};
