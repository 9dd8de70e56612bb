/*
 * Converts a replay step between its object form (shared key pairs and a shared mouse sample) and
 * FrameLine's plain values, which do all the text work. load reads a FrameLine and fills the
 * record through fromLine; save builds one through toLine and writes it. create and load hand back
 * the record itself through self.
 */
#include "engine/system/replay/FrameRecord.h"

#include <cmath>
#include <utility>

#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "runtime/Numbers.h"

RT_CLASS(FrameRecord, void, "engine.system.replay.FrameRecord") {
    c.field("frame", &FrameRecord::frame).method("save", &FrameRecord::save);
}

std::shared_ptr<FrameRecord> FrameRecord::self() { return std::static_pointer_cast<FrameRecord>(shared_from_this()); }

std::shared_ptr<FrameRecord> FrameRecord::create(double Frame, std::optional<std::vector<CodeValuePairPtr>> Keys,
                                                 MouseRecordPtr Mouse) {
    // Floored before the int conversion, so 3.7 gives 3 and -0.5 gives -1.
    frame = rt::toInt(std::floor(Frame));
    keys = std::move(Keys);
    mouse = std::move(Mouse);
    return self();
}

std::shared_ptr<FrameRecord> FrameRecord::load(const std::string& Line) {
    FrameLine line;
    std::string error;
    // A refused line throws before fromLine runs, so the record keeps its earlier content.
    if (!line.read(Line, error)) throw rt::Exception("FrameRecord.load: " + error + ".");
    fromLine(line);
    return self();
}

std::string FrameRecord::save() const {
    std::string text;
    toLine().write(text);
    return text;
}

FrameLine FrameRecord::toLine() const {
    FrameLine line;
    line.frame = frame;
    // Null pairs are left out, and an empty vector writes the same line as no vector at all.
    if (keys)
        for (const CodeValuePairPtr& pair : *keys)
            if (pair) line.keys.push_back({pair->code, pair->value});
    if (mouse) {
        line.hasMouse = true;
        line.mouse = {mouse->x, mouse->y, mouse->button, mouse->wheel};
    }
    return line;
}

void FrameRecord::fromLine(const FrameLine& Line) {
    frame = Line.frame;
    keys = std::nullopt;
    // So a record with an empty key vector comes back from its line with no vector.
    if (!Line.keys.empty()) {
        keys.emplace();
        keys->reserve(Line.keys.size());
        for (const FrameLine::Key& key : Line.keys) keys->push_back(std::make_shared<CodeValuePair>(key.code, key.value));
    }
    mouse = Line.hasMouse ? std::make_shared<MouseRecord>(Line.mouse.x, Line.mouse.y, Line.mouse.button,
                                                          Line.mouse.wheel)
                          : nullptr;
}

void FrameRecord::destroy() {
    keys = std::nullopt;
    mouse = nullptr;
}
