#!/usr/bin/python3
"""Makes every file of the game's asset folder: draws the images, synthesises the
sounds (MP3 through lame), copies the fonts and their licences, writes the SVG.

    /usr/bin/python3 tools/make_assets.py [--out DIR] [--only images|sounds|fonts]

The output is deterministic: the same tools give the same bytes on every run."""
import argparse
import os
import sys
import tempfile

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from assetgen import actors, engine_images, fonts, scenery, sounds  # noqa: E402
from assetgen.pixels import save  # noqa: E402

IMAGES = {
    # the game
    "player.png": actors.player,
    "enemy.png": actors.enemy,
    "enemy2.png": actors.enemy2,
    "enemy3.png": actors.enemy3,
    "king.png": actors.king,
    "bullet.png": actors.bullet,
    "bullet2.png": actors.bullet2,
    "bonus.png": actors.bonus,
    "gibs.png": actors.gibs,
    "back.png": scenery.back_star,
    "back3.png": scenery.back_gear,
    "back4.png": scenery.back_flower,
    "back5.png": scenery.back_heart,
    "backdrop.png": scenery.backdrop,
    "scanline.png": scenery.scanline,
    "shadow.png": scenery.shadow,
    "cursor.png": scenery.cursor,
    "brain.png": scenery.brain,
    "dead.png": lambda: scenery.label("DEAD!"),
    "kill.png": lambda: scenery.label("KILL!"),
    "fireup.png": lambda: scenery.label("FIRE UP!"),
    "lifeup.png": lambda: scenery.label("LIFE UP!"),
    "title.png": scenery.title,
    "logo.png": scenery.game_logo,
    "logo2.png": scenery.game_logo2,
    # the engine
    "data/default.png": engine_images.default_sprite,
    "data/cursor.png": engine_images.cursor,
    "data/button.png": engine_images.button,
    "data/handle.png": engine_images.handle,
    "data/autotiles.png": engine_images.autotiles,
    "data/autotiles_alt.png": engine_images.autotiles_alt,
    "data/fontData10pt.png": engine_images.font10,
    "data/fontData11pt.png": engine_images.font11,
    "data/logo.png": engine_images.logo,
    "data/logo_corners.png": engine_images.logo_corners,
    "data/logo_light.png": engine_images.logo_light,
    "data/base.png": engine_images.stick_base,
    "data/stick.png": engine_images.stick_knob,
    "data/vcr/gx.png": engine_images.vcr_gx,
    "data/vcr/open.png": lambda: engine_images.icon("open"),
    "data/vcr/record_off.png": lambda: engine_images.icon("record_off"),
    "data/vcr/record_on.png": lambda: engine_images.icon("record_on"),
    "data/vcr/stop.png": lambda: engine_images.icon("stop"),
    "data/vcr/restart.png": lambda: engine_images.icon("restart"),
    "data/vcr/pause.png": lambda: engine_images.icon("pause"),
    "data/vcr/play.png": lambda: engine_images.icon("play"),
    "data/vcr/step.png": lambda: engine_images.icon("step"),
    "data/vis/bounds.png": lambda: engine_images.icon("bounds"),
}
for _name in ("a", "b", "c", "x", "y"):
    IMAGES["data/button_%s.png" % _name] = (lambda n=_name: engine_images.pad_button(n.upper()))
for _name in ("up", "down", "left", "right"):
    IMAGES["data/button_%s.png" % _name] = (lambda n=_name: engine_images.pad_button(n))

SVG = """<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="160" height="48" viewBox="0 0 160 48">
  <title>VexaGx</title>
  <g stroke="#100c14" stroke-width="1.5" stroke-linejoin="round">
    <polygon points="24,4 43,15 24,26 5,15" fill="#5ce1e6"/>
    <polygon points="5,15 24,26 24,46 5,35" fill="#2f7de1"/>
    <polygon points="43,15 43,35 24,46 24,26" fill="#1b3fa0"/>
  </g>
  <text x="52" y="32" font-family="monospace" font-size="22" font-weight="bold" fill="#2f7de1">VexaGx</text>
</svg>
"""


def build_images(root):
    return [save(fn(), root, rel) for rel, fn in IMAGES.items()]


def build_svg(root):
    path = os.path.join(root, "VexaGx.svg")
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(SVG)
    return [path]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=os.path.join(os.path.dirname(here), "assets"))
    ap.add_argument("--only", choices=("images", "sounds", "fonts"))
    args = ap.parse_args()
    root = args.out
    os.makedirs(root, exist_ok=True)
    done = []
    if args.only in (None, "images"):
        done += build_images(root)
        done += build_svg(root)
    if args.only in (None, "fonts"):
        done += fonts.build(root)
    if args.only in (None, "sounds"):
        with tempfile.TemporaryDirectory() as tmp:
            done += sounds.build(root, tmp)
    print("wrote %d files under %s" % (len(done), root))


if __name__ == "__main__":
    main()
