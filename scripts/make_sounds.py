#!/usr/bin/env python3
# Synthesises the game's sound effects and music loop into Resources/Audio as 16-bit mono WAV.
"""Quiltra sound synthesiser (Python 3 standard library only, deterministic output).

    scripts/make_sounds.py            write every file into Resources/Audio
    scripts/make_sounds.py --out DIR  write them somewhere else
    scripts/make_sounds.py --check    render in memory, compare with the committed files
                                      byte for byte and check levels, lengths and the loop seam

Everything is tuned to F major pentatonic (F G A C D) so the effects sit well over the music.
Sounds are built from decaying sine partials (modal synthesis) plus filtered noise for the
knock of a tap; the music is rendered on a circular timeline so tails and reverb wrap from
its end into its start, which is what makes it loop without a seam.
"""

import argparse
import cmath
import io
import math
import os
import sys
import wave

TWO_PI = 2.0 * math.pi
EFFECT_RATE = 44100
MUSIC_RATE = 22050
PEAK = 10.0 ** (-3.0 / 20.0)  # -3 dBFS: leaves headroom when effects overlap the music
SCALE = ["F", "G", "A", "C", "D"]  # F major pentatonic, low to high from F

NOTE_OFFSETS = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}


def note_hz(name):
    """Equal-tempered frequency of a note such as "A4", "F#3" or "Bb2" (A4 = 440 Hz)."""
    letter, rest = name[0], name[1:]
    semis = NOTE_OFFSETS[letter]
    while rest and rest[0] in "#b":
        semis += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    octave = int(rest)
    return 440.0 * 2.0 ** ((semis + 12 * (octave - 4)) / 12.0)


def scale_note(index):
    """Note name of step `index` of the pentatonic scale, step 0 being F4 (C5 is step 3)."""
    octave, degree = divmod(index, len(SCALE))
    letter = SCALE[degree]
    # Octave numbers change at C, so C and D of a scale octave starting on F4 are in octave 5.
    base_octave = 4 if letter in ("F", "G", "A") else 5
    return f"{letter}{base_octave + octave}"


# ---------------------------------------------------------------- building blocks


