"""The talking characters: every named character a look of its own. Twelve people and a cloud
spirit are misc sprite frames (24 x 24, standing on the box's bottom row); the set's 29 frames
hold no more, so Pebble, Dolf, Sprocket, Volta and Cirrus are scenery pictures of the objects
sheet (16 wide, one or two items tall), standing where their characters stood."""
from pix import T, canvas, put, hline, vline
from decor import E, R, L, P, blob, box

n, W, s, b, g, r, o, y, d, G, t_, a, p, m, k, x = range(16)


def body(img, top, bottom, w0, w1, face, light, cx=12):
    """A robe or coat from row top to bottom, widening from w0 to w1, outlined, lit on its left."""
    rows = bottom - top + 1
    for j in range(rows):
        w = w0 + (w1 - w0) * j // max(1, rows - 1)
        x0, x1 = cx - w // 2, cx + (w - 1) // 2
        hline(img, x0, x1, top + j, face)
        put(img, x0, top + j, x)
        put(img, x1, top + j, x)
        put(img, x0 + 1, top + j, light)
    hline(img, cx - w1 // 2, cx + (w1 - 1) // 2, bottom, x)


def head(img, hx, hy, skin=p, shade=a, size=8):
    blob(img, hx, hy, size, size, skin, W, shade)
    P(img, [(hx + 2, hy + 3), (hx + size - 3, hy + 3)], x)


def feet(img, xs, c=x):
    for fx in xs:
        hline(img, fx, fx + 2, 23, c)


def figure(kind):
    img = canvas(24, 24)
    F[kind](img)
    return img


F = {}


def look(name):
    def reg(f):
        F[name] = f
        return f
    return reg


@look("tock")
def _(i):
    # Old Tock the clockmaker: long white beard, spectacles, a leather apron over a blue coat,
    # a pocket watch on a chain
    body(i, 14, 23, 8, 14, b, k)
    R(i, 10, 15, 5, 8, o)
    hline(i, 10, 14, 15, a)
    head(i, 8, 6)
    R(i, 9, 4, 7, 3, s)
    hline(i, 9, 15, 4, W)
    for j in range(7):
        hline(i, 10 - j // 3, 13 + j // 3, 11 + j, W)
    put(i, 12, 11, x)
    P(i, [(9, 9), (10, 9), (13, 9), (14, 9), (11, 9), (12, 9)], y)
    P(i, [(10, 9), (13, 9)], k)
    E(i, 16, 17, 4, 4, y)
    put(i, 17, 18, W)
    L(i, 15, 16, 17, 17, y)


@look("nettie")
def _(i):
    # Nettie the herb witch: a wide black hat, grey hair, a green dress, a broom and a herb basket
    body(i, 13, 23, 8, 16, G, y)
    head(i, 8, 6)
    P(i, [(8, 10), (8, 11), (15, 10), (15, 11), (8, 12)], s)
    hline(i, 4, 19, 6, x)
    hline(i, 5, 18, 7, m)
    for j in range(6):
        hline(i, 10 - j // 2 + 1, 13 + j // 2 - 1, j, x)
    P(i, [(12, 0), (13, 0)], x)
    put(i, 11, 11, r)
    vline(i, 3, 6, 22, o)
    for j in range(4):
        hline(i, 1, 5, 19 + j, a if j % 2 else y)
    E(i, 15, 17, 6, 4, o)
    P(i, [(16, 16), (18, 16), (19, 17)], G)


@look("greta")
def _(i):
    # Greta the grocer: a red headscarf, a brown dress, a white apron with a pocket
    body(i, 14, 23, 8, 14, o, a)
    head(i, 8, 6)
    E(i, 7, 4, 10, 6, r)
    R(i, 7, 7, 2, 5, r)
    R(i, 15, 7, 2, 5, r)
    put(i, 10, 5, p)
    P(i, [(10, 11), (13, 11)], r)
    R(i, 9, 15, 7, 8, W)
    hline(i, 9, 15, 18, s)
    R(i, 11, 19, 3, 2, s)


@look("bruno")
def _(i):
    # Bruno the baker: a tall white toque, a white jacket, a flour-dusted apron, a rolling pin
    body(i, 14, 23, 9, 13, W, W)
    R(i, 10, 16, 5, 7, a)
    head(i, 8, 7)
    R(i, 9, 3, 6, 4, W)
    E(i, 7, 0, 10, 5, W)
    hline(i, 8, 15, 6, s)
    pix_out(i, 7, 0, 10, 7)
    hline(i, 10, 13, 12, o)
    P(i, [(9, 11), (14, 11)], r)
    R(i, 16, 17, 6, 2, a)
    P(i, [(15, 17), (22, 17)], o)


def pix_out(i, x0, y0, w, h):
    """Outline the white shapes of a rectangle's area where they meet transparency."""
    for yy in range(y0, y0 + h):
        for xx in range(x0, x0 + w):
            if i[yy, xx] == W:
                for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                    if 0 <= yy + dy < 24 and 0 <= xx + dx < 24 and i[yy + dy, xx + dx] == T:
                        put(i, xx + dx, yy + dy, x)


@look("mayor")
def _(i):
    # Mayor Plumbottom: round in a plum coat, a black top hat, a gold chain of office, a moustache
    blob(i, 4, 12, 16, 12, m, p, x)
    hline(i, 5, 18, 23, x)
    head(i, 8, 6)
    R(i, 9, 0, 7, 6, x)
    hline(i, 7, 17, 6, x)
    hline(i, 9, 15, 4, r)
    hline(i, 10, 14, 11, o)
    P(i, [(9, 12), (15, 12)], o)
    for j in range(5):
        put(i, 8 + j, 13 + j // 2, y)
        put(i, 16 - j, 13 + j // 2, y)
    E(i, 11, 15, 3, 3, y)
    put(i, 12, 16, W)


@look("brask")
def _(i):
    # Sergeant Brask of the town watch: a steel helmet, a red tunic with a belt, a halberd
    body(i, 14, 23, 8, 12, r, p)
    hline(i, 7, 16, 19, x)
    put(i, 12, 19, y)
    head(i, 8, 7)
    blob(i, 7, 3, 10, 6, g, W, d)
    hline(i, 6, 17, 8, d)
    hline(i, 10, 13, 12, o)
    vline(i, 3, 2, 23, o)
    P(i, [(3, 0), (2, 1), (3, 1), (4, 1), (4, 2), (5, 3)], s)


@look("pip")
def _(i):
    # Pip the schoolboy: small, a blue school cap, a red jumper, short trousers, a satchel
    R(i, 9, 19, 2, 4, p)
    R(i, 13, 19, 2, 4, p)
    feet(i, (8, 13))
    body(i, 13, 18, 8, 9, r, p)
    R(i, 8, 17, 8, 2, b)
    head(i, 8, 5)
    E(i, 7, 3, 10, 5, b)
    hline(i, 5, 12, 6, b)
    hline(i, 5, 12, 7, x)
    P(i, [(10, 11), (11, 11), (12, 11)], x)
    box(i, 15, 14, 6, 5, o, a, x)
    L(i, 16, 14, 10, 13, o)


@look("mossbeard")
def _(i):
    # Mossbeard the toll keeper: a gnome with a long beard gone green with moss, a tall brown hat,
    # a purse of coins at his belt
    body(i, 14, 23, 8, 13, o, a)
    head(i, 8, 8)
    for j in range(11):
        hline(i, 12 - j // 2 - 1, 12 + j // 2, j - 1, o)
    hline(i, 7, 16, 8, o)
    for j in range(9):
        hline(i, 10 - j // 3, 13 + j // 3, 13 + j, G)
    P(i, [(10, 16), (13, 18), (11, 20)], t_)
    put(i, 11, 12, p)
    E(i, 17, 17, 4, 5, y)
    put(i, 18, 18, W)


@look("grindle")
def _(i):
    # Grindle the miller: a flat brown cap, a tan smock white with flour, a red neckerchief, a
    # sack of flour on his shoulder
    body(i, 14, 23, 10, 14, a, p)
    for xx, yy in ((9, 18), (10, 19), (13, 20), (15, 16), (10, 22), (14, 22)):
        put(i, xx, yy, W)
    hline(i, 9, 15, 14, r)
    put(i, 12, 15, r)
    head(i, 8, 6)
    E(i, 7, 3, 11, 5, o)
    hline(i, 6, 17, 6, x)
    put(i, 9, 4, a)
    P(i, [(9, 11), (15, 11)], r)
    hline(i, 11, 13, 12, o)
    blob(i, 15, 9, 8, 8, W, W, s)
    hline(i, 17, 20, 12, s)


@look("molly")
def _(i):
    # Foreman Molly: a yellow hard hat, red hair in a plait, green overalls, a clipboard
    body(i, 14, 23, 9, 12, G, y)
    vline(i, 10, 14, 18, t_)
    vline(i, 14, 14, 18, t_)
    head(i, 8, 7)
    blob(i, 7, 3, 10, 6, y, W, o)
    hline(i, 6, 17, 8, o)
    L(i, 16, 9, 18, 15, r)
    L(i, 17, 9, 19, 15, r)
    put(i, 11, 12, r)
    box(i, 4, 15, 6, 7, a, W, o)
    hline(i, 5, 8, 17, x)
    hline(i, 5, 8, 19, x)


@look("salt")
def _(i):
    # Captain Salt: a white captain's cap with a black peak, a navy coat with gold buttons, a
    # short white beard and a pipe
    body(i, 14, 23, 9, 13, b, k)
    P(i, [(11, 16), (11, 19), (13, 16), (13, 19)], y)
    head(i, 8, 7)
    R(i, 7, 3, 10, 4, W)
    hline(i, 7, 16, 6, x)
    hline(i, 5, 10, 7, x)
    put(i, 12, 4, y)
    for j in range(4):
        hline(i, 9 - j // 2, 14 + j // 2, 11 + j, W)
    P(i, [(15, 12), (16, 12), (17, 11), (17, 10), (18, 10)], o)
    put(i, 18, 9, s)


@look("grimsby")
def _(i):
    # Grimsby the ghost butler: a pale blue-white face and hands, a black tailcoat over a white
    # shirt front and bow tie, his feet fading away
    body(i, 14, 21, 9, 13, x, d)
    R(i, 11, 14, 3, 7, W)
    P(i, [(11, 14), (13, 14)], x)
    put(i, 12, 14, x)
    for xx in range(6, 19, 2):
        put(i, xx, 22, s)
        put(i, xx + 1, 23, k)
    head(i, 8, 6, skin=k, shade=b)
    hline(i, 8, 15, 6, s)
    P(i, [(10, 11), (11, 12), (12, 12), (13, 11)], b)
    E(i, 17, 15, 3, 3, k)


@look("cloud")
def _(i):
    # Nimbus, a cloud spirit: a white cloud with a blue face and two little sky-blue hands
    for bx_, by_, bw, bh in ((2, 8, 10, 10), (8, 4, 10, 12), (13, 9, 10, 10), (5, 13, 14, 9)):
        blob(i, bx_, by_, bw, bh, W, W, s, 4)
    P(i, [(10, 11), (14, 11), (10, 12), (14, 12)], b)
    hline(i, 11, 13, 15, b)
    E(i, 0, 10, 4, 6, k)
    E(i, 20, 10, 4, 6, k)


# Misc frames free for the characters (the rat, spider, bird and spark keep one or two frames,
# the balls 20 to 23, the thrown apple 15, the dog 16 to 19), in the order the looks fill them.
MISC_SLOTS = {1: "tock", 3: "nettie", 7: "greta", 9: "bruno", 10: "mayor", 11: "brask", 13: "pip",
              14: "mossbeard", 24: "grindle", 25: "molly", 26: "salt", 27: "grimsby", 28: "cloud"}


# ---------------------------------------------------------------- scenery characters
# Drawn 16 wide on a 16 x 32 canvas (feet on row 31) and cut into objects-sheet items.
def tall(kind):
    img = canvas(16, 32)
    TALL[kind](img)
    return img


TALL = {}


def tall_look(name):
    def reg(f):
        TALL[name] = f
        return f
    return reg


@tall_look("dolf")
def _(i):
    # Dolf the miner: a helmet with a lamp, a black beard, a brown jacket, a pickaxe on his shoulder
    body(i, 21, 31, 8, 11, o, a, cx=8)
    hline(i, 3, 12, 27, x)
    head(i, 4, 13)
    blob(i, 3, 9, 10, 6, y, W, o)
    hline(i, 2, 13, 14, o)
    E(i, 6, 9, 4, 3, W)
    put(i, 7, 10, y)
    for j in range(5):
        hline(i, 5 - j // 3, 10 + j // 3, 18 + j, x)
    put(i, 7, 19, p)
    L(i, 12, 10, 15, 24, o)
    L(i, 9, 9, 15, 12, s)
    L(i, 9, 10, 15, 13, g)


@tall_look("sprocket")
def _(i):
    # Sprocket the gear gnome: a tall orange hat, brass goggles up on it, a grey beard, blue
    # overalls with a big spanner
    body(i, 22, 31, 7, 11, b, k, cx=8)
    R(i, 6, 22, 5, 4, b)
    head(i, 4, 15)
    for j in range(10):
        hline(i, 8 - j // 2 - 1, 8 + j // 2, 4 + j, r)
    hline(i, 3, 12, 14, r)
    P(i, [(4, 11), (5, 11), (9, 11), (10, 11)], y)
    P(i, [(4, 10), (10, 10)], x)
    for j in range(5):
        hline(i, 6 - j // 3, 9 + j // 3, 20 + j, g)
    put(i, 7, 20, p)
    L(i, 13, 20, 13, 29, s)
    E(i, 11, 18, 5, 4, s)
    put(i, 13, 18, 16)


@tall_look("volta")
def _(i):
    # Volta the storm keeper: wild white hair that crackles, goggles, a long white coat, rubber
    # gloves and boots
    body(i, 19, 31, 8, 12, W, W, cx=8)
    vline(i, 8, 20, 30, s)
    hline(i, 3, 12, 31, x)
    R(i, 1, 24, 3, 3, y)
    R(i, 12, 24, 3, 3, y)
    head(i, 4, 11)
    for dx, dy in ((-3, 2), (-1, 0), (2, -1), (4, 0), (6, 2), (8, 4), (-4, 5)):
        L(i, 8, 12, 4 + dx, 8 + dy, W)
    P(i, [(2, 7), (13, 8), (6, 6)], k)
    R(i, 5, 14, 2, 2, g)
    R(i, 9, 14, 2, 2, g)
    P(i, [(5, 14), (9, 14)], k)
    for yy in range(19, 31):
        for xx in range(16):
            if i[yy, xx] == W and (i[yy, xx - 1] == T if xx else True):
                put(i, xx - 1, yy, x)
            if i[yy, xx] == W and (xx == 15 or i[yy, xx + 1] == T):
                put(i, xx + 1, yy, x)


@tall_look("pebble")
def _(i):
    # Pebble the pit gnome: only his head, shoulders and waving hands show over the pit's floor;
    # a dusty grey hat and a grey beard, earth on his cheeks
    body(i, 25, 31, 10, 14, d, g, cx=8)
    head(i, 4, 19)
    for j in range(8):
        hline(i, 8 - j // 2 - 1, 8 + j // 2, 11 + j, g)
    hline(i, 3, 12, 19, g)
    for j in range(4):
        hline(i, 6 - j // 3, 9 + j // 3, 25 + j, s)
    P(i, [(5, 24), (10, 24)], o)
    R(i, 0, 20, 3, 3, p)
    R(i, 13, 20, 3, 3, p)
    L(i, 1, 23, 3, 27, d)
    L(i, 14, 23, 12, 27, d)


@tall_look("cirrus")
def _(i):
    # Cirrus, the smaller cloud spirit of the eastern cloud: a puff with a sleepy face
    for bx_, by_, bw, bh in ((0, 22, 9, 8), (4, 18, 9, 10), (8, 22, 8, 8), (2, 25, 12, 7)):
        blob(i, bx_, by_, bw, bh, W, W, s, 4)
    hline(i, 5, 6, 24, b)
    hline(i, 9, 10, 24, b)
    hline(i, 7, 8, 27, b)


# The characters drawn as scenery: (look, how many 16-pixel items tall it is drawn, from the
# bottom of the 16 x 32 canvas).
SCENERY_LOOKS = {"dolf": 2, "sprocket": 2, "volta": 2, "pebble": 1, "cirrus": 1}


def scenery_items():
    """Objects-sheet pictures: name -> 16 x 16 item ("<look>_top" and "<look>", the lower item)."""
    out = {}
    for kind, rows in SCENERY_LOOKS.items():
        img = tall(kind)
        out[kind] = img[16:32].copy()
        if rows == 2:
            out[kind + "_top"] = img[0:16].copy()
    return out
