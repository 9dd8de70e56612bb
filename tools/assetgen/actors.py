"""The game's actors: player, the three enemies, the king, bullets, bonus and gibs.

All of them are tinted by the game, so they are drawn in white and greys with a dark
outline; they are drawn at half (king: a quarter) resolution and enlarged."""
from .pixels import (D, K, L, M, W, canvas, ellipse, line, outline, polygon, put, rect,
                     ring, shade, star_points, strip, upscale)


def _eye(img, cx, cy, look=(0, 0), big=False):
    """A dark oval eye with one glint, shifted a little towards where it looks."""
    ex, ey = cx + look[0] * 0.5, cy + look[1] * 0.5
    ellipse(img, ex, ey, 2.2 if big else 1.7, 3.0 if big else 2.5, K)
    put(img, int(ex) - 1, int(ey) - 1, W)


def _x_eye(img, cx, cy):
    line(img, cx - 2, cy - 2, cx + 2, cy + 2, K)
    line(img, cx - 2, cy + 2, cx + 2, cy - 2, K)


def _body_shading(img, body=W):
    """Lower-right rim in light grey, a glint up left: one light from the top left."""
    img = shade(img, body, 1, 1, L)
    img = shade(img, body, 2, 2, L)
    return img


# ---------------------------------------------------------------- player

def _player_frame(kind):
    """kind: 'stand0', 'stand1', 'fire0', 'fire1', 'hit'."""
    img = canvas(45, 40)
    bob = 1 if kind == "stand1" else 0
    squash = kind in ("stand1", "hit")
    cx, cy = 21, 22 + bob
    rx, ry = (14, 12) if squash else (13, 13)
    # feet
    ellipse(img, cx - 6, 36, 4, 2.5, L)
    ellipse(img, cx + 6, 36, 4, 2.5, L)
    # tuft of hair
    polygon(img, [(cx - 1, cy - ry + 1), (cx - 4, cy - ry - 4), (cx + 1, cy - ry - 1),
                  (cx + 4, cy - ry - 5), (cx + 3, cy - ry + 1)], W)
    ellipse(img, cx, cy, rx, ry, W)
    img = _body_shading(img)
    ellipse(img, cx - 6, cy - 6, 2.5, 1.5, W)
    # arm and blaster (held to the right)
    recoil = -1 if kind == "fire1" else 0
    gy = cy + 3
    if kind == "hit":
        polygon(img, [(cx + 9, gy + 2), (cx + 17, gy + 6), (cx + 16, gy + 9), (cx + 8, gy + 5)], D)
    else:
        rect(img, cx + 8 + recoil, gy - 1, cx + 15 + recoil, gy + 3, D)
        rect(img, cx + 15 + recoil, gy, cx + 17 + recoil, gy + 2, M)
        rect(img, cx + 10 + recoil, gy + 3, cx + 12 + recoil, gy + 6, D)
        ellipse(img, cx + 9 + recoil, gy + 2, 2.5, 2.5, L)
    if kind in ("fire0", "fire1"):
        big = kind == "fire1"
        fx = cx + 20 + recoil
        polygon(img, star_points(fx + 0.5, gy + 1.5, 4 if big else 3, 1.5 if big else 1.2, 4, 0), W)
        if big:
            put(img, fx + 3, gy - 3, W)
            put(img, fx + 3, gy + 5, W)
    # face
    if kind == "hit":
        _x_eye(img, cx - 5, cy - 2)
        _x_eye(img, cx + 4, cy - 2)
        ellipse(img, cx, cy + 5, 2.5, 3, K)
        ellipse(img, cx, cy + 6, 1.5, 1.2, M)
        # sweat drops
        put(img, cx - 12, cy - 9, M)
        put(img, cx - 13, cy - 8, M)
        put(img, cx + 12, cy - 10, M)
    else:
        look = (1, 0) if kind.startswith("fire") else (0, 0)
        _eye(img, cx - 5, cy - 2, look)
        _eye(img, cx + 4, cy - 2, look)
        rect(img, cx - 10, cy + 2, cx - 8, cy + 2, M)
        rect(img, cx + 8, cy + 2, cx + 10, cy + 2, M)
        if kind.startswith("fire"):
            # shouting
            ellipse(img, cx, cy + 5, 3, 2, K)
        else:
            line(img, cx - 2, cy + 4, cx - 1, cy + 5, K)
            line(img, cx, cy + 5, cx + 1, cy + 5, K)
            line(img, cx + 2, cy + 4, cx + 2, cy + 4, K)
    return outline(img)


