"""The engine's own pictures under assets/data/: default sprite, cursor, button,
debugger handle and toolbar icons, auto-tile sheets, bitmap-font strips, the engine
mark (an isometric cube) and the virtual pad."""
import math

from PIL import Image

from . import pixelfont
from .pixels import (CLEAR, OUTLINE, canvas, ellipse, from_ascii, outline, polygon, put, rect, rgb,
                     ring, upscale)

# The engine mark's three faces and the debugger's neutral greys.
TOP = rgb(0x5CE1E6)
LEFT = rgb(0x2F7DE1)
RIGHT = rgb(0x1B3FA0)
INK = rgb(0xF2F2F2)
DIM = rgb(0x9AA3AD)
REC = rgb(0xFF3B3B)
REC_DIM = rgb(0x8A3A3A)


# ---------------------------------------------------------------- the engine mark

def _cube(size):
    """An isometric cube of three shaded faces filling a size x size square."""
    img = canvas(size, size)
    c = (size - 1) / 2.0
    r = size / 2.0 - 0.5
    hx = r * math.cos(math.radians(30))
    top = [(c, c - r), (c + hx, c - r / 2), (c, c), (c - hx, c - r / 2)]
    left = [(c - hx, c - r / 2), (c, c), (c, c + r), (c - hx, c + r / 2)]
    right = [(c + hx, c - r / 2), (c + hx, c + r / 2), (c, c + r), (c, c)]
    polygon(img, left, LEFT)
    polygon(img, right, RIGHT)
    polygon(img, top, TOP)
    return img


def logo():
    """The engine mark, 64 x 64."""
    return upscale(_logo32(), 2)


def _logo32():
    img = canvas(32, 32)
    img.alpha_composite(_cube(30), (1, 1))
    return outline(img)


def logo_corners():
    """Four corner brackets that frame the mark, 64 x 64."""
    img = canvas(32, 32)
    for (x, y, dx, dy) in ((0, 0, 1, 1), (31, 0, -1, 1), (0, 31, 1, -1), (31, 31, -1, -1)):
        for i in range(7):
            put(img, x + dx * i, y, INK)
            put(img, x, y + dy * i, INK)
            put(img, x + dx * i, y + dy, DIM)
            put(img, x + dx, y + dy * i, DIM)
    return upscale(img, 2)


def logo_light():
    """The mark's silhouette in white, for a glow over it, 64 x 64."""
    src = _logo32()
    img = canvas(32, 32)
    for y in range(32):
        for x in range(32):
            if src.getpixel((x, y))[3]:
                img.putpixel((x, y), (255, 255, 255, 160))
    return upscale(img, 2)


def default_sprite():
    """What a sprite shows without a graphic: the engine mark in a 16 x 16 box."""
    img = canvas(16, 16, rgb(0x20242C))
    img.alpha_composite(_cube(12), (2, 2))
    for i in range(16):
        put(img, i, 0, DIM)
        put(img, 0, i, DIM)
        put(img, i, 15, OUTLINE)
        put(img, 15, i, OUTLINE)
    return img


def vcr_gx():
    img = canvas(11, 11)
    img.alpha_composite(_cube(11), (0, 0))
    return img


# ---------------------------------------------------------------- pointer and button

def cursor():
    """The engine's pointer: a plain arrow whose tip is the top-left pixel."""
    rows = [
        "K.......",
        "KK......",
        "KWK.....",
        "KWWK....",
        "KWWWK...",
        "KWWWWK..",
        "KWWWWWK.",
        "KWWWWWWK",
        "KWWWKKKK",
        "KWKWK...",
        "KK.KWK..",
        "K..KWK..",
        "....KWK.",
        "....KK..",
    ]
    return from_ascii(rows, {"K": OUTLINE, "W": INK})


def button():
    """Three 80 x 20 frames side by side: normal, highlighted, pressed."""
    out = canvas(240, 20)
    faces = [(rgb(0x3A6FD8), rgb(0x7FA8F0), rgb(0x22448C)),
             (rgb(0x4F86F0), rgb(0xA9C6FA), rgb(0x2B55A8)),
             (rgb(0x2A55B0), rgb(0x1C3A7A), rgb(0x5D86D8))]
    for i, (face, hi, lo) in enumerate(faces):
        f = canvas(80, 20)
        pressed = i == 2
        rect(f, 1, 1, 78, 18, face)
        # bevel: light on top-left, dark on bottom-right (swapped when pressed)
        rect(f, 1, 1, 78, 1, hi)
        rect(f, 1, 1, 1, 18, hi)
        rect(f, 1, 18, 78, 18, lo)
        rect(f, 78, 1, 78, 18, lo)
        if not pressed:
            rect(f, 2, 2, 77, 2, hi)
        for x in range(80):
            put(f, x, 0, OUTLINE)
            put(f, x, 19, OUTLINE)
        for y in range(20):
            put(f, 0, y, OUTLINE)
            put(f, 79, y, OUTLINE)
        # round the corners
        for x, y in ((0, 0), (79, 0), (0, 19), (79, 19)):
            put(f, x, y, CLEAR)
        out.alpha_composite(f, (i * 80, 0))
    return out