class Noise:
    """xorshift32: a tiny generator whose sequence is the same on every Python and platform."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF or 1

    def next(self):
        x = self.state
        x ^= (x << 13) & 0xFFFFFFFF
        x ^= x >> 17
        x ^= (x << 5) & 0xFFFFFFFF
        self.state = x
        return x / 2147483648.0 - 1.0


def partials(freq, seconds, rate, spec, detune_cents=0.0):
    """Sum of sine partials, each (ratio, amplitude, decay time constant in seconds).

    Each partial is a rotating, shrinking phasor, so a sample costs one complex multiply.
    Partials too close to Nyquist are left out rather than aliased.
    """
    n = round(seconds * rate)
    out = [0.0] * n
    tune = 2.0 ** (detune_cents / 1200.0)
    for ratio, amp, tau in spec:
        f = freq * ratio * tune
        if f >= rate * 0.45:
            continue
        step = cmath.exp(complex(-1.0 / (tau * rate), TWO_PI * f / rate))
        z = complex(amp, 0.0)
        for k in range(n):
            out[k] += z.imag
            z *= step
    return out


def noise_burst(seconds, rate, seed, cutoff_hz, tau):
    """Decaying noise through three one-pole low-passes: the dull knock of felt or wood, no hiss."""
    n = round(seconds * rate)
    gen = Noise(seed)
    a = 1.0 - math.exp(-TWO_PI * cutoff_hz / rate)
    decay = math.exp(-1.0 / (tau * rate))
    env, s1, s2, s3 = 1.0, 0.0, 0.0, 0.0
    out = [0.0] * n
    for k in range(n):
        s1 += a * (gen.next() * env - s1)
        s2 += a * (s1 - s2)
        s3 += a * (s2 - s3)
        out[k] = s3
        env *= decay
    return out


def shape(samples, rate, attack, hold=None, release=0.0):
    """Raised-cosine attack, then (when `hold` is given) a raised-cosine release after `hold` s.

    Samples after the release are zeroed so a held note ends cleanly.
    """
    n = len(samples)
    na = max(1, round(attack * rate))
    for k in range(min(na, n)):
        samples[k] *= 0.5 - 0.5 * math.cos(math.pi * k / na)
    if hold is not None:
        start = round(hold * rate)
        nr = max(1, round(release * rate))
        for k in range(start, n):
            j = k - start
            samples[k] *= 0.5 + 0.5 * math.cos(math.pi * j / nr) if j < nr else 0.0
    return samples


def fade_out(samples, rate, seconds):
    """Raised-cosine fade over the last `seconds`, so an effect ends at exact silence."""
    n = len(samples)
    nf = min(n, max(1, round(seconds * rate)))
    for j in range(nf):
        samples[n - nf + j] *= 0.5 + 0.5 * math.cos(math.pi * (j + 1) / nf)
    return samples


def mix_into(dest, start_s, rate, samples, gain=1.0, wrap=False):
    """Adds `samples` at `start_s`; on a looping timeline the overhang wraps to the start."""
    n = len(dest)
    i0 = round(start_s * rate)
    for k, v in enumerate(samples):
        i = i0 + k
        if i >= n:
            if not wrap:
                break
            i %= n
        dest[i] += gain * v


def normalise(samples, peak=PEAK):
    top = max(abs(v) for v in samples)
    if top == 0.0:
        return samples
    g = peak / top
    return [v * g for v in samples]


def remove_dc(samples):
    mean = sum(samples) / len(samples)
    return [v - mean for v in samples]


def to_wav(samples, rate):
    """16-bit PCM mono WAV bytes; the header carries no timestamps, so output is reproducible."""
    pcm = bytearray()
    for v in samples:
        q = max(-32768, min(32767, round(v * 32767.0)))
        pcm += q.to_bytes(2, "little", signed=True)
    buf = io.BytesIO()
    with wave.open(buf, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(bytes(pcm))
    return buf.getvalue()


# ---------------------------------------------------------------- effects

# Timbres as (ratio, amplitude, decay seconds). Upper partials die fast: that keeps every sound
# round rather than shrill, with the brightness only in the first few milliseconds.
WOOD = [(1.0, 1.0, 0.045), (3.93, 0.20, 0.010), (9.2, 0.04, 0.004)]
FELT = [(1.0, 1.0, 0.011), (2.71, 0.22, 0.004)]
CHIME = [(1.0, 1.0, 0.32), (2.0, 0.16, 0.12), (3.0, 0.05, 0.06), (4.16, 0.03, 0.03)]
KEYS = [(1.0, 1.0, 0.75), (2.0, 0.28, 0.30), (3.0, 0.08, 0.15), (4.0, 0.03, 0.08)]
BELL = [(1.0, 1.0, 0.22), (2.0, 0.30, 0.09), (3.0, 0.10, 0.05), (5.04, 0.03, 0.02)]


def flip():
    rate, length = EFFECT_RATE, 0.12
    out = [0.0] * round(length * rate)
    tone = shape(partials(note_hz("D5"), length, rate, WOOD), rate, 0.001)
    knock = shape(noise_burst(0.02, rate, 0x51F0, 2500.0, 0.003), rate, 0.0005)
    mix_into(out, 0.0, rate, tone)
    mix_into(out, 0.0, rate, knock, 0.9)
    return rate, fade_out(normalise(remove_dc(out)), rate, 0.025)


def press():
    """A light-out press: a soft wooden switch, lower and rounder than the flip, with a faint glint."""
    rate, length = EFFECT_RATE, 0.11
    out = [0.0] * round(length * rate)
    body = shape(partials(note_hz("G4"), length, rate, WOOD), rate, 0.0015)
    glint = shape(partials(note_hz("D6"), 0.05, rate, BELL), rate, 0.001)
    knock = shape(noise_burst(0.015, rate, 0x9E55, 1800.0, 0.003), rate, 0.0005)
    mix_into(out, 0.0, rate, body)
    mix_into(out, 0.004, rate, glint, 0.25)
    mix_into(out, 0.0, rate, knock, 0.7)
    return rate, fade_out(normalise(remove_dc(out)), rate, 0.03)


def click():
    rate, length = EFFECT_RATE, 0.06
    out = [0.0] * round(length * rate)
    thump = shape(partials(note_hz("C4"), length, rate, FELT), rate, 0.002)
    felt = shape(noise_burst(length, rate, 0xC11C, 1200.0, 0.005), rate, 0.0015)
    mix_into(out, 0.0, rate, thump)
    mix_into(out, 0.0, rate, felt, 1.6)
    return rate, fade_out(normalise(remove_dc(out)), rate, 0.015)


def star(step):
    """A quick run of three scale notes rising to the chime's own note; each step is one higher."""
    rate, length = EFFECT_RATE, 0.65
    out = [0.0] * round(length * rate)
    target = 5 + step  # step 0 ends on F5
    for k, (offset, gain) in enumerate(((-2, 0.45), (-1, 0.6), (0, 1.0))):
        start = 0.05 * k
        tone = partials(note_hz(scale_note(target + offset)), length - start, rate, CHIME)
        mix_into(out, start, rate, shape(tone, rate, 0.002), gain)
    return rate, fade_out(normalise(out), rate, 0.12)


