"""The registered font files are copies of freely licensed faces from Debian's font
packages; their licence texts go beside them in assets/LICENSES."""
import os
import shutil

# registered path -> (Debian package, file in that package, licence)
FONTS = {
    "4b.TTF": ("fonts-amiga", "/usr/share/fonts/truetype/amiga/Amiga-Regular.ttf", "OFL-1.1"),
    "8bit.ttf": ("fonts-sixtyfour", "/usr/share/fonts/truetype/sixtyfour/C-64-Regular.ttf", "OFL-1.1"),
    "8bit2.TTF": ("fonts-3270", "/usr/share/fonts/truetype/3270/3270-Regular.ttf", "BSD-3-Clause or OFL-1.1"),
    "Arvo-Bold.ttf": ("fonts-dejavu-core", "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf",
                      "Bitstream Vera licence (DejaVu changes: public domain)"),
    "edunline.ttf": ("fonts-comfortaa", "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf", "OFL-1.1"),
    "m23.TTF": ("fonts-monoid", "/usr/share/fonts/truetype/monoid/Monoid-Bold.ttf", "MIT or OFL-1.1"),
    "data/courier.ttf": ("fonts-dejavu-core", "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
                         "Bitstream Vera licence (DejaVu changes: public domain)"),
    "data/smallfont.ttf": ("fonts-proggy", "/usr/share/fonts/truetype/proggy/ProggyTiny.ttf", "MIT"),
}

_USE = {
    "4b.TTF": "the game's font (every text of the game)",
    "8bit.ttf": "registered, not used by the game",
    "8bit2.TTF": "registered, not used by the game",
    "Arvo-Bold.ttf": "registered, not used by the game",
    "edunline.ttf": "registered, not used by the game",
    "m23.TTF": "registered, not used by the game",
    "data/courier.ttf": "the debugger's monospaced font",
    "data/smallfont.ttf": "the engine's default text font (the game replaces it with 4b.TTF)",
}


def packages():
    return sorted({p for p, _, _ in FONTS.values()})


def _version(pkg):
    """The installed version, read from dpkg's status file (no subprocess needed)."""
    try:
        with open("/var/lib/dpkg/status", encoding="utf-8") as f:
            block = f.read().split("\n\n")
    except OSError:
        return "?"
    for b in block:
        if ("Package: %s\n" % pkg) in b + "\n" and "Status: install ok installed" in b:
            for line in b.splitlines():
                if line.startswith("Version: "):
                    return line[len("Version: "):]
    return "?"


def build(root):
    missing = [src for _, src, _ in FONTS.values() if not os.path.exists(src)]
    if missing:
        raise SystemExit("font files missing (apt-get install %s): %s" % (" ".join(packages()), ", ".join(missing)))
    lic = os.path.join(root, "LICENSES")
    os.makedirs(lic, exist_ok=True)
    written = []
    for rel, (pkg, src, _) in FONTS.items():
        dst = os.path.join(root, rel)
        os.makedirs(os.path.dirname(dst), exist_ok=True)
        shutil.copyfile(src, dst)
        written.append(dst)
    for pkg in packages():
        dst = os.path.join(lic, pkg + ".copyright.txt")
        shutil.copyfile("/usr/share/doc/%s/copyright" % pkg, dst)
        written.append(dst)
    lines = [
        "# Licences of the font files",
        "",
        "Every font under assets/ is an unmodified copy of a freely licensed face from a Debian",
        "font package, copied under the file name that the game's asset registry expects.",
        "The full licence text of each package is its Debian copyright file, kept here as",
        "`<package>.copyright.txt`.",
        "",
        "| file | Debian package (version) | original file | licence | used as |",
        "|---|---|---|---|---|",
    ]
    for rel, (pkg, src, licence) in FONTS.items():
        lines.append("| assets/%s | %s (%s) | %s | %s | %s |" % (rel, pkg, _version(pkg), src, licence, _USE[rel]))
    lines += [
        "",
        "All other files under assets/ (images, sounds, VexaGx.svg) are made by this project's",
        "generator, tools/make_assets.py, and belong to the project.",
        "",
    ]
    path = os.path.join(lic, "README.md")
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))
    written.append(path)
    return written
