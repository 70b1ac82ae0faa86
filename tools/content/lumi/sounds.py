"""Every sound effect, synthesised: mono 44.1 kHz Ogg Vorbis with fixed stream serials so that each
run writes the same bytes. Interface sounds stay under 0.3 s, impacts under 1 s; the two loops hold a
whole number of every period they contain, so their end meets their start without a click."""
import os
import subprocess
import tempfile
import wave

import numpy as np

from lumi import loudness

RATE = 44100
PEAK = 10 ** (-1.5 / 20)  # -1.5 dBFS, so that the encoder's overshoot stays under full scale
# Every file is levelled to this perceived loudness, so a spell's hit is as loud as a menu click.
TARGET_LUFS = -15.0


def t_axis(d):
    return np.arange(int(RATE * d)) / RATE


def env(n, attack=0.005, release=None, d=None, curve=4.0):
    """Attack, then an exponential decay (or a linear release); the last 6 ms always ramp to zero, so a
    segment that stops while still sounding does not click."""
    t = np.arange(n) / RATE
    d = n / RATE
    a = np.clip(t / max(attack, 1e-4), 0, 1)
    r = np.exp(-curve * t / d) if release is None else np.clip((d - t) / release, 0, 1)
    return a * r * np.clip((d - t) / min(0.006, d / 4), 0, 1)