def game_over():
    """C5, F5, A5 rising into a ringing F major chord."""
    rate, length = EFFECT_RATE, 1.0
    out = [0.0] * round(length * rate)
    for k, name in enumerate(("C5", "F5", "A5")):
        start = 0.13 * k
        tone = partials(note_hz(name), length - start, rate, KEYS)
        mix_into(out, start, rate, shape(tone, rate, 0.004), 0.8 + 0.1 * k)
    return rate, fade_out(normalise(out), rate, 0.25)


def coin_collect():
    rate, length = EFFECT_RATE, 0.5
    out = [0.0] * round(length * rate)
    for start, name, gain in ((0.0, "A5", 0.7), (0.075, "D6", 1.0)):
        tone = partials(note_hz(name), length - start, rate, BELL)
        mix_into(out, start, rate, shape(tone, rate, 0.0015), gain)
    return rate, fade_out(normalise(out), rate, 0.1)


def notification_sound():
    """The come-back invitation: a soft rising C5, F5, A5 on bells, brighter than a tap, gentle
    enough for a desktop that is busy with something else."""
    rate, length = EFFECT_RATE, 0.9
    out = [0.0] * round(length * rate)
    for start, name, gain in ((0.0, "C5", 0.6), (0.12, "F5", 0.8), (0.24, "A5", 1.0)):
        tone = partials(note_hz(name), length - start, rate, BELL)
        mix_into(out, start, rate, shape(tone, rate, 0.003), gain)
    return rate, fade_out(normalise(out), rate, 0.2)


def gift_open():
    """A wrapped box shaken three times (felt knocks under a paper rustle), then a rising chime as
    the lid gives, timed to the box's opening."""
    rate, length = EFFECT_RATE, 1.2
    out = [0.0] * round(length * rate)
    for k, start in enumerate((0.05, 0.23, 0.41)):
        knock = shape(partials(note_hz("G3" if k % 2 else "A3"), 0.08, rate, FELT), rate, 0.002)
        rustle = shape(noise_burst(0.09, rate, 0x61F7 + k, 3200.0, 0.03), rate, 0.004)
        mix_into(out, start, rate, knock, 0.7)
        mix_into(out, start, rate, rustle, 0.5)
    for k, name in enumerate(("C5", "E5", "G5", "C6")):
        start = 0.62 + 0.07 * k
        tone = partials(note_hz(name), length - start, rate, CHIME)
        mix_into(out, start, rate, shape(tone, rate, 0.002), 0.55 + 0.15 * k)
    return rate, fade_out(normalise(remove_dc(out)), rate, 0.15)


