#pragma once
#include <memory>
#include <string>

#include "platform/events/Event.h"

namespace native {

// A key went down or up. Sent to the object that has the keyboard focus (the stage when none) and bubbles up to
// the stage, so stage listeners see every key.
class KeyboardEvent : public Event {
public:
    static constexpr const char* KEY_DOWN = "keyDown";
    static constexpr const char* KEY_UP = "keyUp";

    explicit KeyboardEvent(std::string type, bool bubbles = true, bool cancelable = false, int charCode = 0,
                           int keyCode = 0, bool ctrlKey = false, bool altKey = false, bool shiftKey = false)
        : Event(std::move(type), bubbles, cancelable), charCode(charCode), keyCode(keyCode), ctrlKey(ctrlKey),
          altKey(altKey), shiftKey(shiftKey) {}

    // The character the key types without modifiers (0 for keys that type none); keyCode as in native::Keyboard.
    int charCode;
    int keyCode;
    bool ctrlKey;
    bool altKey;
    bool shiftKey;

    std::shared_ptr<Event> clone() const override { return std::make_shared<KeyboardEvent>(*this); }
    std::string toString() const override;
};

using KeyboardEventPtr = std::shared_ptr<KeyboardEvent>;

}  // namespace native
