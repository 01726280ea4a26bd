"""Little synthesis kit for the game's sound effects (numpy only).

Static filters work in the frequency domain.  One-shots are zero-padded
before filtering so nothing wraps round; loops are filtered circularly, which
keeps them exactly periodic, so they repeat without a seam.
"""
import math
import struct
import wave

import numpy as np

SR = 44100


def n_of(d):
    return int(round(d * SR))


def tvec(d):
    return np.arange(n_of(d)) / SR


def rng(seed):
    return np.random.default_rng(seed)


def noise(d, seed):
    return rng(seed).uniform(-1, 1, n_of(d))


def pink(d, seed):
    """1/f noise: white noise shaped in the spectrum."""
    x = rng(seed).standard_normal(n_of(d))
    X = np.fft.rfft(x)
    f = np.fft.rfftfreq(len(x), 1 / SR)
    X[1:] /= np.sqrt(f[1:] / 100.0)
    X[0] = 0
    y = np.fft.irfft(X, len(x))
    return y / (np.max(np.abs(y)) + 1e-9)


# ----------------------------------------------------------------- filters

def _shape(n, lo, hi, order):
    f = np.fft.rfftfreq(n, 1 / SR)
    g = np.ones_like(f)
    if lo:
        g *= 1 / np.sqrt(1 + (lo / np.maximum(f, 1e-3)) ** (2 * order))
    if hi:
        g *= 1 / np.sqrt(1 + (f / hi) ** (2 * order))
    return g


def band(x, lo=None, hi=None, order=2, loop=False):
    """Butterworth-like magnitude band-pass (lo/hi in Hz, either may be None)."""
    n = len(x)
    m = n if loop else 1 << int(math.ceil(math.log2(n * 2)))
    X = np.fft.rfft(x, m)
    y = np.fft.irfft(X * _shape(m, lo, hi, order), m)
    return y[:n]


def lowpass(x, hi, order=2, loop=False):
    return band(x, None, hi, order, loop)


def highpass(x, lo, order=2, loop=False):
    return band(x, lo, None, order, loop)


def peaks(x, freqs, q=30.0, gains=None, loop=False):
    """Resonant peaks (as a struck or rubbed body would ring) on top of x."""
    n = len(x)
    m = n if loop else 1 << int(math.ceil(math.log2(n * 2)))
    X = np.fft.rfft(x, m)
    f = np.fft.rfftfreq(m, 1 / SR)
    g = np.zeros_like(f)
    for i, fc in enumerate(freqs):
        bw = fc / q
        g += (1.0 if gains is None else gains[i]) / (1 + ((f - fc) / bw) ** 2)
    return np.fft.irfft(X * g, m)[:n]


def onepole_sweep(x, cut_start, cut_end, curve=1.0):
    """Low-pass whose cut-off glides from cut_start to cut_end (Hz)."""
    n = len(x)
    s = np.linspace(0, 1, n) ** curve
    fc = cut_start * (cut_end / cut_start) ** s
    a = 1 - np.exp(-2 * np.pi * fc / SR)
    y = np.empty(n)
    z = 0.0
    for i in range(n):
        z += a[i] * (x[i] - z)
        y[i] = z
    return y


# -------------------------------------------------------------- envelopes

def env_exp(d, tau, attack=0.001):
    t = tvec(d)
    e = np.exp(-t / tau)
    if attack > 0:
        e *= np.clip(t / attack, 0, 1)
    return e


def env_adsr(d, a, dcy, s, r):
    n = n_of(d)
    t = tvec(d)
    e = np.full(n, s)
    e[t < a] = t[t < a] / a
    m = (t >= a) & (t < a + dcy)
    e[m] = 1 - (1 - s) * (t[m] - a) / dcy
    rel = t > d - r
    e[rel] *= np.clip((d - t[rel]) / r, 0, 1)
    return e


# ------------------------------------------------------------- generators

def modes(d, freqs, taus, amps=None, seed=0, jitter=0.0, attack=0.0004):
    """Sum of exponentially decaying sines: the ring of a struck object.
    The tiny attack keeps the onset from being a hard step (a click)."""
    r = rng(seed)
    t = tvec(d)
    y = np.zeros_like(t)
    for i, (f, tau) in enumerate(zip(freqs, taus)):
        f = f * (1 + jitter * r.uniform(-1, 1))
        a = 1.0 if amps is None else amps[i]
        y += a * np.sin(2 * np.pi * f * t + r.uniform(0, 6.28)) * np.exp(-t / tau)
    return y * np.clip(t / attack, 0, 1) if attack > 0 else y


