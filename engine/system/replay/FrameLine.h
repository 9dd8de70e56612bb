#pragma once
#include <string>
#include <string_view>
#include <vector>

// One replay frame as plain values, and its line in the replay text: the step, "k", the key states as code:value
// joined by ",", "m" and, when there is a mouse sample, x,y,button,wheel. Reading reuses the frame's own storage, so
// a whole text is read without an allocation per line.
struct FrameLine {
    struct Key {
        int code = 0;
        int value = 0;
    };
    struct Mouse {
        int x = 0;
        int y = 0;
        int button = 0;
        int wheel = 0;
    };

    int frame = 0;
    std::vector<Key> keys;  // no key states when empty
    bool hasMouse = false;
    Mouse mouse;

    // Reads a frame line. Unreadable numbers read as 0, a key item that is not exactly code:value is skipped and a
    // mouse part of fewer than four numbers gives no sample; a number outside the int range is refused: false, with
    // `error` saying which.
    bool read(std::string_view line, std::string& error);
    // Appends the frame's line, without its line feed.
    void write(std::string& out) const;
};
