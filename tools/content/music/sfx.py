"""The sound effects: Wobbert's jump and the twenty energy blips, synthesised.

Every sound starts and ends at zero through short raised-cosine fades, so it never clicks.
The jump is 16-bit stereo at 44100 Hz, the energy sounds 16-bit stereo at 48000 Hz.
"""
import io
import math
import wave

import numpy as np


def _fade(sig, rate, fade_in=0.004, fade_out=0.02):
    n_in, n_out = int(rate * fade_in), int(rate * fade_out)
    w = np.ones(len(sig))
    w[:n_in] = 0.5 - 0.5 * np.cos(np.linspace(0, math.pi, n_in))
    w[-n_out:] = 0.5 + 0.5 * np.cos(np.linspace(0, math.pi, n_out))
    w[0] = w[-1] = 0.0
    return sig * w


def _wav(sig, rate):
    s = np.round(np.clip(sig, -1, 1) * 32767).astype("<i2")
    stereo = np.repeat(s, 2)
    buf = io.BytesIO()
    with wave.open(buf, "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(stereo.tobytes())
    return buf.getvalue()


def jump():
    """A springy boing: a pitch that leaps up with a quick wobble, the spring's twang under it."""
    rate = 44100
    dur = 0.26
    t = np.arange(int(rate * dur)) / rate
    f = 260 + 520 * (1 - np.exp(-t / 0.05)) + 30 * np.sin(2 * math.pi * 22 * t) * np.exp(-t / 0.12)
    ph = 2 * math.pi * np.cumsum(f) / rate
    body = np.sin(ph) + 0.3 * np.sin(2 * ph) + 0.12 * np.sin(3 * ph)
    env = np.exp(-t / 0.09) * (1 - np.exp(-t / 0.003))
    twang = 0.25 * np.sin(2 * math.pi * 130 * t + 2 * np.sin(2 * math.pi * 65 * t)) * np.exp(-t / 0.04)
    sig = 0.5 * (body * env + twang)
    return _wav(_fade(sig, rate), rate)


def energy(level):
    """Level 1..20: a short bright blip, one semitone higher per level (E5 upward)."""
    rate = 48000
    dur = 0.07
    t = np.arange(int(rate * dur)) / rate
    hz = 659.26 * 2 ** ((level - 1) / 12.0)
    ph = 2 * math.pi * hz * t
    sig = np.sin(ph) + 0.35 * np.sin(3 * ph) + 0.15 * np.sin(5 * ph)
    env = np.exp(-t / 0.03)
    return _wav(_fade(0.42 * sig * env, rate, 0.003, 0.012), rate)


def all_sounds():
    out = {"Wobbert_jump.wav": jump()}
    for n in range(1, 21):
        out["energy/energy_%02d.wav" % n] = energy(n)
    return out
