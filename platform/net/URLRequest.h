#pragma once
#include <memory>
#include <string>

#include "runtime/Object.h"

namespace native {

// Names what a loader reads: a path relative to the assets' folder, an absolute path or a file:// address.
class URLRequest : public rt::Object {
public:
    explicit URLRequest(std::string url = "") : url(std::move(url)) {}

    std::string url;
};

using URLRequestPtr = std::shared_ptr<URLRequest>;

}  // namespace native
