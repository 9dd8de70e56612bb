"""Every sound of the set: short effects and three seamless music loops."""
import math
import os
import random
import subprocess

from .synth import (SR, BandPass, Loop, Osc, dc_block, drum_hat, drum_kick, drum_snare, fade,
                    inst_bell, inst_pad, inst_pulse, inst_tri, midi_hz, mix_into, noise_burst,
                    normalize, voice, write_wav)


def _sweep(dur, f_from, f_to, wave_fn, decay=8.0, vib=0.0):
    n = int(dur * SR)
    o, lfo = Osc(), Osc()
    out = []
    for i in range(n):
        k = i / n
        fr = f_from * (f_to / f_from) ** k
        if vib:
            fr *= 1.0 + vib * lfo.sine(38.0)
        out.append(wave_fn(o, fr) * math.exp(-k * decay) * min(1.0, i / 60.0))
    return out


# ---------------------------------------------------------------- shots

def pew1():
    return fade(_sweep(0.15, 1500.0, 260.0, lambda o, f: o.pulse(f, 0.5), decay=3.0))


def pew2():
    return fade(_sweep(0.12, 2200.0, 420.0, lambda o, f: o.pulse(f, 0.25), decay=2.5, vib=0.04))


def pew3():
    tone = _sweep(0.17, 1200.0, 180.0, lambda o, f: o.saw(f), decay=3.5)
    hiss = noise_burst(0.05, 33, 8000.0, 2000.0, 6.0)
    mix_into(tone, hiss, 0, 0.35)
    return fade(tone)


# ---------------------------------------------------------------- deaths and hits

def pleh():
    """A blurted "pleh" with a lip flutter."""
    out = [v * 0.3 for v in noise_burst(0.012, 41, 2500.0, 1200.0, 2.0)]  # the "p"
    syl = voice(0.36, lambda t: 180.0 - 190.0 * t, "e", seed=42, trill=30.0, vowel_to="a")
    syl = [v * min(1.0, i / 300.0) * math.exp(-(i / SR) * 4.0) for i, v in enumerate(syl)]
    return fade(out + syl, 0.001, 0.04)


def brr():
    """A low lip trill falling away."""
    syl = voice(0.5, lambda t: 132.0 - 70.0 * t, "u", breath=0.05, seed=51, trill=27.0, vowel_to="o")
    return fade([v * min(1.0, i / 200.0) * math.exp(-(i / SR) * 2.5) for i, v in enumerate(syl)], 0.002, 0.06)


def splat():
    n = int(0.42 * SR)
    out = [0.0] * n
    mix_into(out, noise_burst(0.34, 61, 4500.0, 180.0, 5.0), 0, 1.0)
    thump = Osc()
    mix_into(out, [thump.sine(40.0 + 60.0 * math.exp(-(i / SR) * 25.0)) * math.exp(-(i / SR) * 18.0)
                   for i in range(int(0.14 * SR))], 0, 0.9)
    rng = random.Random(62)
    for k in range(4):
        start = int((0.14 + 0.06 * k + rng.random() * 0.02) * SR)
        f0 = 900.0 + rng.random() * 900.0
        drip = Osc()
        blip = [drip.sine(f0 * (1.0 + 1.5 * (i / 900.0))) * math.exp(-(i / SR) * 60.0) for i in range(900)]
        mix_into(out, blip, start, 0.25)
    return fade(out, 0.001, 0.03)


def monkey():
    out = []
    for k, (f_a, f_b) in enumerate(((480.0, 640.0), (520.0, 700.0))):
        syl = voice(0.11, lambda t, a=f_a, b=f_b: a + (b - a) * t / 0.11, "u", seed=70 + k,
                    shift=1.3, vowel_to="o")
        out += [v * math.sin(math.pi * i / len(syl)) for i, v in enumerate(syl)]
        out += [0.0] * int(0.03 * SR)
    aah = voice(0.2, lambda t: 760.0 - 900.0 * t, "a", seed=72, shift=1.3)
    out += [v * math.sin(math.pi * i / len(aah)) ** 0.6 for i, v in enumerate(aah)]
    return fade(out)


# ---------------------------------------------------------------- pick-up, laugh, toys, beep

def togepri():
    n = int(0.55 * SR)
    out = [0.0] * n
    for k, note in enumerate((84, 88, 91, 96)):
        mix_into(out, inst_bell(midi_hz(note), int(0.35 * SR)), int(k * 0.055 * SR), 0.7)
    for k, note in enumerate((103, 108)):
        mix_into(out, inst_bell(midi_hz(note), int(0.12 * SR)), int((0.25 + k * 0.05) * SR), 0.25)
    return fade(out)


