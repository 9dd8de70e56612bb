#include "engine/system/replay/FrameRecord.h"

#include <cmath>
#include <utility>

#include "runtime/ClassInfo.h"
#include "runtime/Numbers.h"

RT_CLASS(FrameRecord, void, "engine.system.replay.FrameRecord") {
    c.field("frame", &FrameRecord::frame).method("save", &FrameRecord::save);
}

namespace {
// The pieces of Text between the separators, empty pieces included (n separators give n + 1 pieces).
std::vector<std::string> split(const std::string& Text, char Separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (std::size_t at; (at = Text.find(Separator, start)) != std::string::npos; start = at + 1)
        pieces.push_back(Text.substr(start, at - start));
    pieces.push_back(Text.substr(start));
    return pieces;
}

int readInt(const std::string& Piece) { return rt::parseInt(Piece).value_or(0); }
}  // namespace

std::shared_ptr<FrameRecord> FrameRecord::self() { return std::static_pointer_cast<FrameRecord>(shared_from_this()); }

std::shared_ptr<FrameRecord> FrameRecord::create(double Frame, std::optional<std::vector<CodeValuePairPtr>> Keys,
                                                 MouseRecordPtr Mouse) {
    frame = rt::toInt(std::floor(Frame));
    keys = std::move(Keys);
    mouse = std::move(Mouse);
    return self();
}

std::shared_ptr<FrameRecord> FrameRecord::load(const std::string& Line) {
    const std::vector<std::string> atK = split(Line, 'k');
    frame = readInt(atK[0]);

    const std::vector<std::string> atM = split(atK.size() > 1 ? atK[1] : std::string(), 'm');
    const std::string& keyPart = atM[0];
    const std::string mousePart = atM.size() > 1 ? atM[1] : std::string();

    if (!keyPart.empty()) {
        for (const std::string& item : split(keyPart, ',')) {
            const std::vector<std::string> pair = split(item, ':');
            if (pair.size() != 2) continue;
            if (!keys) keys.emplace();
            keys->push_back(std::make_shared<CodeValuePair>(readInt(pair[0]), readInt(pair[1])));
        }
    }
    if (!mousePart.empty()) {
        const std::vector<std::string> numbers = split(mousePart, ',');
        if (numbers.size() >= 4)
            mouse = std::make_shared<MouseRecord>(readInt(numbers[0]), readInt(numbers[1]), readInt(numbers[2]),
                                                  readInt(numbers[3]));
    }
    return self();
}

std::string FrameRecord::save() const {
    std::string line = std::to_string(frame) + "k";
    if (keys) {
        bool first = true;
        for (const CodeValuePairPtr& pair : *keys) {
            if (!pair) continue;
            if (!first) line += ",";
            first = false;
            line += std::to_string(pair->code) + ":" + std::to_string(pair->value);
        }
    }
    line += "m";
    if (mouse)
        line += std::to_string(mouse->x) + "," + std::to_string(mouse->y) + "," + std::to_string(mouse->button) + "," +
                std::to_string(mouse->wheel);
    return line;
}

void FrameRecord::destroy() {
    keys = std::nullopt;
    mouse = nullptr;
}
