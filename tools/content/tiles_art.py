"""The tile set: tiles.png (32 columns) and tiles.json.

Each area has a material (colours and textures); the shared shapes (floors, platforms, walls,
pillars, stairs, sinking ground) are built from it, so every area keeps the same reading:
light from the top-left, a dark outline where solid ground meets the room.
"""
import os

import numpy as np

import pix
from pix import T, BACK, canvas, rect, hline, vline, put
import palette
import tile_layout as L
import decor
import places_art  # noqa: F401  (registers the named places' pictures with decor)

TPL = None


def tpl(name):
    global TPL
    if TPL is None:
        TPL = {}
        for f in sorted(os.listdir(pix.TEMPLATE_DIR)):
            if f.startswith("tiles_") and f.endswith(".txt"):
                for k, v in pix.load_template_file(f).items():
                    if k in TPL:
                        raise ValueError("template %s defined twice" % k)
                    TPL[k] = v
    return TPL.get(name)


def full(img):
    """A 16 x 16 tile from a template (pad with transparent)."""
    out = canvas(16, 16)
    h, w = img.shape
    out[:min(h, 16), :min(w, 16)] = img[:16, :16]
    return out


def over(base, top):
    out = base.copy()
    m = top != T
    out[m] = top[m]
    return out


def bricks(bw, bh, offset, face, light, dark, mortar, shift=0):
    t = canvas(16, 16)
    for y in range(16):
        r = y // bh
        off = (r % 2) * offset + shift
        for x in range(16):
            lx = (x + off) % bw
            ly = y % bh
            if lx == bw - 1 or ly == bh - 1:
                c = mortar
            elif ly == 0 or lx == 0:
                c = light
            elif ly == bh - 2 or lx == bw - 2:
                c = dark
            else:
                c = face
            t[y, x] = c
    return t


def panelling():
    """Light oak panelling: vertical boards of tan with a dark joint, a rail across at the top;
    light enough that the black outline of a cloaked Wobbert stands out on it."""
    t = canvas(16, 16, 11)
    for x in (0, 8):
        vline(t, x, 0, 15, 6)
        vline(t, x + 1, 0, 15, 12)
        vline(t, x + 6, 2, 15, 6)
    hline(t, 0, 15, 0, 6)
    hline(t, 0, 15, 1, 8)
    for x, y in ((4, 6), (12, 11), (3, 13), (11, 4)):
        put(t, x, y, 6)
        put(t, x, y + 1, 6)
    return t


def plate(face, light, dark, outline, rivet=True):
    t = canvas(16, 16, face)
    hline(t, 0, 15, 0, light)
    vline(t, 0, 0, 15, light)
    hline(t, 1, 15, 15, outline)
    vline(t, 15, 1, 15, outline)
    hline(t, 1, 14, 14, dark)
    vline(t, 14, 1, 14, dark)
    if rivet:
        for x, y in ((3, 3), (11, 3), (3, 11), (11, 11)):
            put(t, x, y, light)
            put(t, x + 1, y + 1, dark)
            put(t, x + 1, y, face)
    return t


def chunks(rects, face, light, dark, sep, size=16):
    """Rock or stone chunks: each rectangle (its last row and column are the joint) lit on its
    top-left, shaded on its bottom-right, corners cut."""
    t = canvas(size, size, sep)
    for x, y, w, h in rects:
        for yy in range(h - 1):
            for xx in range(w - 1):
                corner = (xx in (0, w - 2)) and (yy in (0, h - 2))
                if corner:
                    c = sep
                elif yy == 0 or xx == 0:
                    c = light
                elif yy == h - 2 or xx == w - 2:
                    c = dark
                else:
                    c = face
                t[(y + yy) % size, (x + xx) % size] = c
    return t


def waves(a, b, period=6):
    wv = [0, 0, 1, 1, 1, 1, 0, 0, 0, 0, -1, -1, -1, -1, 0, 0]
    t = canvas(16, 16, a)
    for x in range(16):
        for y in range(16):
            if (y - wv[x]) % period == 0:
                t[y, x] = b
    return t