def laugh():
    """Four falling "ha"s."""
    out = []
    for k, f in enumerate((310.0, 292.0, 272.0, 248.0)):
        syl = voice(0.15, lambda t, f=f: f * (1.0 - 0.9 * t), "a", seed=90 + k, shift=1.1, aspirate=0.03)
        n = len(syl)
        out += [v * min(1.0, i / 300.0) * (1.0 - i / n) ** 0.7 for i, v in enumerate(syl)]
        out += [0.0] * int(0.04 * SR)
    return fade(out, 0.002, 0.05)


def toy2():
    """A squeaky toy squeezed and let go."""
    out = []
    for k, (fa, fb, dur) in enumerate(((1700.0, 2600.0, 0.15), (2300.0, 1500.0, 0.13))):
        n = int(dur * SR)
        o, lfo = Osc(), Osc()
        rng = random.Random(100 + k)
        bp = BandPass(fa, 8.0)
        for i in range(n):
            x = i / n
            f = fa + (fb - fa) * x
            if i % 32 == 0:
                bp.set(f, 8.0)
            f *= 1.0 + 0.03 * lfo.sine(24.0)
            env = math.sin(math.pi * x) ** 0.5
            out.append((0.7 * o.sine(f) + 0.3 * o.pulse(f * 0.5, 0.15) * 0.3 + bp(rng.random() * 2 - 1) * 1.2) * env)
        out += [0.0] * int(0.04 * SR)
    return fade(out)


def toy():
    """A spring's boing."""
    n = int(0.6 * SR)
    o, lfo = Osc(), Osc()
    out = []
    for i in range(n):
        t = i / SR
        f = 210.0 * (1.0 + 0.35 * math.exp(-t * 5.0) * lfo.sine(14.0)) * (1.0 + 0.3 * math.exp(-t * 20.0))
        out.append((o.triangle(f) * 0.8 + o.sine(f * 2.0) * 0.2) * math.exp(-t * 4.5))
    return fade(out)


def beep():
    o = Osc()
    n = int(0.09 * SR)
    return fade([o.pulse(988.0, 0.5) * 0.6 for _ in range(n)], 0.004, 0.02)


# ---------------------------------------------------------------- music loops

_BABY_STEP = SR * 60 // (125 * 4)  # 125 BPM sixteenths: 5292 samples
_BABY_CHORDS = [(48, (60, 64, 67)), (45, (57, 60, 64)), (41, (53, 57, 60)), (43, (55, 59, 62))]
_BABY_TUNE = [
    [76, 79, 84, 79, 76, 79, 74, 76],
    [72, 76, 81, 76, 72, 76, 71, 72],
    [77, 81, 84, 81, 77, 76, 74, 72],
    [74, 79, 83, 79, 77, 74, 71, 74],
]


def _baby(loop, bars=4, soft=True):
    st = loop.step
    for bar in range(bars):
        root, chord = _BABY_CHORDS[bar % 4]
        base = bar * 16
        for k, note in enumerate(_BABY_TUNE[bar % 4]):
            loop.add(base + k * 2, inst_bell(midi_hz(note), st * 5), 0.55)
            if not soft:
                loop.add(base + k * 2, inst_pulse(midi_hz(note - 12), st * 2 - 200, 0.25, cutoff=3500), 0.12)
        for beat in (0, 8):
            loop.add(base + beat, inst_tri(midi_hz(root), st * 6), 0.5)
            loop.add(base + beat + 6, inst_tri(midi_hz(root + 12), st * 2), 0.3)
        loop.add(base, inst_pad([midi_hz(n) for n in chord], st * 16), 0.22 if soft else 0.16)


def _beat(loop, bars, seed, busy=False):
    for bar in range(bars):
        base = bar * 16
        for s in range(0, 16, 4):
            loop.add(base + s, drum_kick(), 0.75)
        if busy:
            loop.add(base + 14, drum_kick(), 0.5)
        for s in (4, 12):
            loop.add(base + s, drum_snare(seed + bar * 16 + s), 0.45)
        for s in range(2, 16, 4 if not busy else 2):
            loop.add(base + s, drum_hat(seed + 500 + bar * 16 + s), 0.25)


def babyloop():
    loop = Loop(4, _BABY_STEP)
    _baby(loop, 4, soft=True)
    return loop.buf


def babyloopbeat():
    loop = Loop(4, _BABY_STEP)
    _baby(loop, 4, soft=False)
    _beat(loop, 4, 200)
    return loop.buf


def babyloopbeat2():
    loop = Loop(2, _BABY_STEP)
    _baby(loop, 2, soft=False)
    _beat(loop, 2, 300, busy=True)
    return loop.buf


_PAVLU_STEP = SR * 60 // (147 * 4)  # 147 BPM sixteenths: 4500 samples
_PAVLU_CHORDS = [(45, (57, 60, 64)), (41, (53, 57, 60)), (48, (55, 60, 64)), (43, (55, 59, 62)),
                 (45, (57, 60, 64)), (41, (53, 57, 60)), (43, (55, 59, 62)), (40, (56, 59, 64))]
