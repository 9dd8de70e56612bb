/*
 * Combines optional formatting members in two ways: mergedWith lays the members another format has
 * over a copy of this one, and completed fills each missing member with a default, taking the font
 * name from Font. TextField completes its default format once and merges applied formats into
 * per-character copies, so per-character formats stay complete.
 */
#include "platform/text/TextFormat.h"

#include "platform/text/Font.h"
#include "platform/text/TextFormatAlign.h"
#include "runtime/ClassInfo.h"

namespace native {

TextFormat TextFormat::mergedWith(const TextFormat& other) const {
    TextFormat out = *this;
    // A member that is set counts even when it holds false or an empty string, so it still
    // overrides.
    if (other.font) out.font = other.font;
    if (other.size) out.size = other.size;
    if (other.color) out.color = other.color;
    if (other.bold) out.bold = other.bold;
    if (other.italic) out.italic = other.italic;
    if (other.underline) out.underline = other.underline;
    if (other.url) out.url = other.url;
    if (other.target) out.target = other.target;
    if (other.align) out.align = other.align;
    return out;
}

TextFormat TextFormat::completed() const {
    TextFormat out = *this;
    if (!out.font) out.font = Font::_defaultFontName();
    if (!out.size) out.size = DEFAULT_SIZE;
    if (!out.color) out.color = DEFAULT_COLOR;
    if (!out.bold) out.bold = false;
    if (!out.italic) out.italic = false;
    if (!out.underline) out.underline = false;
    if (!out.url) out.url = "";
    if (!out.target) out.target = "";
    if (!out.align) out.align = TextFormatAlign::LEFT;
    return out;
}

RT_CLASS(TextFormat, void, "native.text.TextFormat") {}

}  // namespace native
