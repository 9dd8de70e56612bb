/*
 * Moves several numeric properties of one object by the same progress. tween reads each property's
 * start value, checks it and its target, and keeps a Step per property, with the registered field
 * writer when the object's class has one. update lets GxTween compute _t and then writes start +
 * range x _t into each property.
 */
#include "engine/tweens/misc/MultiVarTween.h"

#include <cmath>
#include <utility>

#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "runtime/Reflect.h"

RT_CLASS(MultiVarTween, GxTween, "engine.tweens.misc.MultiVarTween") {
    c.field("_object", &MultiVarTween::_object)
        .field("_vars", &MultiVarTween::_vars)
        .field("_start", &MultiVarTween::_start)
        .field("_range", &MultiVarTween::_range)
        .method("tween", [](MultiVarTween& t, const rt::Args& a) {
            // The easing is the optional fourth argument; without it the progress stays linear.
            const rt::Dynamic ease = a.size() > 3 ? a[3] : rt::Dynamic();
            t.tween(rt::detail::argAt(a, 0), rt::detail::argAt(a, 1), rt::detail::argAt(a, 2).asNumber(),
                    rt::fromDynamic<GxTween::Easing>(ease));
            return rt::Dynamic();
        });
}

namespace {
// Only a number is numeric: null, booleans, texts and objects are not, nor is NaN.
bool numeric(const rt::Dynamic& value) { return value.isNumber() && !std::isnan(value.asNumber()); }
}  // namespace

MultiVarTween::MultiVarTween(Complete complete, int type) : GxTween(0, type, std::move(complete)) {}

void MultiVarTween::tween(const rt::Dynamic& Object, const rt::Dynamic& Properties, double Duration, Easing ease) {
    _object = Object;
    _objectPtr = _object.asObject().get();
    _vars.clear();
    _start.clear();
    _range.clear();
    _steps.clear();
    _target = Duration;
    _ease = std::move(ease);

    // Only plain scalars are refused here; any other kind goes on to Reflect::fields.
    switch (Properties.kind()) {
        case rt::Dynamic::Kind::Null:
        case rt::Dynamic::Kind::Bool:
        case rt::Dynamic::Kind::Int:
        case rt::Dynamic::Kind::Float:
            throw rt::Exception("Unsupported MultiVar properties container - use Object containing key/value pairs.");
        default: break;
    }

    const rt::ClassInfo* cls = _objectPtr ? _objectPtr->classInfo() : nullptr;
    for (const std::string& name : rt::Reflect::fields(Properties)) {
        const rt::Dynamic value = Object.isNull() ? rt::Dynamic() : rt::Reflect::field(Object, name);
        // A property that exists but holds null is refused the same as a missing one.
        if (value.isNull())
            throw rt::Exception("The Object does not have the property \"" + name + "\", or it is not accessible.");
        const rt::Dynamic to = rt::Reflect::field(Properties, name);
        // A target that is not a number would write NaN into the object on every step.
        if (!numeric(value) || !numeric(to)) throw rt::Exception("The property \"" + name + "\" is not numeric.");
        const rt::FieldInfo* field = cls ? cls->findField(name) : nullptr;
        _vars.push_back(name);
        _start.push_back(value.asNumber());
        // A start of 10 and a target of 4 give a range of -6, so at _t 0.5 the property is written
        // as 7.
        _range.push_back(to.asNumber() - value.asNumber());
        // A field without a setter counts as having no writer.
        _steps.push_back({field && field->set ? field : nullptr, _start.back(), _range.back()});
    }
    start();
}

void MultiVarTween::update() {
    GxTween::update();
    // A setter may destroy this tween, which drops the object: checked before every write.
    for (std::size_t i = _steps.size(); i-- > 0 && i < _steps.size() && !_object.isNull();) {
        // Copied rather than referenced, and the bound re-checked on each pass, since a setter may
        // change _steps; writes run from the last property to the first.
        const Step step = _steps[i];
        const rt::Dynamic value(step.start + step.range * _t);
        if (step.writer)
            step.writer->set(*_objectPtr, value);
        else
            rt::Reflect::setField(_object, _vars.at(i), value);
    }
}

void MultiVarTween::destroy() {
    GxTween::destroy();
    _object = nullptr;
    _objectPtr = nullptr;
}
