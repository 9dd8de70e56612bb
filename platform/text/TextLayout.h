#pragma once
#include <string>
#include <vector>

#include "platform/text/TextStyle.h"

namespace native {

// Lines and character positions of a styled text inside a field's text area (the field less its 2-pixel gutter).
//
// "\n", "\r" and "\r\n" end a paragraph. With word wrap, a paragraph is broken greedily at the area's width: a line
// ends after the last space (or hyphen) that still fits, and a word wider than the area is broken between
// characters. Spaces at the end of a wrapped line hang past its end and are not measured.
class TextLayout {
public:
    struct Line {
        int begin = 0;  // first character
        int end = 0;    // one past the last character shown (the line break, if any, is not in the line)
        int next = 0;   // where the next line begins
        int top = 0;    // from the top of the text
        int ascent = 0;
        int descent = 0;
        double width = 0;  // without hanging spaces
        bool endsParagraph = false;
        int height() const { return ascent + descent; }
    };

    // styleOf[i] indexes `styles` for character i; defaultStyle styles an empty text. areaWidth is the room for
    // the text (used for alignment, and for wrapping when wordWrap is set).
    TextLayout(std::u32string text, std::vector<TextStyle> styles, std::vector<int> styleOf, int defaultStyle,
               double areaWidth, bool wordWrap);

    const std::u32string& text() const { return _text; }
    const std::vector<Line>& lines() const { return _lines; }
    const TextStyle& styleAt(int index) const { return _styles[_styleOf[index]]; }
    const TextStyle& defaultStyle() const { return _styles[_defaultStyle]; }

    double textWidth() const { return _textWidth; }
    int textHeight() const { return _textHeight; }
    // Left edge of character i from the left of the text area; i may be the text's length (its end).
    double charX(int index) const { return _x[index]; }
    int lineOfChar(int index) const;
    // The caret position nearest to a point given from the text's top-left corner.
    int indexAtPoint(double x, double y) const;

private:
    void _layoutParagraph(int begin, int end, int next);
    void _addLine(int begin, int end, int next, bool endsParagraph);
    void _place(double areaWidth, bool wordWrap);
    bool _isSpace(int index) const { return _text[index] == U' ' || _text[index] == U'\t'; }

    std::u32string _text;
    std::vector<TextStyle> _styles;
    std::vector<int> _styleOf;
    int _defaultStyle;
    double _wrapWidth;
    bool _wordWrap;
    std::vector<int> _advance;
    std::vector<double> _x;
    std::vector<Line> _lines;
    double _textWidth = 0;
    int _textHeight = 0;
};

}  // namespace native
