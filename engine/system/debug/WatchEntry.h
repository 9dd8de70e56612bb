#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/events/EventDispatcher.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/events/MouseEvent.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"
#include "runtime/Dynamic.h"
#include "runtime/Object.h"

// One row of the watch window: a member of a live object by name on the left, its current value on the right.
// A click on the value makes it editable; Tab or Enter writes the typed text back into the member by name, Escape
// restores the old value.
class WatchEntry : public rt::Object {
public:
    WatchEntry(double Y, double NameWidth, double ValueWidth, const rt::ObjectPtr& Obj, const std::string& Field,
               const std::optional<std::string>& Custom = std::nullopt);
    ~WatchEntry() override;

    rt::ObjectPtr object;
    std::string field;
    std::optional<std::string> custom;  // a display name replacing the generated one
    native::TextFieldPtr nameDisplay;
    native::TextFieldPtr valueDisplay;
    bool editing = false;
    rt::Dynamic oldValue;
    native::TextFormatPtr _whiteText;
    native::TextFormatPtr _blackText;

    virtual void doneEditing();
    // Writes the typed text into the member; the member's type decides what the text becomes.
    virtual void submit();
    virtual void cancel();
    virtual void onKeyUp(const native::KeyboardEventPtr& event);
    virtual void onMouseUp(const native::MouseEventPtr& event);
    // Shows the member's current value; false (nothing changes) while the value is being edited.
    virtual bool updateValue();
    virtual void updateWidth(double NameWidth, double ValueWidth);
    virtual void setY(double Y);
    virtual void destroy();

private:
    // The member's value read by name; null for a missing object or member.
    rt::Dynamic current() const;

    native::ListenerId _keyUpListener = 0;
    native::ListenerId _mouseUpListener = 0;
};

using WatchEntryPtr = std::shared_ptr<WatchEntry>;
