#pragma once
#include <memory>

#include "runtime/Object.h"

// One button of a joystick: its id and its state code now and after the previous update (2 just pressed, 1 held,
// 0 up, -1 just released).
class GxJoyButton : public rt::Object {
public:
    explicit GxJoyButton(int id = 0, int current = 0, int last = 0) : id(id), current(current), last(last) {}

    int id;
    int current;
    int last;

    virtual void reset() {
        current = 0;
        last = 0;
    }
};

using GxJoyButtonPtr = std::shared_ptr<GxJoyButton>;
