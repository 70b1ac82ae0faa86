"""Perceived loudness of a short effect: the K-weighted mean square of ITU-R BS.1770 (a head-shaped
high shelf and a low cut), taken over the loudest 400 ms of the sound (all of it when shorter), in LUFS.
A phone's speaker plays little below 500 Hz, so the share of energy above it is measured too."""
import numpy as np

RATE = 44100
WINDOW = 0.4


def biquad(x, b, a):
    b = np.asarray(b, np.float64) / a[0]
    a = np.asarray(a, np.float64) / a[0]
    y = np.empty_like(x)
    x1 = x2 = y1 = y2 = 0.0
    b0, b1, b2, a1, a2 = b[0], b[1], b[2], a[1], a[2]
    for i, v in enumerate(x.tolist()):
        out = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, v, y1, out
        y[i] = out
    return y


def high_shelf(fc, gain_db, q):
    a = 10 ** (gain_db / 40)
    w = 2 * np.pi * fc / RATE
    cw, alpha, sa = np.cos(w), np.sin(w) / (2 * q), np.sqrt(a)
    return ([a * ((a + 1) + (a - 1) * cw + 2 * sa * alpha), -2 * a * ((a - 1) + (a + 1) * cw),
             a * ((a + 1) + (a - 1) * cw - 2 * sa * alpha)],
            [(a + 1) - (a - 1) * cw + 2 * sa * alpha, 2 * ((a - 1) - (a + 1) * cw),
             (a + 1) - (a - 1) * cw - 2 * sa * alpha])


def high_pass(fc, q):
    w = 2 * np.pi * fc / RATE
    cw, alpha = np.cos(w), np.sin(w) / (2 * q)
    return [(1 + cw) / 2, -(1 + cw), (1 + cw) / 2], [1 + alpha, -2 * cw, 1 - alpha]


def k_weighted(x):
    x = biquad(np.asarray(x, np.float64), *high_shelf(1681.974450955533, 3.99984385397, 0.7071752369554193))
    return biquad(x, *high_pass(38.13547087613982, 0.5003270373253953))


def loudness(x):
    """LUFS of the loudest window; x in full-scale units (1.0 = full scale)."""
    y = k_weighted(x) ** 2
    n = min(len(y), int(RATE * WINDOW))
    sums = np.concatenate([[0.0], np.cumsum(y)])
    hop = max(1, int(RATE * 0.01))
    best = max((sums[i + n] - sums[i]) / n for i in range(0, len(y) - n + 1, hop))
    return -0.691 + 10 * np.log10(best + 1e-20)


def above_500_db(x):
    """Level of the part above 500 Hz (a fourth-order Butterworth high pass) against the whole, in dB."""
    x = np.asarray(x, np.float64)
    y = biquad(biquad(x, *high_pass(500, 0.5411961)), *high_pass(500, 1.3065630))
    return 10 * np.log10((np.mean(y ** 2) + 1e-20) / (np.mean(x ** 2) + 1e-20))
