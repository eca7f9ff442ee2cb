#!/usr/bin/env python3
"""Writes the seed corpus of fuzz_gfx_pictures: small documents with tiny 8-bit palette PNGs,
including rectangles that reach past their pictures. Standard library only."""
import pathlib
import struct
import zlib

OUT = pathlib.Path(__file__).resolve().parent / "corpus" / "fuzz_gfx_pictures"


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


def palette_png(width, height, value):
    rows = b"".join(b"\0" + bytes(value(x, y) for x in range(width)) for y in range(height))
    plte = b"".join(bytes((i * 8, i * 8, i * 8)) for i in range(32))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 3, 0, 0, 0))
            + chunk(b"PLTE", plte) + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def frame(x, y, w, h, xoff=0):
    return ('{"x":%d,"y":%d,"w":%d,"h":%d,"ox":1,"oy":2,"source":{"xoff":%d,"yoff":3}}'
            % (x, y, w, h, xoff))


def seed(name, mode, document, picture):
    data = mode + document.encode() + (b"\0" + picture if picture is not None else b"")
    (OUT / (name + ".bin")).write_bytes(data)


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    small = palette_png(8, 4, lambda x, y: (x * 5 + y) % 32)
    seed("sprite_valid", b"s", '{"frames":[%s,%s]}' % (frame(0, 0, 4, 4), frame(4, 0, 4, 4, 260)), small)
    seed("sprite_past_picture", b"s",
         '{"frames":[%s,%s,%s]}' % (frame(6, 2, 10, 10), frame(-3, -3, 5, 5), frame(0, 0, 99999, 2)), small)
    seed("sprite_missing_key", b"s", '{"frames":[{"x":0}]}', small)
    seed("sprite_no_picture", b"s", '{"frames":[]}', None)
    seed("sheet_font_too_small", b"h", '{"item_w":8,"item_h":8,"columns":16,"count":59}',
         palette_png(16, 8, lambda x, y: 15 if x % 8 == 0 else 1))
    seed("sheet_bad_geometry", b"h", '{"item_w":0,"item_h":8}', small)
    seed("lifts_past_picture", b"l",
         '{"types":[{"x":0,"y":0,"w":48,"h":70},{"x":-2,"y":3,"w":8,"h":8}]}', small)
    seed("lifts_string_width", b"l", '{"types":[{"x":0,"y":0,"w":"8","h":8}]}', small)
    # The numbers at and past the ends of what the loaders take, for the mutator to start from.
    seed("sheet_huge_items", b"h", '{"item_w":1073741824,"item_h":1073741824,"columns":3,"count":59}',
         small)
    seed("sheet_many_columns", b"h", '{"item_w":320,"item_h":200,"columns":4096,"count":16777216}',
         small)
    seed("sprite_extreme_numbers", b"s",
         '{"frames":[%s,%s,%s]}' % (
             '{"x":4096,"y":4096,"w":320,"h":200,"ox":-4096,"oy":4096,"source":{"xoff":255,"yoff":255}}',
             '{"x":2147483647,"y":-2147483648,"w":4,"h":4,"ox":-2147483648,"oy":2147483647,'
             '"source":{"xoff":0,"yoff":0}}',
             '{"x":1e300,"y":0,"w":4,"h":4,"ox":-1e300,"oy":0,"source":{"xoff":0,"yoff":0}}'), small)


if __name__ == "__main__":
    main()
