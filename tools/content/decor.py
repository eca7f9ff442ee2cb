"""Background and decoration tiles of the six areas, and the shared and script tiles, drawn
with small routines. Each routine draws onto a transparent 16 x 16 (or larger) picture that is
then laid over the area's background. Light comes from the top-left."""
import numpy as np

import pix
from pix import T, canvas, put, rect, hline, vline, line

n, W, s, b, g, r, o, y, d, G, t_, a, p, m, k, x = range(16)


def E(img, x0, y0, w, h, c):
    mk = pix.ellipse_mask(img.shape[1], img.shape[0], x0, y0, w, h)
    img[mk] = c
    return mk


def R(img, x0, y0, w, h, c):
    rect(img, x0, y0, w, h, c)


def L(img, x0, y0, x1, y1, c):
    line(img, x0, y0, x1, y1, c)


def P(img, pts, c):
    for px, py in pts:
        put(img, px, py, c)


def box(img, x0, y0, w, h, face, light, dark, ol=x):
    R(img, x0, y0, w, h, ol)
    R(img, x0 + 1, y0 + 1, w - 2, h - 2, face)
    hline(img, x0 + 1, x0 + w - 2, y0 + 1, light)
    vline(img, x0 + 1, y0 + 1, y0 + h - 2, light)
    hline(img, x0 + 2, x0 + w - 2, y0 + h - 2, dark)
    vline(img, x0 + w - 2, y0 + 2, y0 + h - 2, dark)


def blob(img, x0, y0, w, h, face, light, dark, ol=x):
    pix.shaded_blob(img, x0, y0, w, h, face, light, dark, outline=ol)


def stamp(img, x0, y0, rows, legend):
    for j, row in enumerate(rows):
        for i, ch in enumerate(row):
            if ch != "." and ch in legend:
                put(img, x0 + i, y0 + j, legend[ch])


LEG = {"n": 0, "W": 1, "s": 2, "b": 3, "g": 4, "r": 5, "o": 6, "y": 7, "d": 8, "G": 9, "t": 10,
       "a": 11, "p": 12, "m": 13, "k": 14, "x": 15}


def S(img, x0, y0, *rows):
    stamp(img, x0, y0, rows, LEG)


# ---------------------------------------------------------------- shared little pictures
def flame(img, cx, by, h=7, lean=0):
    E(img, cx - 3, by - h, 6, h + 1, r)
    E(img, cx - 2 + lean, by - h + 2, 4, h - 2, y)
    E(img, cx - 1 + lean, by - 3, 2, 3, W)
    put(img, cx + lean, by - h - 1, r)


def star4(img, cx, cy, c=W, arm=2):
    put(img, cx, cy, c)
    for i in range(1, arm + 1):
        for dx, dy in ((i, 0), (-i, 0), (0, i), (0, -i)):
            put(img, cx + dx, cy + dy, c if i < arm else s)


def gear(img, cx, cy, rr, face, light, dark, teeth_phase=0):
    """A cog: eight teeth round a lit wheel, one outline round the lot, a dark axle hole."""
    tmp = canvas(img.shape[1], img.shape[0])
    for ang in range(8):
        dx = [0, 1, 1, 1, 0, -1, -1, -1][(ang + teeth_phase) % 8]
        dy = [-1, -1, 0, 1, 1, 1, 0, -1][(ang + teeth_phase) % 8]
        R(tmp, cx + dx * rr - 1, cy + dy * rr - 1, 3, 3, face if dy <= 0 and dx <= 0 else dark)
    blob(tmp, cx - rr + 1, cy - rr + 1, 2 * rr - 1, 2 * rr - 1, face, light, dark, ol=None)
    R(tmp, cx - 1, cy - 1, 3, 3, x)
    put(tmp, cx, cy, d)
    pix.outline_mask(tmp, tmp != T, x)
    pix.blit(img, tmp, 0, 0)


def pipe_h(img, y0, face=g, light=s, dark=d):
    R(img, 0, y0, 16, 6, face)
    hline(img, 0, 15, y0, x)
    hline(img, 0, 15, y0 + 1, light)
    hline(img, 0, 15, y0 + 4, dark)
    hline(img, 0, 15, y0 + 5, x)


def pipe_v(img, x0, face=g, light=s, dark=d):
    R(img, x0, 0, 6, 16, face)
    vline(img, x0, 0, 15, x)
    vline(img, x0 + 1, 0, 15, light)
    vline(img, x0 + 4, 0, 15, dark)
    vline(img, x0 + 5, 0, 15, x)


def books(img, y0, h):
    cols = [r, b, G, m, y, o, k]
    xx = 1
    i = 0
    while xx < 15:
        w = 2 + (i % 2)
        hh = h - (i * 3) % 3
        R(img, xx, y0 + h - hh, w, hh, cols[i % len(cols)])
        vline(img, xx, y0 + h - hh, y0 + h - 1, x)
        put(img, xx + 1, y0 + h - hh + 1, W if i % 3 == 0 else y)
        xx += w + 1 if i % 4 == 3 else w
        i += 1


# ---------------------------------------------------------------- big pictures (cut in parts)
def castle_window():
    img = canvas(32, 32)
    E(img, 4, 2, 24, 20, x)
    R(img, 4, 12, 24, 18, x)
    E(img, 6, 4, 20, 18, b)
    R(img, 6, 13, 20, 15, b)
    star4(img, 11, 10, W)
    star4(img, 21, 17, s, 1)
    put(img, 13, 22, W)
    vline(img, 15, 4, 27, x)
    vline(img, 16, 4, 27, d)
    hline(img, 6, 25, 16, x)
    hline(img, 6, 25, 17, d)
    R(img, 2, 28, 28, 3, g)
    hline(img, 2, 29, 28, s)
    hline(img, 2, 29, 30, x)
    return img


def town_window():
    img = canvas(32, 32)
    box(img, 5, 3, 22, 24, y, W, a)
    R(img, 2, 3, 4, 24, G)
    R(img, 26, 3, 4, 24, G)
    for xx in (2, 26):
        vline(img, xx, 3, 26, x)
        vline(img, xx + 3, 3, 26, x)
        for yy in range(6, 26, 4):
            hline(img, xx + 1, xx + 2, yy, t_)
    vline(img, 15, 4, 25, o)
    vline(img, 16, 4, 25, x)
    hline(img, 6, 25, 14, o)
    hline(img, 6, 25, 15, x)
    R(img, 3, 27, 26, 3, o)
    hline(img, 3, 28, 27, a)
    hline(img, 3, 28, 29, x)
    return img


def canopy():
    img = canvas(32, 32)
    for bx, by, bw, bh in ((2, 6, 14, 12), (10, 1, 14, 13), (17, 6, 14, 12), (6, 12, 20, 12), (0, 14, 12, 10),
                           (21, 14, 11, 10)):
        blob(img, bx, by, bw, bh, G, y, t_)
    # the crown's underside reaches the foot of the tiles, so that a trunk set under any of
    # its columns meets the leaves, and no stub of a trunk hangs where none stands
    for bx, by, bw, bh in ((1, 20, 16, 12), (15, 20, 16, 12)):
        blob(img, bx, by, bw, bh, G, y, t_)
    return img


def bush():
    img = canvas(32, 16)
    for bx, by, bw, bh in ((1, 6, 12, 10), (8, 1, 14, 14), (19, 5, 12, 11)):
        blob(img, bx, by, bw, bh, G, y, t_)
    P(img, [(6, 9), (14, 5), (24, 9)], r)
    return img


def rainbow():
    img = canvas(48, 16)
    for i, c in enumerate((r, y, G, b)):
        E(img, 2 + i * 2, 2 + i * 2, 44 - i * 4, 40, c)
    E(img, 10, 10, 28, 40, T)
    img[img == T] = T
    return img


def mine_beam():
    img = canvas(32, 16)
    box(img, 0, 0, 32, 6, o, a, 8)
    for xx in (3, 25):
        L(img, xx, 6, xx + 3, 12, x)
        L(img, xx + 1, 6, xx + 4, 12, o)
    return img


