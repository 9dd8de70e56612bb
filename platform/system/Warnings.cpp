/*
 * Sends each message to the installed sink, or else as one flushed line on standard error.
 */
#include "platform/system/Warnings.h"

#include <cstdio>

namespace native {

void Warnings::emit(const std::string& message) {
    if (_sink) {
        _sink(message);
        return;
    }
    std::fprintf(stderr, "%s\n", message.c_str());
    std::fflush(stderr);
}

Warnings::Sink Warnings::setSink(Sink sink) {
    // The old sink is moved out before the new one goes in, so the caller can put it back later.
    Sink old = std::move(_sink);
    _sink = std::move(sink);
    return old;
}

}  // namespace native