# ---------------------------------------------------------------- music

BPM = 90.0
BEAT = 60.0 / BPM
BARS = 12
MUSIC_SECONDS = BARS * 4 * BEAT  # 32 s

PAD = [(1.0, 1.0, 9.0), (2.0, 0.30, 6.0), (3.0, 0.09, 4.0)]
BASS = [(1.0, 1.0, 1.6), (2.0, 0.30, 0.6), (3.0, 0.06, 0.3)]
LEAD = [(1.0, 1.0, 1.1), (2.0, 0.20, 0.45), (3.0, 0.06, 0.2), (4.0, 0.02, 0.1)]
MALLET = [(1.0, 1.0, 0.35), (3.93, 0.08, 0.03)]

# One chord a bar, four-bar cycle; every chord uses only notes of the scale.
CHORDS = [
    ("F2", ["F3", "C4", "G4", "A4"], ["F4", "A4", "C5", "G5"]),  # F add9
    ("D2", ["D3", "A3", "C4", "F4"], ["D4", "F4", "A4", "C5"]),  # D minor 7
    ("G2", ["G3", "C4", "D4", "F4"], ["G4", "C5", "D5", "F5"]),  # G 7sus4
    ("C2", ["C3", "G3", "D4", "A4"], ["C4", "G4", "A4", "D5"]),  # C 6sus2
]

# (beat, length in beats, note): three four-bar phrases; the last ends on C5, which leads
# back into the F chord of bar one when the loop wraps.
MELODY = [
    (0, 1, "C5"), (1, 0.5, "A4"), (1.5, 0.5, "C5"), (2, 2, "D5"),
    (4, 1.5, "F5"), (5.5, 0.5, "D5"), (6, 2, "C5"),
    (8, 1, "D5"), (9, 0.5, "C5"), (9.5, 0.5, "A4"), (10, 2, "G4"),
    (12, 1, "A4"), (13, 1, "C5"), (14, 2, "G4"),
    (16, 1, "F5"), (17, 0.5, "G5"), (17.5, 1.5, "A5"), (19, 1, "G5"),
    (20, 1, "F5"), (21, 1, "D5"), (22, 1, "C5"), (23, 1, "D5"),
    (24, 1.5, "C5"), (25.5, 0.5, "D5"), (26, 1, "F5"), (27, 1, "G5"),
    (28, 3, "D5"),
    (32, 1, "C5"), (33, 0.5, "A4"), (33.5, 0.5, "C5"), (34, 2, "F5"),
    (36, 1.5, "D5"), (37.5, 0.5, "C5"), (38, 2, "A4"),
    (40, 1, "G4"), (41, 1, "A4"), (42, 1, "C5"), (43, 1, "D5"),
    (44, 3, "C5"),
]  # fmt: skip

ARPEGGIO = [0, 1, 2, 3, 2, 1, 2, 1]  # chord-tone index per eighth note


def held(freq, hold, release, rate, spec, attack, detune_cents=0.0):
    tone = partials(freq, hold + release, rate, spec, detune_cents)
    return shape(tone, rate, attack, hold, release)


def circular_lowpass(samples, rate, cutoff_hz):
    """One-pole low-pass of a loop: a first pass settles the filter on the loop's end."""
    a = 1.0 - math.exp(-TWO_PI * cutoff_hz / rate)
    y = 0.0
    for v in samples:
        y += a * (v - y)
    out = [0.0] * len(samples)
    for k, v in enumerate(samples):
        y += a * (v - y)
        out[k] = y
    return out


