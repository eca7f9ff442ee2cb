"""Builds the two sound-driver images and checks them the way the driver models will read them.

Layout (offsets in the driver's segment; the fixed ones are the drivers' own, see FORMAT.md):
the entry stub and the signature at 10, the fixed tables and variables, then the tune area and
the instrument area after the last fixed variable.
"""
import struct

import chip
import patches

SIGNATURE = b"Sonoglyphics Generation 2"
IDLE = bytes([0xFF, 0xFF, 0xFF, 0x7F, 0x9A])  # event 0xFF, delay 0x1FFFFF, command 0x9A
ENTRY = bytes([0xEB, 0x22]) + bytes([0x90] * 8)  # jmp over the signature

A = dict(min_size=4726, block=0x0856, freq=0x08BB, ops=0x0EBB, level=0x0F4F, shadow=0x0FD0,
         idle=0x10D0, divisor=0x10D7, master=0x10D9, count=0x10DB, requested=0x10DD,
         current=0x10DE, stop=0x10DF, t1=0x10E1, t2=0x10E2, inc=0x10E4, acc=0x10E8,
         last_semitone=0x10EC, records=0x10ED, record_size=22, channels=16, tunes=0x1270,
         instruments=0x1274, area=0x1280)
B = dict(min_size=1780, pit=0x05AB, idle=0x066B, divisor=0x0670, requested=0x0674, current=0x0675,
         stop=0x0676, t1=0x0678, t2=0x0679, inc=0x067B, acc=0x067F, last_divisor=0x068B,
         round_robin=0x068D, records=0x0696, record_size=18, channels=4, tunes=0x06EE,
         instruments=0x06F2, area=0x0700)

DEFAULT_DIVISOR = 16976


def _tune_area(base, tunes):
    """tunes: list of (t1, t2, [sequence bytes]). Returns the area bytes (addresses from base)."""
    n = len(tunes)
    area = bytearray([n]) + struct.pack("<H", 3)
    area += bytes(2 * n)
    for i, (t1, t2, seqs) in enumerate(tunes):
        hdr_off = len(area)
        struct.pack_into("<H", area, 3 + 2 * i, hdr_off)
        area += bytes([t1, t2, len(seqs)]) + bytes(2 * len(seqs))
        for j, s in enumerate(seqs):
            struct.pack_into("<H", area, hdr_off + 3 + 2 * j, len(area))
            area += s
    return bytes(area)


def build_adlib(tunes):
    img = bytearray(A["area"])
    img[0:10] = ENTRY
    img[10:35] = SIGNATURE
    img[A["block"]:A["block"] + 101] = chip.block_table()
    for i, w in enumerate(chip.frequency_table()):
        struct.pack_into("<H", img, A["freq"] + 2 * i, w)
    for c, (o1, o2) in enumerate(chip.OPERATOR_OFFSETS):
        img[A["ops"] + 2 * c] = o1
        img[A["ops"] + 2 * c + 1] = o2
    img[A["level"]:A["level"] + 129] = chip.level_table()
    img[A["shadow"]:A["shadow"] + 256] = bytes([0xFF] * 256)
    img[A["idle"]:A["idle"] + 5] = IDLE
    struct.pack_into("<H", img, A["divisor"], DEFAULT_DIVISOR)
    struct.pack_into("<H", img, A["master"], 0x00FF)
    # no tune: count 0, tempo factors 0, increment 0, accumulator 0
    area = _tune_area(A["area"], tunes)
    inst_base = A["area"] + len(area)
    for slot in range(A["channels"]):
        off = A["records"] + slot * A["record_size"]
        opl = slot % 9
        rec = struct.pack("<HiHBBBBBBHBBBBBB", A["idle"], 0, A["idle"], opl, 0, 0, 0,
                          chip.OPERATOR_OFFSETS[opl][0], chip.OPERATOR_OFFSETS[opl][1],
                          inst_base + 0x80, 0xFF, 0x7F, 0, 0, 2, 0x40)
        img[off:off + A["record_size"]] = rec
    struct.pack_into("<H", img, A["tunes"], A["area"])
    struct.pack_into("<H", img, A["instruments"], inst_base)
    img += area
    img += patches.drum_map()
    for _, rec in patches.ADLIB:
        img += rec
    return bytes(img)