_PAVLU_LEAD = [
    [(0, 2, 76), (2, 2, 79), (4, 2, 81), (6, 2, 79), (8, 3, 76), (11, 1, 74), (12, 4, 72)],
    [(0, 2, 72), (2, 2, 74), (4, 2, 76), (6, 2, 77), (8, 4, 76), (12, 2, 74), (14, 2, 72)],
    [(0, 2, 79), (2, 2, 76), (4, 2, 72), (6, 2, 76), (8, 3, 79), (11, 1, 81), (12, 4, 79)],
    [(0, 2, 74), (2, 2, 79), (4, 2, 83), (6, 2, 79), (8, 4, 74), (12, 4, 71)],
    [(0, 1, 81), (1, 1, 81), (2, 2, 84), (4, 2, 81), (6, 2, 79), (8, 2, 76), (10, 2, 79), (12, 4, 81)],
    [(0, 2, 77), (2, 2, 81), (4, 2, 84), (6, 2, 81), (8, 4, 77), (12, 4, 76)],
    [(0, 2, 79), (2, 2, 83), (4, 2, 86), (6, 2, 83), (8, 4, 79), (12, 2, 77), (14, 2, 74)],
    [(0, 4, 76), (4, 2, 80), (6, 2, 83), (8, 6, 76), (14, 2, 71)],
]


def pavlu():
    loop = Loop(8, _PAVLU_STEP)
    st = loop.step
    for bar in range(8):
        root, chord = _PAVLU_CHORDS[bar]
        base = bar * 16
        for s in range(0, 16, 2):
            note = root + (12 if s % 4 == 2 else 0)
            loop.add(base + s, inst_pulse(midi_hz(note), st * 2 - 300, 0.5, cutoff=900, decay=6.0), 0.55)
        for s in range(16):
            note = chord[s % 3] + 12
            loop.add(base + s, inst_pulse(midi_hz(note), st - 400, 0.125, cutoff=5000, decay=18.0), 0.09)
        for s, ln, note in _PAVLU_LEAD[bar]:
            loop.add(base + s, inst_pulse(midi_hz(note), st * ln - 150, 0.25, vib=0.006, cutoff=5500), 0.3)
    _beat(loop, 8, 400, busy=True)
    for bar in range(8):
        for s in (6, 14):
            loop.add(bar * 16 + s, drum_hat(900 + bar * 16 + s, open_=True), 0.18)
    return loop.buf


# ---------------------------------------------------------------- files

WAVS = {
    "pew1.wav": pew1, "pew2.wav": pew2, "pew3.wav": pew3,
    "brr.wav": brr, "pleh.wav": pleh, "splat.wav": splat, "monkey.wav": monkey,
    "togepri.wav": togepri, "laugh.wav": laugh, "toy.wav": toy, "toy2.wav": toy2,
    "data/beep.wav": beep,
    "babyloop.wav": babyloop, "babyloopbeat.wav": babyloopbeat, "babyloopbeat2.wav": babyloopbeat2,
}

# MP3 files: (source sound, song name)
MP3S = {
    "pavlu.mp3": (pavlu, "Pavlu"),
    "laugh.mp3": (laugh, "Laugh"),
    "toy.mp3": (toy, "Toy"),
    "data/beep.mp3": (beep, "Beep"),
}

ARTIST = "QUILBO sound desk"
ALBUM = "Pavlupavlu"
YEAR = "2025"


LOOPS = (babyloop, babyloopbeat, babyloopbeat2, pavlu)


def render(fn):
    """The finished samples of a sound: offset removed, then brought to its level."""
    if fn in LOOPS:
        # a gentle saturation evens out the drum peaks against the tune
        buf = normalize(dc_block(fn(), loop=True), 1.0)
        return normalize([math.tanh(1.6 * v) for v in buf], 0.85)
    return normalize(fade(dc_block(fn()), 0.0, 0.005), 0.89)


def build(root, tmpdir):
    written = []
    for rel, fn in WAVS.items():
        path = os.path.join(root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        write_wav(path, render(fn))
        written.append(path)
    for rel, (fn, song) in MP3S.items():
        src = os.path.join(tmpdir, rel.replace("/", "_") + ".wav")
        write_wav(src, render(fn))
        path = os.path.join(root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        subprocess.run(["lame", "--quiet", "--noreplaygain", "-m", "m", "-b", "128", "-q", "2",
                        "--add-id3v2", "--tt", song, "--ta", ARTIST, "--tl", ALBUM, "--ty", YEAR,
                        "--tc", "made for QUILBO", src, path], check=True)
        written.append(path)
    return written
