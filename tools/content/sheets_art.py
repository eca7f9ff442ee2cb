"""Sheets (objects, font, logo) and the panel picture."""
import os

import numpy as np

import pix
from pix import T, canvas, put, rect, hline, vline, line
import palette
import names
import wobbert
from decor import E, R, L, P, S, blob, box, flame, gear, star4, books

n, W, s, b, g, r, o, y, d, G, t_, a, p, m, k, x = range(16)


# ------------------------------------------------------------------------------------- font
def glyph_cells():
    """59 glyphs for codes 32 to 90: 8 x 8 cells."""
    letters = pix.load_template_file("font_glyphs.txt")
    bubble = pix.load_template_file("bubble.txt")
    tail_l = bubble["tail_left"]
    tail_r = pix.mirror(tail_l)
    pieces = {
        '"': bubble["top_left"], "*": bubble["top"], "#": bubble["top_right"], "-": bubble["left"],
        "/": bubble["right"], "$": bubble["bottom_left"], "+": bubble["bottom"], "%": bubble["bottom_right"],
        "&": tail_l[:, :8], "'": tail_l[:, 8:], "=": tail_r[:, :8], "<": tail_r[:, 8:],
    }
    cells = []
    for code in range(32, 91):
        ch = chr(code)
        cell = canvas(8, 8, 1)
        if ch in pieces:
            cell = pieces[ch].copy()
        elif ch in letters:
            cell[1:8, 1:7] = letters[ch]
        elif ch != " ":
            raise ValueError("no glyph for %r" % ch)
        cells.append(cell)
    return cells


