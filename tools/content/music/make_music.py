#!/usr/bin/python3
"""Builds the music and sound effects of the content pack into data/assets/audio/.

  make_music.py                 compile tunes/*.txt into adlib.dat and beeper.dat, synthesise the
                                sound effects, check the images; write into data/
  make_music.py --check         build into memory and compare with data/ byte for byte
  make_music.py --list N        list tune N's note events per channel (--beeper for the speaker)
  make_music.py --preview N OUT.wav [--seconds S] [--beeper]
                                rough preview of tune N through the reference player
  make_music.py --report        lengths, loops and levels of every tune (the README table)
  make_music.py --verify        play every tune through the reference player: looping tunes repeat
                                after their loop point, the others end; plus the driver arithmetic
  make_music.py --rolls DIR     a piano-roll PNG per tune
"""
import argparse
import glob
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import image  # noqa: E402
import notation  # noqa: E402
import sequence  # noqa: E402
import sfx  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
AUDIO = os.path.join("assets", "audio")


def read_tunes():
    tunes = [notation.read_tune(p) for p in sorted(glob.glob(os.path.join(HERE, "tunes", "*.txt")))]
    tunes.sort(key=lambda t: t.number)
    nums = [t.number for t in tunes]
    if nums != list(range(1, len(nums) + 1)):
        raise notation.NotationError(HERE, 0, 0, "tune numbers are not 1..N: %s" % nums)
    bnums = sorted(t.beeper[0] for t in tunes if t.beeper)
    if bnums != list(range(1, len(bnums) + 1)):
        raise notation.NotationError(HERE, 0, 0, "beeper tune numbers are not 1..N: %s" % bnums)
    return tunes


def build():
    """Returns {relative path: bytes} of every file this generator owns."""
    tunes = read_tunes()
    adlib = image.build_adlib([sequence.adlib_tune(t) for t in tunes])
    beeper_tunes = sorted((t for t in tunes if t.beeper), key=lambda t: t.beeper[0])
    beeper = image.build_beeper([sequence.beeper_tune(t) for t in beeper_tunes])
    files = {os.path.join(AUDIO, "adlib.dat"): adlib, os.path.join(AUDIO, "beeper.dat"): beeper}
    for name, data in sfx.all_sounds().items():
        files[os.path.join(AUDIO, name)] = data
    problems = image.check_image(adlib, True) + image.check_image(beeper, False)
    return files, problems, tunes


def write_atomic(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
        f.flush()
        os.fsync(f.fileno())
    os.replace(tmp, path)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--check", action="store_true")
    ap.add_argument("--list", type=int, metavar="N")
    ap.add_argument("--preview", nargs=2, metavar=("N", "OUT"))
    ap.add_argument("--seconds", type=float, default=None)
    ap.add_argument("--beeper", action="store_true")
    ap.add_argument("--report", action="store_true")
    ap.add_argument("--verify", action="store_true")
    ap.add_argument("--rolls", metavar="DIR")
    ap.add_argument("--out", default=os.path.join(ROOT, "data"))
    args = ap.parse_args()

    try:
        files, problems, tunes = build()
    except (notation.NotationError, ValueError) as e:
        print(e)
        return 1
    if problems:
        for p in problems:
            print(p)
        return 1

    if args.verify:
        import verify
        return verify.run(files[os.path.join(AUDIO, "adlib.dat")], files[os.path.join(AUDIO, "beeper.dat")], tunes)

    if args.list is not None or args.preview or args.report or args.rolls:
        import review
        adlib = files[os.path.join(AUDIO, "adlib.dat")]
        beeper = files[os.path.join(AUDIO, "beeper.dat")]
        if args.list is not None:
            return review.list_tune(adlib, beeper, tunes, args.list, args.beeper)
        if args.preview:
            return review.preview(adlib, beeper, tunes, int(args.preview[0]), args.preview[1],
                                  args.seconds, args.beeper)
        if args.report:
            return review.report(adlib, beeper, tunes)
        return review.rolls(adlib, beeper, tunes, args.rolls)

    if args.check:
        bad = []
        for rel, data in sorted(files.items()):
            path = os.path.join(args.out, rel)
            if not os.path.exists(path):
                bad.append("missing in data: " + rel)
            elif open(path, "rb").read() != data:
                bad.append("differs: " + rel)
        for b in bad:
            print(b)
        print("%d files checked, %d differ" % (len(files), len(bad)))
        return 1 if bad else 0

    for rel, data in sorted(files.items()):
        write_atomic(os.path.join(args.out, rel), data)
    print("wrote %d files into %s (adlib.dat %d bytes, beeper.dat %d bytes, %d tunes)" % (
        len(files), args.out, len(files[os.path.join(AUDIO, "adlib.dat")]),
        len(files[os.path.join(AUDIO, "beeper.dat")]), len(tunes)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
