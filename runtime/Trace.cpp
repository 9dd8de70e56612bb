/*
 * Formats trace lines as base file name, line and text, and sends each to the installed sink or
 * else to standard output. TraceCapture swaps in a sink that collects lines and puts the previous
 * sink back when destroyed, so captures can nest and each restores the one before it.
 */
#include "runtime/Trace.h"

#include <cstdio>

namespace rt {
namespace {
// A function-local static is built on first use, so tracing works even from other static
// initialisers.
Trace::Sink& currentSink() {
    static Trace::Sink sink;
    return sink;
}

// Keeps what follows the last '/' or '\\': "src/ui\\Menu.cpp" gives "Menu.cpp", and a path with no
// separator comes back whole.
const char* baseName(const char* path) {
    const char* base = path;
    for (const char* p = path; *p; ++p) {
        if (*p == '/' || *p == '\\') base = p + 1;
    }
    return base;
}
}  // namespace

std::string Trace::format(const char* file, int line, const std::string& text) {
    return std::string(baseName(file)) + ":" + std::to_string(line) + ": " + text;
}

void Trace::write(const char* file, int line, const std::string& text) {
    std::string out = format(file, line, text);
    // An empty std::function tests false, so after setSink({}) lines go to standard output again.
    if (auto& sink = currentSink()) {
        sink(out);
        return;
    }
    out += '\n';
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fflush(stdout);
}

Trace::Sink Trace::setSink(Sink sink) {
    Sink old = std::move(currentSink());
    currentSink() = std::move(sink);
    return old;
}

TraceCapture::TraceCapture() {
    // The lambda holds this, which is why copying a capture is deleted.
    _previous = Trace::setSink([this](const std::string& line) { _lines.push_back(line); });
}

TraceCapture::~TraceCapture() { Trace::setSink(std::move(_previous)); }

std::string TraceCapture::text() const {
    std::string all;
    for (const auto& l : _lines) all += l + "\n";
    return all;
}

}  // namespace rt
