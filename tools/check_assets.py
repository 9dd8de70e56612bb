#!/usr/bin/python3
"""Checks the asset folder against what the game and the engine expect of it:
every registered path exists with its exact name, images have the sizes and frame
layouts the code cuts them into, tinted images are grey, sounds are 16-bit 44.1 kHz
PCM (loops without a seam), MP3s carry their tags, fonts are outline fonts with all of
printable ASCII. Prints one line per problem and exits non-zero if there is any.

    /usr/bin/python3 tools/check_assets.py [ASSET_DIR]"""
import math
import os
import struct
import sys
import wave

from PIL import Image

# The 85 paths that the asset registry names by themselves, in its order.
REGISTERED = """
4b.TTF 8bit.ttf 8bit2.TTF Arvo-Bold.ttf babyloop.wav babyloopbeat.wav babyloopbeat2.wav back.png back3.png
back4.png back5.png backdrop.png bonus.png brain.png brr.wav bullet.png bullet2.png cursor.png
data/autotiles.png data/autotiles_alt.png data/base.png data/beep.mp3 data/beep.wav data/button.png
data/button_a.png data/button_b.png data/button_c.png data/button_down.png data/button_left.png
data/button_right.png data/button_up.png data/button_x.png data/button_y.png data/courier.ttf
data/cursor.png data/default.png data/fontData10pt.png data/fontData11pt.png data/handle.png data/logo.png
data/logo_corners.png data/logo_light.png data/smallfont.ttf data/stick.png data/vcr/gx.png data/vcr/open.png
data/vcr/pause.png data/vcr/play.png data/vcr/record_off.png data/vcr/record_on.png data/vcr/restart.png
data/vcr/step.png data/vcr/stop.png data/vis/bounds.png dead.png edunline.ttf enemy.png enemy2.png enemy3.png
fireup.png gibs.png VexaGx.svg kill.png king.png laugh.mp3 laugh.wav lifeup.png logo.png logo2.png m23.TTF
monkey.wav pavlu.mp3 pew1.wav pew2.wav pew3.wav player.png pleh.wav scanline.png shadow.png splat.wav
title.png togepri.wav toy.mp3 toy.wav toy2.wav
""".split()

# Exact sizes where the code cuts an image into frames: (frame w, frame h, frames).
FRAMED = {
    "player.png": (91, 80, 5),
    "enemy.png": (124, 80, 4),
    "enemy2.png": (124, 80, 4),
    "enemy3.png": (124, 80, 4),
    "king.png": (398, 350, 3),
    "bullet.png": (25, 25, 1),
    "bullet2.png": (25, 25, 2),
    "data/button.png": (80, 20, 3),
}

# Images that the game tints: they must be grey so the tint alone gives their colour.
TINTED = ["player.png", "enemy.png", "enemy2.png", "enemy3.png", "king.png", "bullet.png", "bullet2.png",
          "bonus.png", "gibs.png", "dead.png", "kill.png", "fireup.png", "lifeup.png",
          "back.png", "back3.png", "back4.png", "back5.png"]

BACK_SHAPES = ["back.png", "back3.png", "back4.png", "back5.png"]
LOOPS = ["babyloop.wav", "babyloopbeat.wav", "babyloopbeat2.wav"]
TOOLBAR = ["data/vcr/%s.png" % n for n in ("gx", "open", "pause", "play", "record_off", "record_on",
                                            "restart", "step", "stop")] + ["data/vis/bounds.png"]
FONT_LETTERS = "".join(chr(c) for c in range(32, 127))

problems = []


def fail(msg):
    problems.append(msg)


def exists_exactly(root, rel):
    """True when every part of rel exists with exactly that case."""
    here = root
    for part in rel.split("/"):
        try:
            names = os.listdir(here)
        except OSError:
            return False
        if part not in names:
            return False
        here = os.path.join(here, part)
    return os.path.isfile(here)


