"""A tiny deterministic synthesiser: band-limited oscillators, envelopes, filters,
formant voices, and a looping sequencer whose note tails wrap round to the start so
the loops join without a seam. Pure Python; every random source is seeded."""
import math
import random
import struct
import wave

SR = 44100
TAU = 2.0 * math.pi


def midi_hz(n):
    return 440.0 * 2.0 ** ((n - 69) / 12.0)


def _blep(t, dt):
    """Polynomial band-limited step correction around a discontinuity."""
    if t < dt:
        t /= dt
        return t + t - t * t - 1.0
    if t > 1.0 - dt:
        t = (t - 1.0) / dt
        return t * t + t + t + 1.0
    return 0.0


class Osc:
    """Phase accumulator with pulse, saw, triangle and sine outputs."""

    def __init__(self, phase=0.0):
        self.phase = phase
        self.tri = 0.0

    def pulse(self, freq, duty=0.5):
        dt = freq / SR
        t = self.phase
        v = 1.0 if t < duty else -1.0
        v += _blep(t, dt)
        v -= _blep((t - duty) % 1.0, dt)
        self.phase = (t + dt) % 1.0
        return v

    def saw(self, freq):
        dt = freq / SR
        t = self.phase
        v = 2.0 * t - 1.0 - _blep(t, dt)
        self.phase = (t + dt) % 1.0
        return v

    def triangle(self, freq):
        # integrated band-limited square, leaky so it stays centred
        sq = self.pulse(freq, 0.5)
        self.tri = 0.999 * self.tri + sq * 4.0 * freq / SR
        return self.tri

    def sine(self, freq):
        v = math.sin(TAU * self.phase)
        self.phase = (self.phase + freq / SR) % 1.0
        return v


class OnePole:
    def __init__(self, cutoff):
        self.y = 0.0
        self.set(cutoff)

    def set(self, cutoff):
        self.a = 1.0 - math.exp(-TAU * min(cutoff, SR * 0.45) / SR)

    def lp(self, x):
        self.y += self.a * (x - self.y)
        return self.y

    def hp(self, x):
        return x - self.lp(x)


class BandPass:
    """Constant-peak band-pass biquad (RBJ cookbook)."""

    def __init__(self, freq, q):
        self.x1 = self.x2 = self.y1 = self.y2 = 0.0
        self.set(freq, q)

    def set(self, freq, q):
        w = TAU * min(freq, SR * 0.45) / SR
        alpha = math.sin(w) / (2.0 * q)
        a0 = 1.0 + alpha
        self.b0 = alpha / a0
        self.b2 = -alpha / a0
        self.a1 = -2.0 * math.cos(w) / a0
        self.a2 = (1.0 - alpha) / a0

    def __call__(self, x):
        y = self.b0 * x + self.b2 * self.x2 - self.a1 * self.y1 - self.a2 * self.y2
        self.x2, self.x1 = self.x1, x
        self.y2, self.y1 = self.y1, y
        return y


def adsr(i, n, a=0.005, d=0.08, s=0.6, r=0.05):
    """Envelope value at sample i of a note n samples long (release inside the note)."""
    t = i / SR
    total = n / SR
    if t < a:
        v = t / a
    elif t < a + d:
        v = 1.0 - (1.0 - s) * (t - a) / d
    else:
        v = s
    if t > total - r:
        v *= max(0.0, (total - t) / r)
    return v


def fade(buf, fade_in=0.002, fade_out=0.01):
    n = len(buf)
    fi = max(1, int(fade_in * SR))
    fo = max(1, int(fade_out * SR))
    for i in range(min(fi, n)):
        buf[i] *= i / fi
    for i in range(min(fo, n)):
        buf[n - 1 - i] *= i / fo
    return buf


def mix_into(dst, src, start, gain=1.0, wrap=False):
    n = len(dst)
    for i, v in enumerate(src):
        j = start + i
        if wrap:
            j %= n
        elif j >= n:
            break
        dst[j] += v * gain


def normalize(buf, peak=0.89):
    m = max(abs(v) for v in buf) or 1.0
    k = peak / m
    return [v * k for v in buf]


def write_wav(path, buf):
    """16-bit mono PCM at 44100 Hz."""
    frames = bytearray()
    for v in buf:
        s = int(round(max(-1.0, min(1.0, v)) * 32767))
        frames += struct.pack("<h", s)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(bytes(frames))


# ---------------------------------------------------------------- voices

VOWELS = {
    # formant frequencies (Hz) and relative gains
    "a": ((800, 1.0), (1200, 0.6), (2600, 0.25)),
    "e": ((500, 1.0), (1800, 0.5), (2600, 0.25)),
    "u": ((320, 1.0), (800, 0.35), (2300, 0.1)),
    "o": ((450, 1.0), (850, 0.5), (2600, 0.1)),
    "i": ((300, 1.0), (2300, 0.45), (3000, 0.2)),
}


