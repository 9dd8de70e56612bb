#pragma once

namespace native {

class System {
public:
    // The process's resident memory in bytes (capped at the largest int).
    static int get_totalMemory();
};

}  // namespace native