def circular_reverb(samples, rate, wet):
    """A small Schroeder room run twice around the loop, keeping the second lap.

    After one lap the tail of the loop's end is already ringing into its start, so the second
    lap is the steady state of the music playing on repeat: no seam, no dry gap at the start.
    """
    scale = rate / 44100.0
    combs = [[[0.0] * round(d * scale), 0, 0.0] for d in (1116, 1188, 1277, 1356)]
    allpasses = [[[0.0] * round(d * scale), 0] for d in (556, 341)]
    feedback, damp, ap_gain = 0.80, 0.35, 0.5
    out = [0.0] * len(samples)
    for lap in range(2):
        for k, x in enumerate(samples):
            acc = 0.0
            for comb in combs:
                line, i, low = comb
                y = line[i]
                low = y * (1.0 - damp) + low * damp
                line[i] = x + low * feedback
                comb[1] = (i + 1) % len(line)
                comb[2] = low
                acc += y
            acc *= 0.25
            for ap in allpasses:
                line, i = ap
                b = line[i]
                line[i] = acc + b * ap_gain
                acc = b - acc * ap_gain
                ap[1] = (i + 1) % len(line)
            if lap == 1:
                out[k] = x + wet * acc
    return out


def music():
    rate = MUSIC_RATE
    bar = 4 * BEAT
    dry = [0.0] * round(MUSIC_SECONDS * rate)
    for b in range(BARS):
        root, pad_notes, arp_notes = CHORDS[b % len(CHORDS)]
        t0 = b * bar
        for name in pad_notes:
            for cents in (-5.0, 5.0):
                tone = held(note_hz(name), bar, 1.6, rate, PAD, 0.9, cents)
                mix_into(dry, t0, rate, tone, 0.06, wrap=True)
        for beat in (0, 2.5):
            tone = held(note_hz(root), 2.2 * BEAT, 0.3, rate, BASS, 0.015)
            mix_into(dry, t0 + beat * BEAT, rate, tone, 0.30 if beat == 0 else 0.18, wrap=True)
        if b >= 4:  # the mallet joins after the first phrase, for a little lift
            for i, idx in enumerate(ARPEGGIO):
                tone = shape(partials(note_hz(arp_notes[idx]), 1.0, rate, MALLET), rate, 0.003)
                mix_into(dry, t0 + i * BEAT / 2, rate, tone, 0.07 if i % 2 else 0.09, wrap=True)
    for beat, beats, name in MELODY:
        tone = held(note_hz(name), beats * BEAT, 0.35, rate, LEAD, 0.008)
        mix_into(dry, beat * BEAT, rate, tone, 0.32, wrap=True)
    warm = circular_lowpass(dry, rate, 4500.0)
    wet = circular_reverb(warm, rate, 0.35)
    return rate, normalise(remove_dc(wet))


# ---------------------------------------------------------------- output and checks

SOUNDS = [
    ("Flip", flip),
    ("Press", press),
    ("Click", click),
    ("Star", lambda: star(0)),
    ("Star1", lambda: star(1)),
    ("Star2", lambda: star(2)),
    ("Star3", lambda: star(3)),
    ("GameOver", game_over),
    ("Coin-collect", coin_collect),
    ("notification_sound", notification_sound),
    ("GiftOpen", gift_open),
    ("Music", music),
]

# name: (shortest, longest) in seconds
LENGTHS = {
    "Flip": (0.10, 0.14),
    "Press": (0.09, 0.13),
    "Click": (0.05, 0.07),
    "GameOver": (0.9, 1.2),
    "GiftOpen": (1.1, 1.3),
    "Music": (20.0, 40.0),
}
MUSIC_MAX_BYTES = 2 * 1024 * 1024


