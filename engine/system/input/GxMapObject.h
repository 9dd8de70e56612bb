#pragma once
#include <memory>
#include <string>

#include "runtime/Object.h"

// One key of a key table: its name (also the name of the key's flag) and its state code now and after the
// previous update (2 just pressed, 1 held, 0 up, -1 just released).
class GxMapObject : public rt::Object {
public:
    explicit GxMapObject(std::string name = std::string(), int current = 0, int last = 0)
        : name(std::move(name)), current(current), last(last) {}

    std::string name;
    int current;
    int last;
};

using GxMapObjectPtr = std::shared_ptr<GxMapObject>;
