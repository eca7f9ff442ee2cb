#!/usr/bin/env python3
"""Writes the seed corpus of fuzz_driver_images: sound-driver images holding the tables and tunes
of both drivers (their fixed offsets do not overlap), one reaching the end of the 64 KiB segment,
and a few refused ones. Standard library only."""
import math
import pathlib
import struct

OUT = pathlib.Path(__file__).resolve().parent / "corpus" / "fuzz_driver_images"
SIGNATURE = b"Sonoglyphics Generation 2"


def delay(n):
    if n < 0x80:
        return bytes([n])
    if n < 0x4000:
        return bytes([0x80 | n >> 7, n & 0x7F])
    return bytes([0x80 | n >> 14, 0x80 | (n >> 7) & 0x7F, n & 0x7F])


def tune_area(base, tunes):
    """tunes: list of (tempo1, tempo2, [sequence bytes]); returns bytes to place at base."""
    table = bytearray([len(tunes)]) + struct.pack("<H", 3)
    headers = bytearray()
    cursor = 3 + 2 * len(tunes)
    for t1, t2, channels in tunes:
        table += struct.pack("<H", cursor)
        header = bytearray([t1, t2, len(channels)])
        body = bytearray()
        start = cursor + 3 + 2 * len(channels)
        for seq in channels:
            header += struct.pack("<H", start + len(body))
            body += seq
        headers += header + body
        cursor += len(header) + len(body)
    return bytes(table + headers)


def image(size, adlib_tunes, beeper_tunes):
    img = bytearray(max(size, 0x3000))
    img[10:35] = SIGNATURE
    # PC speaker: divisors for keys 24..119, idle sequence, tune and instrument bases.
    for k in range(24, 120):
        struct.pack_into("<H", img, 0x05AB + 2 * (k - 24), round(1193182 / (440 * 2 ** ((k - 69) / 12))))
    img[0x066B:0x0670] = b"\xff" + delay(0x1FFFFF) + b"\x9a"
    struct.pack_into("<HH", img, 0x06EE, 0x0800, 0)
    struct.pack_into("<H", img, 0x06F2, 0x0700)
    for n in range(4):
        img[0x0700 + 16 * n + 8] = 12 * (n % 2)
        img[0x0700 + 16 * n + 9] = 2 + n
    area = tune_area(0x0800, beeper_tunes)
    img[0x0800:0x0800 + len(area)] = area
    # AdLib: block, frequency, operator and level tables, shadow, idle sequence, variables.
    for s in range(101):
        img[0x0856 + s] = max(0, min(7, s // 12 - 1)) << 2
    for i in range(768):
        struct.pack_into("<H", img, 0x08BB + 2 * i, round(440 * 2 ** ((i / 64 - 9) / 12) * 65536 / 49715.909))
    img[0x0EBB:0x0EBB + 18] = bytes([0, 3, 1, 4, 2, 5, 8, 11, 9, 12, 10, 13, 16, 19, 17, 20, 18, 21])
    for level in range(129):
        img[0x0F4F + level] = max(0, 63 - level // 2)
    img[0x0FD0:0x10D0] = b"\xff" * 256
    img[0x10D0:0x10D5] = b"\xff" + delay(0x1FFFFF) + b"\x9a"
    struct.pack_into("<HH", img, 0x10D7, 16976, 0x00FF)
    struct.pack_into("<HH", img, 0x1270, 0x2000, 0)
    struct.pack_into("<H", img, 0x1274, 0x1400)
    img[0x1400 + 36] = 3  # drum map: note 36 plays instrument 3
    for n in range(4):
        rec = bytes([0xF2, 0xF3, 0x24, 0x35, 0x21, 0x21, 0, 0, 24 + 12 * (n == 3), n % 2, 0x30, 0x7F, 0x21, 0, 0, 0])
        img[0x1480 + 16 * n:0x1490 + 16 * n] = rec
    area = tune_area(0x2000, adlib_tunes)
    img[0x2000:0x2000 + len(area)] = area
    return bytes(img[:size])


ADLIB = [
    (96, 33, [
        b"\x00\x80\x00\x92\x00\x00\x9c\x00" + bytes([60, 100]) + delay(4) + b"\x95\x50\x02\x90\x3c\x01"
        + b"\x96\x40\x00" + bytes([64, 90]) + delay(200) + b"\x99\x00\x98\x00",
        b"\x00\x81\x00\x92\x01\x00\x97\x01\x00" + bytes([36, 127]) + delay(3) + bytes([36, 60]) + b"\x03\x91",
        b"\x00\x82\x00\x92\x02\x00\x93\x40\x00\x94\x00\x9b\x07\x00" + bytes([72, 80]) + b"\x05\x9a\x00",
    ]),
    (10, 200, [b"\x00\x83\x00\x92\x03\x00" + bytes([50, 127]) + delay(0x3FFF) + b"\x9d"]),
]
BEEPER = [
    (96, 33, [
        b"\x00\x92\x00\x00\x9c\x00" + bytes([69, 0]) + delay(2) + b"\x90\x45\x01\x98\x00",
        b"\x00\x92\x01\x00" + bytes([57, 0]) + b"\x03\x97\x01\x00\x9d\x01\x02\x00\x99\x02\x91",
        b"\x00\x92\x02\x00\x93\x10\x00" + bytes([81, 0]) + b"\x04\x9a\x00",
        b"\x00\xfe",
    ]),
]


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    (OUT / "both_drivers.bin").write_bytes(image(0x3000, ADLIB, BEEPER))
    (OUT / "smallest_adlib.bin").write_bytes(image(4726, [], BEEPER))
    full = bytearray(image(65536, ADLIB, BEEPER))
    # Tune 2 of the AdLib image plays from 0xFFFC on, across the end of the segment.
    hdr = 0x2000 + struct.unpack_from("<H", full, 0x2000 + 3 + 2)[0]
    struct.pack_into("<H", full, hdr + 3, (0xFFFC - 0x2000) & 0xFFFF)
    full[0xFFFC:] = b"\x00\x80\x00\x92"
    full[0:4] = b"\x00\x00" + bytes([60, 127])
    (OUT / "wraps_at_64k.bin").write_bytes(bytes(full))
    # A channel that never waits: a loop of zero delays.
    never = bytearray(image(0x3000, ADLIB, BEEPER))
    seq = 0x2000 + struct.unpack_from("<H", never, 0x2000 + struct.unpack_from("<H", never, 0x2003)[0] + 3)[0]
    never[seq:seq + 6] = b"\x00\x9c\x00\xff\x00\x98"
    never[seq + 6] = 0
    (OUT / "never_waits.bin").write_bytes(bytes(never))
    (OUT / "not_an_image.bin").write_bytes(b"MZ" + bytes(range(200)))
    (OUT / "too_short.bin").write_bytes(image(1779, [], BEEPER))


if __name__ == "__main__":
    main()
