#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "engine/system/replay/FrameRecord.h"
#include "engine/system/replay/FrameStore.h"
#include "runtime/Object.h"

// A replay: the random seed a play started with and, step by step, what the keyboard and the mouse reported, so
// that feeding the same input to a game started from the same seed reproduces the same play. Steps without input
// are not stored. Its text form (save/load) is the seed on the first line, then one frame line per stored step.
//
// The frame loop owns one replay for its whole life and drives it: create and recordFrame while recording,
// rewind and playNextFrame while playing.
class GxReplay : public rt::Object {
public:
    // The longest replay text load takes (some 15 hours of steps with input).
    static constexpr std::size_t MAX_TEXT_BYTES = 64 * 1024 * 1024;

    GxReplay() = default;

    double seed = 0;
    int frame = 0;  // the step counter while recording or playing
    int frameCount = 0;
    bool finished = false;  // playback has used up the stored frames
    int _capacity = 0;  // doubled each time frameCount reaches it; it limits nothing
    int _marker = 0;    // index of the next frame to play

    virtual void rewind();
    // Replaces the input update of one step: every device back to all up, then the stored frame of this step, if
    // any, played into the devices.
    virtual void playNextFrame();
    // Stores the input the devices report for this step, unless they are idle.
    virtual void recordFrame();
    // The replay text; none without a stored frame. The seed is written so that it reads back exactly.
    virtual std::optional<std::string> save() const;
    virtual void init();
    // Replaces the content by a replay text. Refused (false, with a line in the debugger's log; the content stays
    // as it was): a text longer than MAX_TEXT_BYTES, a first line that is not a seed in (0, 1], a number outside
    // the int range. Frames whose step does not follow the previous one kept are dropped, since playback could
    // never reach them nor finish.
    virtual bool load(const std::string& FileContents);
    // Starts a new recording from the seed given.
    virtual void create(double Seed);
    virtual void destroy();

    // The stored frame at `index` (below frameCount) as a record of its own.
    FrameRecordPtr frameRecord(int index) const;

private:
    // Stores a frame and counts it.
    void append(const FrameLine& Frame);

    FrameStore _frames;  // in ascending step order
};

using GxReplayPtr = std::shared_ptr<GxReplay>;