def check_images(root):
    for rel in [r for r in REGISTERED if r.endswith(".png")]:
        img = Image.open(os.path.join(root, rel))
        img.load()
        w, h = img.size
        if rel in FRAMED:
            fw, fh, n = FRAMED[rel]
            if (w, h) != (fw * n, fh):
                fail("%s is %dx%d, wants %d frames of %dx%d (%dx%d)" % (rel, w, h, n, fw, fh, fw * n, fh))
        if rel in TINTED:
            rgba = img.convert("RGBA")
            if any(p[3] and not (p[0] == p[1] == p[2]) for p in rgba.getdata()):
                fail("%s is tinted by the game but has coloured pixels" % rel)
    sizes = {rel: Image.open(os.path.join(root, rel)).size for rel in REGISTERED if rel.endswith(".png")}
    for rel in TOOLBAR:
        if sizes[rel][1] > 15:
            fail("%s is %d px high; the debugger's bar is 15" % (rel, sizes[rel][1]))
    for rel in ("data/autotiles.png", "data/autotiles_alt.png"):
        w, h = sizes[rel]
        if w != 16 * h:
            fail("%s is %dx%d, wants 16 square tiles in a strip" % (rel, w, h))
    for rel in BACK_SHAPES:
        w, h = sizes[rel]
        if not (256 <= w <= 512 and 256 <= h <= 512):
            fail("%s is %dx%d, wants 256 to 512 px" % (rel, w, h))
        else:
            check_cover(root, rel)
    w, h = sizes["brain.png"]
    if not (90 <= w <= 130 and 80 <= h <= 130):
        fail("brain.png is %dx%d, wants about 110 px" % (w, h))
    for rel in ("cursor.png", "data/cursor.png"):
        if max(sizes[rel]) > 32:
            fail("%s is %dx%d; too large for a pointer" % ((rel,) + sizes[rel]))
        if Image.open(os.path.join(root, rel)).convert("RGBA").getpixel((0, 0))[3] == 0:
            fail("%s: the pointer's tip (0, 0) is clear" % rel)
    check_scanline(root)
    check_shadow(root)
    for rel in ("data/fontData10pt.png", "data/fontData11pt.png"):
        check_pixelizer(root, rel)


def check_cover(root, rel):
    """Grown to 4x from the screen centre, the shape must cover a 640x480 screen
    (half-diagonal 400 px) whatever its angle: an opaque disc of radius >= 100 px."""
    img = Image.open(os.path.join(root, rel)).convert("RGBA")
    w, h = img.size
    cx, cy = w / 2.0, h / 2.0
    px = img.load()
    need = 100
    for y in range(h):
        for x in range(w):
            if px[x, y][3] < 255 and math.hypot(x + 0.5 - cx, y + 0.5 - cy) < need:
                fail("%s: clear pixel at (%d, %d) within %d px of the centre" % (rel, x, y, need))
                return


def check_scanline(root):
    img = Image.open(os.path.join(root, "scanline.png")).convert("RGBA")
    alphas = {p[3] for p in img.getdata()}
    if 0 not in alphas or max(alphas) == 0 or max(alphas) == 255:
        fail("scanline.png should be partly clear and partly semi-transparent")
    if img.size[0] * img.size[1] > 4096:
        fail("scanline.png is %dx%d; a small tile is wanted" % img.size)


