#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/system/replay/CodeValuePair.h"
#include "engine/system/replay/FrameLine.h"
#include "engine/system/replay/MouseRecord.h"
#include "runtime/Object.h"

// One stored step of a replay: the step number and what the keyboard and the mouse reported in it. Its text form is
// one line of the replay text (FrameLine reads and writes it).
class FrameRecord : public rt::Object {
public:
    FrameRecord() = default;

    int frame = 0;
    std::optional<std::vector<CodeValuePairPtr>> keys;
    MouseRecordPtr mouse;

    // Parses a frame line into this record and gives it back. Unreadable numbers read as 0; a key item that is not
    // exactly code:value is skipped, and a mouse part of fewer than four numbers gives no sample. A number outside
    // the int range throws rt::Exception.
    virtual std::shared_ptr<FrameRecord> load(const std::string& Line);
    // The frame line, without its line feed.
    virtual std::string save() const;
    virtual void destroy();
    // Fills the record (the step is floored) and gives it back.
    virtual std::shared_ptr<FrameRecord> create(double Frame,
                                                std::optional<std::vector<CodeValuePairPtr>> Keys = std::nullopt,
                                                MouseRecordPtr Mouse = nullptr);

    // The record as plain values, and back.
    FrameLine toLine() const;
    void fromLine(const FrameLine& Line);

private:
    std::shared_ptr<FrameRecord> self();
};

using FrameRecordPtr = std::shared_ptr<FrameRecord>;
