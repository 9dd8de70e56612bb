/*
 * Records and plays back a play's input, keeping the stored frames in a FrameStore. While
 * recording, recordFrame polls the keyboard and the mouse each step and stores a frame only when
 * one of them reports something. While playing, playNextFrame compares the step stored at _marker
 * with the running counter `frame`. save and load turn the store into text and back, and load
 * reads everything before it replaces anything.
 */
#include "engine/system/replay/GxReplay.h"

#include <cmath>
#include <string_view>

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

void refuse(const std::string& why) { GxG::log("GX: replay refused: " + why + "."); }
}  // namespace

// Seed, frame, _marker and finished are left as they are; create and load set them afterwards.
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

void GxReplay::append(const FrameLine& Frame) {
    _frames.append(Frame);
    // 100 becomes 200 when the hundredth frame is stored.
    if (++frameCount == _capacity) _capacity *= 2;
}

void GxReplay::recordFrame() {
    // A missing device counts as idle.
    const auto keys = GxG::keys ? GxG::keys->record() : std::nullopt;
    const MouseRecordPtr mouse = GxG::mouse ? GxG::mouse->record() : nullptr;
    if (!keys && !mouse) {
        ++frame;
        return;
    }
    // The frame keeps the counter's value before it advances, so the first step is 0.
    auto record = std::make_shared<FrameRecord>()->create(frame, keys, mouse);
    ++frame;
    append(record->toLine());
}

void GxReplay::playNextFrame() {
    GxG::resetInput();
    if (_marker >= frameCount) {
        finished = true;
        return;
    }
    // The counter advances on every call but the marker only on a match: with step 5 stored and
    // the counter at 3, this call and the next play nothing.
    if (_frames.step(static_cast<std::size_t>(_marker)) != frame++) return;
    const FrameRecordPtr next = frameRecord(_marker++);
    if (next->keys && GxG::keys) GxG::keys->playback(*next->keys);
    if (next->mouse && GxG::mouse) GxG::mouse->playback(next->mouse);
}

std::optional<std::string> GxReplay::save() const {
    if (frameCount <= 0) return std::nullopt;
    std::string text = rt::numberToString(seed) + "\n";
    FrameLine line;
    for (std::size_t i = 0; i < _frames.size(); ++i) {
        _frames.get(i, line);
        line.write(text);
        text += '\n';
    }
    return text;
}

bool GxReplay::load(const std::string& FileContents) {
    if (FileContents.size() > MAX_TEXT_BYTES) {
        refuse("the text is longer than " + std::to_string(MAX_TEXT_BYTES / (1024 * 1024)) + " MB");
        return false;
    }
    const std::string_view text = FileContents;
    // Without any line feed the whole text is the seed line and the loop never runs, which gives
    // an empty replay.
    std::size_t lineEnd = text.find('\n');
    const double readSeed = rt::parseFloat(std::string(text.substr(0, lineEnd)));
    if (!(std::isfinite(readSeed) && readSeed > 0 && readSeed <= 1)) {
        refuse("its first line is not a seed between 0 and 1");
        return false;
    }

    // Read into a store of its own, so that a refused text leaves the content as it was.
    FrameStore frames;
    int dropped = 0;
    int lastStep = -1;
    FrameLine line;
    std::string error;
    int lineNumber = 1;
    while (lineEnd != std::string_view::npos) {
        const std::size_t start = lineEnd + 1;
        lineEnd = text.find('\n', start);
        const std::string_view piece = text.substr(start, lineEnd == std::string_view::npos ? lineEnd : lineEnd - start);
        ++lineNumber;
        // Lines of three bytes or fewer, such as blank ones, are skipped without counting as
        // dropped.
        if (piece.size() <= 3) continue;
        if (!line.read(piece, error)) {
            refuse("line " + std::to_string(lineNumber) + ": " + error);
            return false;
        }
        // Steps 4, 7, 7, 5, 9 keep 4, 7 and 9 and drop two.
        if (line.frame <= lastStep) {
            ++dropped;
            continue;
        }
        lastStep = line.frame;
        frames.append(line);
    }

    // Reached only once every line has been read; init clears the old frames before the swap.
    init();
    seed = readSeed;
    _frames.swap(frames);
    // 250 frames take the capacity from 100 to 200 to 400.
    frameCount = static_cast<int>(_frames.size());
    while (_capacity <= frameCount) _capacity *= 2;
    if (dropped > 0)
        GxG::log("GX: replay loaded without " + std::to_string(dropped) +
                 " frame(s) whose step did not follow the step before.");
    rewind();
    return true;
}

void GxReplay::destroy() {
    _frames.clear();
    frameCount = 0;  // nothing left to play: playback after destroy finishes at once
}

// A fresh copy on each call: changing it does not change the store.
FrameRecordPtr GxReplay::frameRecord(int index) const {
    FrameLine line;
    _frames.get(static_cast<std::size_t>(index), line);
    auto record = std::make_shared<FrameRecord>();
    record->fromLine(line);
    return record;
}
