#include "engine/system/replay/FrameLine.h"

#include <array>

#include "runtime/Numbers.h"

namespace {

// The piece of `text` before the first `separator` (all of it when there is none); `text` keeps what follows.
std::string_view takePiece(std::string_view& text, char separator, bool& found) {
    const std::size_t at = text.find(separator);
    found = at != std::string_view::npos;
    const std::string_view piece = text.substr(0, at);
    text = found ? text.substr(at + 1) : std::string_view();
    return piece;
}

std::string_view takePiece(std::string_view& text, char separator) {
    bool found = false;
    return takePiece(text, separator, found);
}

// A number of the line: 0 when the piece does not begin with one; false when it does not fit an int.
bool readNumber(std::string_view piece, const char* what, int& value, std::string& error) {
    value = 0;
    if (rt::readInt(piece, value) != rt::IntReading::outOfRange) return true;
    constexpr std::size_t SHOWN = 24;  // a damaged text can hold a number of any length
    error = std::string(what) + " " + std::string(piece.substr(0, SHOWN)) + (piece.size() > SHOWN ? "..." : "") +
            " is outside the integer range";
    return false;
}

}  // namespace

bool FrameLine::read(std::string_view line, std::string& error) {
    keys.clear();
    hasMouse = false;

    // The step is before the first "k"; the key part follows it up to an "m", the mouse part comes after that "m".
    // A further "k" or "m" ends its part.
    if (!readNumber(takePiece(line, 'k'), "the step", frame, error)) return false;
    std::string_view rest = takePiece(line, 'k');
    const std::string_view keyPart = takePiece(rest, 'm');
    std::string_view mousePart = takePiece(rest, 'm');

    for (std::string_view items = keyPart; !items.empty();) {
        std::string_view item = takePiece(items, ',');
        bool pair = false;
        const std::string_view code = takePiece(item, ':', pair);
        if (!pair || item.find(':') != std::string_view::npos) continue;
        Key key;
        if (!readNumber(code, "the key code", key.code, error) || !readNumber(item, "the key state", key.value, error))
            return false;
        keys.push_back(key);
    }

    if (mousePart.empty()) return true;
    std::array<std::string_view, 4> numbers;
    std::size_t count = 0;
    for (bool more = true; more && count < numbers.size();) numbers[count++] = takePiece(mousePart, ',', more);
    if (count < numbers.size()) return true;
    Mouse sample;
    if (!readNumber(numbers[0], "the mouse x", sample.x, error) ||
        !readNumber(numbers[1], "the mouse y", sample.y, error) ||
        !readNumber(numbers[2], "the mouse button", sample.button, error) ||
        !readNumber(numbers[3], "the mouse wheel", sample.wheel, error))
        return false;
    mouse = sample;
    hasMouse = true;
    return true;
}

void FrameLine::write(std::string& out) const {
    out += std::to_string(frame);
    out += 'k';
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (i > 0) out += ',';
        out += std::to_string(keys[i].code);
        out += ':';
        out += std::to_string(keys[i].value);
    }
    out += 'm';
    if (!hasMouse) return;
    out += std::to_string(mouse.x) + ',' + std::to_string(mouse.y) + ',' + std::to_string(mouse.button) + ',' +
           std::to_string(mouse.wheel);
}
