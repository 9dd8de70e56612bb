/*
 * Keeps the engine's list of input devices and drives them as a group. init builds the keyboard,
 * mouse, touch and joystick devices in that order and stores each in its facade field, and
 * addInput appends other devices. Each fan-out calls one IGxInput operation on the listed devices,
 * so the order from init is the order in which every update, reset and focus change reaches them.
 * cancelReplay ends the running replay when the keyboard or mouse sees a cancel key.
 */
#include "engine/system/input/GxInputs.h"

#include <functional>
#include <utility>

#include "engine/GxG.h"
#include "engine/GxGame.h"
#include "engine/system/input/GxJoystickManager.h"
#include "engine/system/input/GxKeyboard.h"
#include "engine/system/input/GxMouse.h"
#include "engine/system/input/GxTouchManager.h"
#include "runtime/ClassInfo.h"

// Only these four fan-outs are reachable by name through the runtime.
RT_CLASS(GxInputs, void, "engine.system.input.GxInputs") {
    c.staticMethod("updateInputs", &GxInputs::updateInputs)
        .staticMethod("resetInputs", &GxInputs::resetInputs)
        .staticMethod("onFocus", &GxInputs::onFocus)
        .staticMethod("onFocusLost", &GxInputs::onFocusLost);
}

namespace {
// Calls op on the devices listed when the fan-out starts; devices appended meanwhile wait for the next one.
void fanOut(void (IGxInput::*op)()) {
    // The count is taken before any call, so a device appended by op waits for the next fan-out.
    const std::size_t count = GxInputs::inputs.size();
    // The size is checked again in case op shortens the list.
    for (std::size_t i = 0; i < count && i < GxInputs::inputs.size(); ++i) {
        // A copy keeps the device alive while op runs, even if op replaces the list.
        const IGxInputPtr device = GxInputs::inputs[i];
        if (device) ((*device).*op)();
    }
}
}  // namespace

void GxInputs::init() {
    // Drops any earlier list.
    inputs = {};
    initKeyboard();
    initMouse();
    initTouch();
    initJoystick();
}

void GxInputs::initKeyboard() {
    GxG::keys = std::make_shared<GxKeyboard>();
    inputs.push_back(GxG::keys);
}

void GxInputs::initMouse() {
    // Without a game object the mouse gets a null container, and GxMouse's constructor throws; the
    // keyboard is already listed by then.
    GxG::mouse = std::make_shared<GxMouse>(GxG::_game ? GxG::_game->_inputContainer : nullptr);
    inputs.push_back(GxG::mouse);
}

void GxInputs::initTouch() {
    GxG::touchManager = std::make_shared<GxTouchManager>();
    inputs.push_back(GxG::touchManager);
}

void GxInputs::initJoystick() {
    GxG::joystickManager = std::make_shared<GxJoystickManager>();
    inputs.push_back(GxG::joystickManager);
}

IGxInputPtr GxInputs::addInput(const IGxInputPtr& input) {
    // A null device is returned as given and not listed.
    if (!input) return input;
    const std::string text = input->toString();
    // Devices count as duplicates by their toString text, not by pointer.
    for (const IGxInputPtr& listed : inputs)
        if (listed && listed->toString() == text) return input;
    inputs.push_back(input);
    return input;
}

void GxInputs::updateInputs() { fanOut(&IGxInput::update); }
void GxInputs::resetInputs() { fanOut(&IGxInput::reset); }
void GxInputs::onFocus() { fanOut(&IGxInput::onFocus); }
void GxInputs::onFocusLost() { fanOut(&IGxInput::onFocusLost); }
void GxInputs::destroy() { fanOut(&IGxInput::destroy); }

void GxInputs::cancelReplay() {
    GxGame* game = GxG::_game;
    if (!game) return;
    // std::exchange empties the field before the call, so a callback that sets a new callback
    // keeps it.
    if (game->_replayCallback)
        std::exchange(game->_replayCallback, nullptr)();
    else
        GxG::stopReplay();
}
