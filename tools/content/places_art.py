"""Pictures of the named places, third pass: the text box of the full screens, and what makes a
room look like its name. Registered with decor's tables, so rooms name them like any other tile."""
import pix
from pix import canvas, put, hline, vline
from decor import BIG, D, E, R, L, P, S, box, blob, deco, flame, part, star4

n, W, s, b, g, r, o, y, d, G, t_, a, p, m, k, x = range(16)


# ---------------------------------------------------------------- full screens
# The header band's sides (gold at columns 2 and 13, brown at 4 and 11) closed by a lower edge
# near the tile's foot, so a text row above it keeps clear of the border.
@deco("script.box_bl")
def _(i):
    R(i, 0, 0, 16, 16, x)
    vline(i, 2, 0, 13, y)
    vline(i, 4, 0, 11, o)
    hline(i, 4, 15, 11, o)
    hline(i, 2, 15, 13, y)


@deco("script.box_b")
def _(i):
    R(i, 0, 0, 16, 16, x)
    hline(i, 0, 15, 11, o)
    hline(i, 0, 15, 13, y)


@deco("script.box_br")
def _(i):
    R(i, 0, 0, 16, 16, x)
    vline(i, 13, 0, 13, y)
    vline(i, 11, 0, 11, o)
    hline(i, 0, 11, 11, o)
    hline(i, 0, 13, 13, y)


# ---------------------------------------------------------------- the manor and the tower
def clock_face():
    """Clock Face: the great dial seen from inside the tower, 48 x 48, hands at seven."""
    img = canvas(48, 48)
    E(img, 1, 1, 46, 46, x)
    E(img, 3, 3, 42, 42, y)
    E(img, 5, 5, 38, 38, W)
    for k_, (dx, dy) in enumerate(((0, -16), (8, -14), (14, -8), (16, 0), (14, 8), (8, 14), (0, 16),
                                  (-8, 14), (-14, 8), (-16, 0), (-14, -8), (-8, -14))):
        R(img, 23 + dx, 23 + dy, 2, 2, x if k_ % 3 == 0 else g)
    L(img, 24, 24, 17, 35, x)
    L(img, 24, 23, 17, 34, x)
    L(img, 24, 24, 24, 9, x)
    E(img, 22, 22, 4, 4, r)
    return img


def organ():
    """The music room's pipe organ, 48 x 48: pipes of three heights on a carved case."""
    img = canvas(48, 48)
    for j, (px_, top) in enumerate(((2, 14), (7, 8), (12, 4), (17, 1), (22, 0), (27, 1), (32, 4),
                                   (37, 8), (42, 14))):
        R(img, px_, top, 4, 32 - top, s)
        vline(img, px_, top, 31, W)
        vline(img, px_ + 3, top, 31, g)
        E(img, px_, top - 1, 4, 3, g)
        R(img, px_ + 1, 26, 2, 2, x)
    box(img, 0, 30, 48, 18, o, a, x)
    box(img, 4, 33, 40, 5, x, d, x)
    for kx in range(6, 42, 3):
        vline(img, kx, 34, 36, W)
    for bx_ in (6, 20, 34):
        box(img, bx_, 40, 8, 6, a, y, o)
    return img


def plant_shelf():
    """A long shelf along the conservatory's wall, hung from the rail above on cords, with a
    flowering pot on each board: its top board, at the foot of the tile, is the ledge the dog
    trots along (the engine puts him there, his feet 12 pixels down the tile)."""
    img = canvas(16, 16)
    vline(img, 1, 0, 11, o)
    vline(img, 14, 0, 11, o)
    R(img, 0, 12, 16, 2, a)
    hline(img, 0, 15, 14, o)
    hline(img, 0, 15, 15, x)
    R(img, 6, 8, 5, 4, r)
    hline(img, 6, 10, 8, p)
    for vx, vy in ((7, 7), (9, 6), (8, 5), (10, 7)):
        put(img, vx, vy, G)
    P(img, [(7, 4), (9, 5)], y)
    return img


def palm():
    """A potted palm, 16 x 32, for the conservatory's floor."""
    img = canvas(16, 32)
    box(img, 3, 24, 10, 8, r, p, m)
    hline(img, 3, 12, 26, o)
    vline(img, 7, 12, 24, o)
    vline(img, 8, 12, 24, a)
    for dx, dy in ((-7, 3), (-5, -2), (0, -5), (5, -2), (7, 3), (-3, 6), (4, 6)):
        L(img, 8, 12, 8 + dx, 12 + dy, G)
        L(img, 8, 11, 8 + dx, 11 + dy, y if dx < 0 else G)
    return img


def hatch():
    """The dumbwaiter's hatch in the wall, where the dog comes up from the cellar."""
    img = canvas(16, 16)
    box(img, 0, 0, 16, 16, o, a, x)
    R(img, 2, 2, 12, 12, n)
    hline(img, 2, 13, 2, x)
    for xx in range(3, 13, 3):
        vline(img, xx, 3, 5, d)
    return img


# ---------------------------------------------------------------- outdoors
def school_sign():
    """A board over the school's door with its name in white letters."""
    letters = pix.load_template_file("font_glyphs.txt")
    img = canvas(48, 16)
    box(img, 0, 2, 48, 12, o, a, x)
    for j, ch in enumerate("SCHOOL"):
        gl = letters[ch]
        for yy in range(7):
            for xx in range(6):
                if gl[yy, xx] == 15:
                    put(img, 4 + j * 7 + xx, 4 + yy, W)
    return img