def player():
    """5 frames of 91 x 80: stand 0-1, fire 2-3, hit 4."""
    frames = [upscale(_player_frame(k), 2) for k in ("stand0", "stand1", "fire0", "fire1", "hit")]
    return strip(frames, 91, 80)


# ---------------------------------------------------------------- enemies

def _slime_frame(kind):
    """Enemy 0: a horned, grumpy slime."""
    img = canvas(62, 40)
    wob = kind == "stand1"
    cx, cy = 31, 23
    rx, ry = (19, 12) if wob else (18, 13)
    if kind == "hit":
        rx, ry = 20, 11
    top = cy - ry
    # horns
    for s in (-1, 1):
        polygon(img, [(cx + s * 8, top + 3), (cx + s * 15, top - 6 + (1 if wob else 0)),
                      (cx + s * 13, top + 4)], L)
    ellipse(img, cx, cy, rx, ry, W)
    # drips along the bottom
    for dx in (-12, -3, 8):
        ln = 3 if (dx == -3) == wob else 2
        rect(img, cx + dx, cy + ry - 2, cx + dx + 2, cy + ry + ln, W)
    img = _body_shading(img)
    ellipse(img, cx - 9, cy - 7, 3, 1.5, W)
    # face
    if kind == "hit":
        _x_eye(img, cx - 6, cy - 2)
        _x_eye(img, cx + 6, cy - 2)
        line(img, cx - 5, cy + 6, cx + 5, cy + 6, K)
        for x in range(cx - 4, cx + 5, 2):
            put(img, x, cy + 5, K)
    else:
        _eye(img, cx - 6, cy - 2, (1, 1))
        _eye(img, cx + 6, cy - 2, (-1, 1))
        # angry brows
        line(img, cx - 10, cy - 7, cx - 3, cy - 4, K, 2)
        line(img, cx + 10, cy - 7, cx + 3, cy - 4, K, 2)
        if kind == "fire":
            ellipse(img, cx, cy + 6, 7, 4, K)
            for x in (cx - 4, cx - 1, cx + 2):
                rect(img, x, cy + 3, x + 1, cy + 4, W)
            ellipse(img, cx, cy + 8, 3, 1.2, M)
        else:
            rect(img, cx - 6, cy + 5, cx + 6, cy + 6, K)
            put(img, cx - 4, cy + 7, W)
            put(img, cx + 3, cy + 7, W)
    return outline(img)


def _bat_frame(kind):
    """Enemy 1: a winged eyeball with fangs."""
    img = canvas(62, 40)
    cx, cy = 31, 20
    up = kind in ("stand0", "fire")
    # wings: up or down
    for s in (-1, 1):
        if kind == "hit":
            tips = [(cx + s * 10, cy - 2), (cx + s * 22, cy + 4), (cx + s * 27, cy + 12),
                    (cx + s * 22, cy + 10), (cx + s * 18, cy + 13), (cx + s * 14, cy + 9), (cx + s * 9, cy + 6)]
        elif up:
            tips = [(cx + s * 9, cy - 3), (cx + s * 20, cy - 14), (cx + s * 30, cy - 12),
                    (cx + s * 26, cy - 4), (cx + s * 23, cy - 7), (cx + s * 19, cy - 1), (cx + s * 15, cy - 3),
                    (cx + s * 9, cy + 4)]
        else:
            tips = [(cx + s * 9, cy - 3), (cx + s * 21, cy - 1), (cx + s * 30, cy + 7),
                    (cx + s * 24, cy + 6), (cx + s * 21, cy + 11), (cx + s * 17, cy + 6), (cx + s * 13, cy + 8),
                    (cx + s * 9, cy + 4)]
        polygon(img, tips, L)
        # wing bones
        line(img, tips[0][0], tips[0][1] + 1, tips[2][0], tips[2][1], M)
    # ears
    for s in (-1, 1):
        polygon(img, [(cx + s * 4, cy - 9), (cx + s * 8, cy - 16), (cx + s * 9, cy - 7)], W)
    ellipse(img, cx, cy, 11, 11, W)
    img = _body_shading(img)
    # one big eye
    ex, ey = cx, cy - 2
    ellipse(img, ex, ey, 5, 5, W)
    ring(img, ex, ey, 6, 5, K)
    if kind == "hit":
        line(img, ex - 3, ey - 3, ex + 3, ey + 3, K, 2)
        line(img, ex - 3, ey + 3, ex + 3, ey - 3, K, 2)
    else:
        ellipse(img, ex, ey, 3, 3, M)
        ellipse(img, ex, ey, 1.5, 2.2 if kind != "fire" else 1.0, K)
        put(img, ex - 2, ey - 2, W)
        # brow lid
        line(img, ex - 5, ey - 6, ex + 5, ey - 6, K, 2 if kind == "fire" else 1)
    # mouth with fangs
    if kind == "fire":
        ellipse(img, cx, cy + 8, 4, 2.5, K)
        polygon(img, [(cx - 3, cy + 6), (cx - 1, cy + 6), (cx - 2, cy + 9)], W)
        polygon(img, [(cx + 1, cy + 6), (cx + 3, cy + 6), (cx + 2, cy + 9)], W)
    elif kind == "hit":
        ellipse(img, cx, cy + 7, 2, 1.5, K)
    else:
        rect(img, cx - 3, cy + 7, cx + 3, cy + 7, K)
        put(img, cx - 2, cy + 8, K)
        put(img, cx + 2, cy + 8, K)
    return outline(img)