def handle():
    """The debugger window's resize grip, 10 x 10: three diagonal ridges."""
    img = canvas(10, 10)
    for k in (3, 6, 9):
        for i in range(k + 1):
            x, y = 9 - k + i, 9 - i
            put(img, x, y, INK if i % 2 == 0 else DIM)
    return img


# ---------------------------------------------------------------- toolbar icons (11 x 11)

_ICONS = {
    "open": [
        "...........",
        ".WWWW......",
        "WGGGGW.....",
        "WGGGGGWWWW.",
        "WGGGGGGGGW.",
        "WGWWWWWWWWW",
        "WGWGGGGGGGW",
        "WWGGGGGGGW.",
        "WWGGGGGGGW.",
        "WWWWWWWWWW.",
        "...........",
    ],
    "record_off": [
        "...........",
        "...WWWWW...",
        "..WRRRRRW..",
        ".WRRRRRRRW.",
        ".WRRRRRRRW.",
        ".WRRRRRRRW.",
        ".WRRRRRRRW.",
        ".WRRRRRRRW.",
        "..WRRRRRW..",
        "...WWWWW...",
        "...........",
    ],
    "stop": [
        "...........",
        "...........",
        "..WWWWWWW..",
        "..WWWWWWW..",
        "..WWWWWWW..",
        "..WWWWWWW..",
        "..WWWWWWW..",
        "..WWWWWWW..",
        "..WWWWWWW..",
        "...........",
        "...........",
    ],
    "restart": [
        "...........",
        ".WW....W..W",
        ".WW...WW.WW",
        ".WW..WWWWWW",
        ".WW.WWWWWWW",
        ".WWWWWWWWWW",
        ".WW.WWWWWWW",
        ".WW..WWWWWW",
        ".WW...WW.WW",
        ".WW....W..W",
        "...........",
    ],
    "pause": [
        "...........",
        "..WWW.WWW..",
        "..WWW.WWW..",
        "..WWW.WWW..",
        "..WWW.WWW..",
        "..WWW.WWW..",
        "..WWW.WWW..",
        "..WWW.WWW..",
        "..WWW.WWW..",
        "..WWW.WWW..",
        "...........",
    ],
    "play": [
        "...........",
        "..W........",
        "..WW.......",
        "..WWW......",
        "..WWWW.....",
        "..WWWWW....",
        "..WWWW.....",
        "..WWW......",
        "..WW.......",
        "..W........",
        "...........",
    ],
    "step": [
        "...........",
        ".W.....WW..",
        ".WW....WW..",
        ".WWW...WW..",
        ".WWWW..WW..",
        ".WWWWW.WW..",
        ".WWWW..WW..",
        ".WWW...WW..",
        ".WW....WW..",
        ".W.....WW..",
        "...........",
    ],
    "bounds": [
        "WWW.....WWW",
        "W.........W",
        "W.........W",
        "...G...G...",
        "...........",
        "...........",
        "...........",
        "...G...G...",
        "W.........W",
        "W.........W",
        "WWW.....WWW",
    ],
}


def icon(name):
    palette = {"W": INK, "G": DIM, "R": REC_DIM}
    if name == "record_on":
        return from_ascii(_ICONS["record_off"], {"W": INK, "R": REC})
    return from_ascii(_ICONS[name], palette)


# ---------------------------------------------------------------- auto-tile sheets

_TILE = 16
_STONE = rgb(0x6B7A8F)
_STONE_HI = rgb(0x9DAEC4)
_STONE_LO = rgb(0x3C4657)
_STONE_DOT = rgb(0x58667A)


def _tile(mask, corners=0, alt=False):
    """One 16 x 16 tile. mask bits: 1 up, 2 right, 4 down, 8 left are solid neighbours;
    an open side gets a rim. corners (alternative sheet): 1 down-left, 2 up-left, 4 up-right,
    8 down-right diagonal is open: a notch in that corner."""
    face, hi, lo, dot = _STONE, _STONE_HI, _STONE_LO, _STONE_DOT
    if alt:
        face, hi, lo, dot = rgb(0x8F6B4A), rgb(0xC49A6C), rgb(0x573C28), rgb(0x7A5A3C)
    t = canvas(_TILE, _TILE, face)
    n = _TILE - 1
    # a little texture so that runs of tiles do not look flat
    for x, y in ((4, 5), (11, 3), (7, 11), (13, 12), (2, 13)):
        put(t, x, y, dot)
    if not mask & 1:
        rect(t, 0, 0, n, 1, hi)
        rect(t, 0, 0, n, 0, OUTLINE)
    if not mask & 8:
        rect(t, 0, 0, 1, n, hi)
        rect(t, 0, 0, 0, n, OUTLINE)
    if not mask & 4:
        rect(t, 0, n - 1, n, n, lo)
        rect(t, 0, n, n, n, OUTLINE)
    if not mask & 2:
        rect(t, n - 1, 0, n, n, lo)
        rect(t, n, 0, n, n, OUTLINE)
    for bit, (cx, cy) in ((1, (0, n)), (2, (0, 0)), (4, (n, 0)), (8, (n, n))):
        if corners & bit:
            sx = 1 if cx == 0 else -1
            sy = 1 if cy == 0 else -1
            for i in range(3):
                for j in range(3):
                    put(t, cx + sx * i, cy + sy * j, OUTLINE if (i == 2 or j == 2) else CLEAR)
    return t


