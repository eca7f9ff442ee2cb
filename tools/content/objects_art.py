"""Object pictures of the later sheet rows (after the first 53, whose numbers the world keeps): one
picture for every named object, so no two things the player can pick up look alike, and scenery
that no longer looks like one of them."""
import pix
from pix import put, hline, vline
from decor import E, R, L, P, S, blob, box, star4
from sheets_art import obj

n, W, s, b, g, r, o, y, d, G, t_, a, p, m, k, x = range(16)

def coin(i, face, light, dark, mark):
    blob(i, 2, 2, 12, 12, face, light, dark)
    E(i, 5, 5, 6, 6, dark)
    E(i, 6, 6, 4, 4, face)
    mark(i)


@obj("coin_copper")
def _(i):
    # a reddish-brown penny stamped with a cross: warmer and darker than the gold coin
    coin(i, a, p, o, lambda c: P(c, [(7, 6), (7, 7), (7, 8), (7, 9), (6, 7), (8, 7)], o))


@obj("coin_silver")
def _(i):
    coin(i, s, W, g, lambda c: P(c, [(7, 7), (8, 8)], W))


@obj("star_wheel")
def _(i):
    # the clock's star wheel: a brass wheel with pointed teeth all round, a star cut in its face
    pts = [(8, 0), (13, 3), (15, 8), (13, 13), (8, 15), (3, 13), (0, 8), (3, 3)]
    for px_, py_ in pts:
        L(i, 8, 8, px_, py_, o)
    blob(i, 2, 2, 12, 12, y, W, o)
    star4(i, 8, 8, o, 3)
    put(i, 8, 8, x)
    for px_, py_ in pts:
        put(i, px_, py_, y)
    pix.outline_opaque(i, x)


@obj("ember")
def _(i):
    # a lump of coal with a fire inside: black crust, red and gold glowing through its cracks
    blob(i, 2, 5, 12, 10, m, r, x)
    for xx, yy in ((5, 8), (6, 9), (7, 9), (9, 11), (10, 10), (11, 9), (5, 12), (6, 12)):
        put(i, xx, yy, y)
    P(i, [(7, 8), (10, 9), (8, 12)], W)
    P(i, [(4, 3), (9, 2), (12, 4)], r)
    P(i, [(6, 1), (11, 1)], y)


@obj("tongs")
def _(i):
    # fire tongs: two long iron arms crossed at a rivet, gripping ends at the bottom
    pix.thick_line(i, 2, 1, 12, 13, g, 2)
    pix.thick_line(i, 12, 1, 3, 13, d, 2)
    R(i, 1, 0, 3, 3, s)
    R(i, 11, 0, 3, 3, s)
    R(i, 1, 13, 4, 2, d)
    R(i, 11, 13, 4, 2, g)
    put(i, 7, 7, y)
    pix.outline_opaque(i, x)


@obj("pendulum")
def _(i):
    # a clock pendulum: a thin rod from its hanging spring down to a round, flat brass bob
    R(i, 6, 0, 4, 2, s)
    vline(i, 8, 2, 9, W)
    vline(i, 7, 2, 9, g)
    blob(i, 4, 8, 8, 8, y, W, o)
    E(i, 6, 10, 4, 4, o)
    E(i, 6, 10, 3, 3, y)
    pix.outline_opaque(i, x)


@obj("clapper")
def _(i):
    # the iron tongue of a bell, lying on its side: a loop to hang it by, a shank and a ball
    E(i, 0, 5, 5, 6, d)
    E(i, 1, 6, 3, 4, 16)
    hline(i, 4, 9, 7, s)
    hline(i, 4, 9, 8, g)
    blob(i, 8, 3, 8, 9, g, s, d)
    P(i, [(10, 5), (11, 5)], W)
    pix.outline_opaque(i, x)


@obj("pie")
def _(i):
    # a meat pie in its tin: a domed, crimped golden crust with a steam hole
    R(i, 1, 11, 14, 3, s)
    hline(i, 1, 14, 13, g)
    blob(i, 1, 4, 14, 9, a, y, o)
    for xx in range(2, 15, 2):
        put(i, xx, 10, o)
    R(i, 7, 6, 2, 2, o)
    P(i, [(5, 8), (10, 8)], o)
    pix.outline_opaque(i, x)


@obj("diary")
def _(i):
    # a small brown leather diary with a brass clasp and a purple ribbon
    box(i, 3, 1, 10, 14, o, a, x)
    vline(i, 4, 2, 13, x)
    R(i, 11, 6, 3, 4, y)
    put(i, 12, 7, x)
    vline(i, 8, 13, 15, m)
    P(i, [(7, 4), (8, 4), (9, 4), (7, 5)], a)


@obj("flower_blue")
def _(i):
    vline(i, 8, 8, 15, G)
    E(i, 9, 11, 4, 2, G)
    for dx, dy in ((0, -3), (3, 0), (0, 3), (-3, 0)):
        E(i, 6 + dx, 3 + dy, 5, 5, b)
    P(i, [(6, 1), (9, 4), (3, 4)], k)
    E(i, 6, 3, 5, 5, W)
    put(i, 8, 5, y)
    pix.outline_opaque(i, x)