def from_wav(data):
    """(rate, samples in -1..1) of 16-bit mono PCM WAV bytes; ValueError for anything else."""
    try:
        with wave.open(io.BytesIO(data), "rb") as w:
            if w.getnchannels() != 1 or w.getsampwidth() != 2:
                raise ValueError(f"{w.getnchannels()} channel(s), {8 * w.getsampwidth()}-bit")
            rate, frames = w.getframerate(), w.readframes(w.getnframes())
    except (wave.Error, EOFError) as e:
        raise ValueError(f"not a readable WAV file ({e or 'cut short'})") from e
    if rate not in (22050, 44100):
        raise ValueError(f"{rate} Hz")
    count = len(frames) // 2
    samples = [int.from_bytes(frames[2 * k : 2 * k + 2], "little", signed=True) / 32767.0
               for k in range(count)]  # fmt: skip
    if not samples:
        raise ValueError("no samples")
    return rate, samples


def loop_seam_problem(samples):
    """Message when the join from the last sample to the first is rougher than the music itself.

    The second difference (the bend of the waveform) is what a truncated or misaligned loop
    breaks even where the levels happen to match, so the seam's bends are compared with the
    roughest 0.1 % of bends inside the loop.
    """
    n = len(samples)
    bends = sorted(abs(samples[k + 1] - 2.0 * samples[k] + samples[k - 1]) for k in range(1, n - 1))
    limit = bends[int(len(bends) * 0.999)]
    seam = max(abs(samples[0] - 2.0 * samples[-1] + samples[-2]),
               abs(samples[1] - 2.0 * samples[0] + samples[-1]))  # fmt: skip
    if seam > limit:
        return f"loop seam bends by {seam:.4f}, more than the music ever does ({limit:.4f})"
    return None


def problems(name, data):
    """What is wrong with one sound's WAV bytes, as a list of messages (empty when all is well)."""
    try:
        rate, samples = from_wav(data)
    except ValueError as e:
        return [f"unusable: {e}"]
    found = []
    seconds = len(samples) / rate
    low, high = LENGTHS.get(name, (0.2, 1.0))
    if not low <= seconds <= high:
        found.append(f"length {seconds:.3f} s outside {low}..{high} s")
    top = max(abs(v) for v in samples)
    top_db = 20.0 * math.log10(top) if top > 0.0 else -math.inf
    if not -3.5 <= top_db <= -2.5:
        found.append(f"peak {top_db:.2f} dBFS, wanted about -3")
    if name == "Music":
        seam = loop_seam_problem(samples)
        if seam:
            found.append(seam)
        if rate != MUSIC_RATE or len(data) > MUSIC_MAX_BYTES:
            found.append(f"{rate} Hz, {len(data)} bytes: wanted {MUSIC_RATE} Hz, at most "
                         f"{MUSIC_MAX_BYTES} bytes")  # fmt: skip
    else:
        # An effect must start and end at (near) silence or it clicks.
        for where, v in (("first", samples[0]), ("last", samples[-1])):
            if abs(v) > 1e-3:
                found.append(f"{where} sample {v:.4f} is not silent")
    return found


def repo_root():
    return os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(repo_root(), "Resources", "Audio"))
    parser.add_argument("--check", action="store_true", help="verify the files in --out")
    args = parser.parse_args(argv)
    if not args.check:
        os.makedirs(args.out, exist_ok=True)
    failed = False
    for name, render in SOUNDS:
        rate, samples = render()
        data = to_wav(samples, rate)
        path = os.path.join(args.out, name + ".wav")
        if args.check:
            try:
                with open(path, "rb") as f:
                    stored = f.read()
            except OSError as e:
                stored = b""
                issues = [f"cannot read {path}: {e.strerror}"]
            else:
                issues = problems(name, stored)
                if stored != data:
                    issues.append("differs from a fresh render")
        else:
            issues = problems(name, data)
            with open(path, "wb") as f:
                f.write(data)
        status = "ok" if not issues else "; ".join(issues)
        print(f"{name:13s} {len(samples) / rate:6.3f} s  {rate} Hz  {len(data):8d} bytes  {status}",
              flush=True)  # fmt: skip
        failed = failed or bool(issues)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
