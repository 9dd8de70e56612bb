/*
 * Keeps a field's text as code points, with one complete, shared format per character, and builds
 * a TextLayout from them on demand, caching it until the text, the formats, the width or the wrap
 * setting change. Rendering paints the laid-out text into a cached canvas bitmap the size of the
 * box. It repaints only when the canvas is marked dirty or the caret's visibility flips, then
 * hands the canvas to the renderer. The scroll properties compare the layout's line heights with
 * the box height less the gutter. Input fields turn typed text and editing keys into _replace
 * calls, move the caret, scroll it into view and dispatch CHANGE.
 */
#include "platform/text/TextField.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/display/Renderer.h"
#include "platform/system/Warnings.h"
#include "platform/text/TextFieldType.h"
#include "platform/text/TextLayout.h"
#include "platform/text/TextPainter.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Keyboard.h"
#include "runtime/ClassInfo.h"

namespace native {

namespace {

// Blank pixels between each edge of the box and the text area; the layout width, the painting
// origin and the scroll room all subtract it.
constexpr int GUTTER = 2;

bool isBreak(char32_t c) { return c == U'\n' || c == U'\r'; }

// A box size as whole canvas pixels: negative and non-numbers count as 0, and no side passes the bitmap limit.
int canvasSide(double value) {
    // The negated comparison sends NaN, zero and negatives to 0, which _renderContent treats as
    // nothing to draw; otherwise the size rounds up, so 99.2 becomes 100.
    if (!(value > 0)) return 0;
    return static_cast<int>(std::min<double>(std::ceil(value), BitmapData::MAX_SIZE));
}

}  // namespace

// The default format is stored completed, so every per-character format taken from it has every
// member set.
TextField::TextField() : _defaultFormat(std::make_shared<const TextFormat>(TextFormat().completed())) {}

TextField::~TextField() = default;

std::string TextField::get_text() const { return Utf8::encode(_text); }

template <typename T>
void TextField::_change(T& setting, const T& value, Stale stale) {
    // Equal values return early, so nothing goes stale; a NaN compares unequal to everything and
    // so is always stored.
    if (!(value != setting)) return;
    setting = value;
    // Layout staleness also dirties the canvas, through _textChanged.
    if (stale == Stale::Layout)
        _textChanged();
    else
        _canvasDirty = true;
}

std::string TextField::set_text(const std::string& value) {
    _text = Utf8::decode(value);
    // Every earlier per-character format is discarded: each character of the new text takes the
    // default format.
    _formats.assign(_text.size(), _defaultFormat);
    // The caret keeps its index unless that index now lies past the end.
    _caret = std::min(_caret, get_length());
    _textChanged();
    return value;
}

void TextField::appendText(const std::string& value) {
    // Going through _replace keeps the formats of the existing characters and gives the appended
    // ones the default format.
    _replace(get_length(), get_length(), Utf8::decode(value));
}

double TextField::set_width(double value) {
    // The width sets the wrap width and the alignment room, so the layout must be rebuilt.
    _change(_width, value, Stale::Layout);
    return value;
}

double TextField::set_height(double value) {
    // Line breaking does not depend on the height; only scrolling and the canvas size do, so
    // repainting is enough.
    _change(_height, value, Stale::Canvas);
    return value;
}

bool TextField::set_wordWrap(bool value) {
    _change(_wordWrap, value, Stale::Layout);
    return value;
}

std::string TextField::set_type(const std::string& value) {
    if (value != TextFieldType::DYNAMIC && value != TextFieldType::INPUT) {
        Warnings::emit("TextField type \"" + value + "\" is not \"dynamic\" or \"input\"; the type stays \"" + _type +
                       "\"");
        // A refused value leaves the type unchanged and returns the current type rather than the
        // argument.
        return _type;
    }
    // The type only decides whether a caret is drawn, so the layout stays valid.
    _change(_type, value, Stale::Canvas);
    return value;
}

bool TextField::set_background(bool value) {
    _change(_background, value, Stale::Canvas);
    return value;
}

int TextField::set_backgroundColor(int value) {
    _change(_backgroundColor, value, Stale::Canvas);
    return value;
}

std::shared_ptr<TextFormat> TextField::get_defaultTextFormat() const {
    return std::make_shared<TextFormat>(*_defaultFormat);
}

std::shared_ptr<TextFormat> TextField::set_defaultTextFormat(const std::shared_ptr<TextFormat>& format) {
    // A null format leaves the default unchanged but is still returned.
    if (format) _defaultFormat = std::make_shared<const TextFormat>(format->completed());
    return format;
}

void TextField::setTextFormat(const std::shared_ptr<TextFormat>& format, int beginIndex, int endIndex) {
    const int n = get_length();
    if (!format) return;
    // A begin of -1 covers the whole text, and an end of -1 covers one character; on length 10,
    // (3, -1) becomes 3..4 and (8, 20) clips to 8..10.
    if (beginIndex < 0) {
        beginIndex = 0;
        endIndex = n;
    } else if (endIndex < 0) {
        endIndex = beginIndex + 1;
    }
    beginIndex = std::clamp(beginIndex, 0, n);
    endIndex = std::clamp(endIndex, beginIndex, n);
    // Characters that shared a format share the merged one too.
    std::map<const TextFormat*, std::shared_ptr<const TextFormat>> merged;
    for (int i = beginIndex; i < endIndex; ++i) {
        // Keyed by the old format's address: the first character with a given old format builds
        // the merge and later ones reuse it, so three characters that shared one format end up
        // sharing one new object.
        auto& slot = merged[_formats[i].get()];
        if (!slot) slot = std::make_shared<const TextFormat>(_formats[i]->mergedWith(*format));
        _formats[i] = slot;
    }
    // A range that is empty after clipping keeps the cached layout.
    if (beginIndex < endIndex) _textChanged();
}

std::shared_ptr<TextFormat> TextField::getTextFormat(int beginIndex, int endIndex) const {
    const int n = get_length();
    if (beginIndex < 0) {
        beginIndex = 0;
        endIndex = n;
    } else if (endIndex < 0) {
        endIndex = beginIndex + 1;
    }
    beginIndex = std::clamp(beginIndex, 0, n);
    endIndex = std::clamp(endIndex, beginIndex, n);
    // An empty range, such as (5, 5) or any range on an empty text, returns a copy of the default
    // format.
    if (beginIndex == endIndex) return get_defaultTextFormat();
    // Starts from the first character's complete format and clears each member that any later
    // character differs in, leaving only the members the whole range has in common.
    auto out = std::make_shared<TextFormat>(*_formats[beginIndex]);
    for (int i = beginIndex + 1; i < endIndex; ++i) {
        const TextFormat& f = *_formats[i];
        if (out->font != f.font) out->font.reset();
        if (out->size != f.size) out->size.reset();
        if (out->color != f.color) out->color.reset();
        if (out->bold != f.bold) out->bold.reset();
        if (out->italic != f.italic) out->italic.reset();
        if (out->underline != f.underline) out->underline.reset();
        if (out->url != f.url) out->url.reset();
        if (out->target != f.target) out->target.reset();
        if (out->align != f.align) out->align.reset();
    }
    return out;
}

const TextLayout& TextField::_layoutNow() const {
    // Built on first use after _textChanged; the cache is mutable so const getters can build it.
    // Styles are deduplicated by format address, so characters that share a format share a style
    // index.
    if (!_layout) {
        std::vector<TextStyle> styles;
        std::map<const TextFormat*, int> index;
        auto styleIndex = [&](const std::shared_ptr<const TextFormat>& f) {
            auto [it, added] = index.emplace(f.get(), static_cast<int>(styles.size()));
            if (added) styles.push_back(TextStyle::of(*f));
            return it->second;
        };
        // The default format is indexed first, so even an empty text has a style for its single
        // line's height.
        const int defaultStyle = styleIndex(_defaultFormat);
        std::vector<int> styleOf(_text.size());
        for (std::size_t i = 0; i < _text.size(); ++i) styleOf[i] = styleIndex(_formats[i]);
        // The text area is the width less the gutter on both sides, so a 100-pixel field wraps at
        // 96.
        _layout = std::make_unique<TextLayout>(_text, std::move(styles), std::move(styleOf), defaultStyle,
                                               _width - 2 * GUTTER, _wordWrap);
    }
    return *_layout;
}

void TextField::_textChanged() {
    // Dropping the layout makes the next _layoutNow rebuild it.
    _layout.reset();
    _canvasDirty = true;
}

double TextField::get_textWidth() const { return _layoutNow().textWidth(); }

double TextField::get_textHeight() const { return _layoutNow().textHeight(); }

int TextField::get_numLines() const { return static_cast<int>(_layoutNow().lines().size()); }

int TextField::get_maxScrollV() const {
    const auto& lines = _layoutNow().lines();
    const double room = _height - 2 * GUTTER;
    int shown = 0;
    double used = 0;
    // Walks up from the last line, adding heights while they fit; the last line always counts,
    // even when it is taller than the room. Five 20-pixel lines in a 50-pixel box (room 46) fit
    // two lines, so maxScrollV is 5 - 2 + 1 = 4.
    for (int i = static_cast<int>(lines.size()) - 1; i >= 0; --i) {
        if (shown > 0 && used + lines[i].height() > room) break;
        used += lines[i].height();
        ++shown;
    }
    return static_cast<int>(lines.size()) - shown + 1;
}

// Reading clamps as well, because a later layout change can lower the maximum below the stored
// value.
int TextField::get_scrollV() const { return std::clamp(_scrollV, 1, get_maxScrollV()); }

int TextField::set_scrollV(int value) {
    const int clamped = std::clamp(value, 1, get_maxScrollV());
    // Stored already clamped; scrolling leaves the layout valid and only repaints.
    _change(_scrollV, clamped, Stale::Canvas);
    return clamped;
}

int TextField::get_bottomScrollV() const {
    const auto& lines = _layoutNow().lines();
    const int first = get_scrollV() - 1;
    const double room = _height - 2 * GUTTER;
    int last = first;
    while (last + 1 < static_cast<int>(lines.size()) &&
           lines[last + 1].top + lines[last + 1].height() - lines[first].top <= room)
        ++last;
    return last + 1;
}

std::string TextField::getLineText(int lineIndex) const {
    const auto& lines = _layoutNow().lines();
    if (lineIndex < 0 || lineIndex >= static_cast<int>(lines.size())) return "";
    const TextLayout::Line& line = lines[lineIndex];
    // The span stops at line.end, so the break characters between end and next are left out.
    return Utf8::encode(std::u32string_view(_text).substr(line.begin, line.end - line.begin));
}

int TextField::getLineOffset(int lineIndex) const {
    const auto& lines = _layoutNow().lines();
    if (lineIndex < 0 || lineIndex >= static_cast<int>(lines.size())) return -1;
    // The offset indexes the code-point text, the same index space as caretIndex.
    return lines[lineIndex].begin;
}

bool TextField::_hasFocus() const {
    auto stage = get_stage();
    return stage && stage->focus.get() == this;
}

void TextField::_paint(BitmapData& canvas, bool caret) const {
    const int w = canvas.get_width(), h = canvas.get_height();
    // With a background the colour's low 24 bits get a full alpha; without one the canvas is
    // cleared to fully transparent 0.
    const int fill = _background ? static_cast<int>(0xFF000000u | (_backgroundColor & 0xFFFFFF)) : 0;
    canvas.fillRect(Rectangle(0, 0, w, h), fill);
    const TextLayout& layout = _layoutNow();
    const PixelRect box{0, 0, w, h};
    const int first = get_scrollV() - 1;
    // Text starts at the gutter from the first scrolled line, and the box clips drawing to the
    // canvas.
    TextPainter::paint(canvas, layout, first, GUTTER, GUTTER, box);
    if (caret) TextPainter::paintCaret(canvas, layout, _caret, first, GUTTER, GUTTER, box);
}

void TextField::_renderContent(Renderer& renderer, const RenderState& state) const {
    const int w = canvasSide(_width), h = canvasSide(_height);
    // A zero or NaN box draws nothing and leaves any cached canvas as it was.
    if (w == 0 || h == 0) return;
    // The caret shows only in an input field that holds the stage focus; comparing with
    // _canvasCaret makes gaining or losing focus repaint even when nothing else changed.
    const bool caret = _type == TextFieldType::INPUT && _hasFocus();
    // A new size allocates a fresh transparent canvas and forces a repaint.
    if (!_canvas || _canvas->get_width() != w || _canvas->get_height() != h) {
        _canvas = std::make_shared<BitmapData>(w, h, true, 0);
        _canvasDirty = true;
    }
    if (_canvasDirty || caret != _canvasCaret) {
        _paint(*_canvas, caret);
        _canvasDirty = false;
        _canvasCaret = caret;
    }
    // Glyphs stay sharp when the field sits on whole pixels.
    RenderState snapped = state;
    const Matrix& m = state.matrix;
    // Only a pure translation is snapped; any scale, rotation or skew passes through unchanged.
    if (m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1) {
        snapped.matrix.tx = std::round(m.tx);
        snapped.matrix.ty = std::round(m.ty);
    }
    renderer.drawBitmap(*_canvas, snapped, false);
}

bool TextField::_contentBounds(Rectangle& out) const {
    // NaN or non-positive sizes give no bounds, which also makes _hitContent miss.
    if (!(_width > 0) || !(_height > 0)) return false;
    out = Rectangle(0, 0, _width, _height);
    return true;
}

bool TextField::_hitContent(double localX, double localY) const {
    Rectangle r;
    return _contentBounds(r) && r.contains(localX, localY);
}

void TextField::_placeCaret(double localX, double localY) {
    const TextLayout& layout = _layoutNow();
    const auto& lines = layout.lines();
    // Moves the point into text-area coordinates: minus the gutter, plus the top of the first
    // shown line. Scrolled to a line whose top is 40, a click at y 10 looks up y 48.
    const double scrollTop = lines[get_scrollV() - 1].top;
    const int index = layout.indexAtPoint(localX - GUTTER, localY - GUTTER + scrollTop);
    // The field repaints only when the caret actually moves.
    if (index != _caret) {
        _caret = index;
        _canvasDirty = true;
    }
}

void TextField::_replace(int begin, int end, const std::u32string& with) {
    // Text and _formats are edited in step so their lengths stay equal; begin and end must lie
    // within 0..length, with begin not past end.
    _text.replace(begin, end - begin, with);
    _formats.erase(_formats.begin() + begin, _formats.begin() + end);
    _formats.insert(_formats.begin() + begin, with.size(), _defaultFormat);
    _textChanged();
}

void TextField::_caretIntoView() {
    const TextLayout& layout = _layoutNow();
    // lineOfChar counts from 0; adding 1 matches the scrollV numbering.
    const int line = layout.lineOfChar(_caret) + 1;
    // Above the view it scrolls straight to the caret's line; below it, it steps down a line at a
    // time until that line is within bottomScrollV or the maximum scroll is reached.
    if (line < get_scrollV()) {
        set_scrollV(line);
        return;
    }
    while (line > get_bottomScrollV() && get_scrollV() < get_maxScrollV()) set_scrollV(get_scrollV() + 1);
}

void TextField::_typeText(const std::string& utf8) {
    if (_type != TextFieldType::INPUT) return;
    std::u32string typed;
    // Any \r or \n becomes one \n, and only in multiline fields; other characters below 0x20 and
    // DEL are dropped, so "a\tb" types "ab".
    for (char32_t c : Utf8::decode(utf8)) {
        if (isBreak(c)) {
            if (multiline) typed.push_back(U'\n');
        } else if (c >= 0x20 && c != 0x7F) {
            typed.push_back(c);
        }
    }
    // Nothing left to insert means no edit and no CHANGE event.
    if (typed.empty()) return;
    // The caret is clamped because the text may have been shortened since it was last set.
    _caret = std::clamp(_caret, 0, get_length());
    _replace(_caret, _caret, typed);
    _caret += static_cast<int>(typed.size());
    _caretIntoView();
    dispatchEvent(std::make_shared<Event>(Event::CHANGE, true));
}

bool TextField::_editKey(const KeyboardEvent& event) {
    if (_type != TextFieldType::INPUT) return false;
    const int n = get_length();
    _caret = std::clamp(_caret, 0, n);
    // Kept to tell afterwards whether the key moved the caret.
    const int before = _caret;
    bool changed = false;
    // A "\r\n" pair is one line break for the caret and for deleting.
    auto pairAt = [&](int i) { return i >= 0 && i + 1 < n && _text[i] == U'\r' && _text[i + 1] == U'\n'; };
    // Keeps the caret's x and takes the character nearest that x on the target line's top; moving
    // past the first or last line leaves the caret where it is.
    auto lineMove = [&](int delta) {
        const TextLayout& layout = _layoutNow();
        const int line = layout.lineOfChar(_caret) + delta;
        if (line < 0 || line >= static_cast<int>(layout.lines().size())) return;
        _caret = layout.indexAtPoint(layout.charX(_caret), layout.lines()[line].top);
    };
    switch (event.keyCode) {
        case Keyboard::BACKSPACE:
            if (_caret > 0) {
                // A backspace just after "\r\n" removes both: in "a\r\nb" with the caret at 3,
                // pairAt(1) holds, 1..3 is removed and the caret goes to 1.
                const int from = pairAt(_caret - 2) ? _caret - 2 : _caret - 1;
                _replace(from, _caret, U"");
                _caret = from;
                changed = true;
            }
            break;
        case Keyboard::DELETE:
            if (_caret < n) {
                // Delete in front of "\r\n" removes both characters.
                _replace(_caret, pairAt(_caret) ? _caret + 2 : _caret + 1, U"");
                changed = true;
            }
            break;
        case Keyboard::LEFT:
            // Left and right step over a "\r\n" pair in one move, and stay within 0..n.
            _caret = pairAt(_caret - 2) ? _caret - 2 : std::max(0, _caret - 1);
            break;
        case Keyboard::RIGHT:
            _caret = pairAt(_caret) ? _caret + 2 : std::min(n, _caret + 1);
            break;
        case Keyboard::HOME:
            // Home goes to the start of the caret's line, and End goes to line.end, which is in
            // front of any line break.
            _caret = _layoutNow().lines()[_layoutNow().lineOfChar(_caret)].begin;
            break;
        case Keyboard::END:
            _caret = _layoutNow().lines()[_layoutNow().lineOfChar(_caret)].end;
            break;
        case Keyboard::UP:
            lineMove(-1);
            break;
        case Keyboard::DOWN:
            lineMove(1);
            break;
        case Keyboard::ENTER:
            // In a single-line field Enter is reported as not handled; in a multiline one,
            // _typeText inserts the break and does its own repaint, scrolling and CHANGE.
            if (!multiline) return false;
            _typeText("\n");
            return true;
        default:
            return false;
    }
    // Any caret move or edit repaints and scrolls; a pure move sends no CHANGE.
    if (_caret != before || changed) {
        _canvasDirty = true;
        _caretIntoView();
    }
    if (changed) dispatchEvent(std::make_shared<Event>(Event::CHANGE, true));
    // A handled key returns true even when it changed nothing, such as Left at index 0.
    return true;
}

// Registers fields, getter/setter pairs and methods under their runtime names; length, textWidth,
// textHeight, numLines, maxScrollV, bottomScrollV and caretIndex get only a getter.
RT_CLASS(TextField, DisplayObject, "native.text.TextField") {
    c.field("multiline", &TextField::multiline)
        .field("selectable", &TextField::selectable)
        .field("embedFonts", &TextField::embedFonts)
        .property("text", &TextField::get_text, &TextField::set_text)
        .property("length", &TextField::get_length)
        .property("width", &TextField::get_width, &TextField::set_width)
        .property("height", &TextField::get_height, &TextField::set_height)
        .property("wordWrap", &TextField::get_wordWrap, &TextField::set_wordWrap)
        .property("type", &TextField::get_type, &TextField::set_type)
        .property("background", &TextField::get_background, &TextField::set_background)
        .property("backgroundColor", &TextField::get_backgroundColor, &TextField::set_backgroundColor)
        .property("textWidth", &TextField::get_textWidth)
        .property("textHeight", &TextField::get_textHeight)
        .property("numLines", &TextField::get_numLines)
        .property("scrollV", &TextField::get_scrollV, &TextField::set_scrollV)
        .property("maxScrollV", &TextField::get_maxScrollV)
        .property("bottomScrollV", &TextField::get_bottomScrollV)
        .property("caretIndex", &TextField::get_caretIndex)
        .method("appendText", &TextField::appendText)
        .method("getLineText", &TextField::getLineText)
        .method("getLineOffset", &TextField::getLineOffset);
}

}  // namespace native
