/*
 * Registers the test classes with the runtime under the "tests." names that tests pass to
 * rt::Type::resolveClass, and implements their tracing hooks. Each hook appends "name.step" to the
 * trace it was given, so a test can assert the exact order of calls.
 */
#include "TestObjects.h"

#include "runtime/ClassInfo.h"

RT_CLASS(FakeTween, GxTween, "tests.FakeTween") {}
RT_CLASS(Thing, GxBasic, "tests.Thing") { c.field("y", &Thing::y); }
RT_CLASS(CountingState, GxState, "tests.CountingState") {}
RT_CLASS(TracedState, GxState, "tests.TracedState") {}
RT_CLASS(OtherTracedState, TracedState, "tests.OtherTracedState") {}
RT_CLASS(CountingSubState, GxSubState, "tests.CountingSubState") {}

void FakeTween::update() {
    ++updates;
    if (trace) trace->push_back(name + ".tween");
    // With finishAfter 3, the third update sets _finish. With 0, the tween never finishes on its
    // own.
    if (finishAfter > 0 && updates >= finishAfter) _finish = true;
}

void FakeTween::finish() {
    _finish = false;
    // Only a one-shot tween that still has an owner removes itself from that owner.
    if (finishAfter > 0 && _parent) _parent->removeTween(self(), true);
}

void Thing::preUpdate() {
    GxBasic::preUpdate();
    if (trace) trace->push_back(name + ".pre");
}
void Thing::update() {
    if (trace) trace->push_back(name + ".update");
}
void Thing::postUpdate() {
    if (trace) trace->push_back(name + ".post");
}
void Thing::draw() {
    if (trace) trace->push_back(name + ".draw");
}

void TracedState::update() {
    ++updates;
    trace.push_back(label() + ".update");
    // The hook runs after this state's entry is logged and before the base update, so anything it
    // triggers is traced after "X.update".
    if (onUpdate) onUpdate(*this);
    GxState::update();
}

void TracedState::destroy() {
    trace.push_back(label() + ".destroy");
    GxState::destroy();
}
