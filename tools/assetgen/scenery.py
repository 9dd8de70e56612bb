"""The game's screens: background shapes, backdrop, scan lines, vignette, cursor,
brain, popup labels and the unused title and logo pictures."""
import math

from PIL import Image

from . import pixelfont
from .pixels import (L, OUTLINE, W, canvas, ellipse, from_ascii, line, outline, polygon, rect, rgb,
                     ring, shade, star_points, upscale)

# Palette 0 of the game, for the pictures that the game shows untinted.
PURPLE = rgb(0x970884)
RED = rgb(0xFF2D2D)
YELLOW = rgb(0xFFFF48)
PINK = rgb(0xFF8FB8)
PINK_DARK = rgb(0xC8467E)
PINK_LIGHT = rgb(0xFFD2E4)


# ---------------------------------------------------------------- background shapes

def _finish_shape(img):
    """A light-grey inner rim two pixels in: the tint then shows a bright band and a
    slightly darker body."""
    img = shade(img, W, 3, 0, L)
    img = shade(img, W, -3, 0, L)
    img = shade(img, W, 0, 3, L)
    img = shade(img, W, 0, -3, L)
    return upscale(img, 4)


def _shape_canvas():
    return canvas(128, 128)


def back_star():
    img = _shape_canvas()
    polygon(img, star_points(64, 64, 63, 40, 8), W)
    ellipse(img, 64, 64, 10, 10, L)
    return _finish_shape(img)


def back_gear():
    img = _shape_canvas()
    ellipse(img, 64, 64, 52, 52, W)
    for i in range(12):
        a = math.radians(i * 30)
        ca, sa = math.cos(a), math.sin(a)
        # a tooth: a short wide block standing on the rim
        pts = []
        for r, t in ((48, -7), (63, -5), (63, 5), (48, 7)):
            pts.append((64 + r * ca - t * sa, 64 + r * sa + t * ca))
        polygon(img, pts, W)
    ring(img, 64, 64, 14, 9, L)
    return _finish_shape(img)


def back_flower():
    img = _shape_canvas()
    ellipse(img, 64, 64, 46, 46, W)
    for i in range(8):
        a = math.radians(i * 45 + 22.5)
        ellipse(img, 64 + 44 * math.cos(a), 64 + 44 * math.sin(a), 19, 19, W)
    ellipse(img, 64, 64, 16, 16, L)
    ellipse(img, 64, 64, 11, 11, W)
    return _finish_shape(img)


def back_heart():
    img = _shape_canvas()
    # a big heart around the centre, with its widest part through the middle
    ellipse(img, 40, 48, 30, 30, W)
    ellipse(img, 88, 48, 30, 30, W)
    polygon(img, [(12, 58), (116, 58), (64, 125)], W)
    ellipse(img, 64, 66, 44, 40, W)
    # a small heart in the middle
    ellipse(img, 57, 60, 7, 7, L)
    ellipse(img, 71, 60, 7, 7, L)
    polygon(img, [(50, 62), (78, 62), (64, 78)], L)
    return _finish_shape(img)


# ---------------------------------------------------------------- overlays

def backdrop():
    """A seamless 64 x 64 tile of palette-0 reds: a diagonal checker with small sparkles."""
    img = canvas(32, 32, RED)
    dark = rgb(0xE81F3F)
    for y in range(32):
        for x in range(32):
            # diamonds of period 16 in both directions
            u = (x + y) % 16
            v = (x - y) % 16
            if (u < 8) != (v < 8):
                img.putpixel((x, y), dark)
    spark = rgb(0xFF6A5A)
    for cx, cy in ((4, 4), (20, 20), (12, 28), (28, 12)):
        for dx, dy in ((0, 0), (1, 0), (-1, 0), (0, 1), (0, -1)):
            img.putpixel(((cx + dx) % 32, (cy + dy) % 32), spark)
    return upscale(img, 2)


def scanline():
    """A 128 x 8 tile: two dark, half-clear lines every four rows."""
    img = canvas(128, 8)
    for y, a in ((2, 28), (3, 60), (6, 28), (7, 60)):
        for x in range(128):
            img.putpixel((x, y), (0, 0, 0, a))
    return img


def shadow():
    """A 320 x 240 vignette: clear in the middle, darkening towards the edges and corners."""
    w, h = 320, 240
    img = canvas(w, h)
    px = img.load()
    for y in range(h):
        for x in range(w):
            dx = (x + 0.5 - w / 2) / (w / 2)
            dy = (y + 0.5 - h / 2) / (h / 2)
            d = math.sqrt(dx * dx * 0.8 + dy * dy * 0.8 + (dx * dx * dy * dy) * 0.6)
            t = (d - 0.55) / 0.75
            if t > 0:
                t = min(t, 1.0)
                a = int(round(t * t * 190))
                px[x, y] = (0, 0, 0, a)
    return img


