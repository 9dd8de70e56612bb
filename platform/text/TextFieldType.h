#pragma once

namespace native {

// Whether a TextField is edited by the user.
struct TextFieldType {
    static constexpr const char* DYNAMIC = "dynamic";
    static constexpr const char* INPUT = "input";
};

}  // namespace native
