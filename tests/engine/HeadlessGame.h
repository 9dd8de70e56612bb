#pragma once
#include "TestObjects.h"
#include "engine/GxG.h"
#include "support/HeadlessGameFixture.h"

namespace enginetest {

// The shared headless game starting on the traced test state; plug-ins and global tweens are dropped afterwards.
class HeadlessGame : public fixtures::HeadlessGameTest<> {
protected:
    void SetUp() override {
        TracedState::trace.clear();
        TracedState::onUpdate = nullptr;
        start("tests.TracedState");
    }
    void TearDown() override {
        TracedState::onUpdate = nullptr;
        GxG::plugins.clear();
        GxG::tweener->clearTweens();
        fixtures::HeadlessGameTest<>::TearDown();
    }
};

}  // namespace enginetest
