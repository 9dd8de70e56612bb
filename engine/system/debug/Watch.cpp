/*
 * Keeps a vector of WatchEntry rows whose name and value text fields live in two column sprites
 * inside a GxWindow. add appends a row at the next line position, and remove swaps the last row
 * into a removed row's place and re-stacks every row. update refreshes all values and collects
 * whether any row is being edited. updateSize grows the height to fit the rows and resizes both
 * columns; after destroy the null column sprites make add do nothing.
 */
#include "engine/system/debug/Watch.h"

#include <algorithm>

#include "runtime/ClassInfo.h"

RT_CLASS(Watch, GxWindow, "engine.system.debug.Watch") {
    c.field("editing", &Watch::editing)
        .staticField("LINE_HEIGHT", &Watch::LINE_HEIGHT)
        .method("submit", &Watch::submit)
        .method("update", &Watch::update)
        .method("removeAll", &Watch::removeAll);
}

Watch::Watch(const std::string& Title, double Width, double Height, bool Resizable,
             const std::shared_ptr<native::Rectangle>& Bounds, std::optional<int> BGColor, std::optional<int> TopColor)
    : GxWindow(Title, Width, Height, Resizable, Bounds, BGColor, TopColor) {
    // Both columns start at (2, 15); updateSize later moves the values column to the window's
    // middle.
    _names = std::make_shared<native::Sprite>();
    _names->x = 2;
    _names->y = 15;
    _values = std::make_shared<native::Sprite>();
    _values->x = 2;
    _values->y = 15;
    editing = false;
    removeAll();
    if (_width != 0 || _height != 0) updateSize();
}

void Watch::attach() {
    // The base adds its children first, so both columns go on top of them.
    GxWindow::attach();
    addChild(_names);
    addChild(_values);
}

void Watch::drop(const WatchEntryPtr& entry) {
    // A field is removed only while it is still in its column.
    if (entry->nameDisplay && entry->nameDisplay->get_parent() == _names) _names->removeChild(entry->nameDisplay);
    if (entry->valueDisplay && entry->valueDisplay->get_parent() == _values) _values->removeChild(entry->valueDisplay);
    entry->destroy();
}

void Watch::add(const rt::ObjectPtr& AnyObject, const std::string& VariableName,
                const std::optional<std::string>& DisplayName) {
    if (!_names) return;  // destroyed
    // Duplicates are matched by object pointer and member name.
    for (const WatchEntryPtr& entry : _watching)
        if (entry->object == AnyObject && entry->field == VariableName) return;
    // The row goes below the existing ones, so with two rows it sits at y 30; names take half the
    // width and values half less 10.
    auto entry = std::make_shared<WatchEntry>(static_cast<double>(_watching.size()) * LINE_HEIGHT, _width * 0.5,
                                              _width * 0.5 - 10, AnyObject, VariableName, DisplayName);
    _names->addChild(entry->nameDisplay);
    _values->addChild(entry->valueDisplay);
    _watching.push_back(entry);
}

void Watch::remove(const rt::ObjectPtr& AnyObject, const std::optional<std::string>& VariableName) {
    // Walks backwards so the row swapped in from the end has already been checked, and copies the
    // entry first because its slot is overwritten. With rows A, B, C and A removed, the order
    // becomes C, B.
    for (std::size_t i = _watching.size(); i-- > 0;) {
        const WatchEntryPtr entry = _watching[i];
        if (entry->object != AnyObject || (VariableName && entry->field != *VariableName)) continue;
        _watching[i] = _watching.back();
        _watching.pop_back();
        drop(entry);
    }
    // Re-stacks every row by its new index, so a removal leaves no gap.
    for (std::size_t i = 0; i < _watching.size(); ++i) _watching[i]->setY(static_cast<double>(i) * LINE_HEIGHT);
}

void Watch::removeAll() {
    for (std::size_t i = _watching.size(); i-- > 0;) drop(_watching[i]);
    _watching.clear();
}

void Watch::update() {
    editing = false;
    for (const WatchEntryPtr& entry : _watching) {
        entry->updateValue();
        if (entry->editing) editing = true;
    }
}

void Watch::submit() {
    for (const WatchEntryPtr& entry : _watching)
        if (entry->editing) entry->submit();
    editing = false;
}

void Watch::updateSize() {
    // The height needed is 15 per row plus 17, so four rows need 77; the window grows to fit but
    // never shrinks here.
    const int needed = static_cast<int>(_watching.size()) * LINE_HEIGHT + 17;
    if (_height < needed) _height = needed;
    GxWindow::updateSize();
    // After destroy the columns are null and only the base resize runs.
    if (!_values) return;
    _values->x = _width * 0.5 + 2;
    for (const WatchEntryPtr& entry : _watching) entry->updateWidth(_width * 0.5, _width * 0.5 - 10);
}

void Watch::destroy() {
    if (_names) removeChild(_names);
    if (_values) removeChild(_values);
    for (const WatchEntryPtr& entry : _watching) entry->destroy();
    _watching.clear();
    _names = _values = nullptr;
    GxWindow::destroy();
}
