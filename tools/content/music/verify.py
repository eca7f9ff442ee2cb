"""Checks of the compiler and the music that need no driver of the game: the drivers' arithmetic
against the worked figures, notation errors that name the place, images that the loader would
refuse, and every tune played through the reference player."""
import os
import tempfile

import image
import notation
import review
import sequence


def _arith():
    bad = []
    if sequence.increment(16976, 96, 33, True) != 196934:
        bad.append("tempo increment of the worked example")
    if sequence.increment(1092, 96, 33, True) != 1:
        bad.append("tempo increment at divisor 1092")
    for v, enc in ((0x7F, b"\x7f"), (128, b"\x81\x00"), (16384, b"\x81\x80\x00")):
        if sequence.encode_delay(v) != enc or image.decode_delay(enc + b"\0\0\0", 0)[0] != v:
            bad.append("delay %d" % v)
    if image.decode_delay(b"\xff" * 5, 0)[0] != 0xFFFFFFFF:
        bad.append("five-byte delay")
    return bad


def _notation_errors():
    """A broken tune is refused with its file, line and column."""
    cases = [("number 1\nvoice a inst=lead ch=0\na: c4:4 d4:8 |\n", ":3:14:"),
             ("number 1\nvoice a inst=lead ch=0\na: c4:4 x4 |\n", ":3:9:"),
             ("number 1\nvoice a inst=nothing ch=0\n", ":2:1:")]
    bad = []
    for text, where in cases:
        with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as f:
            f.write(text)
        try:
            notation.read_tune(f.name)
            bad.append("accepted a broken tune: %r" % text)
        except notation.NotationError as e:
            if where not in str(e) or not str(e).startswith(f.name):
                bad.append("error %r does not name %s" % (str(e), where))
        finally:
            os.unlink(f.name)
    return bad


def _loader_checks(adlib):
    bad = []
    if not image.check_image(adlib[:4725], True):
        bad.append("a 4725-byte image passed")
    if not image.check_image(adlib + bytes(65537 - len(adlib)), True):
        bad.append("a 65537-byte image passed")
    for i in range(10, 35):
        broken = bytearray(adlib)
        broken[i] ^= 0x20
        if not image.check_image(bytes(broken), True):
            bad.append("signature byte %d not checked" % i)
    return bad


def _sounds():
    """16-bit PCM stereo, silent at both ends, never at full scale; the energy run rises."""
    import io
    import wave

    import numpy as np

    import sfx
    bad = []
    pitches = []
    for name, data in sorted(sfx.all_sounds().items()):
        with wave.open(io.BytesIO(data)) as w:
            rate = 44100 if name == "Wobbert_jump.wav" else 48000
            if (w.getsampwidth(), w.getnchannels(), w.getframerate()) != (2, 2, rate):
                bad.append("%s: not 16-bit stereo at %d Hz" % (name, rate))
            s = np.frombuffer(w.readframes(w.getnframes()), dtype="<i2").reshape(-1, 2)[:, 0]
        if s[0] != 0 or s[-1] != 0 or abs(int(s[1])) > 200 or abs(int(s[-2])) > 200:
            bad.append("%s: does not start and end at rest" % name)
        if np.abs(s.astype(int)).max() > 30000:
            bad.append("%s: too close to full scale" % name)
        if name.startswith("energy/"):
            crossings = np.count_nonzero(np.diff(np.signbit(s[: len(s) // 2])))
            pitches.append(crossings)
    if pitches != sorted(pitches) or len(set(pitches)) != len(pitches):
        bad.append("the energy sounds do not rise level by level: %s" % pitches)
    return bad


def run(adlib, beeper, tunes):
    bad = _arith() + _notation_errors() + _loader_checks(adlib) + _sounds()
    for t in tunes:
        for sp in (False, True):
            if sp and not t.beeper:
                continue
            msg = review.loop_check(adlib, beeper, t, sp)
            print("tune %d (%s) %s: %s" % (t.number if not sp else t.beeper[0], t.title,
                                           "beeper" if sp else "AdLib", msg))
            if not msg.startswith("ok"):
                bad.append("tune %d %s: %s" % (t.number, "beeper" if sp else "AdLib", msg))
    for b in bad:
        print(b)
    print("%s" % ("music verified" if not bad else "%d problems" % len(bad)))
    return 1 if bad else 0