def sweep(d, f0, f1, curve=1.0, shape="sine"):
    """Oscillator gliding exponentially from f0 to f1 Hz."""
    t = tvec(d)
    s = (t / max(d, 1e-9)) ** curve
    f = f0 * (f1 / f0) ** s
    ph = 2 * np.pi * np.cumsum(f) / SR
    if shape == "square":
        return np.tanh(4 * np.sin(ph))
    if shape == "saw":
        # band-limited: add harmonics only while they stay below 18 kHz
        y = np.zeros_like(t)
        for k in range(1, int(18000 / min(f0, f1)) + 1):
            g = np.clip((18000 - k * f) / 2000, 0, 1)
            if not g.any():
                break
            y += g * np.sin(k * ph) / k
        return y * (2 / np.pi)
    return np.sin(ph)


def fm(d, fc, fm_, index, index_decay=None):
    t = tvec(d)
    idx = index * (np.exp(-t / index_decay) if index_decay else 1)
    return np.sin(2 * np.pi * fc * t + idx * np.sin(2 * np.pi * fm_ * t))


def place(dst, src, at, gain=1.0, wrap=False):
    """Mix src into dst starting at time `at` seconds.  The last 3 ms of src
    are faded so a part cut short never ends in a step."""
    src = np.array(src, float)
    k = min(len(src), n_of(0.003))
    if k > 1:
        src[-k:] *= np.linspace(1, 0, k)
    i = n_of(at)
    n = len(src)
    if wrap:
        idx = (np.arange(n) + i) % len(dst)
        np.add.at(dst, idx, src * gain)
        return dst
    if i >= len(dst):
        return dst
    k = min(n, len(dst) - i)
    dst[i:i + k] += src[:k] * gain
    return dst


def pad(x, d):
    n = n_of(d)
    if len(x) >= n:
        return x[:n]
    return np.concatenate([x, np.zeros(n - len(x))])


def mix(d, *parts):
    """parts: (signal, gain, start) tuples mixed into a buffer of d seconds."""
    out = np.zeros(n_of(d))
    for p in parts:
        sig, g = p[0], p[1]
        at = p[2] if len(p) > 2 else 0.0
        place(out, sig, at, g)
    return out


def softclip(x, drive=1.5):
    return np.tanh(x * drive) / np.tanh(drive)


# ---------------------------------------------------------------- finishing

PEAK = 10 ** (-1.0 / 20)    # -1 dBFS


def trim_tail(x, floor_db=-60.0, keep=0.01, min_len=0.04):
    """Cut the silent end off (below floor_db of the peak), keeping a little."""
    a = np.abs(x)
    thr = np.max(a) * 10 ** (floor_db / 20)
    loud = np.nonzero(a > thr)[0]
    if len(loud) == 0:
        return x
    end = max(loud[-1] + n_of(keep), n_of(min_len))
    return x[:min(len(x), end)]


def finish_oneshot(x, fade_in=0.0015, fade_out=0.02, peak=PEAK):
    x = highpass(np.asarray(x, float), 25.0, order=2)
    x = trim_tail(x - np.mean(x))
    n = len(x)
    fi, fo = max(1, n_of(fade_in)), max(1, n_of(fade_out))
    x[:fi] *= np.linspace(0, 1, fi)
    x[-fo:] *= np.cos(np.linspace(0, np.pi / 2, fo)) ** 2
    # a short sound of a low tone has a net offset from its unfinished cycles;
    # take it out with a smooth bump so both ends stay at silence
    w = np.hanning(n)
    x -= w * (np.sum(x) / np.sum(w))
    return x * (peak / (np.max(np.abs(x)) + 1e-12))


def finish_loop(x, peak=PEAK):
    """Loops stay periodic: circular high-pass, no fades."""
    x = highpass(np.asarray(x, float), 25.0, order=2, loop=True)
    x = x - np.mean(x)
    return x * (peak / (np.max(np.abs(x)) + 1e-12))


def to_pcm16(x):
    return np.clip(np.round(x * 32767), -32768, 32767).astype("<i2")


def write_wav(path, x):
    pcm = to_pcm16(x)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(pcm.tobytes())
    return pcm
