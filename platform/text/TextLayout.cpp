/*
 * Computes everything once in the constructor: per-character advances from each character's style,
 * then lines paragraph by paragraph, then x positions with alignment and justification, then the
 * overall width and height. Each Line records where its shown characters end and where the next
 * line starts, so break characters belong to no line's shown range. Lines stack in order, so each
 * top is the sum of the heights above it, and the queries afterwards only read these arrays.
 */
#include "platform/text/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace native {

TextLayout::TextLayout(std::u32string text, std::vector<TextStyle> styles, std::vector<int> styleOf,
                       int defaultStyle, double areaWidth, bool wordWrap)
    : _text(std::move(text)), _styles(std::move(styles)), _styleOf(std::move(styleOf)),
      _defaultStyle(defaultStyle), _wrapWidth(areaWidth), _wordWrap(wordWrap) {
    const int n = static_cast<int>(_text.size());
    _advance.resize(n);
    for (int i = 0; i < n; ++i) {
        const char32_t c = _text[i];
        // Break characters get no advance, so they add no width.
        _advance[i] = (c == U'\n' || c == U'\r') ? 0 : styleAt(i).advance(c);
    }
    int begin = 0;
    while (true) {
        int end = begin;
        while (end < n && _text[end] != U'\n' && _text[end] != U'\r') ++end;
        // The last paragraph is always laid out, even when empty, so an empty text or one ending
        // in a break still gets a final line.
        if (end == n) {
            _layoutParagraph(begin, end, end);
            break;
        }
        // "\r\n" is one break: next skips both characters.
        const int next = (_text[end] == U'\r' && end + 1 < n && _text[end + 1] == U'\n') ? end + 2 : end + 1;
        _layoutParagraph(begin, end, next);
        begin = next;
    }
    _place(areaWidth, wordWrap);
    if (n > 0) {
        for (const Line& line : _lines) _textWidth = std::max(_textWidth, line.width);
        // The height is the bottom of the last line; both sizes stay 0 for an empty text.
        _textHeight = _lines.back().top + _lines.back().height();
    }
}

void TextLayout::_layoutParagraph(int begin, int end, int next) {
    int lineBegin = begin;
    double pen = 0;
    int lastBreak = -1;  // where a line may begin after a space or hyphen
    for (int k = begin; k < end;) {
        // A line breaks only before a non-space that overflows, and only when the line already
        // holds a character, so one over-wide character still gets a line. Spaces never force a
        // break; they hang.
        if (_wordWrap && k > lineBegin && !_isSpace(k) && pen + _advance[k] > _wrapWidth) {
            // With 10-pixel characters and a width of 50, "aaa bbb" overflows at the second b, so
            // the line is 0..4, ending after the space, and the new line starts at the first b.
            const int breakAt = lastBreak > lineBegin ? lastBreak : k;
            _addLine(lineBegin, breakAt, breakAt, false);
            lineBegin = breakAt;
            lastBreak = -1;
            pen = 0;
            // The pen is recomputed for the characters carried onto the new line.
            for (int j = lineBegin; j < k; ++j) pen += _advance[j];
            continue;  // the same character again, now on the new line
        }
        pen += _advance[k];
        // Marks a break chance after a space or hyphen that is followed by a non-space, so in a
        // run of spaces only the last one records it.
        if ((_isSpace(k) || _text[k] == U'-') && k + 1 < end && !_isSpace(k + 1)) lastBreak = k + 1;
        ++k;
    }
    _addLine(lineBegin, end, next, true);
}

void TextLayout::_addLine(int begin, int end, int next, bool endsParagraph) {
    Line line;
    line.begin = begin;
    line.end = end;
    line.next = next;
    line.endsParagraph = endsParagraph;
    // Trailing spaces and tabs are left out of the width, so hanging spaces do not shift alignment
    // or the text width.
    int measured = end;
    while (measured > begin && _isSpace(measured - 1)) --measured;
    for (int i = begin; i < measured; ++i) line.width += _advance[i];
    // An empty line takes its height from its line break, else from the character before it.
    const int n = static_cast<int>(_text.size());
    if (begin == end) {
        const FaceMetrics m = begin < n ? styleAt(begin).metrics()
                              : begin > 0 ? styleAt(begin - 1).metrics()
                                          : _styles[_defaultStyle].metrics();
        line.ascent = m.ascent;
        line.descent = m.descent;
    }
    for (int i = begin; i < end; ++i) {
        const FaceMetrics m = styleAt(i).metrics();
        line.ascent = std::max(line.ascent, m.ascent);
        line.descent = std::max(line.descent, m.descent);
    }
    line.top = _lines.empty() ? 0 : _lines.back().top + _lines.back().height();
    _lines.push_back(line);
}

void TextLayout::_place(double areaWidth, bool wordWrap) {
    const int n = static_cast<int>(_text.size());
    // One extra entry, so charX(length) gives the end of the text.
    _x.assign(n + 1, 0);
    int first = 0;  // the current paragraph's first character
    for (std::size_t li = 0; li < _lines.size(); ++li) {
        const Line& line = _lines[li];
        // A new paragraph starts on the line after one that ends a paragraph.
        if (li > 0 && _lines[li - 1].endsParagraph) first = line.begin;
        // A paragraph's alignment is its first character's.
        const TextStyle::Align align =
            (first < n ? styleAt(first) : n > 0 ? styleAt(n - 1) : _styles[_defaultStyle]).align;
        const double room = areaWidth - line.width;
        double offset = 0;
        if (align == TextStyle::Align::Right) offset = room;
        if (align == TextStyle::Align::Center) offset = std::floor(room / 2);
        // The offset is floored at 0, so a line wider than the area starts at the left edge.
        offset = std::max(0.0, offset);
        double spaceExtra = 0;
        // The spare room is spread equally over the line's non-trailing spaces: room 12 with 3
        // spaces widens each by 4. The last line of a paragraph is never stretched.
        if (align == TextStyle::Align::Justify && wordWrap && !line.endsParagraph && room > 0) {
            int measured = line.end;
            while (measured > line.begin && _isSpace(measured - 1)) --measured;
            int spaces = 0;
            for (int i = line.begin; i < measured; ++i) spaces += _isSpace(i) ? 1 : 0;
            if (spaces > 0) spaceExtra = room / spaces;
        }
        double pen = offset;
        // Break characters between end and next take the pen position at the line's end.
        for (int i = line.begin; i < line.next && i < n; ++i) {
            _x[i] = pen;
            if (i < line.end) pen += _advance[i] + (_isSpace(i) ? spaceExtra : 0);
        }
        // The end-of-text position is set by the line that reaches the end of the text.
        if (line.next >= n) _x[n] = pen;
    }
}

int TextLayout::lineOfChar(int index) const {
    for (int i = static_cast<int>(_lines.size()) - 1; i > 0; --i)
        if (index >= _lines[i].begin) return i;
    return 0;
}

int TextLayout::indexAtPoint(double x, double y) const {
    int li = 0;
    while (li + 1 < static_cast<int>(_lines.size()) && y >= _lines[li + 1].top) ++li;
    const Line& line = _lines[li];
    for (int i = line.begin; i < line.end; ++i)
        if (x < _x[i] + _advance[i] / 2.0) return i;
    return line.end;
}

}  // namespace native
