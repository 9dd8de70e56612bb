#pragma once
#include <string>

namespace native {

// What SharedObject::flush reports.
struct SharedObjectFlushStatus {
    inline static const std::string FLUSHED = "flushed";  // written to disk
    inline static const std::string PENDING = "pending";  // waiting for the user (never, with this store)
};

}  // namespace native