def build_beeper(tunes):
    img = bytearray(B["area"])
    img[0:10] = ENTRY
    img[10:35] = SIGNATURE
    for i, w in enumerate(chip.pit_table()):
        struct.pack_into("<H", img, B["pit"] + 2 * i, w)
    img[B["idle"]:B["idle"] + 5] = IDLE
    struct.pack_into("<H", img, B["divisor"], DEFAULT_DIVISOR)
    area = _tune_area(B["area"], tunes)
    inst_base = B["area"] + len(area)
    for slot in range(B["channels"]):
        off = B["records"] + slot * B["record_size"]
        rec = struct.pack("<HiHBBBBHBHB", B["idle"], 0, B["idle"], 0, 0, 0, 0, inst_base, 0, 0, 0)
        img[off:off + B["record_size"]] = rec
    struct.pack_into("<H", img, B["tunes"], B["area"])
    struct.pack_into("<H", img, B["instruments"], inst_base)
    img += area
    for _, rec in patches.BEEPER:
        img += rec
    return bytes(img)


# ------------------------------------------------------------------------------------- checks

def decode_delay(mem, pos):
    """The drivers' delay decoding; returns (delay, next position)."""
    b0 = mem[pos & 0xFFFF]
    pos += 1
    if b0 < 0x80:
        return b0, pos
    lo, hi = (b0 & 0x7F) * 128, 0
    for k in range(4):
        b = mem[pos & 0xFFFF]
        pos += 1
        if b < 0x80:
            return (hi * 65536 + lo + b) & 0xFFFFFFFF, pos
        if k == 3:
            return 0xFFFFFFFF, pos
        s = lo + (b & 0x7F)
        hi = (hi + (s >> 9)) & 0xFFFF
        lo = (s * 128) % 65536
    raise AssertionError


def _w(img, off):
    return struct.unpack_from("<H", img, off)[0]


def check_image(img, adlib):
    """Every check the driver loader makes, plus the invariants the music relies on.
    Returns a list of problems (empty when the image is good)."""
    L = A if adlib else B
    name = "adlib" if adlib else "beeper"
    p = []
    if not L["min_size"] <= len(img) <= 65536:
        return ["%s: size %d outside %d..65536" % (name, len(img), L["min_size"])]
    if img[10:35] != SIGNATURE:
        return ["%s: signature at offset 10 is not %r" % (name, SIGNATURE.decode())]
    mem = bytes(img) + bytes(65536 - len(img))
    if mem[L["idle"]:L["idle"] + 5] != IDLE:
        p.append("%s: idle sequence differs" % name)
    if _w(mem, L["divisor"]) <= 1092:
        p.append("%s: timer divisor %d too small" % (name, _w(mem, L["divisor"])))
    for k in ("requested", "current", "stop"):
        if mem[L[k]]:
            p.append("%s: %s is not 0 in the image" % (name, k))
    if adlib:
        if mem[A["block"]:A["block"] + 101] != chip.block_table():
            p.append("adlib: block table differs from the computed one")
        freq = [_w(mem, A["freq"] + 2 * i) for i in range(768)]
        if freq != chip.frequency_table():
            p.append("adlib: frequency table differs from the computed one")
        for c, (o1, o2) in enumerate(chip.OPERATOR_OFFSETS):
            if (mem[A["ops"] + 2 * c], mem[A["ops"] + 2 * c + 1]) != (o1, o2):
                p.append("adlib: operator offsets of channel %d differ" % c)
        if mem[A["level"]:A["level"] + 129] != chip.level_table():
            p.append("adlib: level table differs from the computed one")
        if mem[A["shadow"]:A["shadow"] + 256] != bytes([0xFF] * 256):
            p.append("adlib: register shadow is not all 0xFF")
        if _w(mem, A["master"]) != 0x00FF:
            p.append("adlib: master volume is not 0x00FF")
        if _w(mem, A["count"]) != 0:
            p.append("adlib: channel count is not 0")
    else:
        pit = [_w(mem, B["pit"] + 2 * i) for i in range(96)]
        if pit != chip.pit_table():
            p.append("beeper: PIT divisor table differs from the computed one")
    for slot in range(L["channels"]):
        off = L["records"] + slot * L["record_size"]
        if mem[off + 0x0A]:
            p.append("%s: channel record %d is active" % (name, slot))
    T = _w(mem, L["tunes"])
    I = _w(mem, L["instruments"])
    if not L["min_size"] <= T < len(img) or not L["min_size"] <= I < len(img):
        p.append("%s: tune area 0x%04X or instrument area 0x%04X outside the image" % (name, T, I))
        return p
    n_inst = (len(img) - I - (0x80 if adlib else 0)) // 16
    if adlib:
        for note in range(128):
            if mem[I + note] >= n_inst:
                p.append("adlib: drum map note %d names instrument %d of %d" % (note, mem[I + note], n_inst))
    insts = []
    for i in range(n_inst):
        rec = mem[I + (0x80 if adlib else 0) + 16 * i:][:16]
        insts.append(rec)
        if adlib:
            if 0xFF in rec[0:10]:
                p.append("adlib: instrument %d has a register byte 0xFF (the shadow would swallow it)" % i)
            if rec[10] > 128 or rec[11] > 127:
                p.append("adlib: instrument %d level above the level table" % i)
            if rec[12] & 0x33 != rec[12] or (rec[12] & 0x03) == 3 or (rec[12] & 0x30) == 0x30:
                p.append("adlib: instrument %d key-scale byte 0x%02X" % (i, rec[12]))
    N = mem[T]
    P = _w(mem, T + 1)
    if N == 0 or P == 0:
        p.append("%s: no tunes" % name)
        return p
    for n in range(1, N + 1):
        H = (T + _w(mem, (T + P + 2 * (n - 1)) & 0xFFFF)) & 0xFFFF
        if not T <= H < len(img):
            p.append("%s: tune %d header outside the image" % (name, n))
            continue
        t1, t2, K = mem[H], mem[H + 1], mem[H + 2]
        if not t1 or not t2:
            p.append("%s: tune %d has a tempo factor 0" % (name, n))
        if not 1 <= K <= (16 if adlib else 4):
            p.append("%s: tune %d has %d channels" % (name, n, K))
        for j in range(K):
            S = (T + _w(mem, H + 3 + 2 * j)) & 0xFFFF
            found = _check_sequence(mem, len(img), S, adlib, I, insts)
            p += ["%s: tune %d channel %d: %s" % (name, n, j, m) for m in sorted(set(found))]
    return p


