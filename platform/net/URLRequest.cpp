/*
 * Exposes URLRequest to reflection: a one-string constructor and its url field.
 */
#include "platform/net/URLRequest.h"

#include "runtime/ClassInfo.h"

namespace native {

RT_CLASS(URLRequest, void, "native.net.URLRequest") {
    c.constructor<std::string>().field("url", &URLRequest::url);
}

}  // namespace native
