#pragma once

// A glyph ready for drawing: its tile in the atlas tile sheet and where it sits relative to the pen.
struct PxFontSymbol {
    int xoffset = 0;
    int yoffset = 0;
    int xadvance = 0;
    int tileID = 0;
};
