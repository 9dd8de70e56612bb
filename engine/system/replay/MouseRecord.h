#pragma once
#include <memory>

#include "runtime/Object.h"

// One recorded mouse sample of a replay step: the pointer position relative to the game object, the button's state
// code and the wheel delta.
class MouseRecord : public rt::Object {
public:
    MouseRecord(int x, int y, int button, int wheel) : x(x), y(y), button(button), wheel(wheel) {}

    int x;
    int y;
    int button;
    int wheel;
};

using MouseRecordPtr = std::shared_ptr<MouseRecord>;