def autotiles():
    """16 tiles in a strip, tile i for the neighbour sum i."""
    out = canvas(_TILE * 16, _TILE)
    for i in range(16):
        out.alpha_composite(_tile(i), (i * _TILE, 0))
    return out


def autotiles_alt():
    """The alternative sheet: like the plain one, but tiles 1, 2, 4 and 8 also stand for a
    fully surrounded cell with one open diagonal and show that inner corner."""
    out = canvas(_TILE * 16, _TILE)
    inner = {1: 1, 2: 2, 4: 4, 8: 8}
    for i in range(16):
        t = _tile(15, inner[i], alt=True) if i in inner else _tile(i, alt=True)
        out.alpha_composite(t, (i * _TILE, 0))
    return out


# ---------------------------------------------------------------- bitmap-font strips

FONT_BG = (255, 0, 255, 255)
_CELL_FILL = (0, 0, 0, 0)


def font_strip(bold, height, top):
    """A Pixelizer glyph strip of all printable ASCII in code order: a background colour at
    (0, 0) and between glyphs; each glyph a block (clear, with white ink) as wide as its
    advance, so its top row and left column are fully non-background."""
    cells = []
    for ch in pixelfont.LETTERS:
        ink = pixelfont.ink(ch, bold)
        gw = pixelfont.glyph_width(ch) + (1 if bold else 0)
        cw = gw + 1  # one column of spacing inside the cell
        cell = canvas(cw, height, _CELL_FILL)
        for x, y in ink:
            cell.putpixel((x, y + top), (255, 255, 255, 255))
        cells.append(cell)
    width = 1 + sum(c.size[0] + 1 for c in cells)
    img = Image.new("RGBA", (width, height + 2), FONT_BG)
    x = 1
    for c in cells:
        img.paste(c, (x, 1))
        x += c.size[0] + 1
    return img


def font10():
    return font_strip(False, 10, 0)


def font11():
    return font_strip(True, 11, 1)


# ---------------------------------------------------------------- virtual pad

_PAD = rgb(0x2B2F3A, 170)
_PAD_RIM = rgb(0xE6E9EF, 200)


def _pad_button(symbol):
    """A round 44 x 44 pad button with a letter or an arrow."""
    img = canvas(22, 22)
    ellipse(img, 11, 11, 10.5, 10.5, _PAD_RIM)
    ellipse(img, 11, 11, 9.5, 9.5, _PAD)
    if len(symbol) == 1:
        mask = pixelfont.text_mask(symbol, bold=True)
        ox = (22 - mask.size[0]) // 2
        for y in range(7):
            for x in range(mask.size[0]):
                if mask.getpixel((x, y)):
                    put(img, ox + x, 7 + y, _PAD_RIM)
    else:
        arrow = [(11, 5), (17, 12), (13, 12), (13, 16), (9, 16), (9, 12), (5, 12)]
        a = canvas(22, 22)
        polygon(a, arrow, _PAD_RIM)
        turn = {"up": 0, "right": 270, "down": 180, "left": 90}[symbol]
        a = a.rotate(turn, resample=Image.NEAREST)
        img.alpha_composite(a)
    return upscale(img, 2)


def pad_button(symbol):
    return _pad_button(symbol)


def stick_base():
    """The virtual stick's ring, 96 x 96."""
    img = canvas(48, 48)
    ellipse(img, 24, 24, 23.5, 23.5, rgb(0x2B2F3A, 110))
    ring(img, 24, 24, 23.5, 21.5, _PAD_RIM)
    for a in range(0, 360, 90):
        r = math.radians(a)
        put(img, int(24 + 18 * math.cos(r)), int(24 + 18 * math.sin(r)), _PAD_RIM)
    return upscale(img, 2)


def stick_knob():
    """The virtual stick's knob, 44 x 44."""
    img = canvas(22, 22)
    ellipse(img, 11, 11, 10.5, 10.5, _PAD_RIM)
    ellipse(img, 11, 11, 8.5, 8.5, rgb(0x4A5160, 220))
    ellipse(img, 9, 8, 3, 2, rgb(0x8A93A5, 220))
    return upscale(img, 2)