def awning():
    img = canvas(48, 16)
    R(img, 0, 0, 48, 9, W)
    for xx in range(0, 48, 8):
        R(img, xx, 0, 4, 9, r)
    hline(img, 0, 47, 0, x)
    for xx in range(0, 48, 4):
        E(img, xx, 7, 4, 5, r if (xx // 4) % 2 == 0 else W)
    hline(img, 0, 47, 1, s)
    return img


def roof():
    img = canvas(48, 16)
    for yy in range(16):
        for xx in range(48):
            if yy >= 15 - xx // 1 and xx < 16 or 16 <= xx < 32 or (xx >= 32 and yy >= xx - 32):
                c = r if ((yy // 3) % 2 == 0) else m
                if yy % 3 == 2:
                    c = x
                if ((xx + (yy // 3) * 3) % 6) == 0:
                    c = x
                img[yy, xx] = c
    for i in range(16):
        put(img, 15 - i, i, x)
        put(img, 32 + i, i, x)
    hline(img, 15, 32, 0, x)
    hline(img, 15, 32, 1, p)
    return img


def statue():
    img = canvas(16, 32)
    blob(img, 5, 1, 6, 6, W, W, s, 4)
    E(img, 0, 5, 6, 10, s)
    E(img, 10, 5, 6, 10, s)
    blob(img, 4, 7, 8, 14, W, W, s, 4)
    R(img, 3, 21, 10, 3, s)
    box(img, 2, 24, 12, 8, s, W, g, 4)
    return img


def gate_arch():
    img = canvas(16, 16)
    E(img, -8, 2, 32, 26, W)
    E(img, -5, 6, 26, 24, T)
    return img


def door(kind, opened):
    img = canvas(32, 32)
    if kind == "door_wood":
        box(img, 1, 0, 30, 32, g, s, d)
        E(img, 4, 3, 24, 14, x)
        R(img, 4, 10, 24, 22, x)
        if opened:
            E(img, 5, 4, 22, 12, n)
            R(img, 5, 10, 22, 22, n)
            R(img, 5, 10, 4, 22, o)
            vline(img, 8, 10, 31, x)
        else:
            E(img, 5, 4, 22, 12, o)
            R(img, 5, 10, 22, 22, o)
            for xx in (10, 16, 22):
                vline(img, xx, 6, 31, x)
            for yy in (13, 25):
                hline(img, 5, 26, yy, 15)
                hline(img, 5, 26, yy + 1, a)
            E(img, 21, 17, 3, 3, y)
    elif kind == "gate_iron":
        R(img, 0, 0, 32, 3, d)
        hline(img, 0, 31, 0, s)
        hline(img, 0, 31, 2, x)
        if opened:
            for xx in (2, 7):
                vline(img, xx, 3, 31, x)
                vline(img, xx + 1, 3, 31, g)
            for xx in range(4, 30, 6):
                vline(img, xx, 3, 6, g)
                put(img, xx, 7, s)
        else:
            for xx in range(2, 31, 5):
                vline(img, xx, 3, 31, x)
                vline(img, xx + 1, 3, 31, g)
                put(img, xx + 1, 4, s)
            for yy in (10, 24):
                hline(img, 1, 30, yy, x)
                hline(img, 1, 30, yy + 1, g)
    elif kind == "door_house":
        R(img, 0, 0, 32, 32, o)
        box(img, 0, 0, 32, 32, a, p, o)
        if opened:
            R(img, 4, 4, 24, 28, n)
            R(img, 4, 4, 5, 28, r)
            vline(img, 9, 4, 31, x)
            R(img, 10, 26, 18, 6, o)
        else:
            box(img, 4, 4, 24, 28, r, p, m)
            box(img, 7, 7, 8, 10, r, p, m)
            box(img, 17, 7, 8, 10, r, p, m)
            box(img, 7, 19, 8, 10, r, p, m)
            box(img, 17, 19, 8, 10, r, p, m)
            E(img, 22, 17, 3, 3, y)
    elif kind == "hatch":
        box(img, 0, 0, 32, 32, g, s, d)
        if opened:
            R(img, 3, 3, 26, 26, n)
            hline(img, 3, 28, 3, x)
            vline(img, 3, 3, 28, x)
            R(img, 3, 28, 26, 3, d)
        else:
            box(img, 3, 3, 26, 26, d, g, x)
            for yy in range(6, 26, 4):
                for xx in range(5, 27, 4):
                    put(img, xx + (yy // 4) % 2 * 2, yy, y)
            R(img, 12, 13, 8, 6, y)
            S(img, 13, 14, "xyyyyx", "yyxxyy", "xyyyyx")
            P(img, [(5, 5), (26, 5), (5, 26), (26, 26)], s)
    return img


def portal(phase):
    img = canvas(32, 32)
    E(img, 2, 0, 28, 32, x)
    E(img, 3, 1, 26, 30, m)
    E(img, 5, 3, 22, 26, b)
    E(img, 8, 6, 16, 20, k)
    E(img, 11, 10, 10, 12, W)
    for i in range(8):
        ang = (i * 2 + phase) % 16
        dx = [0, 2, 4, 5, 6, 5, 4, 2, 0, -2, -4, -5, -6, -5, -4, -2][ang]
        dy = [-8, -7, -6, -4, 0, 4, 6, 7, 8, 7, 6, 4, 0, -4, -6, -7][ang]
        put(img, 16 + dx * 2, 16 + dy * 2 - (1 if phase else 0), W if i % 2 else y)
    return img


def generator(on):
    img = canvas(32, 32)
    box(img, 1, 6, 30, 24, g, s, d)
    R(img, 0, 29, 32, 3, x)
    box(img, 4, 9, 12, 12, d, g, x)
    gear(img, 10, 15, 4, y if on else a, W if on else y, o)
    box(img, 19, 9, 9, 6, x, d, x)
    R(img, 20, 10, 7, 4, G if on else d)
    if on:
        hline(img, 21, 24, 11, y)
        put(img, 25, 12, y)
    P(img, [(20, 18), (23, 18), (26, 18)], r if not on else x)
    P(img, [(20, 18), (23, 18), (26, 18)][0:1 if not on else 3], G if on else r)
    pipe_v(img, 13, g, s, d) if False else None
    R(img, 12, 0, 8, 6, g)
    vline(img, 12, 0, 5, x)
    vline(img, 19, 0, 5, x)
    vline(img, 13, 0, 5, s)
    if on:
        S(img, 22, 0, "W.W", ".s.")
    return img


BIG = {
    "castle.window": castle_window,
    "town.window": town_window,
    "forest.tree": canopy,
    "forest.bush": bush,
    "sky.rainbow": rainbow,
    "caves.mine_beam": mine_beam,
    "town.awning": awning,
    "town.roof": roof,
    "sky.angel_statue": statue,
}


# ---------------------------------------------------------------- per-tile routines
D = {}


def deco(name):
    def reg(f):
        D[name] = f
        return f
    return reg


def part(name, big, dx, dy):
    D[name] = ("big", big, dx, dy)


# castle
@deco("castle.back2")
def _(i):
    L(i, 3, 0, 6, 5, x)
    L(i, 6, 5, 5, 9, x)
    L(i, 5, 9, 9, 15, x)
    P(i, [(10, 10), (11, 11)], x)


part("castle.window_tl", "castle.window", 0, 0)
part("castle.window_tr", "castle.window", 16, 0)
part("castle.window_bl", "castle.window", 0, 16)
part("castle.window_br", "castle.window", 16, 16)


@deco("castle.arrow_slit")
def _(i):
    R(i, 5, 1, 6, 14, g)
    vline(i, 5, 1, 14, s)
    hline(i, 5, 10, 1, s)
    R(i, 7, 3, 2, 10, x)
    hline(i, 6, 10, 14, d)


@deco("castle.back_column")
def _(i):
    R(i, 4, 0, 8, 16, d)
    vline(i, 4, 0, 15, g)
    vline(i, 5, 0, 15, g)
    vline(i, 11, 0, 15, n)
    vline(i, 8, 0, 15, n)


@deco("castle.banner_top")
def _(i):
    R(i, 0, 1, 16, 2, o)
    hline(i, 0, 15, 1, a)
    E(i, -1, 0, 3, 4, y)
    E(i, 14, 0, 3, 4, y)
    R(i, 3, 3, 10, 13, r)
    vline(i, 3, 3, 15, y)
    vline(i, 12, 3, 15, y)
    vline(i, 4, 3, 15, p)
    S(i, 6, 7, ".yy.", "yWWy", "yWWy", ".yy.")


@deco("castle.banner_bottom")
def _(i):
    R(i, 3, 0, 10, 10, r)
    vline(i, 3, 0, 11, y)
    vline(i, 12, 0, 11, y)
    vline(i, 4, 0, 10, p)
    for j in range(5):
        hline(i, 3 + j, 7, 10 + j, r)
        hline(i, 8, 12 - j, 10 + j, r)
        put(i, 3 + j, 10 + j, y)
        put(i, 12 - j, 10 + j, y)
    S(i, 7, 3, "y", "y", "y")


@deco("castle.torch")
def _(i):
    R(i, 6, 9, 4, 5, o)
    vline(i, 6, 9, 13, a)
    R(i, 5, 14, 6, 2, x)
    flame(i, 8, 8, 7)


@deco("castle.torch2")
def _(i):
    R(i, 6, 9, 4, 5, o)
    vline(i, 6, 9, 13, a)
    R(i, 5, 14, 6, 2, x)
    flame(i, 8, 8, 6, lean=1)


@deco("castle.chain")
def _(i):
    for yy in range(0, 16, 4):
        if (yy // 4) % 2 == 0:
            R(i, 6, yy, 4, 5, x)
            R(i, 7, yy + 1, 2, 3, n)
            P(i, [(6, yy), (6, yy + 1)], s)
        else:
            R(i, 7, yy, 2, 5, g)
            put(i, 7, yy, s)


@deco("castle.shield")
def _(i):
    R(i, 3, 2, 10, 7, x)
    for j in range(6):
        hline(i, 3 + j, 12 - j, 8 + j, x)
    R(i, 4, 3, 8, 6, r)
    for j in range(5):
        hline(i, 4 + j, 11 - j, 8 + j, r)
    vline(i, 4, 3, 8, p)
    L(i, 4, 7, 8, 3, y)
    L(i, 8, 3, 11, 7, y)
    L(i, 4, 8, 8, 4, y)


@deco("castle.cobweb_l")
def _(i):
    for j in range(0, 12, 3):
        L(i, 0, j, j, 0, s)
    L(i, 0, 0, 12, 12, s)
    L(i, 0, 0, 14, 6, s)
    L(i, 0, 0, 6, 14, s)


@deco("castle.cobweb_r")
def _(i):
    for j in range(0, 12, 3):
        L(i, 15, j, 15 - j, 0, s)
    L(i, 15, 0, 3, 12, s)
    L(i, 15, 0, 1, 6, s)
    L(i, 15, 0, 9, 14, s)


@deco("castle.armour_top")
def _(i):
    blob(i, 4, 3, 8, 10, g, W, d)
    hline(i, 5, 10, 8, x)
    hline(i, 6, 9, 10, x)
    R(i, 7, 0, 2, 3, r)
    blob(i, 1, 12, 6, 5, g, s, d)
    blob(i, 9, 12, 6, 5, g, s, d)
    R(i, 5, 13, 6, 3, g)
    hline(i, 5, 10, 13, s)


@deco("castle.armour_bottom")
def _(i):
    blob(i, 4, 0, 8, 9, g, s, d)
    R(i, 1, 1, 3, 8, g)
    R(i, 12, 1, 3, 8, g)
    R(i, 5, 9, 2, 5, g)
    R(i, 9, 9, 2, 5, g)
    vline(i, 5, 9, 13, s)
    vline(i, 9, 9, 13, s)
    R(i, 3, 14, 10, 2, d)
    hline(i, 3, 12, 14, g)
    vline(i, 14, 0, 15, o)
    P(i, [(14, 0), (13, 1), (15, 1)], s)


@deco("castle.shelf_top")
def _(i):
    R(i, 0, 0, 16, 16, o)
    vline(i, 0, 0, 15, a)
    vline(i, 15, 0, 15, x)
    R(i, 1, 2, 14, 6, n)
    books(i, 2, 6)
    R(i, 1, 8, 14, 2, a)
    hline(i, 1, 14, 9, x)
    R(i, 1, 10, 14, 6, n)
    books(i, 10, 6)


@deco("castle.shelf_bottom")
def _(i):
    R(i, 0, 0, 16, 16, o)
    vline(i, 0, 0, 15, a)
    vline(i, 15, 0, 15, x)
    R(i, 1, 0, 14, 2, a)
    hline(i, 1, 14, 1, x)
    R(i, 1, 2, 14, 7, n)
    books(i, 3, 6)
    R(i, 1, 9, 14, 2, a)
    hline(i, 1, 14, 10, x)
    R(i, 1, 11, 14, 5, o)
    hline(i, 1, 14, 13, x)


@deco("castle.curtain_l")
def _(i):
    R(i, 0, 0, 12, 16, r)
    for xx in (2, 6, 10):
        vline(i, xx, 0, 15, m)
    for xx in (1, 5, 9):
        vline(i, xx, 0, 15, p)
    vline(i, 12, 0, 15, x)
    R(i, 0, 0, 16, 2, y)
    hline(i, 0, 15, 2, x)


@deco("castle.curtain_r")
def _(i):
    R(i, 4, 0, 12, 16, r)
    for xx in (6, 10, 14):
        vline(i, xx, 0, 15, m)
    for xx in (5, 9, 13):
        vline(i, xx, 0, 15, p)
    vline(i, 3, 0, 15, x)
    R(i, 0, 0, 16, 2, y)
    hline(i, 0, 15, 2, x)


@deco("castle.portrait_top")
def _(i):
    R(i, 1, 2, 14, 14, y)
    hline(i, 1, 14, 2, W)
    vline(i, 1, 2, 15, W)
    vline(i, 14, 3, 15, o)
    R(i, 3, 4, 10, 12, b)
    blob(i, 5, 6, 6, 7, p, W, a)
    P(i, [(6, 9), (9, 9)], x)
    hline(i, 7, 8, 11, r)
    R(i, 5, 5, 6, 2, o)


@deco("castle.portrait_bottom")
def _(i):
    R(i, 1, 0, 14, 12, y)
    vline(i, 1, 0, 11, W)
    vline(i, 14, 0, 11, o)
    hline(i, 1, 14, 11, o)
    R(i, 3, 0, 10, 9, b)
    E(i, 3, 1, 10, 12, m)
    R(i, 3, 9, 10, 1, b)
    hline(i, 6, 9, 1, W)


@deco("castle.candelabra")
def _(i):
    R(i, 7, 6, 2, 8, y)
    hline(i, 3, 12, 9, y)
    vline(i, 3, 6, 9, y)
    vline(i, 12, 6, 9, y)
    R(i, 5, 14, 6, 2, o)
    hline(i, 5, 10, 14, y)
    for cx in (3, 7, 12):
        R(i, cx, 3, 2 if cx == 7 else 1, 3, W)
        put(i, cx, 1, y)
        put(i, cx, 2, r)


@deco("castle.skull")
def _(i):
    E(i, 1, 1, 14, 15, x)
    E(i, 2, 2, 12, 14, n)
    blob(i, 4, 4, 8, 7, W, W, s)
    R(i, 5, 10, 6, 3, W)
    R(i, 5, 7, 2, 2, x)
    R(i, 9, 7, 2, 2, x)
    P(i, [(6, 12), (8, 12), (10, 12)], x)
    hline(i, 1, 14, 14, g)
    hline(i, 2, 13, 15, d)


@deco("castle.rug_l")
def _(i):
    R(i, 0, 11, 16, 5, r)
    hline(i, 0, 15, 11, y)
    hline(i, 0, 15, 15, m)
    for xx in range(0, 16, 4):
        put(i, xx + 1, 13, y)
    vline(i, 0, 11, 15, y)
    P(i, [(0, 12), (0, 14)], W)


@deco("castle.rug_r")
def _(i):
    R(i, 0, 11, 16, 5, r)
    hline(i, 0, 15, 11, y)
    hline(i, 0, 15, 15, m)
    for xx in range(0, 16, 4):
        put(i, xx + 1, 13, y)
    vline(i, 15, 11, 15, y)


@deco("castle.crack")
def _(i):
    L(i, 12, 0, 9, 4, x)
    L(i, 9, 4, 10, 8, x)
    L(i, 10, 8, 6, 13, x)
    L(i, 9, 4, 5, 5, x)


@deco("castle.moss")
def _(i):
    R(i, 0, 0, 16, 2, G)
    for xx, ln in ((1, 5), (4, 3), (7, 7), (11, 4), (14, 6)):
        vline(i, xx, 1, ln, G)
        put(i, xx, ln + 1, t_)
    hline(i, 0, 15, 0, y)


@deco("castle.grate")
def _(i):
    R(i, 2, 4, 12, 9, x)
    for xx in range(3, 13, 3):
        vline(i, xx, 5, 11, g)
        put(i, xx, 5, s)
    hline(i, 3, 12, 8, g)


@deco("castle.keyhole_plate")
def _(i):
    box(i, 4, 2, 8, 12, y, W, o)
    E(i, 6, 5, 4, 4, x)
    R(i, 7, 8, 2, 3, x)


# forest
@deco("forest.back2")
def _(i):
    E(i, 4, 3, 8, 6, t_)
    P(i, [(7, 4), (8, 4), (6, 5)], G)


@deco("forest.leaves")
def _(i):
    for bx, by in ((-2, -2), (6, -3), (1, 4), (9, 5), (-3, 10), (5, 10), (12, 11)):
        blob(i, bx, by, 9, 7, G, y, t_, ol=n)


@deco("forest.leaves_edge")
def _(i):
    for bx, by in ((-2, -3), (6, -2), (12, -3)):
        blob(i, bx, by, 9, 9, G, y, t_, ol=n)
    for bx in (2, 9, 14):
        E(i, bx, 5, 3, 5, G)
        put(i, bx + 1, 9, t_)


@deco("forest.trunk_back")
def _(i):
    R(i, 4, 0, 8, 16, o)
    vline(i, 4, 0, 15, x)
    vline(i, 11, 0, 15, x)
    vline(i, 5, 0, 15, d)
    for yy in (2, 7, 12):
        hline(i, 7, 9, yy, x)


@deco("forest.night_sky")
def _(i):
    R(i, 0, 0, 16, 16, n)
    put(i, 11, 4, s)


@deco("forest.stars")
def _(i):
    R(i, 0, 0, 16, 16, n)
    star4(i, 4, 4, W, 1)
    put(i, 12, 9, s)
    put(i, 8, 13, W)


@deco("forest.moon")
def _(i):
    R(i, 0, 0, 16, 16, n)
    blob(i, 2, 2, 12, 12, W, W, s, ol=None)
    E(i, 6, 1, 10, 11, n)


part("forest.tree_top_l", "forest.tree", 0, 0)
part("forest.tree_top_r", "forest.tree", 16, 0)
part("forest.tree_mid_l", "forest.tree", 0, 16)
part("forest.tree_mid_r", "forest.tree", 16, 16)


@deco("forest.tree_trunk")
def _(i):
    R(i, 3, 0, 10, 16, o)
    vline(i, 3, 0, 15, x)
    vline(i, 12, 0, 15, x)
    vline(i, 4, 0, 15, a)
    vline(i, 11, 0, 15, d)
    for xx, y0 in ((6, 1), (9, 6), (7, 10)):
        vline(i, xx, y0, y0 + 3, x)
    E(i, 7, 12, 3, 3, x)


@deco("forest.tree_roots")
def _(i):
    R(i, 3, 0, 10, 12, o)
    vline(i, 4, 0, 10, a)
    L(i, 3, 0, 3, 9, x)
    L(i, 12, 0, 12, 9, x)
    for sx, ex in ((3, 0), (12, 15)):
        for j in range(4):
            L(i, sx, 9 + j, ex, 13 + j // 2, o)
        L(i, sx, 9, ex, 12, x)
    R(i, 0, 14, 16, 2, o)
    hline(i, 0, 15, 15, x)
    vline(i, 8, 6, 13, x)


part("forest.bush_l", "forest.bush", 0, 0)
part("forest.bush_r", "forest.bush", 16, 0)


@deco("forest.flowers")
def _(i):
    for fx, fh, c in ((2, 6, r), (6, 9, y), (10, 5, W), (13, 8, r)):
        vline(i, fx, 16 - fh, 15, G)
        put(i, fx + 1, 16 - fh // 2, G)
        P(i, [(fx - 1, 15 - fh), (fx + 1, 15 - fh), (fx, 14 - fh), (fx, 16 - fh)], c)
        put(i, fx, 15 - fh, y if c != y else o)


@deco("forest.mushroom")
def _(i):
    R(i, 6, 9, 4, 7, W)
    vline(i, 9, 9, 15, s)
    vline(i, 5, 9, 15, x)
    vline(i, 10, 9, 15, x)
    E(i, 1, 2, 14, 9, x)
    E(i, 2, 3, 12, 8, r)
    hline(i, 2, 13, 9, x)
    hline(i, 2, 13, 10, T)
    P(i, [(5, 4), (6, 4), (9, 6), (11, 5), (4, 7)], W)


@deco("forest.mushrooms")
def _(i):
    for mx, mh, c in ((2, 5, y), (8, 7, r), (12, 4, a)):
        vline(i, mx + 1, 16 - mh, 15, W)
        E(i, mx - 1, 13 - mh, 5, 4, c)
        put(i, mx, 14 - mh, W)


@deco("forest.fern")
def _(i):
    for sx, ex, ey in ((8, 1, 4), (8, 14, 5), (8, 3, 9), (8, 13, 10), (8, 8, 1)):
        L(i, sx, 15, ex, ey, G)
        L(i, sx, 14, ex, ey + 1, t_)


@deco("forest.grass")
def _(i):
    for gx in range(0, 16, 3):
        L(i, gx, 15, gx + 1, 10 + gx % 4, G)
        L(i, gx + 1, 15, gx + 2, 12, t_)


@deco("forest.log_end")
def _(i):
    E(i, 1, 1, 14, 14, x)
    E(i, 2, 2, 12, 12, a)
    for rr in (2, 4):
        mk = pix.ellipse_mask(16, 16, 2 + rr, 2 + rr, 12 - 2 * rr, 12 - 2 * rr)
        inner = pix.ellipse_mask(16, 16, 3 + rr, 3 + rr, 10 - 2 * rr, 10 - 2 * rr)
        i[mk & ~inner] = o
    put(i, 7, 7, o)


@deco("forest.stump")
def _(i):
    R(i, 3, 6, 10, 10, o)
    vline(i, 3, 6, 15, x)
    vline(i, 12, 6, 15, x)
    vline(i, 4, 7, 15, a)
    E(i, 3, 3, 10, 6, a)
    E(i, 5, 4, 6, 4, o)
    hline(i, 0, 15, 15, x)
    L(i, 3, 15, 0, 15, o)
    L(i, 12, 14, 15, 15, o)


@deco("forest.fence")
def _(i):
    for px_ in (2, 11):
        R(i, px_, 3, 3, 13, a)
        vline(i, px_ + 2, 3, 15, o)
        put(i, px_ + 1, 2, a)
    for ry in (6, 11):
        R(i, 0, ry, 16, 2, a)
        hline(i, 0, 15, ry + 1, o)


@deco("forest.vine")
def _(i):
    for yy in range(16):
        put(i, 7 + (1 if (yy // 4) % 2 else 0), yy, G)
    for ly, side in ((2, -1), (7, 1), (12, -1)):
        E(i, 7 + side * 3 - 1, ly, 4, 3, G)
        put(i, 7 + side * 3, ly + 2, t_)


@deco("forest.vine_end")
def _(i):
    for yy in range(9):
        put(i, 7 + (1 if (yy // 4) % 2 else 0), yy, G)
    E(i, 4, 2, 4, 3, G)
    E(i, 6, 8, 4, 4, G)
    put(i, 8, 12, t_)


@deco("forest.hive")
def _(i):
    vline(i, 8, 0, 2, o)
    for j, w in enumerate((6, 10, 12, 12, 10, 6)):
        R(i, 8 - w // 2, 2 + j * 2, w, 2, y)
        hline(i, 8 - w // 2, 8 + w // 2 - 1, 3 + j * 2, o)
    R(i, 7, 9, 2, 2, x)
    P(i, [(13, 6), (2, 10)], x)


@deco("forest.signpost")
def _(i):
    R(i, 7, 6, 2, 10, o)
    vline(i, 7, 6, 15, a)
    R(i, 1, 2, 12, 5, a)
    P(i, [(13, 3), (13, 4), (13, 5), (14, 4)], a)
    hline(i, 1, 12, 6, o)
    hline(i, 3, 10, 4, o)


@deco("forest.rock")
def _(i):
    blob(i, 1, 6, 14, 10, g, s, d)
    hline(i, 0, 15, 15, x)


@deco("forest.lantern_post")
def _(i):
    R(i, 7, 5, 2, 11, d)
    vline(i, 7, 5, 15, g)
    box(i, 4, 0, 8, 6, y, W, a)
    hline(i, 4, 11, 0, x)


@deco("forest.pond_top")
def _(i):
    R(i, 0, 8, 16, 8, b)
    hline(i, 0, 15, 8, k)
    P(i, [(3, 11), (4, 11), (10, 13), (11, 13), (12, 13)], k)


@deco("forest.pond")
def _(i):
    R(i, 0, 0, 16, 16, b)
    P(i, [(3, 4), (4, 4), (10, 9), (11, 9)], k)


# caves
@deco("caves.back2")
def _(i):
    P(i, [(3, 3), (4, 3), (11, 12), (12, 12), (12, 11)], d)


@deco("caves.back_dark")
def _(i):
    R(i, 0, 0, 16, 16, n)
    put(i, 5, 9, d)


@deco("caves.stalactite_back")
def _(i):
    for sx, ln in ((2, 9), (9, 13), (13, 6)):
        for j in range(ln):
            w = max(1, 3 - j * 3 // ln)
            hline(i, sx - w // 2, sx + w // 2, j, d)


@deco("caves.rock_wall")
def _(i):
    R(i, 0, 0, 16, 16, d)
    L(i, 0, 5, 8, 3, n)
    L(i, 8, 3, 15, 7, n)
    L(i, 3, 12, 12, 11, n)
    L(i, 0, 4, 7, 2, g)


@deco("caves.drip")
def _(i):
    P(i, [(7, 0), (8, 0), (7, 1)], k)
    E(i, 6, 8, 3, 4, k)
    put(i, 7, 7, k)
    put(i, 6, 9, W)


@deco("caves.hole")
def _(i):
    E(i, 1, 2, 14, 12, d)
    E(i, 2, 3, 12, 11, x)


@deco("caves.back_vein")
def _(i):
    L(i, 0, 12, 6, 7, m)
    L(i, 6, 7, 15, 5, m)
    L(i, 0, 13, 6, 8, t_ if False else n)
    P(i, [(6, 7), (10, 6)], k)


def spike(i, sx, top, ln, down, face=o, light=a, dark=d):
    for j in range(ln):
        w = max(1, 5 - j * 5 // ln)
        yy = top + j if down else top - j
        hline(i, sx - w // 2, sx + (w - 1) // 2, yy, face)
        put(i, sx - w // 2, yy, light)
        put(i, sx + (w - 1) // 2, yy, dark)


@deco("caves.stalactite")
def _(i):
    spike(i, 5, 0, 14, True)
    spike(i, 11, 0, 8, True)


@deco("caves.stalactite2")
def _(i):
    spike(i, 8, 0, 11, True)
    spike(i, 3, 0, 5, True)
    put(i, 8, 13, k)


@deco("caves.stalagmite")
def _(i):
    spike(i, 6, 15, 13, False)
    spike(i, 12, 15, 7, False)


@deco("caves.stalagmite2")
def _(i):
    spike(i, 9, 15, 10, False)
    spike(i, 3, 15, 5, False)


def crystal(i, cx, by, h, face, light, dark):
    for j in range(h):
        w = 4 if j < h - 3 else 4 - (j - (h - 3)) * 2 + 1
        w = max(1, w)
        hline(i, cx - w // 2, cx + (w - 1) // 2, by - j, face)
        put(i, cx - w // 2, by - j, light)
        put(i, cx + (w - 1) // 2, by - j, dark)


@deco("caves.crystal")
def _(i):
    crystal(i, 8, 15, 12, k, W, b)
    crystal(i, 4, 15, 7, k, W, b)
    crystal(i, 12, 15, 8, k, W, b)


@deco("caves.crystal2")
def _(i):
    crystal(i, 6, 15, 10, m, p, x)
    crystal(i, 11, 15, 6, m, p, x)


@deco("caves.glow_moss")
def _(i):
    for gx, gy in ((2, 12), (6, 10), (10, 13), (13, 11)):
        E(i, gx - 1, gy, 4, 4, G)
        put(i, gx, gy + 1, y)


@deco("caves.bones")
def _(i):
    L(i, 2, 14, 10, 11, W)
    L(i, 5, 10, 13, 14, s)
    P(i, [(1, 13), (1, 15), (11, 10), (11, 12), (4, 9), (4, 11), (14, 13), (14, 15)], W)
    hline(i, 0, 15, 15, d)


part("caves.mine_beam_l", "caves.mine_beam", 0, 0)
part("caves.mine_beam_r", "caves.mine_beam", 16, 0)


@deco("caves.mine_post")
def _(i):
    R(i, 5, 0, 6, 16, o)
    vline(i, 5, 0, 15, x)
    vline(i, 10, 0, 15, x)
    vline(i, 6, 0, 15, a)
    hline(i, 6, 9, 8, x)


@deco("caves.lamp")
def _(i):
    vline(i, 8, 0, 4, x)
    box(i, 5, 5, 6, 7, y, W, r)
    hline(i, 4, 11, 5, x)
    hline(i, 5, 10, 12, x)


@deco("caves.cart_rail")
def _(i):
    for tx in (1, 9):
        R(i, tx, 13, 5, 3, o)
    hline(i, 0, 15, 12, s)
    hline(i, 0, 15, 13, d)


@deco("caves.ore")
def _(i):
    for ox_, oy_ in ((3, 4), (10, 7), (5, 11)):
        blob(i, ox_, oy_, 4, 3, y, W, o)


@deco("caves.skull")
def _(i):
    blob(i, 4, 6, 8, 7, W, W, s)
    R(i, 5, 12, 6, 2, W)
    R(i, 5, 8, 2, 2, x)
    R(i, 9, 8, 2, 2, x)
    P(i, [(6, 13), (8, 13)], x)


@deco("caves.root")
def _(i):
    L(i, 4, 0, 6, 8, o)
    L(i, 6, 8, 5, 13, o)
    L(i, 10, 0, 11, 6, o)
    L(i, 11, 6, 13, 10, o)
    L(i, 6, 4, 2, 9, o)


@deco("caves.web")
def _(i):
    for j in range(0, 16, 4):
        L(i, 0, j, 15, 15 - j, s)
    hline(i, 2, 13, 7, s)
    vline(i, 7, 2, 13, s)


@deco("caves.puddle")
def _(i):
    E(i, 1, 12, 14, 4, b)
    hline(i, 4, 10, 13, k)


@deco("caves.mushroom")
def _(i):
    for mx, mh in ((4, 6), (10, 9)):
        vline(i, mx, 16 - mh, 15, s)
        E(i, mx - 3, 13 - mh, 7, 4, k)
        hline(i, mx - 2, mx, 14 - mh, W)


@deco("caves.pick")
def _(i):
    L(i, 3, 15, 11, 3, o)
    L(i, 4, 15, 12, 3, a)
    L(i, 6, 2, 14, 5, g)
    L(i, 6, 1, 14, 4, s)


@deco("caves.sign_x")
def _(i):
    box(i, 2, 2, 12, 10, a, p, o)
    L(i, 5, 4, 10, 9, r)
    L(i, 10, 4, 5, 9, r)
    R(i, 7, 12, 2, 4, o)


@deco("caves.gem_vein")
def _(i):
    L(i, 0, 10, 15, 6, d)
    for gx, gy in ((3, 8), (9, 6), (13, 5)):
        P(i, [(gx, gy), (gx + 1, gy), (gx, gy + 1)], r)
        put(i, gx, gy, p)


@deco("caves.rubble")
def _(i):
    for bx, by, bw, bh in ((0, 11, 6, 5), (5, 9, 7, 7), (11, 12, 5, 4)):
        blob(i, bx, by, bw, bh, o, a, d)


@deco("caves.lava_glow")
def _(i):
    R(i, 0, 12, 16, 4, r)
    hline(i, 0, 15, 11, m)
    P(i, [(2, 13), (3, 13), (9, 14), (10, 14), (13, 12)], y)


# town
@deco("town.back2")
def _(i):
    R(i, 0, 0, 16, 16, a)
    vline(i, 0, 0, 15, o)
    vline(i, 15, 0, 15, o)
    hline(i, 0, 15, 0, o)
    hline(i, 0, 15, 15, o)
    P(i, [(4, 5), (11, 10)], p)


@deco("town.sky")
def _(i):
    R(i, 0, 0, 16, 16, b)


@deco("town.sky_stars")
def _(i):
    R(i, 0, 0, 16, 16, b)
    star4(i, 5, 5, W, 1)
    put(i, 12, 11, s)


part("town.roof_l", "town.roof", 0, 0)
part("town.roof_m", "town.roof", 16, 0)
part("town.roof_r", "town.roof", 32, 0)


@deco("town.plaster")
def _(i):
    R(i, 0, 0, 16, 16, a)
    R(i, 0, 0, 3, 16, o)
    vline(i, 2, 0, 15, x)
    P(i, [(8, 6), (12, 11)], p)


part("town.window_tl", "town.window", 0, 0)
part("town.window_tr", "town.window", 16, 0)
part("town.window_bl", "town.window", 0, 16)
part("town.window_br", "town.window", 16, 16)


@deco("town.shop_sign")
def _(i):
    hline(i, 0, 10, 1, x)
    vline(i, 3, 1, 4, x)
    vline(i, 9, 1, 4, x)
    box(i, 1, 4, 12, 10, a, p, o)
    E(i, 4, 6, 6, 6, y)
    E(i, 5, 7, 4, 4, o)
    E(i, 6, 8, 2, 2, y)


@deco("town.lamp_top")
def _(i):
    R(i, 7, 12, 2, 4, x)
    box(i, 4, 3, 8, 9, y, W, a)
    hline(i, 3, 12, 2, x)
    hline(i, 5, 10, 1, x)
    put(i, 7, 0, x)
    vline(i, 8, 4, 10, x)


@deco("town.lamp_post")
def _(i):
    R(i, 7, 0, 2, 14, x)
    vline(i, 7, 0, 13, d)
    R(i, 5, 13, 6, 3, x)
    hline(i, 5, 10, 13, d)


@deco("town.flower_box")
def _(i):
    box(i, 1, 10, 14, 6, o, a, x)
    for fx, c in ((3, r), (6, y), (9, m), (12, r)):
        vline(i, fx, 6, 9, G)
        E(i, fx - 1, 4, 3, 3, c)
        put(i, fx + 1, 8, G)


@deco("town.chimney")
def _(i):
    R(i, 4, 6, 8, 10, r)
    for yy in range(8, 16, 3):
        hline(i, 4, 11, yy, x)
    vline(i, 4, 6, 15, p)
    box(i, 3, 4, 10, 3, d, g, x)
    E(i, 6, 0, 5, 4, s)
    E(i, 9, -2, 5, 4, s)


part("town.awning_l", "town.awning", 0, 0)
part("town.awning_m", "town.awning", 16, 0)
part("town.awning_r", "town.awning", 32, 0)


@deco("town.barrel")
def _(i):
    # staves lit from the left, two iron hoops
    for xx, c in ((3, x), (4, a), (5, a), (6, o), (7, o), (8, o), (9, o), (10, o), (11, 8), (12, x)):
        vline(i, xx, 3, 15, c)
    for xx in (2, 13):
        vline(i, xx, 5, 13, x)
    for yy in (5, 12):
        hline(i, 2, 13, yy, d)
        put(i, 3, yy, g)
    E(i, 3, 1, 10, 4, a)
    E(i, 4, 2, 8, 2, o)
    hline(i, 4, 11, 1, x)
    hline(i, 3, 12, 15, x)


@deco("town.crate_pile")
def _(i):
    box(i, 0, 8, 9, 8, a, p, o)
    box(i, 8, 6, 8, 10, a, p, o)
    box(i, 3, 1, 8, 7, a, p, o)
    L(i, 1, 9, 7, 14, o)
    L(i, 9, 7, 14, 14, o)


@deco("town.well_top")
def _(i):
    for j in range(6):
        hline(i, 8 - 2 * j - 2, 8 + 2 * j + 1, 2 + j, r if j % 2 else m)
    hline(i, 0, 15, 8, x)
    R(i, 1, 8, 2, 8, o)
    R(i, 13, 8, 2, 8, o)
    hline(i, 3, 12, 11, a)
    vline(i, 8, 11, 15, s)


@deco("town.well_bottom")
def _(i):
    R(i, 1, 0, 2, 4, o)
    R(i, 13, 0, 2, 4, o)
    box(i, 0, 4, 16, 12, g, s, d)
    for yy in (8, 12):
        hline(i, 1, 14, yy, d)
    vline(i, 8, 0, 3, s)
    box(i, 6, 1, 4, 4, o, a, x)


@deco("town.bench")
def _(i):
    R(i, 0, 9, 16, 2, a)
    hline(i, 0, 15, 10, o)
    R(i, 0, 4, 16, 2, a)
    hline(i, 0, 15, 5, o)
    for lx in (1, 13):
        R(i, lx, 4, 2, 12, x)


@deco("town.poster")
def _(i):
    box(i, 2, 1, 12, 14, W, W, s)
    R(i, 4, 3, 8, 2, r)
    blob(i, 5, 6, 6, 5, y, W, o)
    hline(i, 4, 11, 12, x)


@deco("town.timber_x")
def _(i):
    R(i, 0, 0, 16, 16, a)
    thick = pix.thick_line
    thick(i, 0, 0, 14, 14, o)
    thick(i, 14, 0, 0, 14, o)


@deco("town.timber_v")
def _(i):
    R(i, 0, 0, 16, 16, a)
    R(i, 6, 0, 4, 16, o)
    vline(i, 6, 0, 15, x)


@deco("town.door_arch")
def _(i):
    E(i, -2, 2, 20, 20, g)
    E(i, 0, 4, 16, 18, T)
    P(i, [(7, 2), (8, 2)], W)


@deco("town.clock")
def _(i):
    E(i, 1, 1, 14, 14, x)
    E(i, 2, 2, 12, 12, W)
    vline(i, 7, 4, 8, x)
    L(i, 7, 8, 10, 10, x)
    P(i, [(7, 3), (12, 7), (7, 12), (3, 7)], d)


@deco("town.cart_wheel")
def _(i):
    E(i, 1, 1, 14, 14, o)
    E(i, 3, 3, 10, 10, T)
    L(i, 2, 8, 13, 8, o)
    L(i, 8, 2, 8, 13, o)
    L(i, 4, 4, 11, 11, o)
    L(i, 11, 4, 4, 11, o)
    R(i, 7, 7, 2, 2, x)


@deco("town.bush")
def _(i):
    blob(i, 1, 5, 14, 11, G, y, t_)
    P(i, [(5, 8), (10, 10)], r)


# sky
@deco("sky.back2")
def _(i):
    hline(i, 3, 9, 6, W)
    hline(i, 6, 13, 7, W)


@deco("sky.stars")
def _(i):
    R(i, 0, 0, 16, 16, b)
    star4(i, 4, 5, W, 2)
    put(i, 12, 3, s)
    put(i, 11, 12, W)


@deco("sky.back_low")
def _(i):
    for yy in range(8, 16, 2):
        hline(i, 0, 15, yy, W if yy > 11 else 2)


@deco("sky.cloud_far_l")
def _(i):
    E(i, 6, 6, 14, 10, s)
    E(i, 10, 3, 10, 8, s)


@deco("sky.cloud_far_m")
def _(i):
    E(i, -4, 6, 24, 10, s)
    E(i, 2, 2, 10, 9, s)


@deco("sky.cloud_far_r")
def _(i):
    E(i, -6, 6, 14, 10, s)
    E(i, -4, 3, 9, 8, s)


@deco("sky.sun")
def _(i):
    blob(i, 3, 3, 10, 10, y, W, y, ol=None)
    for dx, dy in ((0, -1), (1, 0), (0, 1), (-1, 0)):
        L(i, 8 + dx * 6, 8 + dy * 6, 8 + dx * 7, 8 + dy * 7, y)
    for dx, dy in ((1, 1), (1, -1), (-1, 1), (-1, -1)):
        put(i, 8 + dx * 5, 8 + dy * 5, y)


part("sky.rainbow_l", "sky.rainbow", 0, 0)
part("sky.rainbow_m", "sky.rainbow", 16, 0)
part("sky.rainbow_r", "sky.rainbow", 32, 0)


@deco("sky.bird_far")
def _(i):
    S(i, 3, 5, "b...b", ".b.b.", "..b..")
    S(i, 10, 10, "b.b", ".b.")


@deco("sky.moon")
def _(i):
    blob(i, 3, 3, 10, 10, W, W, s, ol=None)
    P(i, [(6, 6), (9, 9), (10, 6)], s)


@deco("sky.star_big")
def _(i):
    star4(i, 8, 8, y, 6)
    star4(i, 8, 8, W, 2)
    P(i, [(7, 7), (9, 9), (7, 9), (9, 7)], y)


@deco("sky.gate_pillar")
def _(i):
    R(i, 4, 0, 8, 16, W)
    vline(i, 4, 0, 15, g)
    vline(i, 11, 0, 15, g)
    vline(i, 10, 0, 15, s)
    vline(i, 7, 0, 15, s)


@deco("sky.gate_arch")
def _(i):
    # a marble arch springing from the two pillars beside it
    E(i, -4, 2, 24, 28, W)
    E(i, 0, 6, 16, 24, T)
    outer = pix.ellipse_mask(16, 16, -4, 2, 24, 28)
    up = pix.ellipse_mask(16, 16, -4, 3, 24, 28)
    i[outer & ~up] = s
    inner = pix.ellipse_mask(16, 16, 0, 6, 16, 24)
    below = pix.ellipse_mask(16, 16, 0, 5, 16, 24)
    i[below & ~inner & outer] = g
    P(i, [(7, 3), (8, 3)], y)


@deco("sky.harp")
def _(i):
    L(i, 3, 15, 3, 2, y)
    L(i, 3, 2, 13, 6, y)
    L(i, 13, 6, 3, 15, y)
    for xx in range(5, 12, 2):
        vline(i, xx, 3 + (xx - 3) * 4 // 10 + 1, 15 - (xx - 3) * 9 // 10 - 1, W)


@deco("sky.kite")
def _(i):
    for j in range(6):
        hline(i, 8 - j, 8 + j, 1 + j, r if j % 2 else y)
    for j in range(5):
        hline(i, 4 + j, 12 - j, 7 + j, y if j % 2 else r)
    L(i, 8, 12, 5, 15, x)
    P(i, [(6, 13), (4, 15)], b)


@deco("sky.windsock")
def _(i):
    vline(i, 2, 2, 15, d)
    for j in range(4):
        R(i, 3 + j * 3, 2 + j // 2, 3, 5 - j, r if j % 2 == 0 else W)


@deco("sky.ladder_rope")
def _(i):
    vline(i, 3, 0, 15, o)
    vline(i, 12, 0, 15, o)
    for yy in range(2, 16, 5):
        hline(i, 3, 12, yy, a)
        hline(i, 4, 11, yy + 1, o)


@deco("sky.feather")
def _(i):
    L(i, 3, 14, 12, 2, s)
    for j in range(2, 12):
        L(i, 3 + (j * 9) // 12, 14 - j, 7 + (j * 9) // 12, 13 - j, W)


part("sky.angel_statue_top", "sky.angel_statue", 0, 0)
part("sky.angel_statue_bottom", "sky.angel_statue", 0, 16)


@deco("sky.lightning")
def _(i):
    S(i, 5, 0, "..yyy", ".yyy.", ".yy..", "yyyyy", "..yy.", ".yy..", ".y...", "y....")
    S(i, 4, 8, ".y", "y.")


@deco("sky.rain")
def _(i):
    for rx, ry in ((2, 1), (8, 4), (13, 0), (5, 9), (11, 11)):
        vline(i, rx, ry, ry + 3, b)


@deco("sky.cloud_puff")
def _(i):
    E(i, 1, 6, 14, 8, W)
    E(i, 4, 3, 8, 7, W)
    hline(i, 3, 12, 13, s)


@deco("sky.cloud_puff2")
def _(i):
    E(i, 0, 8, 10, 6, W)
    E(i, 7, 5, 9, 8, W)
    hline(i, 2, 14, 12, s)


@deco("sky.sparkle")
def _(i):
    star4(i, 4, 4, W, 2)
    star4(i, 11, 10, y, 1)


@deco("sky.balloon_far")
def _(i):
    E(i, 4, 1, 8, 9, r)
    P(i, [(6, 3), (6, 4)], p)
    L(i, 5, 9, 7, 12, d)
    L(i, 10, 9, 8, 12, d)
    R(i, 7, 12, 3, 2, o)


@deco("sky.tower_top")
def _(i):
    for j in range(10):
        hline(i, 8 - j // 2 - 1, 8 + j // 2, 2 + j, b)
        put(i, 8 - j // 2 - 1, 2 + j, k)
    put(i, 8, 0, r)
    put(i, 8, 1, x)
    R(i, 3, 12, 10, 4, W)
    vline(i, 12, 12, 15, s)
    R(i, 7, 13, 2, 3, x)


@deco("sky.tower")
def _(i):
    R(i, 3, 0, 10, 16, W)
    vline(i, 3, 0, 15, s)
    vline(i, 12, 0, 15, g)
    vline(i, 11, 0, 15, s)
    R(i, 7, 4, 2, 4, x)


@deco("sky.flag")
def _(i):
    vline(i, 3, 1, 15, d)
    for j in range(5):
        hline(i, 4, 13 - j * 2, 2 + j, r)
        hline(i, 4, 13 - j * 2, 10 - j, r)
    hline(i, 4, 12, 2, p)


# works
@deco("works.back2")
def _(i):
    for yy in (4, 7, 10):
        hline(i, 4, 11, yy, x)
        hline(i, 4, 11, yy + 1, g)


@deco("works.panel_back")
def _(i):
    box(i, 1, 1, 14, 14, d, g, x)
    P(i, [(4, 4), (7, 4), (10, 4)], G)
    put(i, 13, 4, r)
    for yy in (8, 11):
        hline(i, 4, 11, yy, x)


@deco("works.vent")
def _(i):
    E(i, 1, 1, 14, 14, x)
    E(i, 2, 2, 12, 12, d)
    L(i, 3, 8, 12, 8, g)
    L(i, 8, 3, 8, 12, g)
    L(i, 4, 4, 11, 11, g)
    L(i, 11, 4, 4, 11, g)
    R(i, 7, 7, 2, 2, s)


@deco("works.pipes_back")
def _(i):
    for xx in (2, 9):
        R(i, xx, 0, 4, 16, d)
        vline(i, xx, 0, 15, g)
        vline(i, xx + 3, 0, 15, n)
    R(i, 1, 6, 6, 2, g)
    R(i, 8, 11, 6, 2, g)


@deco("works.grille")
def _(i):
    for j in range(0, 16, 4):
        hline(i, 0, 15, j, x)
        vline(i, j, 0, 15, x)
        hline(i, 0, 15, j + 1, g)


@deco("works.warning_back")
def _(i):
    for yy in range(5, 11):
        for xx in range(16):
            i[yy, xx] = y if ((xx + yy) // 3) % 2 == 0 else x


@deco("works.lights")
def _(i):
    for lx, c in ((2, r), (7, y), (12, G)):
        E(i, lx - 1, 6, 4, 4, c)
        put(i, lx, 6, W)


@deco("works.pipe_h")
def _(i):
    pipe_h(i, 5)
    R(i, 6, 4, 3, 8, g)
    vline(i, 6, 4, 11, s)
    vline(i, 8, 4, 11, x)


@deco("works.pipe_v")
def _(i):
    pipe_v(i, 5)
    R(i, 4, 6, 8, 3, g)
    hline(i, 4, 11, 6, s)
    hline(i, 4, 11, 8, x)


def pipe_corner(i, cx, cy):
    # a quarter bend from the edge (cx side) to the edge (cy side)
    for rr in range(6):
        mk = pix.ellipse_mask(16, 16, cx - 11 + rr, cy - 11 + rr, 22 - 2 * rr, 22 - 2 * rr)
        c = [x, s, g, g, d, x][rr]
        i[mk] = c
    inner = pix.ellipse_mask(16, 16, cx - 5, cy - 5, 10, 10)
    i[inner] = T


@deco("works.pipe_corner_tl")
def _(i):
    pipe_corner(i, 16, 16)


@deco("works.pipe_corner_tr")
def _(i):
    pipe_corner(i, 0, 16)


@deco("works.pipe_corner_bl")
def _(i):
    pipe_corner(i, 16, 0)


@deco("works.pipe_corner_br")
def _(i):
    pipe_corner(i, 0, 0)


@deco("works.valve")
def _(i):
    pipe_v(i, 5)
    E(i, 1, 3, 14, 10, x)
    E(i, 2, 4, 12, 8, r)
    E(i, 4, 6, 8, 4, T)
    pipe_v(i, 5) if False else None
    R(i, 7, 4, 2, 8, r)
    R(i, 7, 7, 2, 2, y)
    put(i, 4, 5, p)


@deco("works.gauge")
def _(i):
    E(i, 1, 1, 14, 14, x)
    E(i, 2, 2, 12, 12, W)
    L(i, 8, 8, 11, 4, r)
    P(i, [(4, 9), (5, 5), (8, 3), (11, 5), (12, 9)], x)
    hline(i, 5, 10, 12, s)


@deco("works.gear")
def _(i):
    gear(i, 8, 8, 6, g, s, d)


@deco("works.gear2")
def _(i):
    gear(i, 8, 8, 6, y, W, o, teeth_phase=1)


@deco("works.cog_small")
def _(i):
    gear(i, 8, 9, 4, g, s, d, teeth_phase=1)


@deco("works.chain")
def _(i):
    for yy in range(0, 16, 4):
        if (yy // 4) % 2 == 0:
            R(i, 6, yy, 4, 5, x)
            R(i, 7, yy + 1, 2, 3, T)
            vline(i, 6, yy + 1, yy + 3, s)
        else:
            R(i, 7, yy, 2, 5, g)


@deco("works.hook")
def _(i):
    R(i, 7, 0, 2, 6, d)
    box(i, 5, 5, 6, 3, y, W, o)
    E(i, 4, 7, 8, 8, s)
    E(i, 6, 8, 4, 5, T)
    R(i, 4, 7, 3, 4, T)
    put(i, 4, 10, s)


@deco("works.lamp_cage")
def _(i):
    E(i, 4, 3, 8, 10, y)
    put(i, 6, 5, W)
    for xx in (4, 8, 11):
        vline(i, xx, 3, 12, x)
    hline(i, 4, 11, 7, x)
    R(i, 5, 13, 6, 2, d)
    R(i, 5, 1, 6, 2, d)


@deco("works.screen_on")
def _(i):
    box(i, 1, 2, 14, 12, d, g, x)
    R(i, 3, 4, 10, 8, t_)
    for yy in (5, 7, 9):
        hline(i, 4, 4 + (yy * 3) % 8, yy, G)


@deco("works.screen_off")
def _(i):
    box(i, 1, 2, 14, 12, d, g, x)
    R(i, 3, 4, 10, 8, n)
    put(i, 4, 5, g)


@deco("works.cable")
def _(i):
    for xx in range(16):
        yy = 3 + (xx - 8) * (xx - 8) // 12
        put(i, xx, 14 - yy + 3, x)
        put(i, xx, 15 - yy + 3, d)


@deco("works.cable_end")
def _(i):
    vline(i, 8, 0, 8, x)
    box(i, 5, 8, 6, 5, d, g, x)
    P(i, [(6, 13), (6, 14), (9, 13), (9, 14)], y)


@deco("works.barrel")
def _(i):
    R(i, 2, 1, 12, 15, r)
    vline(i, 2, 1, 15, x)
    vline(i, 13, 1, 15, x)
    vline(i, 3, 1, 15, p)
    vline(i, 12, 1, 15, m)
    for yy in (1, 5, 11, 15):
        hline(i, 2, 13, yy, x)
    S(i, 6, 7, ".y.", "yxy")


@deco("works.toolboard")
def _(i):
    box(i, 0, 1, 16, 14, a, p, o)
    L(i, 3, 3, 3, 11, s)
    R(i, 2, 3, 3, 2, g)
    L(i, 8, 3, 8, 11, o)
    R(i, 7, 3, 3, 3, g)
    L(i, 12, 3, 12, 12, r)
    put(i, 12, 3, y)


@deco("works.fan")
def _(i):
    E(i, 0, 0, 16, 16, x)
    E(i, 1, 1, 14, 14, d)
    S(i, 3, 3, "ss.....", "sss....", ".sss...", "...xx..", "....sss", ".....ss")
    S(i, 9, 3, "..s", ".ss", "ss.")
    S(i, 3, 9, "..ss", ".ss.", "s...")
    R(i, 7, 7, 2, 2, W)


@deco("works.steam")
def _(i):
    E(i, 3, 8, 8, 7, s)
    E(i, 6, 3, 8, 7, W)
    E(i, 1, 1, 5, 5, s)


@deco("works.sign_hazard")
def _(i):
    for j in range(12):
        hline(i, 8 - j // 2 - 1, 8 + j // 2, 2 + j, y)
        put(i, 8 - j // 2 - 1, 2 + j, x)
        put(i, 8 + j // 2, 2 + j, x)
    hline(i, 1, 14, 14, x)
    vline(i, 7, 5, 10, x)
    vline(i, 8, 5, 10, x)
    P(i, [(7, 12), (8, 12)], x)


@deco("works.switchbox")
def _(i):
    box(i, 3, 2, 10, 12, g, s, d)
    R(i, 6, 5, 4, 6, x)
    R(i, 7, 4, 2, 4, r)
    put(i, 7, 4, p)


# ---------------------------------------------------------------- shared tiles (over colour 0)
@deco("shared.crate")
def _(i):
    box(i, 0, 0, 16, 16, a, p, o)
    box(i, 2, 2, 12, 12, a, p, o)
    pix.thick_line(i, 3, 3, 11, 11, o)


@deco("shared.barrel")
def _(i):
    R(i, 0, 0, 16, 16, n)
    blob(i, 1, 0, 14, 16, o, a, x)
    hline(i, 2, 13, 3, d)
    hline(i, 2, 13, 12, d)


@deco("shared.stone_block")
def _(i):
    box(i, 0, 0, 16, 16, g, s, d)
    P(i, [(4, 5), (10, 9), (11, 9)], d)


@deco("shared.metal_block")
def _(i):
    box(i, 0, 0, 16, 16, g, W, d)
    P(i, [(3, 3), (12, 3), (3, 12), (12, 12)], s)
    L(i, 3, 12, 12, 3, d)


@deco("shared.spikes")
def _(i):
    for sx in range(0, 16, 4):
        for j in range(8):
            w = max(1, 4 - j // 2)
            hline(i, sx + 2 - w // 2, sx + 1 + (w + 1) // 2 - 1, 15 - j, s if j < 7 else W)
        vline(i, sx, 8, 15, d)
    hline(i, 0, 15, 15, d)


@deco("forest.thorn_bush")
def _(i):
    # a low bramble: dark stems arching over each other, bristling with red-tipped thorns
    for x0, x1, top in ((0, 9, 7), (5, 15, 5), (2, 13, 9)):
        for xx in range(x0, x1 + 1):
            mid = (x0 + x1) / 2.0
            yy = top + int(round(((xx - mid) / ((x1 - x0) / 2.0)) ** 2 * (15 - top)))
            if yy <= 15:
                put(i, xx, yy, G)
                if yy + 1 <= 15:
                    put(i, xx, yy + 1, x)
    for tx, ty in ((2, 9), (5, 6), (8, 5), (11, 6), (14, 9), (4, 12), (9, 9), (12, 12), (7, 13)):
        put(i, tx, ty - 1, W)
        put(i, tx, ty - 2, r)
        put(i, tx + 1, ty - 1, r)
    hline(i, 0, 15, 15, x)


@deco("shared.water_top")
def _(i):
    R(i, 0, 4, 16, 12, b)
    S(i, 0, 3, "..kk......kk....", "kk..kk..kk..kk..")
    P(i, [(5, 9), (6, 9), (12, 12)], k)


@deco("shared.water")
def _(i):
    R(i, 0, 0, 16, 16, b)
    P(i, [(3, 5), (4, 5), (10, 11), (11, 11)], k)


@deco("shared.lava_top")
def _(i):
    R(i, 0, 4, 16, 12, r)
    S(i, 0, 3, "..yy......yy....", "yy..yy..yy..yy..")
    P(i, [(5, 9), (6, 9), (12, 12)], y)


@deco("shared.lava")
def _(i):
    R(i, 0, 0, 16, 16, r)
    P(i, [(3, 5), (4, 5), (10, 11), (11, 11)], y)
    P(i, [(7, 14), (13, 2)], m)


@deco("shared.grass_tuft")
def _(i):
    for gx in (4, 7, 10):
        L(i, gx, 15, gx - 2 + (gx % 3) * 2, 9, G)
    L(i, 8, 15, 8, 8, y)


@deco("shared.rope")
def _(i):
    for yy in range(16):
        put(i, 7 + (yy // 2) % 2, yy, a)
        put(i, 8 - (yy // 2) % 2, yy, o)


@deco("shared.chain_v")
def _(i):
    D["castle.chain"](i)


@deco("shared.black")
def _(i):
    R(i, 0, 0, 16, 16, x)


@deco("shared.ice_block")
def _(i):
    box(i, 0, 0, 16, 16, k, W, b)
    L(i, 3, 10, 8, 4, W)
    L(i, 8, 12, 12, 7, W)


@deco("shared.ice_top")
def _(i):
    R(i, 0, 0, 16, 16, b)
    R(i, 0, 0, 16, 5, k)
    hline(i, 0, 15, 0, W)
    for xx in (2, 7, 12):
        vline(i, xx, 5, 7 + xx % 3, k)
    L(i, 4, 9, 8, 13, k)


@deco("shared.bridge")
def _(i):
    hline(i, 0, 15, 1, o)
    R(i, 0, 3, 16, 4, a)
    for xx in range(0, 16, 4):
        vline(i, xx, 3, 6, o)
    hline(i, 0, 15, 6, o)
    L(i, 0, 1, 0, 3, o)


@deco("shared.balloon_pad")
def _(i):
    box(i, 0, 4, 16, 12, o, a, x)
    for xx in range(2, 14, 3):
        vline(i, xx, 6, 13, a)
    R(i, 0, 0, 16, 4, n)
    hline(i, 0, 15, 4, y)
    S(i, 5, 0, ".rr.", "rppr", ".rr.")


# ---------------------------------------------------------------- script graphics (over colour 0)
for _kind in ("door_wood", "gate_iron", "door_house", "hatch"):
    BIG["script." + _kind + "_closed"] = (lambda kk: (lambda: door(kk, False)))(_kind)
    BIG["script." + _kind + "_open"] = (lambda kk: (lambda: door(kk, True)))(_kind)
BIG["script.portal_a"] = lambda: portal(0)
BIG["script.portal_b"] = lambda: portal(1)
BIG["script.generator_off"] = lambda: generator(False)
BIG["script.generator_on"] = lambda: generator(True)
for _big in ("door_wood_closed", "door_wood_open", "gate_iron_closed", "gate_iron_open", "door_house_closed",
             "door_house_open", "hatch_closed", "hatch_open", "portal_a", "portal_b", "generator_off",
             "generator_on"):
    for _q, (_dx, _dy) in (("tl", (0, 0)), ("tr", (16, 0)), ("bl", (0, 16)), ("br", (16, 16))):
        part("script.%s_%s" % (_big, _q), "script." + _big, _dx, _dy)


def lever(i, right):
    box(i, 3, 9, 10, 6, g, s, d)
    tx = 12 if right else 3
    L(i, 8, 11, tx, 3, x)
    L(i, 8, 10, tx, 2, s)
    E(i, tx - 2, 1, 4, 4, r)
    put(i, tx - 1, 2, p)


@deco("script.lever_left")
def _(i):
    lever(i, False)


@deco("script.lever_right")
def _(i):
    lever(i, True)


@deco("script.button_up")
def _(i):
    box(i, 2, 10, 12, 6, g, s, d)
    blob(i, 4, 5, 8, 6, r, p, m)


@deco("script.button_down")
def _(i):
    box(i, 2, 10, 12, 6, g, s, d)
    blob(i, 4, 8, 8, 4, m, r, x)


@deco("script.switch_off")
def _(i):
    box(i, 3, 1, 10, 14, W, W, s)
    R(i, 6, 4, 4, 8, d)
    R(i, 6, 8, 4, 4, x)
    R(i, 6, 8, 4, 2, r)


@deco("script.switch_on")
def _(i):
    box(i, 3, 1, 10, 14, W, W, s)
    R(i, 6, 4, 4, 8, d)
    R(i, 6, 4, 4, 4, x)
    R(i, 6, 4, 4, 2, G)


@deco("script.lamp_off")
def _(i):
    vline(i, 8, 0, 3, x)
    blob(i, 4, 4, 8, 9, d, g, x)
    R(i, 6, 12, 4, 3, g)


@deco("script.lamp_on")
def _(i):
    vline(i, 8, 0, 3, x)
    blob(i, 4, 4, 8, 9, y, W, r)
    R(i, 6, 12, 4, 3, g)
    P(i, [(2, 6), (13, 6), (1, 9), (14, 9), (3, 12), (12, 12)], y)


def signboard(i):
    R(i, 7, 11, 2, 5, o)
    box(i, 1, 1, 14, 11, a, p, o)


@deco("script.sign_right")
def _(i):
    signboard(i)
    S(i, 4, 3, "...x...", "...xx..", "xxxxxx.", "xxxxxxx", "xxxxxx.", "...xx..", "...x...")


@deco("script.sign_left")
def _(i):
    signboard(i)
    S(i, 4, 3, "...x...", "..xx...", ".xxxxxx", "xxxxxxx", ".xxxxxx", "..xx...", "...x...")


@deco("script.sign_up")
def _(i):
    signboard(i)
    S(i, 5, 3, "..x..", ".xxx.", "xxxxx", ".xxx.", ".xxx.", ".xxx.", ".xxx.")


@deco("script.sign_danger")
def _(i):
    signboard(i)
    S(i, 4, 2, "..xxx..", ".xxxxx.", ".xaxax.", ".xxxxx.", "..x.x..", "x.....x", ".x...x.", "..xxx..")


@deco("script.sign_shop")
def _(i):
    signboard(i)
    E(i, 4, 2, 8, 8, y)
    E(i, 5, 3, 6, 6, o)
    E(i, 6, 4, 4, 4, y)


@deco("script.sign_inn")
def _(i):
    signboard(i)
    box(i, 5, 3, 6, 7, y, W, o)
    R(i, 5, 3, 6, 2, W)
    E(i, 10, 4, 3, 4, o)


@deco("script.sign_blank")
def _(i):
    signboard(i)


@deco("script.sign_question")
def _(i):
    signboard(i)
    S(i, 5, 2, ".xxx.", "x...x", "....x", "..xx.", "..x..", ".....", "..x..")


@deco("script.conveyor_a")
def _(i):
    R(i, 0, 4, 16, 8, x)
    hline(i, 0, 15, 4, g)
    hline(i, 0, 15, 11, g)
    for xx in range(0, 16, 4):
        vline(i, xx, 5, 10, d)
    E(i, 1, 6, 4, 4, s)
    E(i, 11, 6, 4, 4, s)


@deco("script.conveyor_b")
def _(i):
    R(i, 0, 4, 16, 8, x)
    hline(i, 0, 15, 4, g)
    hline(i, 0, 15, 11, g)
    for xx in range(2, 16, 4):
        vline(i, xx, 5, 10, d)
    E(i, 1, 6, 4, 4, s)
    E(i, 11, 6, 4, 4, s)


@deco("script.pipe_h")
def _(i):
    pipe_h(i, 5)


@deco("script.pipe_v")
def _(i):
    pipe_v(i, 5)


@deco("script.gauge_low")
def _(i):
    D["works.gauge"](i)
    L(i, 8, 8, 11, 4, W)
    L(i, 8, 8, 4, 9, r)


@deco("script.gauge_high")
def _(i):
    D["works.gauge"](i)


@deco("script.gear_a")
def _(i):
    gear(i, 8, 8, 6, g, s, d)


@deco("script.gear_b")
def _(i):
    gear(i, 8, 8, 6, g, s, d, teeth_phase=1)


@deco("script.chest_closed")
def _(i):
    box(i, 1, 5, 14, 11, o, a, x)
    E(i, 1, 1, 14, 9, x)
    E(i, 2, 2, 12, 8, o)
    hline(i, 2, 13, 2, a)
    hline(i, 1, 14, 7, x)
    R(i, 7, 7, 2, 3, y)
    vline(i, 4, 2, 15, y)
    vline(i, 11, 2, 15, y)


@deco("script.chest_open")
def _(i):
    box(i, 1, 8, 14, 8, o, a, x)
    R(i, 2, 5, 12, 3, y)
    P(i, [(4, 5), (9, 6)], W)
    box(i, 1, 0, 14, 6, o, a, x)
    vline(i, 4, 8, 15, y)
    vline(i, 11, 8, 15, y)


@deco("script.cauldron")
def _(i):
    blob(i, 1, 4, 14, 11, d, g, x)
    hline(i, 2, 13, 4, x)
    R(i, 3, 5, 10, 2, G)
    P(i, [(5, 3), (9, 2), (10, 3)], G)
    R(i, 2, 14, 2, 2, x)
    R(i, 12, 14, 2, 2, x)


@deco("script.anvil")
def _(i):
    R(i, 1, 5, 14, 4, g)
    hline(i, 1, 14, 5, s)
    R(i, 0, 5, 3, 2, g)
    R(i, 5, 9, 6, 4, d)
    R(i, 3, 13, 10, 3, g)
    hline(i, 1, 14, 8, x)


@deco("script.table")
def _(i):
    R(i, 0, 6, 16, 3, a)
    hline(i, 0, 15, 6, p)
    hline(i, 0, 15, 8, o)
    R(i, 1, 9, 2, 7, o)
    R(i, 13, 9, 2, 7, o)


@deco("script.bed_l")
def _(i):
    R(i, 0, 2, 3, 14, o)
    vline(i, 0, 2, 15, a)
    R(i, 3, 8, 13, 5, W)
    R(i, 3, 6, 6, 3, W)
    hline(i, 3, 8, 5, s)
    R(i, 3, 13, 13, 2, o)
    R(i, 9, 8, 7, 5, b)


@deco("script.bed_r")
def _(i):
    R(i, 0, 8, 13, 5, b)
    hline(i, 0, 12, 8, k)
    R(i, 0, 13, 13, 2, o)
    R(i, 13, 6, 3, 10, o)
    vline(i, 13, 6, 15, a)


@deco("script.throne_top")
def _(i):
    R(i, 3, 2, 10, 14, r)
    box(i, 2, 1, 12, 15, r, p, m)
    R(i, 4, 3, 8, 12, m)
    S(i, 6, 0, "y.y.", "yyyy")
    E(i, 6, 6, 4, 4, y)


@deco("script.throne_bottom")
def _(i):
    box(i, 0, 0, 16, 6, y, W, o)
    R(i, 3, 6, 10, 3, r)
    R(i, 1, 6, 2, 10, y)
    R(i, 13, 6, 2, 10, y)
    hline(i, 0, 15, 15, x)


def counter(i, left, right):
    R(i, 0, 3, 16, 13, o)
    R(i, 0, 1, 16, 3, a)
    hline(i, 0, 15, 1, p)
    hline(i, 0, 15, 4, x)
    for xx in range(2, 16, 5):
        box(i, xx, 6, 4, 8, o, a, x)
    if left:
        vline(i, 0, 1, 15, x)
    if right:
        vline(i, 15, 1, 15, x)


@deco("script.counter_l")
def _(i):
    counter(i, True, False)


@deco("script.counter_m")
def _(i):
    counter(i, False, False)


@deco("script.counter_r")
def _(i):
    counter(i, False, True)


@deco("script.pedestal")
def _(i):
    box(i, 2, 4, 12, 3, W, W, s)
    box(i, 4, 7, 8, 6, s, W, g)
    box(i, 1, 13, 14, 3, W, W, s)


@deco("script.pedestal_gem")
def _(i):
    D["script.pedestal"](i)
    S(i, 5, 0, ".kkk.", "kWkkb", ".kkb.", "..b..")


@deco("script.fire_a")
def _(i):
    flame(i, 8, 13, 10)
    flame(i, 4, 14, 5)
    R(i, 2, 13, 12, 3, o)
    L(i, 2, 15, 13, 13, x)


@deco("script.fire_b")
def _(i):
    flame(i, 8, 13, 8, lean=-1)
    flame(i, 12, 14, 6)
    R(i, 2, 13, 12, 3, o)
    L(i, 2, 13, 13, 15, x)


@deco("script.bridge_plank")
def _(i):
    D["shared.bridge"](i)


@deco("script.block")
def _(i):
    box(i, 0, 0, 16, 16, g, s, d)
    box(i, 3, 3, 10, 10, g, d, s)


@deco("script.bars")
def _(i):
    for xx in range(1, 16, 4):
        vline(i, xx, 0, 15, x)
        vline(i, xx + 1, 0, 15, g)
        put(i, xx + 1, 0, s)


@deco("script.bell")
def _(i):
    vline(i, 8, 0, 2, x)
    for j in range(10):
        w = 4 + j
        hline(i, 8 - w // 2, 8 + (w - 1) // 2, 3 + j, y)
        put(i, 8 - w // 2, 3 + j, W)
        put(i, 8 + (w - 1) // 2, 3 + j, o)
    R(i, 7, 13, 2, 2, o)


@deco("script.clock")
def _(i):
    D["town.clock"](i)


@deco("script.candle_lit")
def _(i):
    R(i, 6, 7, 4, 8, W)
    vline(i, 9, 7, 14, s)
    R(i, 4, 14, 8, 2, y)
    flame(i, 8, 6, 5)


@deco("script.candle_out")
def _(i):
    R(i, 6, 7, 4, 8, W)
    vline(i, 9, 7, 14, s)
    R(i, 4, 14, 8, 2, y)
    vline(i, 8, 5, 6, x)
    P(i, [(9, 3), (8, 1)], s)


@deco("script.candle_stand")
def _(i):
    # the brass stem under a candle, down to its foot on the floor
    R(i, 7, 0, 2, 13, y)
    vline(i, 8, 0, 12, o)
    E(i, 5, 4, 6, 3, y)
    hline(i, 6, 9, 5, W)
    R(i, 4, 13, 8, 2, y)
    hline(i, 3, 12, 15, o)
    hline(i, 5, 10, 13, W)


@deco("castle.hanging_candelabra")
def _(i):
    # three candles on a ring that hangs by a chain from the ceiling above
    for yy in range(0, 7, 2):
        put(i, 8, yy, d)
        put(i, 7, yy + 1, d)
    hline(i, 2, 13, 9, y)
    hline(i, 3, 12, 10, o)
    R(i, 7, 7, 2, 2, y)
    E(i, 6, 11, 4, 3, y)
    for cx in (3, 7, 12):
        R(i, cx, 6 if cx != 7 else 5, 2 if cx == 7 else 1, 3 if cx != 7 else 2, W)
    for cx in (3, 12):
        put(i, cx, 4, y)
        put(i, cx, 5, r)


@deco("caves.lamp_on_post")
def _(i):
    # a miner's lamp hung on a nail in the side of a pit prop
    D["caves.mine_post"](i)
    put(i, 10, 3, s)
    put(i, 11, 3, x)
    vline(i, 12, 3, 5, x)
    box(i, 10, 6, 6, 7, y, W, r)
    hline(i, 9, 15, 6, x)
    hline(i, 10, 15, 12, x)


def _coil(i, ball):
    # a squat spark coil on a hazard-striped foot, its ball on top
    R(i, 3, 13, 10, 3, y)
    for xx in range(3, 13, 3):
        vline(i, xx, 13, 15, x)
    R(i, 6, 7, 4, 6, o)
    for yy in range(8, 13, 2):
        hline(i, 6, 9, yy, m)
    E(i, 5, 3, 6, 5, ball)
    put(i, 6, 4, W)


@deco("script.emitter")
def _(i):
    _coil(i, g)


@deco("script.emitter_warn")
def _(i):
    _coil(i, b)
    P(i, [(3, 2), (12, 3), (2, 6), (13, 6), (8, 0)], W)
    P(i, [(4, 1), (11, 2), (13, 1)], b)


@deco("script.emitter_lit")
def _(i):
    _coil(i, W)
    P(i, [(2, 4), (13, 4), (3, 7), (12, 7)], W)
    L(i, 8, 3, 10, 0, W)
    L(i, 7, 3, 9, 0, y)


def _bolt(i, pts):
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        L(i, x0, y0 + 1, x1, y1 + 1, b)
        L(i, x0, y0, x1, y1, W)


@deco("script.bolt_up")
def _(i):
    # from the coil's ball below up to the arc's start at the right edge
    _bolt(i, [(9, 15), (7, 11), (11, 9), (9, 6), (15, 4)])


@deco("script.bolt_across")
def _(i):
    _bolt(i, [(0, 4), (4, 7), (7, 3), (11, 6), (15, 4)])


@deco("script.bolt_down")
def _(i):
    _bolt(i, [(0, 4), (6, 6), (4, 9), (8, 11), (7, 15)])


@deco("script.hole")
def _(i):
    E(i, 0, 8, 16, 8, x)
    hline(i, 3, 12, 8, d)


@deco("script.header_tl")
def _(i):
    R(i, 0, 0, 16, 16, x)
    hline(i, 2, 15, 2, y)
    vline(i, 2, 2, 15, y)
    hline(i, 4, 15, 4, o)
    vline(i, 4, 4, 15, o)


@deco("script.header_t")
def _(i):
    R(i, 0, 0, 16, 16, x)
    hline(i, 0, 15, 2, y)
    hline(i, 0, 15, 4, o)


@deco("script.header_tr")
def _(i):
    R(i, 0, 0, 16, 16, x)
    hline(i, 0, 13, 2, y)
    vline(i, 13, 2, 15, y)
    hline(i, 0, 11, 4, o)
    vline(i, 11, 4, 15, o)


@deco("script.header_bl")
def _(i):
    R(i, 0, 0, 16, 16, x)
    vline(i, 2, 0, 15, y)
    vline(i, 4, 0, 15, o)


@deco("script.header_b")
def _(i):
    R(i, 0, 0, 16, 16, x)


@deco("script.header_br")
def _(i):
    R(i, 0, 0, 16, 16, x)
    vline(i, 13, 0, 15, y)
    vline(i, 11, 0, 15, o)


@deco("script.header_star")
def _(i):
    R(i, 0, 0, 16, 16, x)
    star4(i, 8, 8, y, 3)
    put(i, 8, 8, W)


@deco("script.header_plain")
def _(i):
    R(i, 0, 0, 16, 16, x)


@deco("script.life_icon")
def _(i):
    # a small Wobbert face: the body colour of the player sprite
    blob(i, 2, 3, 12, 12, y, W, a)
    R(i, 4, 1, 8, 4, r)
    hline(i, 4, 11, 1, x)
    hline(i, 3, 12, 4, x)
    put(i, 8, 0, W)
    R(i, 5, 7, 2, 3, W)
    R(i, 9, 7, 2, 3, W)
    P(i, [(6, 8), (10, 8)], x)
    hline(i, 6, 9, 12, x)


@deco("script.life_empty")
def _(i):
    E(i, 2, 3, 12, 12, x)
    E(i, 3, 4, 10, 10, d)
    E(i, 5, 6, 6, 6, x)


# ---------------------------------------------------------------- second pass: named places
def fountain():
    """Fountain Court's fountain: a round stone basin on a step, a column in the middle and
    water that leaps from its bowl and falls back into the basin."""
    img = canvas(48, 32)
    # the basin: a wide stone rim seen from the front, water inside
    box(img, 2, 20, 44, 11, g, s, d)
    hline(img, 3, 44, 24, d)
    R(img, 0, 30, 48, 2, d)
    hline(img, 0, 47, 31, x)
    E(img, 4, 17, 40, 7, x)
    E(img, 5, 18, 38, 5, b)
    hline(img, 9, 38, 19, k)
    # the column and its bowl
    R(img, 21, 9, 6, 12, g)
    vline(img, 21, 9, 20, s)
    vline(img, 26, 9, 20, d)
    E(img, 14, 6, 20, 5, x)
    E(img, 15, 6, 18, 4, s)
    hline(img, 16, 31, 7, k)
    # jets: up from the top, arcs down into the basin
    vline(img, 24, 0, 6, k)
    vline(img, 23, 1, 5, W)
    for side in (-1, 1):
        for j in range(10):
            px = 24 + side * (6 + j)
            py = 6 + (j * j) // 8
            put(img, px, py, k)
            put(img, px, py + 1, W if j % 3 == 0 else b)
    P(img, [(10, 18), (37, 18), (14, 17), (33, 17)], W)
    return img


def gate_arch():
    """The stone arch of the East Gate, three tiles wide, with the raised portcullis's teeth in
    the dark of the gateway."""
    img = canvas(64, 16)
    wall = canvas(64, 16)
    for yy in range(16):
        for xx in range(64):
            lx = (xx + (yy // 8) * 8) % 16
            ly = yy % 8
            wall[yy, xx] = x if (lx == 15 or ly == 7) else (s if (ly == 0 or lx == 0) else (d if ly == 6 else g))
    img[:] = wall
    E(img, 4, 4, 56, 30, x)
    E(img, 6, 6, 52, 28, n)
    # voussoirs along the arch
    for xx in range(6, 58, 6):
        yy = 5 + (abs(32 - xx) * abs(32 - xx)) // 110
        put(img, xx, yy, s)
        put(img, xx, yy - 1, s)
    # the portcullis, raised: its lower bars and spikes hang in the gateway
    for xx in range(10, 56, 5):
        vline(img, xx, 8 if 14 < xx < 50 else 11, 15, d)
        put(img, xx, 15, s)
    hline(img, 10, 55, 12, d)
    return img


def wall_bell():
    """A works bell on a wall bracket, its pull rope hanging down to hand height."""
    img = canvas(16, 32)
    R(img, 0, 1, 3, 6, d)
    hline(img, 0, 12, 2, x)
    hline(img, 0, 12, 3, g)
    hline(img, 1, 12, 4, x)
    vline(img, 9, 4, 5, x)
    for j in range(8):
        w = 5 + j
        hline(img, 9 - w // 2, 9 + (w - 1) // 2, 6 + j, y)
        put(img, 9 - w // 2, 6 + j, W if j < 6 else o)
        put(img, 9 + (w - 1) // 2, 6 + j, o)
    hline(img, 2, 15, 14, o)
    hline(img, 3, 14, 15, x)
    R(img, 8, 15, 2, 2, o)
    # the pull rope and its wooden handle
    vline(img, 12, 4, 26, a)
    for yy in range(6, 26, 3):
        put(img, 12, yy, o)
    box(img, 10, 25, 5, 6, o, a, x)
    return img


def hearth():
    """The kitchen's fireplace: a stone hood, a fire under a hanging pot."""
    img = canvas(32, 32)
    box(img, 0, 0, 32, 8, g, s, d)
    box(img, 2, 8, 28, 24, g, s, d)
    R(img, 6, 11, 20, 21, x)
    R(img, 7, 12, 18, 20, n)
    vline(img, 16, 12, 17, d)
    blob(img, 10, 17, 12, 8, d, g, x)
    hline(img, 10, 21, 18, s)
    for fx in (11, 16, 20):
        flame(img, fx, 30, 5)
    R(img, 7, 30, 18, 2, o)
    hline(img, 2, 29, 2, W)
    return img


BIG["town.fountain"] = fountain
BIG["town.gate_arch"] = gate_arch
BIG["script.wall_bell"] = wall_bell
BIG["castle.hearth"] = hearth
for _k, (_dx, _dy) in {"tl": (0, 0), "tm": (16, 0), "tr": (32, 0), "bl": (0, 16), "bm": (16, 16),
                       "br": (32, 16)}.items():
    part("town.fountain_" + _k, "town.fountain", _dx, _dy)
for _k, _dx in (("l", 0), ("m", 16), ("m2", 32), ("r", 48)):
    part("town.gate_arch_" + _k, "town.gate_arch", _dx, 0)
part("script.bell_top", "script.wall_bell", 0, 0)
part("script.bell_pull", "script.wall_bell", 0, 16)
for _k, (_dx, _dy) in {"tl": (0, 0), "tr": (16, 0), "bl": (0, 16), "br": (16, 16)}.items():
    part("castle.hearth_" + _k, "castle.hearth", _dx, _dy)


@deco("town.battlement")
def _(i):
    for mx in (0, 9):
        box(i, mx, 5, 7, 11, g, s, d)
    R(i, 0, 12, 16, 4, g)
    hline(i, 0, 15, 12, s)
    hline(i, 0, 15, 15, x)


@deco("town.gate_passage")
def _(i):
    R(i, 0, 0, 16, 16, n)
    for yy in range(3, 16, 5):
        hline(i, 0, 15, yy, x)


@deco("castle.pans")
def _(i):
    hline(i, 0, 15, 2, o)
    hline(i, 0, 15, 3, x)
    for px, c in ((3, d), (8, o), (13, d)):
        vline(i, px, 4, 6, x)
    E(i, 0, 7, 7, 7, x)
    E(i, 1, 8, 5, 5, d)
    vline(i, 8, 4, 12, o)
    E(i, 6, 11, 5, 4, o)
    E(i, 10, 6, 6, 9, x)
    E(i, 11, 7, 4, 7, s)


@deco("castle.jars")
def _(i):
    for sy in (7, 15):
        hline(i, 0, 15, sy, o)
    for jx, jy, c in ((1, 2, r), (6, 3, G), (11, 1, y), (2, 10, b), (8, 9, o), (12, 11, W)):
        h = 7 - (jy % 4) if jy < 7 else 15 - jy
        box(i, jx, jy, 4, h, c, W, x)
        hline(i, jx, jx + 3, jy, a)
