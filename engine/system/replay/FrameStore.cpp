/*
 * Appending copies a frame's key states to the end of one pool and its mouse sample, if any, to
 * another, and keeps an entry saying where they start; get copies them back out.
 */
#include "engine/system/replay/FrameStore.h"

void FrameStore::append(const FrameLine& frame) {
    // firstKey is the pool size before the copy: with 5 keys stored, a frame of 2 keys gets
    // firstKey 5 and keyCount 2.
    Entry entry{frame.frame, static_cast<std::uint32_t>(_keys.size()), static_cast<std::uint32_t>(frame.keys.size()),
                NO_MOUSE};
    _keys.insert(_keys.end(), frame.keys.begin(), frame.keys.end());
    if (frame.hasMouse) {
        entry.mouse = static_cast<std::uint32_t>(_mice.size());
        _mice.push_back(frame.mouse);
    }
    _entries.push_back(entry);
}

void FrameStore::get(std::size_t index, FrameLine& out) const {
    const Entry& entry = _entries[index];
    out.frame = entry.frame;
    out.keys.assign(_keys.begin() + entry.firstKey, _keys.begin() + entry.firstKey + entry.keyCount);
    out.hasMouse = entry.mouse != NO_MOUSE;
    out.mouse = out.hasMouse ? _mice[entry.mouse] : FrameLine::Mouse{};
}

void FrameStore::clear() {
    FrameStore empty;  // a swap gives the memory back, where clearing would keep a block of each deque
    swap(empty);
}

void FrameStore::swap(FrameStore& other) noexcept {
    _entries.swap(other._entries);
    _keys.swap(other._keys);
    _mice.swap(other._mice);
}
