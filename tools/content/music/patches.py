"""The instruments of both images: OPL2 patches (sine waves only: the driver never enables the
chip's waveform select), the drum map, and the beeper's transpose / note-length records.

An operator is given as (attack, decay, sustain level, release, multiple, flags, level) where flags
is a string of "t" (tremolo), "v" (vibrato), "s" (sustained: held until key off), "k" (key scale
rate). Rates are 0..15 (15 fastest); sustain level 0..15 (0 loudest). The modulator's level is
given as OPL attenuation (0 = deepest modulation); the carrier's as the driver's 0..127 level.
"""
import chip

_LEVELS = chip.level_table()
HEADROOM = 0.78


def _level_for_attenuation(att):
    """The driver level whose table entry is closest to the wanted attenuation."""
    best = min(range(129), key=lambda lv: (abs(_LEVELS[lv] - att), -lv))
    return best


def _op(ar, dr, sl, rr, mult, flags):
    reg20 = (0x80 if "t" in flags else 0) | (0x40 if "v" in flags else 0) | \
            (0x20 if "s" in flags else 0) | (0x10 if "k" in flags else 0) | mult
    return (ar << 4) | dr, (sl << 4) | rr, reg20


def adlib_patch(mod, car, feedback=0, additive=False, key=24, ksl=(0, 0)):
    """16-byte record. mod/car: (ar, dr, sl, rr, mult, flags, level). key: transpose byte
    (24 = none) or, for a drum, the fixed key."""
    m60, m80, m20 = _op(*mod[:6])
    c60, c80, c20 = _op(*car[:6])
    # Nine channels at full level would clip the chip's summed output: every carrier (and an
    # additive modulator) is kept at HEADROOM of its written level.
    mod_level = int(mod[6] * HEADROOM) if additive else _level_for_attenuation(mod[6])
    rec = bytes([m60, c60, m80, c80, m20, c20, 0, 0, key, (feedback << 1) | (1 if additive else 0),
                 mod_level, int(car[6] * HEADROOM), (ksl[0] << 4) | ksl[1], 0, 0, 0])
    return rec


# name -> record. The order gives the instrument numbers.
ADLIB = [
    # melodic
    ("lead", adlib_patch((11, 3, 2, 5, 1, "sv", 24), (13, 2, 1, 6, 1, "sv", 127), feedback=5)),
    ("flute", adlib_patch((9, 2, 1, 5, 2, "sv", 36), (10, 2, 1, 6, 1, "sv", 127), feedback=3)),
    ("bass", adlib_patch((14, 4, 4, 7, 1, "s", 20), (14, 3, 3, 7, 1, "s", 127), feedback=4)),
    ("organ", adlib_patch((14, 1, 1, 6, 2, "s", 80), (14, 1, 1, 6, 1, "s", 110), additive=True)),
    ("pluck", adlib_patch((15, 5, 5, 5, 3, "", 30), (15, 3, 6, 5, 1, "", 127), feedback=2, ksl=(1, 0))),
    ("celesta", adlib_patch((15, 4, 6, 4, 7, "", 38), (15, 3, 7, 4, 2, "", 127), feedback=0, ksl=(1, 0))),
    ("brass", adlib_patch((9, 3, 1, 6, 1, "sv", 18), (12, 2, 1, 6, 1, "sv", 127), feedback=6)),
    ("strings", adlib_patch((5, 2, 1, 4, 1, "sv", 30), (5, 1, 1, 5, 1, "sv", 127), feedback=4)),
    # drums (fixed keys, played through the drum map)
    ("kick", adlib_patch((15, 7, 15, 8, 0, "", 14), (15, 6, 15, 8, 1, "", 127), feedback=5, key=31)),
    ("snare", adlib_patch((15, 7, 15, 7, 14, "", 2), (15, 7, 15, 7, 1, "", 122), feedback=7, key=55)),
    ("hat", adlib_patch((15, 9, 15, 9, 15, "", 4), (15, 9, 15, 9, 11, "", 100), feedback=7, key=86)),
    ("tom", adlib_patch((15, 6, 15, 7, 1, "", 20), (15, 5, 15, 6, 1, "", 127), feedback=3, key=45)),
    ("cymbal", adlib_patch((15, 3, 15, 4, 15, "", 2), (15, 3, 15, 4, 13, "", 96), feedback=7, key=78)),
]
ADLIB_INDEX = {name: i for i, (name, _) in enumerate(ADLIB)}

# Drum notes written in the notation, their note numbers in the drum map and their instrument.
DRUMS = {"k": (36, "kick"), "s": (38, "snare"), "h": (42, "hat"), "t": (45, "tom"), "c": (49, "cymbal")}
DRUM_INSTRUMENTS = {"kick", "snare", "hat", "tom", "cymbal"}


def drum_map():
    """128 bytes: note -> instrument. Notes that no drum uses point at the kick."""
    m = [ADLIB_INDEX["kick"]] * 128
    for note, inst in DRUMS.values():
        m[note] = ADLIB_INDEX[inst]
    return bytes(m)


def beeper_patch(transpose, length):
    rec = bytearray(16)
    rec[8] = transpose & 0xFF
    rec[9] = length
    return bytes(rec)


# Beeper records: byte 8 transpose (key = note + byte 8), byte 9 note length in ticks.
BEEPER = [
    ("lead", beeper_patch(0, 250)),
    ("lead_up", beeper_patch(12, 250)),
    ("bass", beeper_patch(24, 5)),
    ("bass_up", beeper_patch(36, 5)),
    ("arp", beeper_patch(12, 2)),
    ("arp_up", beeper_patch(24, 2)),
    ("tick", beeper_patch(0, 1)),
]
BEEPER_INDEX = {name: i for i, (name, _) in enumerate(BEEPER)}