def voice(dur, f0, vowel, breath=0.02, seed=1, trill=0.0, shift=1.0, vowel_to=None, aspirate=0.0):
    """A voiced syllable: a glottal pulse train through three formant filters.
    f0 is a function of time (seconds); vowel_to glides the formants over the syllable;
    trill adds a lip flutter of that rate; shift scales the formants (a smaller mouth);
    aspirate starts the syllable with that many seconds of breath only (an "h")."""
    n = int(dur * SR)
    rng = random.Random(seed)
    osc = Osc()
    va = VOWELS[vowel]
    vb = VOWELS[vowel_to] if vowel_to else va
    bands = [BandPass(f * shift, 5.0) for f, _ in va]
    tilt = OnePole(2500)
    asp = int(aspirate * SR)
    ramp = max(1, int(0.015 * SR))
    out = []
    for i in range(n):
        t = i / SR
        k = i / n
        if i % 64 == 0 and vowel_to:
            for b, (fa, _), (fb, _) in zip(bands, va, vb):
                b.set((fa + (fb - fa) * k) * shift, 5.0)
        voiced = min(1.0, max(0.0, (i - asp) / ramp))
        air = breath + (1.0 - voiced) * 0.6
        src = tilt.lp(osc.saw(f0(t))) * voiced + (rng.random() * 2.0 - 1.0) * air
        v = 0.0
        for b, (_, ga), (_, gb) in zip(bands, va, vb):
            v += b(src) * (ga + (gb - ga) * k)
        if trill:
            v *= 0.35 + 0.65 * (0.5 + 0.5 * math.sin(TAU * trill * t)) ** 2
        out.append(v)
    return out


def dc_block(buf, loop=False):
    """Remove any offset with a 20 Hz high-pass; for a loop the filter runs round twice
    so that its state at the start is the one it has at the end (no seam)."""
    a = math.exp(-TAU * 20.0 / SR)
    x1 = y1 = 0.0
    out = list(buf)
    passes = 2 if loop else 1
    for p in range(passes):
        for i, x in enumerate(buf):
            y1 = a * (y1 + x - x1)
            x1 = x
            out[i] = y1
    return out


def noise_burst(dur, seed, cutoff_from, cutoff_to, decay):
    n = int(dur * SR)
    rng = random.Random(seed)
    f = OnePole(cutoff_from)
    out = []
    for i in range(n):
        k = i / n
        if i % 32 == 0:
            f.set(cutoff_from * (cutoff_to / cutoff_from) ** k)
        out.append(f.lp(rng.random() * 2.0 - 1.0) * math.exp(-k * decay))
    return out


# ---------------------------------------------------------------- instruments for the loops

def inst_bell(freq, n, vol=1.0):
    """Music box: sine with a bright partial, struck and ringing."""
    a, b = Osc(), Osc()
    out = []
    for i in range(n):
        t = i / SR
        env = math.exp(-t * 5.0) * min(1.0, i / 40.0)
        out.append((a.sine(freq) + 0.35 * b.sine(freq * 3.0) * math.exp(-t * 12.0)) * env * vol)
    return out


def inst_pulse(freq, n, duty=0.25, vol=1.0, vib=0.0, cutoff=6000, decay=0.0):
    o, lfo = Osc(), Osc()
    f = OnePole(cutoff)
    out = []
    for i in range(n):
        t = i / SR
        fr = freq * (1.0 + vib * lfo.sine(5.5) * min(1.0, t * 4.0))
        env = adsr(i, n, 0.004, 0.09, 0.55, 0.03)
        if decay:
            env *= math.exp(-t * decay)
        out.append(f.lp(o.pulse(fr, duty)) * env * vol)
    return out


def inst_tri(freq, n, vol=1.0):
    o = Osc()
    return [o.triangle(freq) * adsr(i, n, 0.003, 0.05, 0.8, 0.02) * vol for i in range(n)]


def inst_pad(freqs, n, vol=1.0):
    oscs = [Osc(k * 0.13) for k in range(len(freqs))]
    f = OnePole(1800)
    out = []
    for i in range(n):
        s = sum(o.pulse(fr * 1.003 if k % 2 else fr, 0.5) for k, (o, fr) in enumerate(zip(oscs, freqs)))
        out.append(f.lp(s) * adsr(i, n, 0.08, 0.2, 0.7, 0.15) * vol / len(freqs))
    return out


def drum_kick(vol=1.0):
    n = int(0.18 * SR)
    o = Osc()
    out = []
    for i in range(n):
        t = i / SR
        fr = 45.0 + 110.0 * math.exp(-t * 30.0)
        out.append(o.sine(fr) * math.exp(-t * 16.0) * vol)
    return out


def drum_snare(seed, vol=1.0):
    n = int(0.16 * SR)
    rng = random.Random(seed)
    o = Osc()
    hp = OnePole(900)
    out = []
    for i in range(n):
        t = i / SR
        nz = hp.hp(rng.random() * 2.0 - 1.0) * math.exp(-t * 22.0)
        tone = o.sine(185.0) * math.exp(-t * 30.0) * 0.6
        out.append((nz + tone) * vol)
    return out


def drum_hat(seed, vol=1.0, open_=False):
    n = int((0.12 if open_ else 0.035) * SR)
    rng = random.Random(seed)
    hp = OnePole(6000)
    decay = 28.0 if open_ else 110.0
    return [hp.hp(rng.random() * 2.0 - 1.0) * math.exp(-(i / SR) * decay) * vol for i in range(n)]


class Loop:
    """A loop of whole bars; notes are placed on sixteenth steps and wrap round."""

    def __init__(self, bars, step_samples):
        self.step = step_samples
        self.buf = [0.0] * (bars * 16 * step_samples)

    def add(self, step, samples, gain=1.0):
        mix_into(self.buf, samples, step * self.step, gain, wrap=True)
