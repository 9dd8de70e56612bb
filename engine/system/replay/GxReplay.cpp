#include "engine/system/replay/GxReplay.h"

#include <cmath>

#include "engine/GxG.h"
#include "engine/system/input/GxKeyboard.h"
#include "engine/system/input/GxMouse.h"
#include "runtime/ClassInfo.h"
#include "runtime/Numbers.h"

RT_CLASS(GxReplay, void, "engine.system.replay.GxReplay") {
    c.field("seed", &GxReplay::seed)
        .field("frame", &GxReplay::frame)
        .field("frameCount", &GxReplay::frameCount)
        .field("finished", &GxReplay::finished)
        .field("_capacity", &GxReplay::_capacity)
        .field("_marker", &GxReplay::_marker)
        .method("rewind", &GxReplay::rewind);
}

namespace {
constexpr int INITIAL_CAPACITY = 100;
}  // namespace

void GxReplay::init() {
    _capacity = INITIAL_CAPACITY;
    _frames.clear();
    frameCount = 0;
}

void GxReplay::create(double Seed) {
    destroy();
    init();
    seed = Seed;
    rewind();
}

void GxReplay::rewind() {
    _marker = 0;
    frame = 0;
    finished = false;
}

void GxReplay::append(const FrameRecordPtr& Record) {
    _frames.push_back(Record);
    if (++frameCount == _capacity) _capacity *= 2;
}

void GxReplay::recordFrame() {
    auto keys = GxG::keys ? GxG::keys->record() : std::nullopt;
    MouseRecordPtr mouse = GxG::mouse ? GxG::mouse->record() : nullptr;
    if (!keys && !mouse) {
        ++frame;
        return;
    }
    auto record = std::make_shared<FrameRecord>()->create(frame, std::move(keys), std::move(mouse));
    ++frame;
    append(record);
}

void GxReplay::playNextFrame() {
    GxG::resetInput();
    if (_marker >= frameCount) {
        finished = true;
        return;
    }
    const FrameRecordPtr& next = _frames[static_cast<std::size_t>(_marker)];
    if (next->frame != frame++) return;
    ++_marker;
    if (next->keys && GxG::keys) GxG::keys->playback(*next->keys);
    if (next->mouse && GxG::mouse) GxG::mouse->playback(next->mouse);
}

std::optional<std::string> GxReplay::save() const {
    if (frameCount <= 0) return std::nullopt;
    std::string text = rt::numberToString(seed) + "\n";
    for (const FrameRecordPtr& record : _frames) text += record->save() + "\n";
    return text;
}

bool GxReplay::load(const std::string& FileContents) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t at; (at = FileContents.find('\n', start)) != std::string::npos; start = at + 1)
        lines.push_back(FileContents.substr(start, at - start));
    lines.push_back(FileContents.substr(start));

    const double readSeed = rt::parseFloat(lines[0]);
    if (!(std::isfinite(readSeed) && readSeed > 0 && readSeed <= 1)) {
        GxG::log("GX: replay refused: its first line is not a seed between 0 and 1.");
        return false;
    }

    init();
    seed = readSeed;
    int dropped = 0;
    int lastStep = -1;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (lines[i].size() <= 3) continue;
        auto record = std::make_shared<FrameRecord>()->load(lines[i]);
        if (record->frame <= lastStep) {
            ++dropped;
            continue;
        }
        lastStep = record->frame;
        append(record);
    }
    if (dropped > 0)
        GxG::log("GX: replay loaded without " + std::to_string(dropped) +
                 " frame(s) whose step did not follow the step before.");
    rewind();
    return true;
}

void GxReplay::destroy() {
    for (auto it = _frames.rbegin(); it != _frames.rend(); ++it)
        if (*it) (*it)->destroy();
    _frames.clear();
    frameCount = 0;  // nothing left to play: playback after destroy finishes at once
}