def foliage():
    """Dark leaf clumps; each clump's upper rim is a touch lighter, its lower rim drops into
    shadow, so the wall of leaves reads as layered rather than flat."""
    t = canvas(16, 16, 0)
    blobs = [(-3, -2, 10, 8), (6, -3, 11, 9), (1, 5, 10, 8), (10, 6, 9, 8), (-5, 9, 9, 8), (4, 12, 10, 7),
             (13, -2, 8, 8)]
    for x, y, w, h in blobs:
        for dx in (-16, 0, 16):
            for dy in (-16, 0, 16):
                m = pix.ellipse_mask(16, 16, x + dx, y + dy, w, h)
                below = pix.ellipse_mask(16, 16, x + dx, y + dy - 1, w, h)
                t[m] = 10
                t[below & ~m] = 0
    return t


def sky_puffs(fill, arc):
    t = canvas(16, 16, fill)
    for x, y, w, h in ((2, 3, 6, 4), (10, 5, 5, 4), (0, 10, 5, 4), (10, 11, 5, 4)):
        m = pix.ellipse_mask(16, 16, x, y, w, h)
        up = pix.ellipse_mask(16, 16, x, y + 1, w, h)
        t[m & ~up] = arc
    return t


def braced_plate():
    """A wall panel with a diagonal brace: heavier than the floor plates, quieter than stripes."""
    t = plate(8, 4, 0, 15, rivet=False)
    for i in range(2, 14):
        put(t, i, 15 - i, 4)
        put(t, i + 1, 15 - i, 0)
    for px, py in ((2, 2), (13, 2), (2, 13), (13, 13)):
        put(t, px, py, 2)
    return t


