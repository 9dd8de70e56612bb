#pragma once
#include <memory>
#include <string>

#include "platform/events/Event.h"

namespace native {

// Text typed by the user (after the layout and any input method), sent to the focused object before it reaches an
// input text field; preventing its default keeps the field from taking it.
class TextEvent : public Event {
public:
    static constexpr const char* TEXT_INPUT = "textInput";

    explicit TextEvent(std::string type, bool bubbles = true, bool cancelable = true, std::string text = "")
        : Event(std::move(type), bubbles, cancelable), text(std::move(text)) {}

    // UTF-8.
    std::string text;

    std::shared_ptr<Event> clone() const override { return std::make_shared<TextEvent>(*this); }
};

using TextEventPtr = std::shared_ptr<TextEvent>;

}  // namespace native