@obj("note")
def _(i):
    # a paper note pinned to the wall: a slip with a red pin and a few lines of writing
    box(i, 2, 2, 12, 13, W, W, s)
    put(i, 8, 2, r)
    put(i, 8, 1, m)
    for yy, x1 in ((6, 11), (8, 9), (10, 11), (12, 7)):
        hline(i, 4, x1, yy, g)


@obj("watering_can")
def _(i):
    blob(i, 3, 6, 9, 9, G, y, t_)
    L(i, 11, 10, 15, 5, G)
    L(i, 11, 11, 15, 6, t_)
    E(i, 2, 3, 6, 6, x)
    E(i, 3, 4, 4, 4, 16)
    pix.outline_opaque(i, x)


@obj("fish_basket")
def _(i):
    # a wicker basket of the day's catch, two tails sticking out
    for yy in range(8, 15):
        hline(i, 2 + (yy - 8) // 3, 13 - (yy - 8) // 3, yy, a if yy % 2 else o)
    S(i, 3, 3, ".x...", "xkx..", ".kx..", "..kx.", "..kk.")
    S(i, 9, 2, "...x.", "..xkx", "..kx.", ".kx..", ".kk..")
    pix.outline_opaque(i, x)


@obj("sack")
def _(i):
    # a flour sack, tied at the neck
    blob(i, 2, 5, 12, 11, a, W, o)
    R(i, 6, 2, 4, 4, a)
    hline(i, 5, 10, 5, o)
    P(i, [(5, 1), (10, 1), (6, 2), (9, 2)], a)
    S(i, 5, 9, "xxxxxx")
    pix.outline_opaque(i, x)


@obj("apple_basket")
def _(i):
    for cx, cy in ((2, 3), (6, 2), (10, 3), (4, 6), (8, 6)):
        blob(i, cx, cy, 5, 5, r, p, m)
    R(i, 1, 9, 14, 6, o)
    for xx in range(2, 15, 3):
        vline(i, xx, 10, 14, a)
    hline(i, 1, 14, 9, a)
    pix.outline_opaque(i, x)


@obj("cheese_wheel")
def _(i):
    # a whole round yellow cheese with a wedge cut out of it
    blob(i, 1, 3, 14, 12, y, W, o)
    for j in range(6):
        hline(i, 8, 8 + j, 9 - j, 16)
    L(i, 8, 9, 14, 3, x)
    vline(i, 8, 3, 9, o)
    P(i, [(4, 7), (6, 11), (10, 12)], o)
    pix.outline_opaque(i, x)


@obj("toadstools")
def _(i):
    # a cluster of small brown forest mushrooms
    for cx, cy, w in ((1, 6, 7), (8, 3, 7), (5, 9, 6)):
        vline(i, cx + w // 2, cy + 2, 15, W)
        blob(i, cx, cy, w, 4, o, a, x)
    hline(i, 2, 13, 15, G)


@obj("nest")
def _(i):
    # a twig nest with three speckled blue eggs
    for cx in (3, 6, 9):
        blob(i, cx, 4, 5, 6, k, W, b)
    put(i, 5, 6, b)
    put(i, 10, 7, b)
    E(i, 0, 8, 16, 7, o)
    for xx in range(1, 15, 2):
        L(i, xx, 9, xx + 2, 13, a)
    hline(i, 1, 14, 8, a)
    pix.outline_opaque(i, x)


@obj("vase")
def _(i):
    # a tall blue-and-white vase with a sprig in it
    blob(i, 3, 5, 10, 10, W, W, s)
    R(i, 6, 2, 4, 4, W)
    hline(i, 4, 11, 9, b)
    hline(i, 4, 11, 11, b)
    P(i, [(7, 10), (9, 10)], b)
    L(i, 8, 2, 5, 0, G)
    L(i, 8, 2, 11, 0, G)
    pix.outline_opaque(i, x)


@obj("anchor")
def _(i):
    E(i, 6, 0, 4, 4, x)
    E(i, 7, 1, 2, 2, 16)
    vline(i, 7, 3, 13, d)
    vline(i, 8, 3, 13, g)
    hline(i, 4, 11, 5, g)
    for j in range(4):
        put(i, 2 + j, 9 + j, g)
        put(i, 13 - j, 9 + j, g)
    hline(i, 5, 10, 13, g)
    P(i, [(2, 8), (13, 8)], s)
    pix.outline_opaque(i, x)


@obj("books")
def _(i):
    # a pile of three books lying flat, spines of different colours
    for yy, x0, w, c, lt in ((11, 1, 14, r, p), (7, 2, 12, G, y), (3, 3, 10, b, k)):
        box(i, x0, yy, w, 4, c, lt, x)
        hline(i, x0 + 2, x0 + w - 3, yy + 2, W)


def _register_people():
    import people_art
    for name, item in people_art.scenery_items().items():
        obj(name)(lambda i, item=item: i.__setitem__(slice(None), item))


_register_people()
