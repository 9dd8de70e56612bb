"""Small pixel-drawing helpers: everything is drawn at a low resolution with hard
edges, outlined, then enlarged by whole factors so the whole set shares one chunky look."""
import math
import os

from PIL import Image, ImageDraw

CLEAR = (0, 0, 0, 0)
OUTLINE = (18, 18, 18, 255)

# Greys used by every image that the game tints: the tint multiplies them, so white
# takes the palette colour and the greys give darker shades of it.
W = (255, 255, 255, 255)
L = (214, 214, 214, 255)
M = (158, 158, 158, 255)
D = (92, 92, 92, 255)
K = OUTLINE


def rgb(hexcode, a=255):
    return ((hexcode >> 16) & 255, (hexcode >> 8) & 255, hexcode & 255, a)


def canvas(w, h, fill=CLEAR):
    return Image.new("RGBA", (w, h), fill)


def draw(img):
    return ImageDraw.Draw(img)


def ellipse(img, cx, cy, rx, ry, color):
    """Filled ellipse by the pixel-centre rule (no anti-aliasing, symmetric)."""
    px = img.load()
    w, h = img.size
    for y in range(max(0, int(cy - ry - 1)), min(h, int(cy + ry + 2))):
        for x in range(max(0, int(cx - rx - 1)), min(w, int(cx + rx + 2))):
            dx = (x + 0.5 - cx) / rx if rx else 0
            dy = (y + 0.5 - cy) / ry if ry else 0
            if dx * dx + dy * dy <= 1.0:
                px[x, y] = color


def ring(img, cx, cy, r_out, r_in, color):
    px = img.load()
    w, h = img.size
    for y in range(max(0, int(cy - r_out - 1)), min(h, int(cy + r_out + 2))):
        for x in range(max(0, int(cx - r_out - 1)), min(w, int(cx + r_out + 2))):
            d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
            if r_in < d <= r_out:
                px[x, y] = color


def polygon(img, points, color):
    draw(img).polygon([tuple(p) for p in points], fill=color)


def rect(img, x0, y0, x1, y1, color):
    """Filled rectangle, both corners included."""
    draw(img).rectangle([x0, y0, x1, y1], fill=color)


def line(img, x0, y0, x1, y1, color, width=1):
    draw(img).line([(x0, y0), (x1, y1)], fill=color, width=width)


def put(img, x, y, color):
    if 0 <= x < img.size[0] and 0 <= y < img.size[1]:
        img.putpixel((x, y), color)


def star_points(cx, cy, r_out, r_in, n, rot=-90.0):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180.0 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def from_ascii(rows, palette):
    """An image from rows of characters; '.' and ' ' are clear unless the palette says otherwise."""
    h = len(rows)
    w = max(len(r) for r in rows)
    img = canvas(w, h)
    px = img.load()
    for y, row in enumerate(rows):
        for x, ch in enumerate(row):
            if ch in palette:
                px[x, y] = palette[ch]
            elif ch not in ". ":
                raise ValueError("no colour for %r" % ch)
    return img


def outline(img, color=OUTLINE, diagonal=False):
    """Surround every opaque area with a one-pixel line of the given colour."""
    w, h = img.size
    src = img.load()
    out = img.copy()
    dst = out.load()
    near = [(-1, 0), (1, 0), (0, -1), (0, 1)]
    if diagonal:
        near += [(-1, -1), (1, -1), (-1, 1), (1, 1)]
    for y in range(h):
        for x in range(w):
            if src[x, y][3] != 0:
                continue
            for dx, dy in near:
                nx, ny = x + dx, y + dy
                if 0 <= nx < w and 0 <= ny < h and src[nx, ny][3] != 0 and src[nx, ny] != color:
                    dst[x, y] = color
                    break
    return out


def shade(img, mask_color, dx, dy, color):
    """Pixels of mask_color whose neighbour at (dx, dy) is not opaque take color: a rim light or shadow."""
    w, h = img.size
    src = img.load()
    out = img.copy()
    dst = out.load()
    for y in range(h):
        for x in range(w):
            if src[x, y] != mask_color:
                continue
            nx, ny = x + dx, y + dy
            if not (0 <= nx < w and 0 <= ny < h) or src[nx, ny][3] == 0 or src[nx, ny] == OUTLINE:
                dst[x, y] = color
    return out


def upscale(img, k):
    return img.resize((img.size[0] * k, img.size[1] * k), Image.NEAREST)


def strip(frames, fw, fh):
    """Lay frames side by side, each centred in a fw x fh cell (an unspaced strip)."""
    out = canvas(fw * len(frames), fh)
    for i, f in enumerate(frames):
        ox = i * fw + (fw - f.size[0]) // 2
        oy = (fh - f.size[1]) // 2
        out.alpha_composite(f, (ox, oy))
    return out


def save(img, root, rel):
    path = os.path.join(root, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    img.save(path, "PNG", optimize=True)
    return path