def check_shadow(root):
    img = Image.open(os.path.join(root, "shadow.png")).convert("RGBA")
    w, h = img.size
    if img.getpixel((w // 2, h // 2))[3] != 0:
        fail("shadow.png: the centre should be clear")
    if min(img.getpixel(p)[3] for p in ((0, 0), (w - 1, 0), (0, h - 1), (w - 1, h - 1))) < 128:
        fail("shadow.png: the corners should be dark")


def check_pixelizer(root, rel):
    """Scan the strip the way the engine's bitmap-font loader does."""
    img = Image.open(os.path.join(root, rel)).convert("RGBA")
    w, h = img.size
    px = img.load()
    bg = px[0, 0][:3]
    rects = []
    cy = 0
    while cy < h:
        row_h = 0
        cx = 0
        while cx < w:
            if px[cx, cy][:3] != bg:
                gx = cx
                while gx < w and px[gx, cy][:3] != bg:
                    gx += 1
                gy = cy
                while gy < h and px[cx, gy][:3] != bg:
                    gy += 1
                if gx >= w or gy >= h:
                    fail("%s: glyph at (%d, %d) touches the image edge" % (rel, cx, cy))
                rects.append((cx, cy, gx - cx, gy - cy))
                row_h = max(row_h, gy - cy)
                cx = gx
            cx += 1
        cy += row_h + 1
    if len(rects) != len(FONT_LETTERS):
        fail("%s: %d glyphs found, %d wanted" % (rel, len(rects), len(FONT_LETTERS)))
        return
    for (x, y, gw, gh), ch in zip(rects, FONT_LETTERS):
        ink = sum(1 for yy in range(y, y + gh) for xx in range(x, x + gw) if px[xx, yy][3] and px[xx, yy][:3] != bg)
        if (ink == 0) != (ch == " "):
            fail("%s: glyph %r has %d ink pixels" % (rel, ch, ink))


def check_sounds(root):
    for rel in [r for r in REGISTERED if r.endswith(".wav")]:
        with wave.open(os.path.join(root, rel)) as w:
            if w.getsampwidth() != 2 or w.getframerate() != 44100 or w.getnchannels() not in (1, 2):
                fail("%s: %d-bit, %d Hz, %d channels; wants 16-bit 44100 Hz" %
                     (rel, 8 * w.getsampwidth(), w.getframerate(), w.getnchannels()))
                continue
            n = w.getnframes()
            data = struct.unpack("<%dh" % (n * w.getnchannels()), w.readframes(n))
        if n < 0.03 * 44100 or max(abs(v) for v in data) < 3000:
            fail("%s: too short or too quiet" % rel)
        if rel in LOOPS:
            steps = sorted(abs(a - b) for a, b in zip(data, data[1:]))
            typical = steps[int(len(steps) * 0.99)]
            if abs(data[0] - data[-1]) > typical:
                fail("%s: the loop jumps by %d where it wraps" % (rel, abs(data[0] - data[-1])))
    for rel in [r for r in REGISTERED if r.endswith(".mp3")]:
        with open(os.path.join(root, rel), "rb") as f:
            head = f.read(4096)
        if not head.startswith(b"ID3") or b"TIT2" not in head or b"TPE1" not in head:
            fail("%s: no ID3 title and artist tags" % rel)
            continue
        size = 10 + ((head[6] << 21) | (head[7] << 14) | (head[8] << 7) | head[9])
        if not (head[size] == 0xFF and head[size + 1] & 0xE0 == 0xE0):
            fail("%s: no MPEG frame after the tag" % rel)


def _sfnt_tables(data):
    tag = data[:4]
    if tag not in (b"\x00\x01\x00\x00", b"OTTO", b"true"):
        return None
    num = struct.unpack(">H", data[4:6])[0]
    tables = {}
    for i in range(num):
        t, _, off, ln = struct.unpack(">4sIII", data[12 + 16 * i: 28 + 16 * i])
        tables[t.decode("latin-1")] = (off, ln)
    return tables


def _cmap_lookup(data, tables):
    """Character code -> glyph id for printable ASCII, from a Unicode format-4 subtable."""
    off = tables["cmap"][0]
    n = struct.unpack(">H", data[off + 2: off + 4])[0]
    for i in range(n):
        pid, eid, sub = struct.unpack(">HHI", data[off + 4 + 8 * i: off + 12 + 8 * i])
        so = off + sub
        if (pid, eid) in ((3, 1), (0, 3), (0, 4), (3, 10)) and struct.unpack(">H", data[so: so + 2])[0] == 4:
            seg2 = struct.unpack(">H", data[so + 6: so + 8])[0]
            segs = seg2 // 2
            ends = struct.unpack(">%dH" % segs, data[so + 14: so + 14 + seg2])
            starts = struct.unpack(">%dH" % segs, data[so + 16 + seg2: so + 16 + 2 * seg2])
            deltas = struct.unpack(">%dh" % segs, data[so + 16 + 2 * seg2: so + 16 + 3 * seg2])
            ro_at = so + 16 + 3 * seg2
            ranges = struct.unpack(">%dH" % segs, data[ro_at: ro_at + seg2])
            result = {}
            for c in range(32, 127):
                for k in range(segs):
                    if starts[k] <= c <= ends[k]:
                        if ranges[k] == 0:
                            g = (c + deltas[k]) & 0xFFFF
                        else:
                            p = ro_at + 2 * k + ranges[k] + 2 * (c - starts[k])
                            g = struct.unpack(">H", data[p: p + 2])[0]
                            g = (g + deltas[k]) & 0xFFFF if g else 0
                        if g:
                            result[c] = g
                        break
            return result
    return {}


def check_fonts(root):
    for rel in [r for r in REGISTERED if r.lower().endswith(".ttf")]:
        with open(os.path.join(root, rel), "rb") as f:
            data = f.read()
        tables = _sfnt_tables(data)
        if tables is None or "cmap" not in tables or not ("glyf" in tables or "CFF " in tables):
            fail("%s: not a TrueType/OpenType outline font" % rel)
            continue
        glyphs = _cmap_lookup(data, tables)
        missing = [chr(c) for c in range(32, 127) if c not in glyphs]
        if missing:
            fail("%s: no glyph for %r" % (rel, "".join(missing)))
        if rel == "data/courier.ttf":
            hhea = tables["hhea"][0]
            nmetrics = struct.unpack(">H", data[hhea + 34: hhea + 36])[0]
            hmtx = tables["hmtx"][0]

            def advance(g):
                g = min(g, nmetrics - 1)
                return struct.unpack(">H", data[hmtx + 4 * g: hmtx + 4 * g + 2])[0]
            if len({advance(g) for g in glyphs.values()}) != 1:
                fail("%s: not monospaced" % rel)
    lic = os.path.join(root, "LICENSES")
    if not os.path.isfile(os.path.join(lic, "README.md")):
        fail("LICENSES/README.md is missing")
    else:
        text = open(os.path.join(lic, "README.md"), encoding="utf-8").read()
        for rel in [r for r in REGISTERED if r.lower().endswith(".ttf")]:
            if "assets/" + rel not in text:
                fail("LICENSES/README.md does not name assets/%s" % rel)


def check_svg(root):
    text = open(os.path.join(root, "VexaGx.svg"), encoding="utf-8").read()
    if "<svg" not in text or "</svg>" not in text:
        fail("VexaGx.svg is not an SVG document")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(here), "assets")
    assert len(REGISTERED) == 85 and len(set(REGISTERED)) == 85
    missing = [r for r in REGISTERED if not exists_exactly(root, r)]
    for r in missing:
        fail("missing: assets/" + r)
    if not missing:
        check_images(root)
        check_sounds(root)
        check_fonts(root)
        check_svg(root)
    total = 0
    for dirpath, _, files in os.walk(root):
        total += sum(os.path.getsize(os.path.join(dirpath, f)) for f in files)
    if total > 10 * 1024 * 1024:
        fail("the asset folder holds %.1f MB" % (total / 1048576.0))
    for p in problems:
        print("FAIL", p)
    print("%d registered files checked, %.2f MB in all: %s" %
          (len(REGISTERED), total / 1048576.0, "%d problems" % len(problems) if problems else "all good"))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
