#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/display/DisplayObject.h"
#include "platform/text/TextFormat.h"

namespace native {

class BitmapData;
class KeyboardEvent;
class TextLayout;

// A box of text laid out with FreeType faces: a 2-pixel gutter on every side, optional greedy word wrap at the
// box's width, "\n", "\r" and "\r\n" as line breaks, per-character formats, vertical scrolling by lines, an
// optional opaque background. A field of type "input" takes typed text and editing keys while it has the stage's
// focus (a click on it gives it the focus) and shows a caret there.
//
// width and height are the box's size (not a scale); the field is drawn, and hit by the pointer, over the whole
// box.
class TextField : public DisplayObject {
public:
    TextField();
    ~TextField() override;

    // Enter and typed line breaks start a new line in an input field.
    bool multiline = false;
    // A click gives the field the focus.
    bool selectable = true;
    // Every face comes from a font file, so this changes nothing.
    bool embedFonts = false;

    std::string get_text() const;
    std::string set_text(const std::string& value);
    // Adds text at the end in the default format.
    void appendText(const std::string& value);
    // Characters (code points) in the text.
    int get_length() const { return static_cast<int>(_text.size()); }

    double get_width() const { return _width; }
    double set_width(double value);
    double get_height() const { return _height; }
    double set_height(double value);

    bool get_wordWrap() const { return _wordWrap; }
    bool set_wordWrap(bool value);
    // "dynamic", or "input" for a field that shows a caret and takes typing (TextFieldType); any other value is
    // refused with a warning.
    std::string get_type() const { return _type; }
    std::string set_type(const std::string& value);
    bool get_background() const { return _background; }
    bool set_background(bool value);
    int get_backgroundColor() const { return _backgroundColor; }
    int set_backgroundColor(int value);

    // The format given to new text (set_text, appendText, typing). Setting keeps a copy whose missing members take
    // the platform's defaults; getting gives a copy.
    std::shared_ptr<TextFormat> get_defaultTextFormat() const;
    std::shared_ptr<TextFormat> set_defaultTextFormat(const std::shared_ptr<TextFormat>& format);
    // Applies the members the format has to characters beginIndex..endIndex-1: the whole text when beginIndex is
    // -1, the one character at beginIndex when endIndex is -1. The range is clipped to the text; a null format
    // changes nothing.
    void setTextFormat(const std::shared_ptr<TextFormat>& format, int beginIndex = -1, int endIndex = -1);
    // The members shared by every character of the range (same reading of the indexes); the default format for an
    // empty range.
    std::shared_ptr<TextFormat> getTextFormat(int beginIndex = -1, int endIndex = -1) const;

    // Size of the laid-out text without the gutter: the widest line, and the lines' heights together.
    double get_textWidth() const;
    double get_textHeight() const;
    int get_numLines() const;
    // The first line shown (from 1), kept within 1..maxScrollV.
    int get_scrollV() const;
    int set_scrollV(int value);
    // The highest first line that still fills the box to the end of the text.
    int get_maxScrollV() const;
    // The last line shown whole (from 1).
    int get_bottomScrollV() const;
    // The characters of a line (from 0) without its line break, and where it starts; "" and -1 for no such line.
    std::string getLineText(int lineIndex) const;
    int getLineOffset(int lineIndex) const;
    // Where typed text goes (0..length).
    int get_caretIndex() const { return _caret; }

    void _renderContent(Renderer& renderer, const RenderState& state) const override;
    bool _contentBounds(Rectangle& out) const override;
    bool _hitContent(double localX, double localY) const override;

    // Input hooks (platform-internal). Whether a click gives this field the focus.
    bool _takesFocus() const { return selectable || _type == "input"; }
    // Puts the caret at the character nearest a point in the field's space.
    void _placeCaret(double localX, double localY);
    // Applies an editing key to an input field; false when the key is not one.
    bool _editKey(const KeyboardEvent& event);
    // Inserts typed text at the caret of an input field (line breaks only when multiline).
    void _typeText(const std::string& utf8);

private:
    // What a changed setting makes stale: the layout of the text (and so the canvas), or only the drawn canvas.
    enum class Stale { Layout, Canvas };

    const TextLayout& _layoutNow() const;
    void _textChanged();
    // Assigns a setting that differs from the stored one and marks what it makes stale.
    template <typename T>
    void _change(T& setting, const T& value, Stale stale);
    void _replace(int begin, int end, const std::u32string& with);
    void _caretIntoView();
    bool _hasFocus() const;
    void _paint(BitmapData& canvas, bool caret) const;

    std::u32string _text;
    // One complete format per character; characters formatted alike share one object.
    std::vector<std::shared_ptr<const TextFormat>> _formats;
    std::shared_ptr<const TextFormat> _defaultFormat;
    double _width = 100;
    double _height = 100;
    bool _wordWrap = false;
    std::string _type = "dynamic";
    bool _background = false;
    int _backgroundColor = 0xFFFFFF;
    int _scrollV = 1;
    int _caret = 0;

    mutable std::unique_ptr<TextLayout> _layout;
    // The drawn box, redrawn when anything it shows changed (see _paint).
    mutable std::shared_ptr<BitmapData> _canvas;
    mutable bool _canvasDirty = true;
    mutable bool _canvasCaret = false;
};

using TextFieldPtr = std::shared_ptr<TextField>;

}  // namespace native