def noise(n, seed, lo=20, hi=20000):
    """Band-limited noise from a random spectrum; periodic over its own length."""
    rng = np.random.default_rng(seed)
    spec = rng.normal(size=n // 2 + 1) + 1j * rng.normal(size=n // 2 + 1)
    f = np.fft.rfftfreq(n, 1 / RATE)
    spec[(f < lo) | (f > hi)] = 0
    x = np.fft.irfft(spec, n)
    return x / (np.max(np.abs(x)) + 1e-9)


def formant(x, peaks):
    """Shapes x with resonances at (frequency, width, gain) triples."""
    spec = np.fft.rfft(x)
    f = np.fft.rfftfreq(len(x), 1 / RATE)
    shape = np.zeros_like(f)
    for fc, bw, g in peaks:
        shape += g * np.exp(-((f - fc) / bw) ** 2)
    return np.fft.irfft(spec * shape, len(x))


def sweep(f0, f1, d, kind="sine", curve=1.0):
    t = t_axis(d)
    f = f0 + (f1 - f0) * (t / d) ** curve
    ph = 2 * np.pi * np.cumsum(f) / RATE
    if kind == "sine":
        return np.sin(ph)
    if kind == "saw":
        return 2 * ((ph / (2 * np.pi)) % 1.0) - 1
    if kind == "square":
        return np.sign(np.sin(ph))
    return np.sin(ph) + 0.5 * np.sin(2 * ph) + 0.25 * np.sin(3 * ph)


def tone(freq, d, harmonics=(1.0,), decay=6.0, attack=0.004):
    # partials past 18 kHz would fold back as hiss and ticks; they are left out
    t = t_axis(d)
    x = sum(a * np.sin(2 * np.pi * freq * (k + 1) * t) for k, a in enumerate(harmonics) if freq * (k + 1) < 18000)
    return x * env(len(t), attack, d=d, curve=decay)


def bell(freq, d, decay=5.0):
    return tone(freq, d, (1.0, 0.0, 0.5, 0.0, 0.25, 0.0, 0.12), decay) + 0.4 * tone(freq * 2.76, d, (1.0,), decay * 1.6)


def mixat(total, *parts):
    out = np.zeros(int(RATE * total))
    for start, x in parts:
        i = int(RATE * start)
        n = min(len(x), len(out) - i)
        out[i:i + n] += x[:n]
    return out


def lowpass(x, cutoff):
    spec = np.fft.rfft(x)
    f = np.fft.rfftfreq(len(x), 1 / RATE)
    return np.fft.irfft(spec / np.sqrt(1 + (f / cutoff) ** 4), len(x))


def fade_edges(x, fin=0.003, fout=0.01):
    n_in, n_out = int(RATE * fin), int(RATE * fout)
    x = x.copy()
    x[:n_in] *= np.linspace(0, 1, n_in)
    x[-n_out:] *= np.linspace(1, 0, n_out)
    return x


# ---- the effects ----------------------------------------------------------------------------------

def gem_select():
    return mixat(0.16, (0, bell(1318.5, 0.16, 7)), (0.02, 0.5 * bell(1975.5, 0.12, 9)))


def gem_deselect():
    return tone(880, 0.14, (1.0, 0.3), 8) * 0.8 + 0.4 * sweep(900, 600, 0.14) * env(int(RATE * 0.14), d=0.14, curve=9)


def hum():
    # 2 s loop in the band a phone's speaker plays (300 Hz to 2 kHz): a choir-like chord on 330 Hz with
    # slowly beating pairs, partials on whole and half hertz so the end meets the start
    d = 2.0
    t = t_axis(d)
    partials = ((330, 1.0, 0), (330.5, 0.5, 1.3), (495, 0.45, 1), (660, 0.6, 2), (661, 0.3, 0.4),
                (990, 0.35, 3), (1320, 0.2, 0.7), (1650, 0.1, 2.2))
    x = sum(a * np.sin(2 * np.pi * f * t + p) for f, a, p in partials)
    x *= 0.8 + 0.2 * np.sin(2 * np.pi * 1.0 * t)
    x += 0.25 * formant(noise(len(t), 11), [(900, 250, 1.0), (1400, 300, 0.5)]) * (0.6 + 0.4 * np.sin(2 * np.pi * 2.0 * t))
    return x


def projectile_travel():
    d = 1.0
    t = t_axis(d)
    wind = formant(noise(len(t), 12), [(700, 250, 1.0), (1500, 500, 0.5)])
    wind /= np.max(np.abs(wind))
    return wind * (0.7 + 0.3 * np.sin(2 * np.pi * 4.0 * t)) + 0.2 * np.sin(2 * np.pi * 96 * t)


def cast():
    d = 0.6
    n = int(RATE * d)
    x = sweep(300, 1200, d, "rich", 0.6) * env(n, 0.02, d=d, curve=4)
    x += 0.6 * formant(noise(n, 13), [(2500, 900, 1.0)]) * env(n, 0.05, d=d, curve=5)
    return x + 0.4 * mixat(d, (0.05, bell(1568, 0.5, 6)))


def fizzle():
    d = 0.45
    n = int(RATE * d)
    x = formant(noise(n, 14), [(3000, 1500, 1.0)]) * env(n, 0.005, d=d, curve=6)
    return x * (0.6 + 0.4 * np.sign(np.sin(2 * np.pi * 31 * t_axis(d)))) + 0.5 * sweep(400, 120, d, "saw") * env(n, d=d, curve=8)


def jingle(notes, d, step):
    parts = [(i * step, bell(f, min(1.2, d - i * step), 3.5)) for i, f in enumerate(notes)]
    return mixat(d, *parts)


def fade_tail(x, seconds):
    """Brings the last seconds of x linearly down to silence."""
    n = min(len(x), int(RATE * seconds))
    x = x.copy()
    x[len(x) - n:] *= np.linspace(1, 0, n)
    return x


def level_completed():
    return jingle([523.25, 659.25, 783.99, 1046.5, 783.99, 1046.5], 2.2, 0.16)


def game_over_lose():
    # falling notes over a low drone; the drone is filtered before it fades, so the filter's wrap-around
    # cannot carry its end onto the first note
    x = jingle([392.0, 369.99, 349.23, 311.13], 2.2, 0.32)
    drone = lowpass(np.sin(2 * np.pi * 98 * t_axis(2.2)) + 0.5 * np.sin(2 * np.pi * 196 * t_axis(2.2))
                    + 0.3 * np.sin(2 * np.pi * 294 * t_axis(2.2)), 400)
    drone *= env(len(drone), 0.05, d=2.2, curve=1.5)
    return x + 0.4 * fade_tail(drone, 0.4)


def impact(seed, lo, hi, d, body_freq, body=0.6, crack=1.0):
    n = int(RATE * d)
    x = crack * formant(noise(n, seed), [((lo + hi) / 2, (hi - lo) / 2, 1.0)]) * env(n, 0.002, d=d, curve=9)
    x = x / (np.max(np.abs(x)) + 1e-9)
    return x + body * sweep(body_freq, body_freq * 0.5, d) * env(n, 0.002, d=d, curve=7)


def projectile_hit_fire():
    d = 0.8
    n = int(RATE * d)
    return impact(15, 200, 3000, d, 90, 0.8) + 0.5 * formant(noise(n, 16), [(900, 600, 1.0)]) * env(n, 0.05, d=d, curve=4)


def projectile_hit_earth():
    d = 0.7
    n = int(RATE * d)
    rocks = mixat(d, *[(0.02 + 0.06 * k, impact(30 + k, 600, 2500, 0.12, 200, 0.3)) for k in range(5)])
    return impact(17, 60, 600, d, 60, 1.0) + 0.7 * rocks


def projectile_hit_water():
    d = 0.6
    n = int(RATE * d)
    splash = formant(noise(n, 18), [(1800, 1200, 1.0)]) * env(n, 0.004, d=d, curve=6)
    bloops = mixat(d, *[(0.05 + 0.07 * k, sweep(500 + 150 * k, 1400 + 200 * k, 0.06) * env(int(RATE * 0.06), d=0.06))
                        for k in range(4)])
    return splash + 0.5 * bloops


def projectile_hit_air():
    d = 0.55
    n = int(RATE * d)
    return formant(noise(n, 19), [(1200, 800, 1.0)]) * env(n, 0.03, d=d, curve=5) * (1 + 0.5 * sweep(3, 8, d))


def projectile_hit_ice():
    d = 0.7
    shards = mixat(d, *[(0.01 + 0.04 * k, bell(2200 + 430 * k, 0.3, 10)) for k in range(6)])
    return 0.7 * impact(20, 2000, 8000, d, 300, 0.2) + shards


def weapon_hit():
    d = 0.35
    n = int(RATE * d)
    return impact(21, 300, 2500, d, 120, 1.0) + 0.3 * tone(1650, d, (1.0, 0.4), 14)


def animal_bite():
    d = 0.35
    snap = impact(22, 1500, 6000, 0.08, 400, 0.2)
    growl = formant(sweep(140, 90, 0.28, "saw"), [(500, 200, 1.0), (1100, 300, 0.5)])
    # the growl is shaped after filtering, so its tail reaches silence before the file ends
    growl = growl / (np.max(np.abs(growl)) + 1e-9) * env(len(growl), 0.03, release=0.12, d=0.28)
    return mixat(d, (0, snap), (0.04, 0.8 * growl))


def shaped(src, vowels_from, vowels_to, frame=0.03):
    """Runs src through formants that glide from one vowel to another, frame by frame: Hann windows
    overlapping by half (they add up to one), each filtered with room on both sides for the
    resonances' ringing, so that no frame's edge wraps around into a tick."""
    n = len(src)
    size = int(RATE * frame)
    hop = size // 2
    pad = 2 * size
    win = np.hanning(size + 1)[:size]
    out = np.zeros(n + 2 * pad + size)
    padded = np.concatenate([src, np.zeros(size)])
    for start in range(0, n, hop):
        k = min(1.0, start / max(1, n - size))
        vowels = [(a[0] + (b[0] - a[0]) * k, a[1] + (b[1] - a[1]) * k, a[2] + (b[2] - a[2]) * k)
                  for a, b in zip(vowels_from, vowels_to)]
        block = np.concatenate([np.zeros(pad), padded[start:start + size] * win, np.zeros(pad)])
        out[start:start + len(block)] += formant(block, vowels)
    return out[pad:pad + n]


def cry(contour, d, vowels_from, vowels_to, seed, rasp=0.3, breath=0.15, shake=6.0):
    """A voiced cry: a sawtooth glottis following a pitch contour (time, hertz pairs) with vibrato and
    jitter, some rasp and breath, through gliding vowels, swelling and then dying away."""
    n = int(RATE * d)
    t = t_axis(d)
    times, freqs = zip(*contour)
    f = np.interp(t, times, freqs)
    rng = np.random.default_rng(seed)
    jitter = np.interp(t, np.linspace(0, d, 40), rng.normal(0, 0.02, 40))
    f *= 1 + 0.035 * np.sin(2 * np.pi * shake * t) * np.clip(t / 0.2, 0, 1) + jitter
    ph = 2 * np.pi * np.cumsum(f) / RATE
    src = 2 * ((ph / (2 * np.pi)) % 1.0) - 1
    src *= 1 + 0.4 * np.sin(ph / 2)  # a growl a half pitch down
    src += rasp * noise(n, seed) * (0.5 + 0.5 * np.abs(np.sin(ph / 2)))
    x = shaped(src, vowels_from, vowels_to) + breath * formant(noise(n, seed + 100), [(1800, 900, 1.0)])
    swell = np.interp(t, [0, 0.04, 0.25 * d, 0.6 * d, d], [0, 1.0, 0.9, 0.55, 0])
    return x * swell * env(n, 0.01, release=0.3 * d, d=d)


VOWEL_A = [(750, 110, 1.0), (1200, 140, 0.7), (2600, 250, 0.25)]
VOWEL_AE = [(650, 110, 1.0), (1700, 150, 0.6), (2500, 250, 0.25)]
VOWEL_O = [(500, 100, 1.0), (900, 130, 0.6), (2400, 250, 0.15)]
VOWEL_U = [(380, 90, 1.0), (800, 120, 0.4), (2300, 250, 0.1)]


def humanoid_death(k):
    # "aargh", "ugh", "aah-ah" and a long groan: a rise into the cry, a sob, the fall of the last breath
    d = (0.8, 0.9, 0.7, 0.95)[k]
    contours = (
        [(0, 180), (0.08, 290), (0.3, 270), (0.55, 200), (0.8, 110)],
        [(0, 150), (0.06, 230), (0.2, 210), (0.35, 240), (0.6, 160), (0.9, 85)],
        [(0, 230), (0.05, 340), (0.18, 300), (0.3, 330), (0.45, 250), (0.7, 140)],
        [(0, 140), (0.1, 190), (0.4, 175), (0.7, 120), (0.95, 70)],
    )
    vowels = ((VOWEL_A, VOWEL_O), (VOWEL_AE, VOWEL_U), (VOWEL_A, VOWEL_AE), (VOWEL_O, VOWEL_U))
    return cry(contours[k], d, vowels[k][0], vowels[k][1], 40 + k, rasp=(0.35, 0.5, 0.3, 0.6)[k])


def animal_death(k):
    # a yelp that breaks, then a whimper sinking away
    d = (0.9, 0.8)[k]
    contours = (
        [(0, 700), (0.04, 1100), (0.16, 620), (0.24, 520), (0.3, 820), (0.5, 640), (0.9, 380)],
        [(0, 520), (0.05, 880), (0.14, 460), (0.22, 700), (0.45, 500), (0.8, 300)],
    )
    return cry(contours[k], d, [(1000, 200, 1.0), (2000, 300, 0.5), (3000, 400, 0.2)],
               [(700, 150, 1.0), (1500, 250, 0.4), (2600, 400, 0.1)], 50 + k, rasp=0.25, breath=0.2, shake=9.0)


def spell_heal():
    d = 0.9
    return mixat(d, *[(0.07 * i, 0.6 * bell(f, 0.6, 4)) for i, f in enumerate((659.25, 783.99, 987.77, 1318.5, 1567.98))])


def spell_rainbow():
    d = 0.9
    notes = (523.25, 587.33, 659.25, 783.99, 880.0, 1046.5, 1174.66)
    return mixat(d, *[(0.05 * i, 0.5 * bell(f, 0.5, 5)) for i, f in enumerate(notes)])


def spell_rumble():
    d = 0.95
    n = int(RATE * d)
    x = lowpass(noise(n, 60), 180) * env(n, 0.1, d=d, curve=2)
    return x + 0.3 * impact(61, 100, 900, d, 50, 0.6)


def spell_zap():
    d = 0.6
    n = int(RATE * d)
    crack = formant(noise(n, 62), [(4000, 3000, 1.0)]) * env(n, 0.001, d=d, curve=10)
    buzz = sweep(80, 60, d, "square") * env(n, 0.001, d=d, curve=6) * (0.5 + 0.5 * noise(n, 63, 20, 200))
    return 1.3 * crack + 0.5 * lowpass(buzz, 2000) + 0.4 * impact(64, 40, 300, d, 45, 1.0, 0.4)


def spell_phase():
    d = 0.6
    n = int(RATE * d)
    return (sweep(200, 1600, d, "sine", 0.8) * (0.5 + 0.5 * np.sin(2 * np.pi * 18 * t_axis(d)))) * env(n, 0.05, d=d, curve=3)


def spell_unphase():
    d = 0.6
    n = int(RATE * d)
    return (sweep(1600, 200, d, "sine", 1.2) * (0.5 + 0.5 * np.sin(2 * np.pi * 18 * t_axis(d)))) * env(n, 0.02, d=d, curve=3)


def dart_whistle_hit():
    d = 0.7
    whistle = sweep(2400, 1500, 0.45, "sine") * env(int(RATE * 0.45), 0.05, d=0.45, curve=1.0)
    return mixat(d, (0, 0.5 * whistle), (0.45, impact(65, 800, 4000, 0.25, 250, 0.4)))


def ui_select():
    return bell(987.77, 0.18, 9) + 0.5 * mixat(0.18, (0.04, bell(1318.5, 0.14, 10)))


def ui_select_minor():
    return 0.8 * bell(1318.5, 0.1, 12)


def ui_back():
    return mixat(0.22, (0, bell(987.77, 0.12, 10)), (0.06, bell(739.99, 0.16, 9)))


SOUNDS = {
    "gem_select": gem_select, "gem_deselect": gem_deselect, "hum": hum, "cast": cast, "fizzle": fizzle,
    "level_completed": level_completed, "game_over_lose": game_over_lose,
    "projectile_travel": projectile_travel, "projectile_hit_air": projectile_hit_air,
    "projectile_hit_earth": projectile_hit_earth, "projectile_hit_fire": projectile_hit_fire,
    "projectile_hit_ice": projectile_hit_ice, "projectile_hit_water": projectile_hit_water,
    "weapon_hit": weapon_hit, "animal_bite": animal_bite,
    "humanoid_death_01": lambda: humanoid_death(0), "humanoid_death_02": lambda: humanoid_death(1),
    "humanoid_death_03": lambda: humanoid_death(2), "humanoid_death_04": lambda: humanoid_death(3),
    "animal_death_01": lambda: animal_death(0), "animal_death_02": lambda: animal_death(1),
    "spell_heal": spell_heal, "spell_rainbow": spell_rainbow, "spell_rumble": spell_rumble,
    "spell_zap": spell_zap, "spell_phase": spell_phase, "spell_unphase": spell_unphase,
    "dart_whistle_hit": dart_whistle_hit, "ui_select": ui_select, "ui_select_minor": ui_select_minor,
    "ui_back": ui_back,
}
LOOPS = {"hum", "projectile_travel"}


def limit(x):
    """A soft ceiling at PEAK: quiet samples pass unchanged, loud ones bend smoothly under it. It acts
    sample by sample, so a loop's seam stays as smooth as it was."""
    return x / (1 + (np.abs(x) / PEAK) ** 6) ** (1 / 6)


def level(x):
    """Gain (and the ceiling where the peaks need it) that brings x to TARGET_LUFS."""
    x = x / (np.max(np.abs(x)) + 1e-9) * PEAK
    gain = 1.0
    for _ in range(8):
        y = limit(x * gain)
        miss = TARGET_LUFS - loudness.loudness(y)
        if abs(miss) < 0.2:
            break
        gain *= 10 ** (miss / 20)
    return y


def finish(name, x):
    x = np.asarray(x, np.float64)
    x -= np.mean(x)
    if name not in LOOPS:
        x = fade_edges(x)
    return np.clip(np.round(level(x) * 32767), -32768, 32767).astype("<i2")


def write_ogg(path, pcm, serial):
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "in.wav")
        with wave.open(wav, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(pcm.tobytes())
        subprocess.run(["oggenc", "--quiet", "--quality", "3", "--serial", str(serial), "--discard-comments",
                        "-o", path, wav], check=True)


def build(res):
    out = os.path.join(res, "sound")
    os.makedirs(out, exist_ok=True)
    for i, name in enumerate(sorted(SOUNDS)):
        write_ogg(os.path.join(out, name + ".ogg"), finish(name, SOUNDS[name]()), 1000 + i)
