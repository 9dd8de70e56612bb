#pragma once
#include "runtime/Dynamic.h"
#include "runtime/Object.h"

namespace rt {

// An object that also accepts named values it does not declare: writing an undeclared name by reflection stores
// the value in a per-object table, and reading it back finds it there.
class DynamicObject : public Object {
public:
    Anon& dynamicFields() { return _dynamicFields; }
    const Anon& dynamicFields() const { return _dynamicFields; }

private:
    Anon _dynamicFields;
};

}  // namespace rt