def _urchin_frame(kind):
    """Enemy 2: a spiky urchin with a jagged grin."""
    img = canvas(62, 40)
    cx, cy = 31, 20
    rot = {"stand0": -90, "stand1": -90 + 22.5, "fire": -90, "hit": -80}[kind]
    r_out = 20 if kind == "fire" else 18
    polygon(img, star_points(cx, cy, r_out, 10, 8, rot), L)
    polygon(img, star_points(cx, cy, r_out - 5, 10, 8, rot + 22.5), M)
    ellipse(img, cx, cy, 12, 12, W)
    img = _body_shading(img)
    ellipse(img, cx - 4, cy - 6, 2.5, 1.5, W)
    if kind == "hit":
        _x_eye(img, cx - 5, cy - 2)
        _x_eye(img, cx + 5, cy - 2)
        ellipse(img, cx, cy + 6, 2, 2, K)
    else:
        _eye(img, cx - 5, cy - 2, (0, 1), big=False)
        _eye(img, cx + 5, cy - 2, (0, 1), big=False)
        if kind == "fire":
            ellipse(img, cx, cy + 6, 5, 3, K)
            for x in range(cx - 4, cx + 4, 2):
                polygon(img, [(x, cy + 3), (x + 2, cy + 3), (x + 1, cy + 5)], W)
        else:
            # zigzag grin
            pts = [(cx - 6 + i * 2, cy + 5 + (i % 2)) for i in range(7)]
            for a, b in zip(pts, pts[1:]):
                line(img, a[0], a[1], b[0], b[1], K)
    return outline(img)


def _enemy(frame_fn):
    """4 frames of 124 x 80: stand 0-1, fire 2, hit 3."""
    frames = [upscale(frame_fn(k), 2) for k in ("stand0", "stand1", "fire", "hit")]
    return strip(frames, 124, 80)


def enemy():
    return _enemy(_slime_frame)


def enemy2():
    return _enemy(_bat_frame)


def enemy3():
    return _enemy(_urchin_frame)


# ---------------------------------------------------------------- king