def hazard():
    t = canvas(16, 16, 15)
    for y in range(16):
        for x in range(16):
            if ((x + y) // 4) % 2 == 0:
                t[y, x] = 7
    hline(t, 0, 15, 0, 2)
    hline(t, 0, 15, 15, 8)
    return t


SINK = {  # body colour, wave colour, surface colour, bubble colour
    "castle": (11, 6, 12, 1),
    "forest": (6, 10, 9, 11),
    "caves": (6, 8, 11, 11),
    "town": (6, 11, 4, 2),
    "sky": (2, 14, 1, 1),
    "works": (8, 13, 4, 2),
}


class Material:
    """Colours and textures of one area."""

    def __init__(self, area):
        self.area = area
        self.outline = 15
        a = area
        if a == "castle":
            self.face, self.light, self.dark = 4, 2, 8
            # the manor's and the tower's rooms are panelled in light oak behind Wobbert, so
            # his black outline in the ghost cloak shows
            self.back = panelling()
            self.body = bricks(8, 8, 4, 4, 2, 8, 0)
            self.body2 = bricks(16, 8, 8, 4, 2, 8, 0)
        elif a == "forest":
            self.face, self.light, self.dark = 6, 11, 15
            self.back = foliage()
            self.body = tpl("forest.body")
            self.body2 = tpl("forest.body2")
        elif a == "caves":
            self.face, self.light, self.dark = 6, 11, 8
            self.back = chunks([(0, 0, 9, 7), (9, 0, 7, 9), (0, 7, 6, 9), (6, 7, 10, 5), (6, 12, 10, 4),
                                (9, 9, 7, 3)], 0, 0, 0, 8)
            self.body = chunks([(0, 0, 7, 6), (7, 0, 9, 7), (0, 6, 5, 6), (5, 7, 11, 5), (0, 12, 9, 4),
                                (9, 12, 7, 4)], 6, 11, 8, 15)
            self.body2 = chunks([(0, 0, 10, 5), (10, 0, 6, 8), (0, 5, 6, 7), (6, 5, 4, 7), (10, 8, 6, 8),
                                 (0, 12, 10, 4)], 6, 11, 8, 15)
        elif a == "town":
            self.face, self.light, self.dark = 5, 12, 13
            self.back = bricks(8, 4, 4, 13, 13, 0, 0)
            self.body = bricks(8, 4, 4, 5, 12, 13, 15)
            self.body2 = bricks(16, 8, 8, 4, 2, 8, 15)
        elif a == "sky":
            self.face, self.light, self.dark = 1, 1, 2
            self.back = canvas(16, 16, 14)
            self.body = sky_puffs(1, 2)
            self.body2 = sky_puffs(2, 1)
            self.outline = 4
        elif a == "works":
            self.face, self.light, self.dark = 4, 2, 8
            self.back = plate(8, 8, 0, 0, rivet=False)
            put(self.back, 3, 3, 4)
            put(self.back, 11, 11, 4)
            self.body = plate(4, 2, 8, 15)
            self.body2 = braced_plate()
            self.fill2 = full(hazard())
        if not hasattr(self, "fill2"):
            self.fill2 = None
        for k in ("back", "body", "body2"):
            v = getattr(self, k)
            if v is None:
                raise ValueError("%s: missing %s template" % (area, k))
            setattr(self, k, full(v))
        self.top = self.resolve(full(tpl(area + ".top")))
        self.plat = full(tpl(area + ".plat"))
        sa, sb, sc, sd = SINK[area]
        self.sink = waves(sa, sb)
        st = canvas(16, 16)
        wv = [0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0]
        for x in range(16):
            st[0, x] = BACK if wv[x] else sc
            put(st, x, 1, sc if wv[x] else sa)
        for bx, by in ((4, 5), (11, 9), (7, 12)):
            put(st, bx, by, sd)
            put(st, bx + 1, by - 1, sd)
            put(st, bx + 2, by, sd)
        self.sink_top = self.resolve(st)

    def resolve(self, img):
        out = img.copy()
        m = out == BACK
        out[m] = self.back[m]
        return out

    # -- shapes ------------------------------------------------------------------------------
    def floor(self, left, right, body=None):
        t = over(body if body is not None else self.body, self.top)
        n = self.top_rows()
        if left:
            vline(t, 0, n, 15, self.outline)
            vline(t, 1, n, 15, self.light)
            t[0, 0] = self.back[0, 0]
            t[0:2, 0] = self.back[0:2, 0]
            put(t, 1, 0, self.back[0, 1])
        if right:
            vline(t, 15, n, 15, self.outline)
            vline(t, 14, n, 15, self.dark)
            t[0:2, 15] = self.back[0:2, 15]
            put(t, 14, 0, self.back[0, 14])
        return t

    def top_rows(self):
        rows = [y for y in range(16) if (self.top[y] != T).any()]
        return (max(rows) + 1) if rows else 0

    def ceiling(self):
        t = self.body2.copy()
        hline(t, 0, 15, 15, self.outline)
        hline(t, 0, 15, 14, self.dark)
        for x in (3, 10):
            put(t, x, 15, self.dark)
        return t

    def platform(self, left, right):
        p = self.plat
        mid = p[:, 4:8]
        left_part = p[:, 0:4] if left else mid
        right_part = p[:, 12:16] if right else p[:, 8:12]
        row = np.concatenate([left_part, mid, p[:, 8:12], right_part], axis=1)
        return over(self.back, full(row))

    def wall_edge(self, left):
        t = self.body2.copy()
        if left:
            vline(t, 0, 0, 15, self.outline)
            vline(t, 1, 0, 15, self.light)
        else:
            vline(t, 15, 0, 15, self.outline)
            vline(t, 14, 0, 15, self.dark)
        return t

    def pillar(self, part):
        t = self.back.copy()
        x0, x1 = (1, 14) if part != "shaft" else (3, 12)
        for x in range(x0, x1 + 1):
            if x == x0 or x == x1:
                c = self.outline
            elif x == x0 + 1:
                c = self.light
            elif x >= x1 - 2:
                c = self.dark
            else:
                c = self.face
            vline(t, x, 0, 15, c)
        if part == "top":
            hline(t, 1, 14, 0, self.outline)
            hline(t, 2, 13, 1, self.light)
            hline(t, 1, 14, 6, self.outline)
            for x in range(1, 15):
                vline(t, x, 7, 15, t[8, x] if False else T)
            t[7:, :] = self.pillar("shaft")[7:, :]
        elif part == "base":
            t[:9, :] = self.pillar("shaft")[:9, :]
            hline(t, 1, 14, 9, self.outline)
            hline(t, 2, 13, 10, self.light)
            hline(t, 1, 14, 15, self.outline)
        if part == "shaft":
            vline(t, 7, 0, 15, self.light if self.area != "sky" else 2)
        return t

    def stair(self, rising_right):
        t = self.back.copy()
        body = self.body
        for y in range(16):
            for x in range(16):
                xs = x if rising_right else 15 - x
                # steps of 4 x 4: filled when below the staircase line
                if (y // 4) * 4 >= 12 - (xs // 4) * 4:
                    t[y, x] = body[y, x]
        for s in range(4):
            xs0 = s * 4
            ytop = 12 - s * 4
            for k in range(4):
                x = xs0 + k if rising_right else 15 - (xs0 + k)
                put(t, x, ytop, self.light)
            # the riser on the far side of each step is the step's lit face
            xr = xs0 if rising_right else 15 - xs0
            vline(t, xr, ytop, ytop + 3, self.outline)
        return t

    def step_block(self, low=False, variant=False):
        t = self.back.copy() if low else canvas(16, 16)
        y0 = 8 if low else 0
        face = self.face if not variant else self.dark
        rect(t, 0, y0, 16, 16 - y0, face)
        hline(t, 0, 15, y0, self.light)
        vline(t, 0, y0, 15, self.light)
        hline(t, 1, 15, 15, self.outline)
        vline(t, 15, y0 + 1, 15, self.outline)
        hline(t, 1, 14, 14, self.dark if not variant else 15)
        vline(t, 14, y0 + 1, 14, self.dark if not variant else 15)
        if not low:
            # a cross brace so a step block reads as a block you can climb
            for i in range(2, 14):
                put(t, i, i, self.light)
                put(t, i + 1, i, self.dark)
        else:
            hline(t, 3, 12, y0 + 3, self.light)
            hline(t, 3, 12, y0 + 4, self.dark)
        return t

    def sinking(self, part):
        if part == "fill":
            return self.sink.copy()
        t = over(self.sink, self.sink_top)
        if part == "l":
            for y in range(0, 5):
                for x in range(0, 4 - y):
                    t[y, x] = self.back[y, x]
        elif part == "r":
            for y in range(0, 5):
                for x in range(12 + y, 16):
                    t[y, x] = self.back[y, x]
        return t


# Decorations that stand against the open sky rather than the area's wall.
OVER_SKY = {"town.roof_l", "town.roof_m", "town.roof_r", "town.chimney"}


def area_tiles(area):
    """tile offset -> 16 x 16 picture for one area."""
    m = Material(area)
    out = {}
    names = L.AREA_TILES[area]
    for i, n in enumerate(names):
        key = area + "." + n
        if i == 0:
            out[i] = m.back.copy()
            continue
        base = m.back
        if key in OVER_SKY:
            base = out[names.index("sky")] if "sky" in names else base
        out[i] = over(base, decor_picture(key))
    out[32] = m.floor(True, False)
    out[33] = m.floor(False, False)
    out[34] = m.floor(False, True)
    out[35] = m.floor(True, True)
    out[36] = m.floor(False, False, body=m.body2)
    out[37] = m.body.copy()
    out[38] = (m.fill2 if m.fill2 is not None else m.body2).copy()
    out[39] = m.ceiling()
    out[40] = m.platform(True, False)
    out[41] = m.platform(False, False)
    out[42] = m.platform(False, True)
    out[43] = m.platform(True, True)
    out[44] = m.body2.copy()
    out[45] = over(m.body2, full(tpl(area + ".wall_mark")))
    out[46] = over(m.body2, m.top)
    out[47] = m.wall_edge(True)
    out[48] = m.wall_edge(False)
    out[49] = m.pillar("top")
    out[50] = m.pillar("shaft")
    out[51] = m.pillar("base")
    out[52] = m.stair(True)
    out[53] = m.stair(False)
    out[54] = m.body.copy()
    hline(out[54], 0, 15, 0, m.light)
    out[55] = m.step_block(low=True)
    out[56] = m.step_block()
    out[57] = m.step_block(low=True, variant=True)
    out[58] = m.back.copy()
    out[59] = m.back.copy()
    out[60] = m.sinking("l")
    out[61] = m.sinking("m")
    out[62] = m.sinking("r")
    out[63] = m.sinking("fill")
    for k in range(64, 128):
        out[k] = canvas(16, 16, 0)
    day = Material("sky").back
    for off, n in L.DAY_SKY.get(area, {}).items():
        out[off] = over(day, decor_picture(area + "." + n))
    for off, (n, dec, base) in L.VARIANTS.get(area, {}).items():
        out[off] = over(_base_tile(area, base, out), decor_picture(dec))
    for off, (n, soff, base, *shown) in L.STRUCTURE_VARIANTS.get(area, {}).items():
        if n.startswith("cap_"):
            out[off] = _big_cap(n, _base_tile(area, base, out))
        elif n.startswith("ramp_"):
            out[off] = _ramp(area, n, _base_tile(area, base, out))
        elif n.startswith("rug_step_"):
            out[off] = _rug_step(area, n, _base_tile(area, base, out))
        elif shown:
            out[off] = over(_base_tile(area, base, out), decor_picture(shown[0]))
        else:
            out[off] = _structure_over(area, soff, _base_tile(area, base, out))
    return out


def _ramp(area, name, base):
    """Steps of 4 pixels rising to the right from the tile's foot: the lower tile climbs from
    the floor below it to 4 pixels under its top, the upper one from its foot to the low step's
    height (8 pixels down the tile), where the dais begins."""
    m = Material(area)
    t = base.copy()
    lowest = {"ramp_lo": 0, "ramp_hi": 8}[name]
    for xl in range(16):
        top = max(16 - 4 * (xl // 4), lowest)
        for yy in range(top, 16):
            t[yy, xl] = m.body[yy, xl]
        if top < 16:
            put(t, xl, top, m.light)
            if xl % 4 == 0 and top > lowest:
                vline(t, xl, top, min(top + 3, 15), m.outline)
    return t


def _rug_step(area, name, base):
    """A low step of the dais with the dog's cushion lying on it (the rug lifted onto the step)."""
    m = Material(area)
    m.back = base.copy()
    t = m.step_block(low=True)
    rug = decor_picture("castle.rug_" + name[-1])
    lifted = canvas(16, 16)
    lifted[:8, :] = rug[8:, :]
    return over(t, lifted)


def _big_cap(name, base):
    """One tile of the big toadstool of Tall Caps: a red dome with white spots three tiles wide,
    its rim and gills at rows 10 to 12 (the standing surface is the tiles' top half), or the
    pale stem under its middle."""
    t = base.copy()
    if name == "cap_stem":
        for yy in range(16):
            x0, x1 = (4, 11) if yy < 12 else (3 - (yy - 12) // 2, 12 + (yy - 12) // 2)
            hline(t, x0, x1, yy, 1)
            put(t, x0, yy, 15)
            put(t, x1, yy, 15)
            put(t, x1 - 1, yy, 11)
        hline(t, 5, 10, 0, 6)
        return t
    cap = np.full((16, 48), T, dtype=t.dtype)
    for xx in range(48):
        top = 1 + round(5 * ((xx - 23.5) / 24.0) ** 2)
        for yy in range(top, 11):
            cap[yy, xx] = 5
        cap[top, xx] = 15
        if 4 <= xx < 24:
            cap[top + 1, xx] = 12
        cap[10, xx] = 15 if xx in (0, 47) else cap[10, xx]
    for xx in (0, 47):
        for yy in range(16):
            if cap[yy, xx] == 5:
                cap[yy, xx] = 15
    for sx, sy in ((8, 5), (20, 3), (33, 4), (27, 7), (14, 8), (40, 7)):
        cap[sy:sy + 2, sx:sx + 3] = 1
        cap[sy + 1, sx + 2] = 11
    cap[11, 2:46] = 15
    cap[12, 7:41] = 11
    for xx in range(8, 40, 3):
        cap[12, xx] = 6
    cap[13, 9:39] = 15
    part = {"cap_l": 0, "cap_m": 1, "cap_r": 2}[name]
    piece = cap[:, part * 16:(part + 1) * 16]
    return over(t, piece)


def _structure_over(area, off, base):
    """A structure tile of the area drawn with another picture where its own wall shows."""
    m = Material(area)
    m.back = base.copy()
    make = {40: lambda: m.platform(True, False), 41: lambda: m.platform(False, False),
            42: lambda: m.platform(False, True), 34: lambda: m.floor(False, True),
            52: lambda: m.stair(True)}
    return make[off]()


def _base_tile(area, base, own):
    """The picture a variant is drawn over: an offset name of this area or a full tile name."""
    if "." not in base:
        if base in L.AREA_TILES[area]:
            return own[L.AREA_TILES[area].index(base)]
        return own[[off for off, v in L.COMMON.items() if v[0] == base][0]]
    other, short = base.split(".", 1)
    if other == area:
        return _base_tile(area, short, own)
    return area_tiles(other)[L.AREA_TILES[other].index(short)]


def build_tiles():
    sheet = canvas(L.COLUMNS * 16, (L.COUNT + L.COLUMNS - 1) // L.COLUMNS * 16, 0)

    def place(n, img):
        if img.shape != (16, 16):
            raise ValueError("tile %d is not 16 x 16" % n)
        if (img >= 16).any():
            raise ValueError("tile %d has a transparent pixel (tiles are copied opaque)" % n)
        x, y = (n % L.COLUMNS) * 16, (n // L.COLUMNS) * 16
        sheet[y:y + 16, x:x + 16] = img

    general = {
        0: canvas(16, 16, 0), 1: canvas(16, 16, 0), 2: canvas(16, 16, 0), 3: canvas(16, 16, 0),
        4: canvas(16, 16, 15),
    }
    for n, img in general.items():
        place(n, img)
    for area in L.AREAS:
        b = L.area_base(area)
        for off, img in area_tiles(area).items():
            place(b + off, img)
    tiles = L.all_tiles()
    backs = {a: Material(a).back for a in L.AREAS}
    for n, (name, attr, area, purpose) in tiles.items():
        if area in ("shared", "script"):
            short = name.split(".", 1)[1]
            base = canvas(16, 16, 0)
            on_area = short.split(".")[0] if "." in short else None
            if on_area in backs:
                base = backs[on_area].copy()
                short = short.split(".", 1)[1]
                name = "script." + short
            img = decor_picture(name)
            if short.startswith(("header", "box_")) or short in ("black",):
                base = canvas(16, 16, 15)
            if short.startswith("life"):
                base = canvas(16, 16, 10)
            place(n, over(base, full(img)))
    return sheet


_BIG_CACHE = {}


def decor_picture(key):
    """The 16 x 16 overlay of a named decoration (transparent where the background shows)."""
    f = decor.D.get(key)
    if f is None:
        raise ValueError("no picture for tile " + key)
    if isinstance(f, tuple):
        _, big, dx, dy = f
        if big not in _BIG_CACHE:
            _BIG_CACHE[big] = decor.BIG[big]()
        return full(_BIG_CACHE[big][dy:dy + 16, dx:dx + 16])
    img = canvas(16, 16)
    f(img)
    return img


def tiles_document():
    return {
        "format": "wobbert-tiles",
        "version": 1,
        "tile_size": 16,
        "columns": L.COLUMNS,
        "count": L.COUNT,
        "collision_tiles": L.COLLISION_TILES,
        "encoding": "indexed: 0-15 colour; tiles are copied opaque",
        "ops": "drawn by tools/content/tiles_art.py from templates and shape routines",
        "attribute_values": {"0": "empty", "1": "solid", "2": "step", "3": "sinking"},
        "attributes_encoding": "four digits per tile: top-left, top-right, bottom-left, bottom-right",
        "attributes": L.attributes(),
    }


def generate(out):
    g = os.path.join(out, "assets", "graphics")
    sheet = build_tiles()
    pix.save_indexed(os.path.join(g, "tiles.png"), sheet, palette.DAC6)
    pix.save_json(os.path.join(g, "tiles.json"), tiles_document())
    return ["assets/graphics/tiles.png", "assets/graphics/tiles.json"]
