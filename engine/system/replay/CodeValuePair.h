#pragma once
#include <memory>

#include "runtime/Object.h"

// One recorded key state of a replay step: the key's code and its state code.
class CodeValuePair : public rt::Object {
public:
    explicit CodeValuePair(int code = 0, int value = 0) : code(code), value(value) {}

    int code;
    int value;
};

using CodeValuePairPtr = std::shared_ptr<CodeValuePair>;
