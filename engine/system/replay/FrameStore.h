#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>

#include "engine/system/replay/FrameLine.h"

// The stored frames of a replay, in order, kept compact: sixteen bytes a frame, its key states and mouse sample in
// two shared pools, so that a replay in memory costs about what its text does. Deques grow without moving what
// they hold, so storing never needs room for two copies.
class FrameStore {
public:
    void append(const FrameLine& frame);
    // The frame at `index` (below size()) into `out`, whose storage is reused.
    void get(std::size_t index, FrameLine& out) const;
    int step(std::size_t index) const { return _entries[index].frame; }
    std::size_t size() const { return _entries.size(); }
    void clear();
    void swap(FrameStore& other) noexcept;

private:
    static constexpr std::uint32_t NO_MOUSE = UINT32_MAX;
    struct Entry {
        int frame;
        std::uint32_t firstKey;
        std::uint32_t keyCount;
        std::uint32_t mouse;  // index in _mice, or NO_MOUSE
    };

    std::deque<Entry> _entries;
    std::deque<FrameLine::Key> _keys;
    std::deque<FrameLine::Mouse> _mice;
};