def font_sheet():
    cells = glyph_cells()
    img = canvas(128, 32, 1)
    for i, c in enumerate(cells):
        img[(i // 16) * 8:(i // 16) * 8 + 8, (i % 16) * 8:(i % 16) * 8 + 8] = c
    return img


# ---------------------------------------------------------------------------------- objects
OBJ = {}


def obj(name):
    def reg(f):
        OBJ[name] = f
        return f
    return reg


def key(i, c, light, dark):
    E(i, 1, 4, 8, 8, x)
    E(i, 2, 5, 6, 6, c)
    E(i, 4, 7, 2, 2, x)
    put(i, 3, 6, light)
    R(i, 8, 7, 7, 3, x)
    hline(i, 8, 14, 8, c)
    R(i, 11, 10, 2, 3, x)
    R(i, 13, 10, 2, 2, x)
    put(i, 11, 10, c)
    put(i, 13, 10, c)
    hline(i, 8, 14, 9, dark)


@obj("shades")
def _(i):
    # black lenses in a silver rim, so they read on a dark inventory slot too
    S(i, 0, 4, "ss............ss", "s..............s", "ssssssssssssssss", "sxxxxxxssxxxxxxs", "sxWxxxxssxWxxxxs",
      "sxxWxxxssxxWxxxs", ".sxxxxs..sxxxxs.", "..ssss....ssss..")


@obj("key_gold")
def _(i):
    key(i, y, W, o)


@obj("key_iron")
def _(i):
    key(i, g, W, d)


@obj("key_red")
def _(i):
    key(i, r, p, m)


@obj("bat")
def _(i):
    pix.thick_line(i, 2, 14, 12, 3, x, 3)
    pix.thick_line(i, 3, 14, 12, 4, o, 2)
    L(i, 4, 12, 12, 3, a)
    R(i, 1, 13, 3, 2, x)


@obj("lantern")
def _(i):
    E(i, 5, 0, 6, 4, x)
    E(i, 6, 1, 4, 2, T)
    box(i, 3, 3, 10, 12, y, W, a)
    R(i, 3, 3, 10, 2, d)
    R(i, 3, 13, 10, 2, d)
    flame(i, 8, 11, 4)


@obj("candle")
def _(i):
    R(i, 6, 6, 4, 9, W)
    vline(i, 9, 6, 14, s)
    vline(i, 5, 6, 14, x)
    vline(i, 10, 6, 14, x)
    R(i, 3, 14, 10, 2, y)
    hline(i, 3, 12, 15, o)
    flame(i, 8, 5, 4)


@obj("matches")
def _(i):
    box(i, 2, 6, 12, 8, r, p, m)
    R(i, 4, 8, 8, 4, y)
    for xx in (5, 8, 11):
        vline(i, xx, 2, 6, a)
        put(i, xx, 1, r)


@obj("rope")
def _(i):
    for rr in (12, 9, 6):
        mk = pix.ellipse_mask(16, 16, 8 - rr // 2, 8 - rr // 2 + 1, rr, rr - 2)
        inner = pix.ellipse_mask(16, 16, 8 - rr // 2 + 1, 8 - rr // 2 + 2, rr - 2, rr - 4)
        i[mk & ~inner] = a
    L(i, 12, 9, 15, 14, a)
    P(i, [(4, 5), (7, 3), (10, 6)], o)


def bucket(i, water):
    # a pail: handle arc, lit rim, tapering body with two hoops
    E(i, 3, 1, 10, 10, x)
    E(i, 4, 2, 8, 8, T)
    R(i, 3, 6, 10, 5, T)
    for j in range(8):
        x0, x1 = 2 + j // 3, 13 - j // 3
        hline(i, x0, x1, 7 + j, g)
        put(i, x0, 7 + j, x)
        put(i, x1, 7 + j, x)
        put(i, x0 + 1, 7 + j, s)
        put(i, x1 - 1, 7 + j, d)
    hline(i, 5, 10, 15, x)
    hline(i, 2, 13, 6, x)
    hline(i, 3, 12, 7, b if water else n)
    if water:
        hline(i, 4, 9, 7, k)
    hline(i, 3, 12, 10, d)
    hline(i, 4, 11, 13, d)


@obj("bucket")
def _(i):
    bucket(i, False)


@obj("bucket_water")
def _(i):
    bucket(i, True)


@obj("apple")
def _(i):
    blob(i, 2, 4, 12, 11, r, p, m)
    P(i, [(8, 2), (8, 3), (7, 4)], o)
    E(i, 9, 1, 5, 3, G)


@obj("bone")
def _(i):
    pix.thick_line(i, 4, 11, 11, 4, W, 3)
    for cx_, cy_ in ((2, 10), (4, 12), (10, 2), (12, 4)):
        E(i, cx_, cy_, 4, 4, W)
    pix.outline_opaque(i, x)
    L(i, 5, 12, 12, 5, s)


@obj("cheese")
def _(i):
    for j in range(8):
        hline(i, 2, 2 + j + 5, 5 + j, y)
    R(i, 2, 12, 13, 2, o)
    P(i, [(4, 9), (5, 9), (9, 11), (6, 12)], o)
    pix.outline_opaque(i, x)


@obj("bread")
def _(i):
    # the baker's window basket: long loaves standing up out of wicker, unlike the round pie
    for x0, top in ((3, 1), (7, 3), (10, 0)):
        R(i, x0, top, 3, 10 - top, y)
        vline(i, x0, top, 9, a)
        vline(i, x0 + 2, top + 1, 9, o)
        for yy in range(top + 2, 9, 3):
            put(i, x0 + 1, yy, o)
    R(i, 1, 9, 14, 6, o)
    for yy in (10, 12, 14):
        for xx in range(1 + (yy // 2) % 2, 15, 2):
            put(i, xx, yy, d)
    hline(i, 1, 14, 9, y)
    pix.outline_opaque(i, x)


@obj("fish")
def _(i):
    blob(i, 3, 5, 10, 7, k, W, b)
    S(i, 12, 4, ".xx", "xkx", "xkx", "xkx", ".xx")
    R(i, 13, 5, 2, 5, k)
    R(i, 5, 7, 2, 2, x)
    put(i, 5, 7, W)


@obj("mushroom")
def _(i):
    R(i, 6, 9, 4, 6, W)
    vline(i, 9, 9, 14, s)
    blob(i, 1, 2, 14, 9, r, p, m)
    P(i, [(4, 4), (5, 4), (9, 3), (11, 6), (6, 7)], W)
    pix.outline_opaque(i, x)


@obj("flower")
def _(i):
    vline(i, 8, 8, 15, G)
    E(i, 9, 11, 4, 2, G)
    for dx, dy in ((0, -3), (3, 0), (0, 3), (-3, 0)):
        E(i, 6 + dx, 3 + dy, 5, 5, m)
    E(i, 6, 3, 5, 5, y)
    pix.outline_opaque(i, x)


@obj("feather")
def _(i):
    L(i, 3, 14, 13, 1, s)
    for j in range(3, 13):
        L(i, 3 + (j * 10) // 13, 14 - j, 8 + (j * 10) // 13, 13 - j, W)
    L(i, 3, 14, 13, 1, g)
    pix.outline_opaque(i, x)


@obj("coin")
def _(i):
    blob(i, 2, 2, 12, 12, y, W, o)
    E(i, 5, 5, 6, 6, o)
    E(i, 6, 6, 4, 4, y)


def gem(i, c, light, dark):
    S(i, 3, 3, "..xxxxxx..", ".xLLccccx.", "xLccccccdx", "xxxxxxxxxx", ".xccccdx..".replace("..", "x.")[:10],
      "..xccdx...", "...xcx....", "....x.....")
    for yy in range(16):
        for xx in range(16):
            v = i[yy, xx]
    i[i == 200] = c


@obj("gem_red")
def _(i):
    gemshape(i, r, p, m)


@obj("gem_blue")
def _(i):
    gemshape(i, k, W, b)


def gemshape(i, c, light, dark):
    rows = ["...xxxxxx...", "..xLcccccx..", ".xLccccccdx.", "xxxxxxxxxxxx", ".xccccccddx.", "..xccccddx..",
            "...xccddx...", "....xcdx....", ".....xx....."]
    stamp_map = {"x": x, "L": light, "c": c, "d": dark}
    for j, row in enumerate(rows):
        for q, ch in enumerate(row):
            if ch in stamp_map:
                put(i, 2 + q, 3 + j, stamp_map[ch])


@obj("crown")
def _(i):
    S(i, 1, 3, "x.....xx.....x", "xx...xyyx...xx", "xyx.xyyyyx.xyx", "xyyxyyWyyyxyyx", "xyyyyyyyyyyyyx",
      "xyryyyByyyyryx", "xyyyyyyyyyyyyx", "xooooooooooooox"[:14], "xxxxxxxxxxxxxx")
    i[i == 250] = T


@obj("scroll")
def _(i):
    R(i, 3, 3, 10, 10, W)
    for yy in (5, 7, 9):
        hline(i, 5, 10, yy, g)
    E(i, 1, 1, 14, 4, a)
    E(i, 1, 11, 14, 4, a)
    pix.outline_opaque(i, x)


@obj("book")
def _(i):
    box(i, 2, 2, 12, 13, r, p, m)
    R(i, 3, 13, 10, 1, W)
    vline(i, 4, 3, 12, m)
    R(i, 7, 5, 4, 3, y)


@obj("letter")
def _(i):
    box(i, 1, 4, 14, 9, W, W, s)
    L(i, 1, 4, 8, 9, g)
    L(i, 14, 4, 8, 9, g)
    R(i, 7, 8, 2, 2, r)


def potion(i, c, light, dark):
    R(i, 6, 1, 4, 2, o)
    R(i, 6, 3, 4, 3, k)
    blob(i, 2, 5, 12, 10, c, light, dark)
    hline(i, 3, 12, 7, k)
    P(i, [(5, 8), (5, 9)], W)
    pix.outline_opaque(i, x)


@obj("potion_red")
def _(i):
    potion(i, r, p, m)


@obj("potion_blue")
def _(i):
    potion(i, b, k, n)


@obj("cloak")
def _(i):
    for j in range(13):
        w = 6 + j * 8 // 12
        hline(i, 8 - w // 2, 8 + (w - 1) // 2, 2 + j, m)
        put(i, 8 - w // 2 + 1, 2 + j, p)
    E(i, 5, 1, 6, 4, m)
    for xx in range(4, 13, 3):
        vline(i, xx, 6, 14, x)
    P(i, [(7, 3), (8, 3)], y)
    pix.outline_opaque(i, x)


@obj("wrench")
def _(i):
    pix.thick_line(i, 3, 13, 10, 6, g, 2)
    E(i, 8, 1, 7, 7, g)
    R(i, 11, 1, 2, 4, T)
    put(i, 12, 4, T)
    L(i, 3, 13, 10, 6, s)
    pix.outline_opaque(i, x)


@obj("hammer")
def _(i):
    pix.thick_line(i, 3, 14, 9, 6, o, 2)
    box(i, 5, 1, 10, 6, g, s, d)


@obj("oil_can")
def _(i):
    blob(i, 2, 6, 10, 9, r, p, m)
    L(i, 10, 8, 15, 3, g)
    L(i, 10, 9, 15, 4, d)
    R(i, 5, 3, 4, 3, g)
    pix.outline_opaque(i, x)


@obj("mainspring")
def _(i):
    # a flat steel spring coiled round its arbor, its outer end bent into a hook
    for rr in (7, 5, 3):
        E(i, 8 - rr, 8 - rr, 2 * rr + 1, 2 * rr + 1, x)
        E(i, 9 - rr, 9 - rr, 2 * rr - 1, 2 * rr - 1, s if rr != 5 else g)
    E(i, 6, 6, 5, 5, x)
    R(i, 7, 7, 3, 3, y)
    put(i, 8, 8, x)
    R(i, 12, 0, 4, 2, s)
    vline(i, 15, 0, 4, x)
    hline(i, 12, 15, 2, x)
    P(i, [(4, 3), (3, 4), (5, 2)], W)


@obj("battery")
def _(i):
    box(i, 3, 3, 10, 12, G, y, t_)
    R(i, 6, 1, 4, 2, s)
    R(i, 3, 3, 10, 3, s)
    hline(i, 3, 12, 5, x)
    S(i, 6, 8, ".W.", "WWW", ".W.")


@obj("fuse")
def _(i):
    R(i, 3, 6, 10, 4, W)
    hline(i, 3, 12, 7, s)
    R(i, 1, 5, 3, 6, s)
    R(i, 12, 5, 3, 6, s)
    hline(i, 5, 10, 8, r)
    pix.outline_opaque(i, x)


@obj("cog_key")
def _(i):
    # a winding key for the works' machines: a toothed bow and a square shaft
    gear(i, 5, 8, 4, y, W, o)
    R(i, 9, 7, 6, 3, x)
    hline(i, 9, 14, 8, y)
    R(i, 12, 10, 3, 3, x)
    R(i, 13, 10, 1, 2, y)


@obj("umbrella")
def _(i):
    E(i, 1, 1, 14, 12, r)
    R(i, 1, 7, 14, 6, T)
    for xx in (3, 8, 12):
        E(i, xx - 2, 5, 4, 3, T)
    vline(i, 8, 2, 13, o)
    L(i, 8, 13, 6, 15, o)
    P(i, [(4, 3), (5, 2)], p)
    pix.outline_opaque(i, x)


@obj("pump")
def _(i):
    box(i, 2, 5, 8, 10, r, p, m)
    R(i, 5, 1, 2, 4, g)
    hline(i, 2, 9, 1, g)
    L(i, 10, 12, 15, 8, x)
    L(i, 10, 13, 15, 9, g)


@obj("map")
def _(i):
    R(i, 1, 3, 14, 10, a)
    for xx in (5, 10):
        vline(i, xx, 3, 12, o)
    L(i, 2, 10, 6, 6, r)
    L(i, 6, 6, 11, 9, r)
    S(i, 11, 8, "x.x", ".x.", "x.x")
    pix.outline_opaque(i, x)


@obj("compass")
def _(i):
    blob(i, 1, 1, 14, 14, y, W, o)
    E(i, 3, 3, 10, 10, W)
    L(i, 8, 4, 8, 8, r)
    L(i, 8, 8, 8, 11, x)
    put(i, 7, 1, x)


@obj("bell")
def _(i):
    for j in range(10):
        w = 4 + j
        hline(i, 8 - w // 2, 8 + (w - 1) // 2, 2 + j, y)
        put(i, 8 - w // 2 + 1, 2 + j, W)
    R(i, 7, 12, 2, 2, o)
    R(i, 7, 0, 2, 2, o)
    pix.outline_opaque(i, x)


@obj("horn")
def _(i):
    for j in range(10):
        E(i, 2 + j, 8 - (j // 3), 3, 3 + j * 2 // 3, y)
    L(i, 2, 9, 11, 5, W)
    pix.outline_opaque(i, x)


@obj("ticket")
def _(i):
    box(i, 1, 4, 14, 8, y, W, o)
    for yy in range(5, 11, 2):
        put(i, 10, yy, x)
    hline(i, 3, 7, 7, r)
    hline(i, 3, 6, 9, r)


@obj("medal")
def _(i):
    L(i, 4, 0, 7, 6, b)
    L(i, 11, 0, 8, 6, r)
    blob(i, 3, 6, 10, 10, y, W, o)
    star4(i, 8, 11, W, 2)


@obj("shovel")
def _(i):
    pix.thick_line(i, 3, 1, 8, 8, o, 2)
    S(i, 7, 7, "..xx...", ".xssx..", "xssggx.", "xsggddx", ".xgddx.", "..xdx..", "...x...")
    R(i, 2, 0, 3, 2, x)


@obj("pickaxe")
def _(i):
    pix.thick_line(i, 4, 14, 10, 4, o, 2)
    S(i, 2, 2, "xxx.........", "xssxxxxxxxx.", ".xxggggggsxx", "........xxx.")


@obj("torch")
def _(i):
    pix.thick_line(i, 6, 8, 8, 15, o, 2)
    R(i, 5, 7, 5, 2, g)
    flame(i, 8, 7, 6)


@obj("egg")
def _(i):
    blob(i, 3, 2, 10, 13, W, W, s)
    P(i, [(6, 8), (10, 6), (8, 11)], a)


@obj("trophy")
def _(i):
    S(i, 2, 1, "xxxxxxxxxxxx", "xyWyyyyyyyox", "xyWyyyyyyyox", ".xyyyyyyyox.", "..xyyyyyox..",
      "...xyyyox...", "....xyox....", "....xyox....", "...xyyyox...", "..xooooooox.", "..xxxxxxxxx.")
    E(i, 0, 2, 4, 6, x)
    E(i, 1, 3, 2, 4, T)
    E(i, 12, 2, 4, 6, x)
    E(i, 13, 3, 2, 4, T)


@obj("hourglass")
def _(i):
    R(i, 2, 1, 12, 2, o)
    R(i, 2, 13, 12, 2, o)
    for j in range(5):
        hline(i, 3 + j, 12 - j, 3 + j, k if j > 2 else W)
        hline(i, 3 + j, 12 - j, 12 - j, y if j < 3 else k)
    put(i, 7, 8, y)
    put(i, 8, 8, y)
    pix.outline_opaque(i, x)


@obj("magnet")
def _(i):
    R(i, 2, 2, 12, 11, r)
    R(i, 5, 2, 6, 8, T)
    R(i, 2, 11, 4, 3, s)
    R(i, 10, 11, 4, 3, s)
    hline(i, 2, 13, 2, p)
    pix.outline_opaque(i, x)
    i[2:10, 5:11][i[2:10, 5:11] == x] = x


@obj("ring")
def _(i):
    # a silver band (lit at the top-left) with a blue stone
    E(i, 3, 5, 10, 10, s)
    E(i, 5, 7, 6, 6, T)
    P(i, [(5, 6), (4, 7), (4, 8)], W)
    P(i, [(11, 11), (10, 12), (12, 10)], g)
    S(i, 6, 1, ".bb.", "bkbb", ".bb.")
    pix.outline_opaque(i, x)


@obj("star")
def _(i):
    rows = [".......x.......", "......xyx......", ".....xyyyx.....", "xxxxxyyWyyxxxxx", ".xyyyyyyyyyyyx.",
            "..xyyyyyyyyyx..", "...xyyyyyyyx...", "...xyyyxyyyx...", "..xyyyx.xyyyx..", "..xyyx...xyyx..",
            ".xyx.......xyx.", ".xx.........xx."]
    for j, row in enumerate(rows):
        for q, ch in enumerate(row):
            if ch == "x":
                put(i, q, 2 + j, x)
            elif ch == "y":
                put(i, q, 2 + j, y)
            elif ch == "W":
                put(i, q, 2 + j, W)


def objects_sheet():
    import objects_art  # noqa: F401  (registers the pictures of the later rows)
    img = canvas(256, 16 * ((len(names.OBJECTS) + 15) // 16))
    for idx, nm in enumerate(names.OBJECTS):
        cell = canvas(16, 16)
        OBJ[nm](cell)
        cell[cell >= 17] = T
        img[(idx // 16) * 16:(idx // 16) * 16 + 16, (idx % 16) * 16:(idx % 16) * 16 + 16] = cell
    return img


# ------------------------------------------------------------------------------------- logo
def big_text(text, xscale_map, yscale):
    letters = pix.load_template_file("font_glyphs.txt")
    wcol = len(xscale_map)
    img = canvas(len(text) * (wcol + 1), 7 * yscale)
    for i, ch in enumerate(text):
        gl = letters[ch]
        for yy in range(7 * yscale):
            for xx in range(wcol):
                if gl[yy // yscale, xscale_map[xx]] == 15:
                    img[yy, i * (wcol + 1) + xx] = 7
    return img


def logo():
    img = canvas(96, 48)
    txt = big_text("KLATTERBY", [0, 1, 1, 2, 3, 4, 4, 5, 5][:9], 2)
    # drop shadow, outline, then the gold letters lit from above
    th, tw = txt.shape
    ox, oy = (96 - tw) // 2, 5
    mask = txt != T
    big = canvas(96, 48)
    big[oy:oy + th, ox:ox + tw][mask] = 7
    sh = np.zeros((48, 96), bool)
    sh[oy + 2:oy + th + 2, ox + 1:ox + tw + 1] = mask
    img[sh] = 13
    m2 = big != T
    pix.outline_mask(img, m2 | sh, 15)
    img[m2] = 7
    for yy in range(oy, oy + th):
        if yy < oy + 4:
            row = img[yy]
            row[m2[yy]] = 1 if yy < oy + 2 else 7
        elif yy >= oy + th - 4:
            img[yy][m2[yy]] = 11
    # a ribbon with Wobbert's cap in the middle
    ry = oy + th + 6
    R(img, 10, ry, 76, 9, 5)
    hline(img, 10, 85, ry, 12)
    hline(img, 10, 85, ry + 8, 13)
    for j in range(5):
        put(img, 9 - j // 2, ry + 2 + j, 13)
        put(img, 86 + j // 2, ry + 2 + j, 13)
    pix.outline_mask(img, img == 5, 15)
    for sx in (22, 74):
        star4(img, sx, ry + 4, 7, 2)
    face = wobbert.draw(wobbert.stand(), 32, 24)
    pix.blit(img, face[:16, 8:32], 36, ry - 6)
    return img


# ------------------------------------------------------------------------------------ panel
def panel():
    img = canvas(320, 40, 10)
    # bevel: lit from the top-left
    hline(img, 0, 319, 0, 14)
    vline(img, 0, 0, 39, 14)
    hline(img, 0, 319, 39, 0)
    vline(img, 319, 0, 39, 0)
    for xx in range(4, 316, 8):
        put(img, xx, 2, 3)
    # inventory: three recessed slots at x 16, 32, 48, y 8
    R(img, 14, 6, 52, 20, 15)
    hline(img, 14, 65, 26, 14)
    vline(img, 66, 6, 26, 14)
    for j in range(3):
        R(img, 16 + 16 * j, 8, 16, 16, 8)
        hline(img, 16 + 16 * j, 31 + 16 * j, 8, 0)
        vline(img, 16 + 16 * j, 8, 23, 0)
    # score: three digits at x 136, y 13 with a label above
    label(img, "SCORE", 128, 3, 7)
    R(img, 134, 12, 28, 10, 15)
    hline(img, 134, 161, 22, 14)
    # energy bar x 176-223, y 6-13 over colour 0 (the bar's plane writes need it)
    R(img, 174, 4, 52, 12, 15)
    R(img, 176, 6, 48, 8, 0)
    hline(img, 174, 225, 16, 14)
    # lives row y 16-31 from x 176: the icons' own face is colour 10
    label(img, "ENERGY", 232, 6, 7)
    label(img, "LIVES", 232, 20, 7)
    # room name field (white strip drawn by the game at y 32, x 8-167)
    R(img, 6, 30, 164, 2, 15)
    vline(img, 6, 30, 39, 15)
    vline(img, 7, 30, 39, 15)
    vline(img, 168, 30, 39, 15)
    vline(img, 169, 30, 39, 15)
    # a small Wobbert keeps watch in the corner
    face = wobbert.draw(wobbert.stand(eyes="right"), 32, 24)
    pix.blit(img, face, 284, 14)
    return img


def label(img, text, x0, y0, c):
    letters = pix.load_template_file("font_glyphs.txt")
    for i, ch in enumerate(text):
        if ch == " ":
            continue
        gl = letters[ch]
        for yy in range(7):
            for xx in range(6):
                if gl[yy, xx] == 15:
                    put(img, x0 + i * 8 + xx + 1, y0 + yy + 1, 0)
                    put(img, x0 + i * 8 + xx, y0 + yy, c)


def sheet_doc(name, item_w, item_h, columns, count, **extra):
    doc = {"format": "wobbert-sheet", "version": 1, "name": name,
           "source": "Klatterby content pack: tools/content/sheets_art.py",
           "pixels": "indexed: 0-15 colour, 16 transparent, 17-31 colour (index-16) drawn by OR, unmasked",
           "item_w": item_w, "item_h": item_h, "columns": columns, "count": count}
    doc.update(extra)
    return doc


def generate(out):
    gdir = os.path.join(out, "assets", "graphics")
    dac = palette.DAC6
    pix.save_indexed(os.path.join(gdir, "objects.png"), objects_sheet(), dac)
    pix.save_json(os.path.join(gdir, "objects.json"), sheet_doc("objects", 16, 16, 16, len(names.OBJECTS),
                                                                 names=names.OBJECTS))
    pix.save_indexed(os.path.join(gdir, "font.png"), font_sheet(), dac)
    pix.save_json(os.path.join(gdir, "font.json"), sheet_doc(
        "font", 8, 8, 16, 59, first_code=32,
        note="glyph = code - 32; zero is drawn as the letter O; \" # $ % & ' * + - / < = are speech-bubble pieces"))
    pix.save_indexed(os.path.join(gdir, "logo.png"), logo(), dac)
    pix.save_json(os.path.join(gdir, "logo.json"), sheet_doc("logo", 96, 48, 1, 1, draw_at=[112, 4]))
    pix.save_indexed(os.path.join(gdir, "panel.png"), panel(), dac)
    return ["assets/graphics/objects.png", "assets/graphics/objects.json", "assets/graphics/font.png",
            "assets/graphics/font.json", "assets/graphics/logo.png", "assets/graphics/logo.json",
            "assets/graphics/panel.png"]
