#pragma once
#include <string>

#include "runtime/Exception.h"

namespace native {

// The platform's own error type: a refused argument or a failed operation of a platform service (an invalid store
// name, a store file that cannot be written). Callers that handle platform failures catch this one.
class Error : public rt::Exception {
public:
    explicit Error(const std::string& message) : rt::Exception(message) {}
};

}  // namespace native
