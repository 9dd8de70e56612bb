#pragma once
#include <string>
#include <vector>

#include "engine/tweens/GxTween.h"
#include "runtime/Dynamic.h"

namespace rt {
struct FieldInfo;
}

// Moves several numeric properties of one object, found by name, from their values at `tween` to target values.
// The properties are written by name every step, through their setters where they have them.
class MultiVarTween : public GxTween {
public:
    explicit MultiVarTween(Complete complete = nullptr, int type = 0);

    rt::Dynamic _object;             // the object moved (an object, an anonymous object or a class)
    std::vector<std::string> _vars;  // property names
    std::vector<double> _start;      // each property's value at `tween`
    std::vector<double> _range;      // target minus start, per property

    // Sets up and starts the tween: Properties is an object (usually anonymous) whose fields name the properties
    // and give their target values. Throws for a properties value that is no object, and for a property that is
    // missing or null or whose value or target is not a number; properties read before the error stay recorded
    // and the tween is not started.
    virtual void tween(const rt::Dynamic& Object, const rt::Dynamic& Properties, double Duration,
                       Easing ease = nullptr);
    void update() override;
    void destroy() override;

private:
    // What a step needs of one property, in one place: the object's registered writer (null: written through the
    // runtime by name), resolved once so that a step does not look the name up again (the class table lives for
    // the whole process), and copies of its start and range.
    struct Step {
        const rt::FieldInfo* writer;
        double start;
        double range;
    };
    std::vector<Step> _steps;
    rt::Object* _objectPtr = nullptr;  // _object's object, when it is one
};

using MultiVarTweenPtr = std::shared_ptr<MultiVarTween>;
