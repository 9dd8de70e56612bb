#pragma once

// One glyph entry of a glyph-table font: its rectangle in the font image, its placement and its character.
struct HelperSymbol {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int xoffset = 0;
    int yoffset = 0;
    int xadvance = 0;
    int charCode = 0;
};