def _king_frame(mouth):
    """The Tomato Butt King at quarter resolution; mouth 0 shut, 1 half open, 2 wide open.
    The body is light grey so that the white eyes and glints stand out once tinted."""
    img = canvas(99, 87)
    cx = 49
    # crown: five points with balls on top
    crown = [(28, 24), (28, 6), (36, 15), (42, 3), (49, 13), (56, 3), (62, 15), (70, 6), (70, 24)]
    polygon(img, crown, W)
    img = shade(img, W, 1, 0, L)
    img = outline(img)
    for x, y in ((28, 5), (42, 2), (56, 2), (70, 5)):
        ellipse(img, x + 0.5, y + 0.5, 2.5, 2.5, W)
    ellipse(img, 49.5, 12, 2.5, 2.5, W)
    # body: a tomato, wider than high, with two round cheeks at the bottom
    body = canvas(99, 87)
    ellipse(body, cx + 0.5, 53, 45, 31, L)
    ellipse(body, cx - 15.5, 66, 26, 18, L)
    ellipse(body, cx + 16.5, 66, 26, 18, L)
    body = shade(body, L, 2, 2, M)
    body = shade(body, L, 3, 3, M)
    body = shade(body, L, 3, 0, M)
    ellipse(body, cx - 27, 36, 7, 3.5, W)
    ellipse(body, cx - 33, 42, 2, 2, W)
    # grooves of the tomato and the cleft between the cheeks
    for gx, top in ((cx - 22, 48), (cx + 23, 48)):
        line(body, gx, top, gx + (-2 if gx < cx else 2), top + 14, M)
    line(body, cx, 76, cx, 85, M)
    line(body, cx + 1, 78, cx + 1, 85, M)
    img.alpha_composite(body)
    # crown band over the top of the head
    rect(img, 28, 18, 70, 25, W)
    rect(img, 28, 24, 70, 25, L)
    line(img, 27, 26, 71, 26, K)
    for x in (34, 49, 64):
        ellipse(img, x + 0.5, 21.5, 2.5, 2.5, D)
        put(img, x - 1, 20, W)
    # eyes: white, outlined, pupils looking down at the text
    for ex in (36, 62):
        ellipse(img, ex + 0.5, 44, 7, 7.5, W)
        ring(img, ex + 0.5, 44, 8.2, 7, K)
        px = ex + 0.5 + (1.5 if ex < cx else -1.5)
        ellipse(img, px, 46.5, 3.5, 4, K)
        rect(img, int(px) - 2, 44, int(px) - 1, 45, W)
    # nose
    ellipse(img, cx + 0.5, 54, 4, 3.5, W)
    ring(img, cx + 0.5, 54, 5, 4, K)
    put(img, cx - 1, 52, W)
    # eyebrows and a moustache of two curls, outlined so they read on the face
    hair = canvas(99, 87)
    polygon(hair, [(27, 33), (44, 30), (44, 34), (28, 37)], D)
    polygon(hair, [(71, 33), (54, 30), (54, 34), (70, 37)], D)
    for s in (-1, 1):
        pts = [(cx, 58), (cx + s * 6, 57), (cx + s * 13, 58), (cx + s * 18, 61), (cx + s * 21, 58),
               (cx + s * 23, 61), (cx + s * 19, 65), (cx + s * 13, 64), (cx + s * 6, 63), (cx, 62)]
        polygon(hair, pts, D)
    hair = shade(hair, D, 0, -1, M)
    img.alpha_composite(outline(hair))
    # mouth
    my = 70
    if mouth == 0:
        rect(img, cx - 7, my, cx + 8, my + 1, K)
        put(img, cx - 8, my - 1, K)
        put(img, cx + 9, my - 1, K)
    elif mouth == 1:
        ellipse(img, cx + 0.5, my + 1, 8, 3.5, K)
        ellipse(img, cx + 0.5, my + 3, 4, 1.5, M)
        rect(img, cx - 4, my - 2, cx + 5, my - 2, W)
    else:
        ellipse(img, cx + 0.5, my + 3, 10, 7, K)
        ellipse(img, cx + 0.5, my + 7, 6, 2.5, M)
        rect(img, cx - 6, my - 3, cx + 7, my - 2, W)
    # cheeks
    for x in (22, 77):
        ellipse(img, x, 58, 4, 2, M)
    return outline(img)


def king():
    """3 frames of 398 x 350; only the mouth moves."""
    frames = [upscale(_king_frame(m), 4) for m in (0, 1, 2)]
    return strip(frames, 398, 350)


# ---------------------------------------------------------------- shots, bonus, gibs

def _orb():
    img = canvas(12, 12)
    ellipse(img, 6, 6, 4.8, 4.8, W)
    img = shade(img, W, 1, 1, L)
    ellipse(img, 6, 6, 2.2, 2.2, L)
    put(img, 4, 4, W)
    return outline(img)


def bullet():
    """The player's shot: one 25 x 25 frame."""
    return strip([upscale(_orb(), 2)], 25, 25)


def _spike_ball(rot):
    img = canvas(12, 12)
    polygon(img, star_points(5.5, 5.5, 5.5, 2.2, 4, rot), W)
    ellipse(img, 5.5, 5.5, 2.2, 2.2, M)
    ellipse(img, 5.5, 5.5, 1.1, 1.1, W)
    return outline(img)


def bullet2():
    """The enemies' shot: two 25 x 25 frames, a spiked ball turning by 45 degrees."""
    return strip([upscale(_spike_ball(-90), 2), upscale(_spike_ball(-45), 2)], 25, 25)


def bonus():
    """A star with a plus: one 36 x 36 image."""
    img = canvas(18, 18)
    polygon(img, star_points(9, 9.5, 8.5, 4.2, 5), W)
    img = shade(img, W, 1, 1, L)
    rect(img, 8, 6, 9, 12, D)
    rect(img, 6, 8, 11, 10, D)
    rect(img, 8, 8, 9, 10, D)
    return upscale(outline(img), 2)


def gibs():
    """One small chunk, 12 x 12."""
    img = canvas(6, 6)
    for x, y in ((1, 1), (2, 1), (3, 1), (1, 2), (2, 2), (3, 2), (4, 2), (2, 3), (3, 3), (4, 3), (2, 4)):
        put(img, x, y, W)
    put(img, 3, 3, L)
    put(img, 4, 3, L)
    return upscale(outline(img), 2)