def boat():
    """A rowing boat laid up on trestles in the boathouse, 48 x 16."""
    img = canvas(48, 16)
    for j in range(8):
        hline(img, 2 + j, 45 - j, 2 + j, o if j % 3 else a)
    hline(img, 0, 47, 1, x)
    hline(img, 0, 47, 2, y)
    L(img, 0, 1, 9, 9, x)
    L(img, 47, 1, 38, 9, x)
    hline(img, 9, 38, 10, x)
    for tx in (12, 34):
        L(img, tx, 11, tx - 3, 15, o)
        L(img, tx, 11, tx + 3, 15, o)
    return img


BIG["castle.clock_face"] = clock_face
BIG["castle.organ"] = organ
BIG["castle.palm"] = palm
BIG["town.school_sign"] = school_sign
BIG["works.boat"] = boat
for _r in range(3):
    for _c in range(3):
        part("castle.clock_face_%d%d" % (_r, _c), "castle.clock_face", 16 * _c, 16 * _r)
        part("castle.organ_%d%d" % (_r, _c), "castle.organ", 16 * _c, 16 * _r)
for _c in range(3):
    part("town.school_sign_%d" % _c, "town.school_sign", 16 * _c, 0)
    part("works.boat_%d" % _c, "works.boat", 16 * _c, 0)
part("castle.palm_top", "castle.palm", 0, 0)
part("castle.palm_bottom", "castle.palm", 0, 16)
D["castle.plant_shelf"] = lambda i: i.__setitem__(slice(None), plant_shelf())
D["castle.hatch"] = lambda i: i.__setitem__(slice(None), hatch())


@deco("works.sea_far")
def _(i):
    # the sea's horizon under the evening sky
    R(i, 0, 0, 16, 16, b)
    R(i, 0, 9, 16, 7, t_)
    hline(i, 0, 15, 9, k)
    P(i, [(3, 12), (4, 12), (11, 14), (12, 14)], b)


@deco("works.sea")
def _(i):
    R(i, 0, 0, 16, 16, t_)
    P(i, [(2, 3), (3, 3), (9, 7), (10, 7), (5, 12), (6, 12), (13, 10)], b)


@deco("shared.pier_l")
def _(i):
    _pier(i)
    vline(i, 0, 0, 7, x)


@deco("shared.pier_m")
def _(i):
    _pier(i)


@deco("shared.pier_r")
def _(i):
    _pier(i)
    vline(i, 15, 0, 7, x)


def _pier(i):
    """Pier planks over the sea: a deck of boards on a beam, the water under them."""
    R(i, 0, 0, 16, 16, t_)
    P(i, [(3, 13), (4, 13), (11, 12)], b)
    R(i, 0, 0, 16, 5, a)
    hline(i, 0, 15, 0, p)
    for xx in (4, 11):
        vline(i, xx, 0, 4, o)
    R(i, 0, 5, 16, 3, o)
    hline(i, 0, 15, 7, x)
    R(i, 2, 8, 3, 8, o)
    R(i, 11, 8, 3, 8, o)
    vline(i, 2, 8, 15, a)
    vline(i, 11, 8, 15, a)


@deco("shared.pier_posts")
def _(i):
    # the pier's legs in the water below the deck
    R(i, 0, 0, 16, 16, t_)
    R(i, 2, 0, 3, 11, o)
    R(i, 11, 0, 3, 11, o)
    vline(i, 2, 0, 10, a)
    vline(i, 11, 0, 10, a)
    hline(i, 0, 15, 11, b)
    P(i, [(6, 11), (7, 11), (15, 11)], k)


def _barrel_on_sea(i):
    """A barrel on the quay with the sea behind it."""
    D["works.sea"](i)
    top = canvas(16, 16)
    D["works.barrel"](top)
    i[top != 16] = top[top != 16]


D["works.barrel_on_sea"] = _barrel_on_sea


# ---------------------------------------------------------------- the portrait gallery
# Lady Wisteria's portrait is the gallery's only lady; the other frames hold a landscape and a
# whiskered gentleman, so the one that speaks is the one that looks like her.
def _frame(i, top):
    R(i, 1, 2 if top else 0, 14, 14 if top else 12, y)
    if top:
        hline(i, 1, 14, 2, W)
    else:
        hline(i, 1, 14, 11, o)
    vline(i, 1, 2 if top else 0, 15 if top else 11, W)
    vline(i, 14, 3 if top else 0, 15 if top else 11, o)


@deco("castle.landscape_top")
def _(i):
    _frame(i, True)
    R(i, 3, 4, 10, 12, k)
    E(i, 9, 5, 3, 3, y)
    P(i, [(4, 7), (5, 7), (6, 6)], W)


@deco("castle.landscape_bottom")
def _(i):
    _frame(i, False)
    R(i, 3, 0, 10, 9, G)
    E(i, 2, -3, 8, 7, t_)
    E(i, 7, -2, 8, 6, G)
    hline(i, 3, 12, 6, b)
    hline(i, 3, 12, 7, k)


@deco("castle.gent_top")
def _(i):
    _frame(i, True)
    R(i, 3, 4, 10, 12, d)
    blob(i, 5, 6, 6, 7, p, W, a)
    P(i, [(6, 9), (9, 9)], x)
    hline(i, 5, 10, 11, s)
    P(i, [(5, 12), (10, 12)], s)
    R(i, 5, 4, 6, 3, x)


@deco("castle.gent_bottom")
def _(i):
    _frame(i, False)
    R(i, 3, 0, 10, 9, d)
    E(i, 3, 1, 10, 12, x)
    R(i, 7, 1, 2, 5, W)
    put(i, 7, 2, r)
    put(i, 8, 2, r)
    R(i, 3, 9, 10, 1, d)