def _check_sequence(mem, size, S, adlib, I, insts):
    probs = []
    pos = S
    if not S < size:
        return ["sequence outside the image"]
    _, pos = decode_delay(mem, pos)
    inst = None
    drum = 0
    loop_seen = True  # the start is a loop point
    vol = 0x7F
    for _ in range(200000):
        if pos >= size:
            return probs + ["runs off the end of the image"]
        b = mem[pos]
        pos += 1
        if b < 0x80:
            v = mem[pos]
            pos += 1
            if inst is None:
                probs.append("note before an instrument")
            elif adlib:
                if drum:
                    k = mem[I + b]
                    key = insts[k & 0x7F][8]
                else:
                    key = (b + insts[inst][8] - 24) & 0xFF
                if not 12 <= key <= chip.MAX_ADLIB_KEY - 2:
                    probs.append("key %d out of range" % key)
                if v > 127 or vol > 127:
                    probs.append("velocity or volume above 127")
            else:
                key = (b + insts[inst][8]) & 0xFF
                if not chip.MIN_BEEPER_KEY <= key <= chip.MAX_BEEPER_KEY:
                    probs.append("key %d out of range" % key)
        elif b == 0xFF or 0x80 <= b <= 0x8F:
            if adlib and 0x89 <= b <= 0x8F:
                probs.append("OPL channel %d" % (b & 15))
        elif b == 0x91 or (b >= 0x9E if not adlib else b >= 0x9D):
            return probs
        elif b == 0x98:
            return probs if loop_seen else probs + ["loop without a loop point"]
        elif b == 0x9A:
            return probs
        elif b in (0x90, 0x93, 0x9B) or (adlib and b in (0x95, 0x96, 0x97)) or (not adlib and b == 0x97):
            arg = mem[pos]
            pos += 1
            if b == 0x93 and not arg:
                probs.append("tempo 0")
            if adlib and b == 0x96:
                vol = arg
            if adlib and b == 0x97:
                drum = arg
        elif b == 0x92:
            arg = mem[pos]
            pos += 1
            if arg >= len(insts):
                probs.append("instrument %d of %d" % (arg, len(insts)))
            else:
                inst = arg
                vol = 0x7F
        elif b == 0x9D:
            pos += 2
        elif b == 0x9C:
            loop_seen = True
        _, pos = decode_delay(mem, pos)
    return probs + ["no end"]