def cursor():
    """The game's pointer, drawn at one pixel per pixel and shown at scale 2; its tip is
    the top-left pixel, where the pointer is."""
    rows = [
        "K.........",
        "KK........",
        "KYK.......",
        "KYYK......",
        "KYYYK.....",
        "KYYYYK....",
        "KYYYYYK...",
        "KYYYYYYK..",
        "KYYYYYYYK.",
        "KYYYYKKKKK",
        "KYYKYK....",
        "KYK.KYK...",
        "KK..KYK...",
        "K....KYK..",
        ".....KYK..",
        "......KK..",
    ]
    return from_ascii(rows, {"K": OUTLINE, "Y": YELLOW})


# ---------------------------------------------------------------- logo screen

def brain():
    """A laughing pink brain, 110 x 100: two hemispheres with folds, a face below."""
    img = canvas(55, 50)
    # two hemispheres side by side, lower lobes, and a short stem
    ellipse(img, 16.5, 21, 15, 16, PINK)
    ellipse(img, 38.5, 21, 15, 16, PINK)
    ellipse(img, 14, 31, 12, 9, PINK)
    ellipse(img, 41, 31, 12, 9, PINK)
    ellipse(img, 27.5, 31, 14, 11, PINK)
    rect(img, 24, 40, 31, 45, PINK_DARK)
    img = shade(img, PINK, 1, 1, PINK_DARK)
    # the fissure between the hemispheres, down to the face
    line(img, 27, 5, 27, 16, PINK_DARK)
    line(img, 28, 5, 28, 14, PINK_DARK)
    # folds: short squiggles, mirrored on the two halves
    squiggles = [
        [(5, 18), (8, 15), (11, 17), (13, 13), (16, 12)],
        [(9, 8), (12, 10), (15, 7), (19, 9), (22, 6)],
        [(18, 15), (21, 13), (23, 16)],
        [(3, 24), (6, 22), (8, 25)],
    ]
    for sq in squiggles:
        for mirror in (False, True):
            pts = [((54 - x) if mirror else x, y) for x, y in sq]
            for a, b in zip(pts, pts[1:]):
                line(img, a[0], a[1], b[0], b[1], PINK_DARK)
    ellipse(img, 10, 10, 3, 1.5, PINK_LIGHT)
    ellipse(img, 33, 8, 2.5, 1.2, PINK_LIGHT)
    # laughing face: closed happy eyes and a wide open mouth
    for ex in (19, 36):
        for dy in (0, 1):
            line(img, ex - 3, 26 + dy, ex, 23 + dy, OUTLINE)
            line(img, ex, 23 + dy, ex + 3, 26 + dy, OUTLINE)
    ellipse(img, 27.5, 34, 7, 5, OUTLINE)
    rect(img, 22, 30, 33, 31, OUTLINE)
    rect(img, 23, 30, 32, 30, (255, 255, 255, 255))
    ellipse(img, 27.5, 36.5, 3.5, 1.8, rgb(0xFF4D6D))
    # blush
    ellipse(img, 13, 30, 2.5, 1.2, rgb(0xFF5F8F))
    ellipse(img, 42, 30, 2.5, 1.2, rgb(0xFF5F8F))
    return upscale(outline(img), 2)


# ---------------------------------------------------------------- lettering

def lettering(text, fill=W, low=L, edge=OUTLINE, scale=3, bold=True):
    """Pixel lettering: bold glyphs, a darker lower band, a dark outline and a drop shadow."""
    mask = pixelfont.text_mask(text, bold=bold)
    used = pixelfont.caps_height(text)
    w = mask.size[0] + 4
    h = used + 4
    img = canvas(w, h)
    m = mask.load()
    for y in range(used):
        for x in range(mask.size[0]):
            if m[x, y]:
                img.putpixel((x + 1, y + 1), fill if y < used - 2 else low)
    img = outline(img, edge, diagonal=True)
    # drop shadow one pixel down and right
    shadow_img = canvas(w, h)
    src = img.load()
    for y in range(h - 1):
        for x in range(w - 1):
            if src[x, y][3]:
                shadow_img.putpixel((x + 1, y + 1), edge)
    shadow_img.alpha_composite(img)
    return upscale(shadow_img, scale)


def label(text):
    return lettering(text)


def title():
    """The title line as a picture (the game draws it with a font instead)."""
    return lettering("PAVLUPAVLU", fill=YELLOW, low=rgb(0xFFC830), edge=PURPLE, scale=4)


def game_logo():
    """A ring badge with "818" in it."""
    img = canvas(64, 64)
    ellipse(img, 32, 32, 30, 30, PURPLE)
    ellipse(img, 32, 32, 24, 24, YELLOW)
    ellipse(img, 32, 32, 20, 20, RED)
    img = outline(img)
    text = lettering("818", fill=(255, 255, 255, 255), low=PINK_LIGHT, scale=1)
    img.alpha_composite(text, ((64 - text.size[0]) // 2, (64 - text.size[1]) // 2))
    return upscale(img, 2)


def game_logo2():
    """The brain over a "RING 818" banner."""
    out = canvas(128, 96)
    b = brain().resize((55, 50), Image.NEAREST)
    out.alpha_composite(b, ((128 - 55) // 2, 4))
    text = lettering("RING 818", fill=YELLOW, low=rgb(0xFFC830), edge=PURPLE, scale=2)
    out.alpha_composite(text, ((128 - text.size[0]) // 2, 96 - text.size[1] - 4))
    return out
