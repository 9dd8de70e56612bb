#pragma once
#include <memory>
#include <functional>
#include <string>
#include <vector>

#include "engine/GxBasic.h"
#include "engine/GxSubState.h"
#include "engine/tweens/GxTween.h"

// A tween that counts its steps and can trace them. With finishAfter set it is a one-shot tween that leaves its
// owner on the step its count runs out.
class FakeTween : public GxTween {
public:
    FakeTween() : GxTween(1) {}
    int finishAfter = 0;
    int updates = 0;
    bool destroyed = false;
    std::vector<std::string>* trace = nullptr;
    std::string name;

    void start() override { active = true; }
    void update() override;
    void finish() override;
    void destroy() override {
        destroyed = true;
        GxTween::destroy();
    }
};

// A member that records its life-cycle calls and has a numeric field to sort by.
class Thing : public GxBasic {
public:
    double y = 0;
    std::vector<std::string>* trace = nullptr;
    std::string name;

    void preUpdate() override;
    void update() override;
    void postUpdate() override;
    void draw() override;
};

// A state that counts its create calls and records its updates.
class CountingState : public GxState {
public:
    int created = 0;
    void create() override { ++created; }
};

class CountingSubState : public GxSubState {
public:
    int created = 0;
    void create() override { ++created; }
};

// States made by the game object from their class: they log their life cycle into one shared trace.
class TracedState : public GxState {
public:
    inline static std::vector<std::string> trace;
    // Called from update: lets a test act inside a step.
    inline static std::function<void(TracedState&)> onUpdate;
    virtual std::string label() const { return "A"; }
    int updates = 0;
    void create() override { trace.push_back(label() + ".create"); }
    void update() override;
    void draw() override {
        trace.push_back(label() + ".draw");
        GxState::draw();
    }
    void destroy() override;
    void onFocus() override { trace.push_back(label() + ".focus"); }
    void onFocusLost() override { trace.push_back(label() + ".focusLost"); }
};

class OtherTracedState : public TracedState {
public:
    std::string label() const override { return "B"; }
};
