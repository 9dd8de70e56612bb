/*
 * Implements the log window: a selectable, word-wrapped text field under the title bar shows the
 * lines, and a vector keeps the same lines so the oldest can be dropped. Until the cap is reached,
 * each add only appends to the field; after it, each add rebuilds the whole text. updateSize keeps
 * the field sized to the window. After destroy the field is null, and add and clear do nothing.
 */
#include "engine/system/debug/Log.h"

#include "engine/system/GxDebugger.h"
#include "runtime/ClassInfo.h"

RT_CLASS(Log, GxWindow, "engine.system.debug.Log") {
    c.field("_lines", &Log::_lines)
        .staticField("MAX_LOG_LINES", &Log::MAX_LOG_LINES)
        .method("clear", &Log::clear)
        .method("add", &Log::add);
}

Log::Log(const std::string& Title, double Width, double Height, bool Resizable,
         const std::shared_ptr<native::Rectangle>& Bounds, std::optional<int> BGColor, std::optional<int> TopColor)
    : GxWindow(Title, Width, Height, Resizable, Bounds, BGColor, TopColor) {
    _text = std::make_shared<native::TextField>();
    _text->x = 2;
    _text->y = 15;
    _text->multiline = true;
    _text->set_wordWrap(true);
    _text->selectable = true;
    _text->set_defaultTextFormat(GxDebugger::textFormat());
    // The window's own construction sized only its parts; the text follows the size now that it exists.
    if (_width != 0 || _height != 0) updateSize();
}

void Log::attach() {
    GxWindow::attach();
    addChild(_text);
}

void Log::add(const std::string& Text) {
    if (!_text) return;
    // The first line after a clear, or the very first line, replaces whatever text the field held.
    if (_lines.empty()) _text->set_text("");
    _lines.push_back(Text);
    // Example: the 201st line makes the vector 201 long; the oldest is erased, leaving 200, and
    // the text is rebuilt from them.
    if (static_cast<int>(_lines.size()) > MAX_LOG_LINES) {
        _lines.erase(_lines.begin());
        std::string all;
        for (const std::string& line : _lines) all += line + "\n";
        _text->set_text(all);
    } else {
        _text->appendText(Text + "\n");
    }
    // The last line in view: the furthest the field can scroll.
    _text->set_scrollV(_text->get_maxScrollV());
}

void Log::clear() {
    if (!_text) return;
    _text->set_text("");
    _lines.clear();
    // A cleared log scrolls back to the top.
    _text->set_scrollV(0);
}

void Log::updateSize() {
    GxWindow::updateSize();
    if (!_text) return;
    // The text is 10 pixels narrower than the window and sits below the 15-pixel title bar.
    _text->set_width(_width - 10);
    _text->set_height(_height - 15);
}

void Log::destroy() {
    if (_text) removeChild(_text);
    _text = nullptr;
    _lines.clear();
    GxWindow::destroy();
}
