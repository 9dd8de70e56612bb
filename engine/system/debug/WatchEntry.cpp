/*
 * Builds one watch row from two text fields and reads and writes the watched member by name
 * through runtime reflection. A mouse release on the value field turns it into an editable
 * black-on-white input and saves the old value. Key releases then submit or cancel, and both end
 * in doneEditing, which restores the read-only white look and gives up focus. While editing,
 * updateValue leaves the text alone, so the per-frame refresh does not overwrite typing. destroy
 * unhooks the listeners and drops every reference, and the destructor calls it too.
 */
#include "engine/system/debug/WatchEntry.h"

#include "engine/GxG.h"
#include "engine/system/GxDebugger.h"
#include "platform/display/Stage.h"
#include "platform/text/TextFieldType.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "runtime/Reflect.h"

RT_CLASS(WatchEntry, void, "engine.system.debug.WatchEntry") {
    c.field("object", &WatchEntry::object)
        .field("field", &WatchEntry::field)
        .field("custom", &WatchEntry::custom)
        .field("editing", &WatchEntry::editing)
        .field("oldValue", &WatchEntry::oldValue)
        .method("doneEditing", &WatchEntry::doneEditing)
        .method("submit", &WatchEntry::submit)
        .method("cancel", &WatchEntry::cancel)
        .method("updateValue", &WatchEntry::updateValue)
        .method("updateWidth", &WatchEntry::updateWidth)
        .method("setY", &WatchEntry::setY)
        .method("destroy", &WatchEntry::destroy);
}

namespace {
constexpr int WHITE = 0xffffff;
constexpr int BLACK = 0x000000;
constexpr double ROW_HEIGHT = 15;
}  // namespace

WatchEntry::WatchEntry(double Y, double NameWidth, double ValueWidth, const rt::ObjectPtr& Obj,
                       const std::string& Field, const std::optional<std::string>& Custom)
    : object(Obj), field(Field), custom(Custom) {
    // White text for the read-only look, black for editing on the white background.
    _whiteText = GxDebugger::textFormat(WHITE);
    _blackText = GxDebugger::textFormat(BLACK);

    nameDisplay = std::make_shared<native::TextField>();
    nameDisplay->y = Y;
    nameDisplay->set_height(ROW_HEIGHT);
    nameDisplay->multiline = false;
    nameDisplay->selectable = true;
    nameDisplay->set_defaultTextFormat(_whiteText);

    valueDisplay = std::make_shared<native::TextField>();
    valueDisplay->y = Y;
    valueDisplay->set_height(ROW_HEIGHT);
    valueDisplay->multiline = false;
    valueDisplay->selectable = true;
    // The background colour is set here but drawn only while editing, since onMouseUp switches the
    // background on and doneEditing switches it off.
    valueDisplay->set_backgroundColor(WHITE);
    valueDisplay->set_defaultTextFormat(_whiteText);

    // The field is held by this row, so capturing `this` cannot outlive it; destroy removes both listeners.
    _keyUpListener = valueDisplay->addEventListener(native::KeyboardEvent::KEY_UP, [this](const native::EventPtr& e) {
        // The cast drops an event that is not of the expected kind.
        if (auto key = std::dynamic_pointer_cast<native::KeyboardEvent>(e)) onKeyUp(key);
    });
    _mouseUpListener = valueDisplay->addEventListener(native::MouseEvent::MOUSE_UP, [this](const native::EventPtr& e) {
        if (auto mouse = std::dynamic_pointer_cast<native::MouseEvent>(e)) onMouseUp(mouse);
    });

    // Fills in the name text, which depends on the starting width.
    updateWidth(NameWidth, ValueWidth);
}

WatchEntry::~WatchEntry() { destroy(); }

rt::Dynamic WatchEntry::current() const {
    // Without an object the value is an empty Dynamic.
    if (!object) return rt::Dynamic();
    return rt::Reflect::field(rt::Dynamic(object), field);
}

