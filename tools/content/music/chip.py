"""The fixed tables of the two driver images, computed from the chips' own arithmetic.

Keys are semitone numbers with key 69 = A4 = 440 Hz (key 60 is middle C).

OPL2: a channel sounds at F-number * fsam / 2^(20 - block) Hz, fsam = 3579545 / 72 (the chip's
sample clock). The frequency table holds, for each of the 12 pitch classes and 64 fine steps
(1/64 semitone), the F-number in the block that the block table gives for that key. Octaves
(blocks) start at G, so that the driver's halving of the F-number for keys 0..6 puts those keys
into the block below block 0: every key from 0 to 100 then sounds at its true pitch.

PC speaker: the PIT runs at 1193182 Hz; channel 2 divides it by the divisor.
"""
import math

OPL_CLOCK = 3579545
FSAM = OPL_CLOCK / 72.0
PIT_CLOCK = 1193182

# The driver's key -> block byte table has room for keys 0..100 before the frequency table
# begins at 0x08BB; higher keys would read frequency-table bytes.
MAX_ADLIB_KEY = 100
# The beeper driver sends only 13 bits of the divisor (high byte & 0x1F), so keys whose divisor
# needs more (below D3) would sound far too high; its table covers keys 24..119.
MIN_BEEPER_KEY = 50
MAX_BEEPER_KEY = 119

# OPL2 operator offsets of channels 0..8 (first operator, second operator).
OPERATOR_OFFSETS = [(0, 3), (1, 4), (2, 5), (8, 11), (9, 12), (10, 13), (16, 19), (17, 20), (18, 21)]


def key_hz(key):
    return 440.0 * 2.0 ** ((key - 69) / 12.0)


def block_of_key(s):
    """Block for semitone index s: blocks start at G (key 7 + 12 b); keys 0..6 share block 0 and
    the driver halves their F-number."""
    if s < 19:
        return 0
    return (s - 7) // 12


def block_table():
    """101 bytes at 0x0856: the block already shifted into bits 2..4 of register 0xB0."""
    return bytes((block_of_key(s) << 2) for s in range(MAX_ADLIB_KEY + 1))


def frequency_table():
    """768 words at 0x08BB: F-number for pitch class c, fine step f, in the key's block.

    Entry c*64+f stands for the keys 12*o + c (+ f/64); the block of such a key is block_of_key,
    which is the same F-number in every octave from block 0 up (keys 7..18 form block 0)."""
    words = []
    for c in range(12):
        # the representative key of this pitch class inside block 0 (keys 7..18)
        key0 = c + 12 if c < 7 else c
        for f in range(64):
            hz = key_hz(key0 + f / 64.0)
            fnum = int(round(hz * (1 << 20) / FSAM))
            if fnum > 0x3FF:  # never for these blocks, but the driver's flag is there for it
                fnum = (fnum >> 1) | 0x8000
            words.append(fnum)
    return words


def level_table():
    """129 bytes at 0x0F4F: driver level 0..128 -> attenuation (0.75 dB steps, 6 bits).

    The driver's level is a product of linear factors (instrument level, velocity, channel and
    master volume), so it is taken as an amplitude: 128 is full, each halving is 6 dB."""
    out = [63]
    for level in range(1, 129):
        db = 20.0 * math.log10(128.0 / level)
        out.append(min(63, int(round(db / 0.75))))
    return bytes(out)


def pit_table():
    """96 words at 0x05AB: PIT divisor for keys 24..119."""
    return [min(0xFFFF, int(round(PIT_CLOCK / key_hz(k)))) for k in range(24, 120)]


def adlib_frequency(key, bend=0x40, bend_range=2, freq=None, blocks=None):
    """The driver's own computation (for checks and the reference player): key -> (A0, B0 bits)."""
    freq = freq if freq is not None else frequency_table()
    blocks = blocks if blocks is not None else block_table()
    u = (key * 64) & 0xFFFF
    if bend >= 0x40:
        u = (u + (bend - 0x40) * bend_range) & 0xFFFF
    else:
        u = (u - (0x40 - bend) * bend_range) & 0xFFFF
    i = u % 768
    s = (u >> 6) & 0xFF
    w = freq[i]
    blk = blocks[s] if s < len(blocks) else None
    if blk is None:
        raise ValueError("key %d out of the block table" % s)
    if w & 0x8000:
        w &= 0x1FFF
        blk = (blk + 4) & 0xFF
    if s < 7:
        w >>= 1
    return (blk * 256 + (w & 0x1FFF)) & 0xFFFF


def opl_hz(f):
    fnum = f & 0x3FF
    block = (f >> 10) & 7
    return fnum * FSAM / (1 << (20 - block))
