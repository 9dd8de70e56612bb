#pragma once

namespace native {

// Paragraph alignments of a TextFormat.
struct TextFormatAlign {
    static constexpr const char* LEFT = "left";
    static constexpr const char* RIGHT = "right";
    static constexpr const char* CENTER = "center";
    // Wrapped lines fill the width by widening their spaces; a paragraph's last line stays left-aligned.
    static constexpr const char* JUSTIFY = "justify";
};

}  // namespace native