bool WatchEntry::updateValue() {
    // Returns before touching the text while editing, so the typed text survives the refresh.
    if (editing || !valueDisplay) return false;
    valueDisplay->set_text(current().toString());
    return true;
}

void WatchEntry::updateWidth(double NameWidth, double ValueWidth) {
    if (!nameDisplay || !valueDisplay) return;
    nameDisplay->set_width(NameWidth);
    valueDisplay->set_width(ValueWidth);
    // A custom name replaces the generated one at every width.
    if (custom) {
        nameDisplay->set_text(*custom);
        return;
    }
    nameDisplay->set_text("");
    // At 120 wide or less only the member shows. Below 240 the class name is cut after its last
    // dot, and from 240 up it is shown whole: a.b.Thing with member x reads Thing.x at 200 and
    // a.b.Thing.x at 300. A name without a dot stays whole, because rfind gives npos and npos plus
    // one wraps to 0.
    if (NameWidth > 120 && object) {
        std::string className = rt::Type::getClassName(rt::Type::getClass(rt::Dynamic(object)));
        if (NameWidth < 240) className = className.substr(className.rfind('.') + 1);
        nameDisplay->appendText(className + ".");
    }
    nameDisplay->appendText(field);
}

void WatchEntry::setY(double Y) {
    if (!nameDisplay || !valueDisplay) return;
    nameDisplay->y = Y;
    valueDisplay->y = Y;
}

void WatchEntry::onMouseUp(const native::MouseEventPtr& /*event*/) {
    // Clicks are ignored while the overlay hides the field. The old value is read again at the
    // start of each edit.
    if (!valueDisplay || !GxDebugger::isShown(*valueDisplay)) return;
    editing = true;
    oldValue = current();
    valueDisplay->set_type(native::TextFieldType::INPUT);
    // Both formats are set: the first recolours the text already there, and the default covers
    // what is typed next.
    valueDisplay->setTextFormat(_blackText);
    valueDisplay->set_defaultTextFormat(_blackText);
    valueDisplay->set_background(true);
}

void WatchEntry::onKeyUp(const native::KeyboardEventPtr& event) {
    if (!editing) return;
    // Only Tab, Enter and Escape act; any other key just edits the text.
    if (event->keyCode == 9 || event->keyCode == 13)
        submit();
    else if (event->keyCode == 27)
        cancel();
}

void WatchEntry::submit() {
    if (object && valueDisplay) {
        // A member that cannot be written (missing or read-only) is reported in the log, not thrown out of the
        // event dispatch into the frame loop.
        try {
            rt::Reflect::setField(rt::Dynamic(object), field, rt::Dynamic(valueDisplay->get_text()));
        } catch (const rt::Exception& error) {
            GxG::log(std::string("ERROR: ") + error.what());
        }
    }
    // Editing ends even when the write failed or there is no object.
    doneEditing();
}

void WatchEntry::cancel() {
    // Restores the value saved when editing began, not the member's current value.
    if (valueDisplay) valueDisplay->set_text(oldValue.toString());
    doneEditing();
}

void WatchEntry::doneEditing() {
    editing = false;
    if (!valueDisplay) return;
    valueDisplay->set_type(native::TextFieldType::DYNAMIC);
    valueDisplay->setTextFormat(_whiteText);
    valueDisplay->set_defaultTextFormat(_whiteText);
    valueDisplay->set_background(false);
    // The keys typed next belong to the game again.
    if (auto stage = valueDisplay->get_stage(); stage && stage->focus == valueDisplay) stage->focus = nullptr;
}

// A second call finds valueDisplay null and removes nothing, so the destructor's call after an
// earlier destroy changes nothing.
void WatchEntry::destroy() {
    object = nullptr;
    oldValue = rt::Dynamic();
    nameDisplay = nullptr;
    field.clear();
    custom = std::nullopt;
    if (valueDisplay) {
        valueDisplay->removeEventListener(native::KeyboardEvent::KEY_UP, _keyUpListener);
        valueDisplay->removeEventListener(native::MouseEvent::MOUSE_UP, _mouseUpListener);
    }
    valueDisplay = nullptr;
}
