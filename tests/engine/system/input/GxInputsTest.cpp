/*
 * Checks the GxInputs registry of input devices. It covers the four built-in devices in their
 * order, addInput refusing a device whose toString matches one already listed, and the fan-outs of
 * update, focus, reset and destroy, which reach devices in list order. LoggingDevice records each
 * call it gets in a shared vector, so the order of calls across devices can be compared directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "InputFixture.h"

namespace {

using inputtest::InputFixture;

// A device that logs its calls; with `spawn` set its first update lists another device.
class LoggingDevice : public IGxInput {
public:
    // The log is held by raw pointer and is not owned by the device.
    LoggingDevice(std::string text, std::vector<std::string>* log) : _text(std::move(text)), _log(log) {}

    std::shared_ptr<IGxInput> spawn;

    void destroy() override { _log->push_back(_text + ".destroy"); }
    void onFocusLost() override { _log->push_back(_text + ".focusLost"); }
    void onFocus() override { _log->push_back(_text + ".focus"); }
    void update() override {
        _log->push_back(_text + ".update");
        // std::exchange empties spawn as it hands the device over, so only the first update adds
        // it.
        if (spawn) GxInputs::addInput(std::exchange(spawn, nullptr));
    }
    void reset() override { _log->push_back(_text + ".reset"); }
    std::string toString() const override { return _text; }

private:
    std::string _text;
    std::vector<std::string>* _log;
};

TEST_F(InputFixture, InitListsTheFourDevicesInOrderInTheirFacadeFields) {
    ASSERT_EQ(GxInputs::inputs.size(), 4u);
    EXPECT_EQ(GxInputs::inputs[0], std::static_pointer_cast<IGxInput>(GxG::keys));
    EXPECT_EQ(GxInputs::inputs[1], std::static_pointer_cast<IGxInput>(GxG::mouse));
    EXPECT_EQ(GxInputs::inputs[2], std::static_pointer_cast<IGxInput>(GxG::touchManager));
    EXPECT_EQ(GxInputs::inputs[3], std::static_pointer_cast<IGxInput>(GxG::joystickManager));
    EXPECT_EQ(GxInputs::inputs[0]->toString(), "Keyboard");
    EXPECT_EQ(GxInputs::inputs[1]->toString(), "GxMouse");
    EXPECT_EQ(GxInputs::inputs[2]->toString(), "GxTouchManager");
    EXPECT_EQ(GxInputs::inputs[3]->toString(), "GxJoyStickManager");
}

TEST_F(InputFixture, AddInputRefusesADeviceWhoseTextIsListed) {
    std::vector<std::string> log;
    auto twin = std::make_shared<LoggingDevice>("Keyboard", &log);
    // addInput returns its argument even when it refuses it, so the return value does not tell
    // whether the device was listed.
    EXPECT_EQ(GxInputs::addInput(twin), twin);
    EXPECT_EQ(GxInputs::inputs.size(), 4u);

    auto pad = std::make_shared<LoggingDevice>("Pad", &log);
    EXPECT_EQ(GxInputs::addInput(pad), pad);
    ASSERT_EQ(GxInputs::inputs.size(), 5u);
    EXPECT_EQ(GxInputs::inputs[4], pad);
}

TEST_F(InputFixture, FanOutsReachTheDevicesListedWhenTheyStart) {
    std::vector<std::string> log;
    auto first = std::make_shared<LoggingDevice>("First", &log);
    first->spawn = std::make_shared<LoggingDevice>("Late", &log);
    GxInputs::addInput(first);
    frames();  // the step's update: Late is listed during it, and waits for the next fan-out
    EXPECT_EQ(log, std::vector<std::string>{"First.update"});
    frames();
    // On the next frame both devices are updated, First before Late, in list order.
    EXPECT_EQ(log, (std::vector<std::string>{"First.update", "First.update", "Late.update"}));

    log.clear();
    native::Headless::injectFocus(false);
    native::Headless::injectFocus(true);
    frames();
    GxG::resetInput();
    // Each fan-out finishes over every device before the next one begins.
    EXPECT_EQ(log, (std::vector<std::string>{"First.focusLost", "Late.focusLost", "First.focus", "Late.focus",
                                             "First.update", "Late.update", "First.reset", "Late.reset"}));
    log.clear();
    // destroy is called through a temporary GxInputs object, yet it reaches the devices in the
    // shared static list.
    GxInputs().destroy();
    EXPECT_EQ(log, (std::vector<std::string>{"First.destroy", "Late.destroy"}));
}

TEST_F(InputFixture, StateSwitchAndGameResetResetEveryDevice) {
    std::vector<std::string> log;
    GxInputs::addInput(std::make_shared<LoggingDevice>("Probe", &log));
    keyDown(65);
    GxG::mouse->show();
    button(true);
    frames();
    ASSERT_TRUE(GxG::keys->A);
    ASSERT_TRUE(GxG::mouse->pressed());

    GxG::switchState(std::make_shared<OtherTracedState>());
    frames();
    EXPECT_FALSE(GxG::keys->A);
    EXPECT_FALSE(GxG::mouse->pressed());
    // The state switch resets every device once, the added probe included.
    EXPECT_EQ(std::count(log.begin(), log.end(), "Probe.reset"), 1);

    GxG::resetGame();
    frames();
    EXPECT_EQ(std::count(log.begin(), log.end(), "Probe.reset"), 3);  // the game reset, then its state switch
}

}  // namespace
