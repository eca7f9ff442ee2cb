"""Sprite sets (wobbert, misc, frank, shades, glueon, balloon, chandel) and the draw tables."""
import os

import numpy as np

import pix
from pix import T, canvas, put, rect, hline, vline, line
import palette
import wobbert
import people_art
from decor import E, R, L, P, S, blob, box, flame

n, W, s, b, g, r, o, y, d, G, t_, a, p, m, k, x = range(16)


# ------------------------------------------------------------------------------------ packing
def pack(name, boxes, columns=8, place=None):
    """boxes: list of (picture, xoff, yoff) where picture is the DOS sprite box. Each frame is
    cropped to its pixels; ox, oy keep the crop's place in the box."""
    cw = max(bx.shape[1] for bx, _, _ in boxes)
    ch = max(bx.shape[0] for bx, _, _ in boxes)
    rows = (len(boxes) + columns - 1) // columns
    sheet = canvas(cw * min(columns, len(boxes)), ch * rows)
    frames = []
    for i, (img, xoff, yoff) in enumerate(boxes):
        cx, cy = (i % columns) * cw, (i // columns) * ch
        sheet[cy:cy + img.shape[0], cx:cx + img.shape[1]] = img
        ox, oy, w, h = pix.crop_box(img)
        frames.append({
            "x": cx + ox, "y": cy + oy, "w": w, "h": h, "ox": ox, "oy": oy,
            "source": {"xoff": xoff, "yoff": yoff, "height": img.shape[0],
                       "width_byte": (img.shape[1] + 7) // 8, "stride": (img.shape[1] + 7) // 8},
        })
    doc = {
        "format": "wobbert-sprites",
        "version": 2,
        "name": name,
        "pixels": "indexed: 0-15 colour, 16 transparent, 17-31 colour (index-16) drawn by OR, unmasked",
        "frames": frames,
    }
    return sheet, doc


# ------------------------------------------------------------------------------ wobbert et al.
def wobbert_sets():
    frames, poses = wobbert.frame_pictures()
    main = []
    ext = []
    for f in frames:
        main.append((f[:, :32].copy(), 0, 0))
        ext.append(f[:, 32:].copy())
    # glueon: the part of frames 26..45 that reaches past the 32-pixel box
    pieces = [canvas(16, 24)]
    keys = [pieces[0].tobytes()]
    mapping = []
    for fn in range(26, 46):
        e = ext[fn]
        kb = e.tobytes()
        if kb not in keys:
            keys.append(kb)
            pieces.append(e)
        mapping.append(keys.index(kb))
    for fn, e in enumerate(ext):
        if not 26 <= fn < 46 and (e != T).any():
            raise ValueError("wobbert frame %d reaches past its box without a glueon entry" % fn)
    if len(pieces) > 17:
        raise ValueError("%d glueon pieces, the set holds 17" % len(pieces))
    while len(pieces) < 17:
        pieces.append(canvas(16, 24))
    glueon = [(pc, 0, 0) for pc in pieces]
    shades, entries = shades_set(poses)
    return main, glueon, mapping, shades, entries


def shades_picture(kind, glint):
    if kind == "front":
        rows = ["xxxxxxxx", "xWxxxWxx", ".xx..xx."] if glint == 0 else ["xxxxxxxx", "xxWxxxWx", ".xx..xx."]
    elif kind == "right":
        rows = ["xxxxxxxxxx.", "....xWxxWxx", ".....xx.xx."] if glint == 0 else \
               ["xxxxxxxxxx.", "....xxWxxWx", ".....xx.xx."]
    elif kind == "left":
        rows = [".xxxxxxxxxx", "xxWxxWx....", ".xx.xx....."] if glint == 0 else \
               [".xxxxxxxxxx", "xWxxWxx....", ".xx.xx....."]
    else:  # "wide": for the squashed faces
        rows = ["xxxxxxxxxx", "xWxxx.xWxx", ".xxx..xxx."]
    img = pix.parse_template("\n".join(rows), {"x": 15, "W": 1, ".": T})
    return img


SHADES_KINDS = [("front", 0), ("right", 0), ("left", 0), ("front", 1), ("right", 1), ("left", 1), ("wide", 0),
                ("front", 0), ("right", 0), ("left", 0), ("wide", 0)]


def shades_set(poses):
    pics = []
    for i, (kind, gl) in enumerate(SHADES_KINDS):
        img = shades_picture(kind, gl)
        if i >= 7:
            # the last four carry a second glint dot, for the idle shine
            img = img.copy()
            ys, xs = np.nonzero(img == 15)
            put(img, int(xs.max()) - 1, 1, 1)
        pics.append((img, 0, 0))
    entries = []
    for fn in range(35):
        pz = poses[fn]
        ex, ey = wobbert.eye_centre(pz)
        face = pz["face"]
        glint = 3 if fn % 2 else 0
        if face == 0:
            frame = 0 + glint
            dx, dy = ex - 4, ey - 1
            if fn in (28, 33, 34):
                frame = 7
        elif face > 0:
            frame = 1 + glint
            dx, dy = ex - 6, ey - 1
        else:
            frame = 2 + glint
            dx, dy = ex - 3, ey - 1
        entries.append([dx, dy, frame])
    return pics, entries


# ------------------------------------------------------------------------------------- misc
def rat(face, phase):
    img = canvas(24, 16)
    blob(img, 5, 6, 13, 8, g, s, d)
    hx = 16 if face > 0 else 1
    blob(img, hx, 7, 7, 6, g, s, d)
    put(img, hx + (6 if face > 0 else 0), 10, p)
    put(img, hx + (4 if face > 0 else 2), 9, x)
    E(img, hx + (1 if face > 0 else 3), 5, 3, 3, p)
    tx = 5 if face > 0 else 18
    for i in range(6):
        put(img, tx - face * i, 10 - (i // 2) + (1 if i > 3 else 0), p)
    for lx in (8, 14):
        dx = (1 if phase else -1) * (1 if lx == 8 else -1)
        vline(img, lx + dx, 13, 15, x)
    return img


def bat(phase):
    img = canvas(16, 16)
    blob(img, 5, 6, 6, 6, m, p, x)
    P(img, [(6, 8), (9, 8)], y)
    P(img, [(5, 5), (10, 5)], m)
    if phase == 0:
        for i in range(5):
            L(img, 5, 8, 0, 3 + i, m)
            L(img, 10, 8, 15, 3 + i, m)
        L(img, 0, 3, 5, 7, x)
        L(img, 15, 3, 10, 7, x)
    else:
        for i in range(4):
            L(img, 5, 9, 0, 10 + i, m)
            L(img, 10, 9, 15, 10 + i, m)
        L(img, 0, 13, 5, 10, x)
        L(img, 15, 13, 10, 10, x)
    return img


def spider(phase):
    img = canvas(16, 16)
    vline(img, 8, 0, 6, s)
    for i, (lx, ly) in enumerate(((2, 6), (2, 10), (14, 6), (14, 10), (3, 14), (13, 14))):
        off = (1 if (i + phase) % 2 else 0)
        L(img, 8, 10, lx, ly + off, x)
    blob(img, 5, 6, 7, 8, x, d, x, ol=x)
    P(img, [(6, 9), (9, 9)], r)
    put(img, 6, 8, g)
    return img


def bird(phase):
    """A sky bird seen head on, so one pair of frames serves both ways: a white gull with a
    yellow beak, wings raised (phase 0) or swept down (phase 1)."""
    img = canvas(16, 16)
    wing = [(0, 4), (3, 3), (6, 6)] if phase == 0 else [(0, 11), (3, 10), (6, 8)]
    for side in (1, -1):
        pts = [(7.5 + side * (7.5 - px_), py_) for px_, py_ in wing]
        for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
            L(img, int(x0), y0, int(x1), y1, x)
            L(img, int(x0), y0 + 1, int(x1), y1 + 1, W)
    blob(img, 5, 5, 6, 7, W, W, s)
    P(img, [(6, 7), (9, 7)], x)
    P(img, [(7, 9), (8, 9), (7, 10), (8, 10)], y)
    P(img, [(6, 12), (9, 12)], o)
    return img


def spark(phase):
    img = canvas(16, 16)
    blob(img, 4, 4, 8, 8, y, W, r)
    P(img, [(6, 7), (9, 7)], x)
    zig = [(1, 2), (3, 4), (14, 3), (12, 5), (2, 13), (4, 11), (13, 13), (11, 11)]
    if phase:
        zig = [(8, 0), (8, 3), (0, 8), (3, 8), (15, 8), (12, 8), (8, 15), (8, 12)]
    for i in range(0, 8, 2):
        L(img, zig[i][0], zig[i][1], zig[i + 1][0], zig[i + 1][1], k)
    return img


def person(kind, talk=False):
    img = canvas(24, 24)
    robe = {"sage": b, "guard": r, "shop": G, "mech": b, "gnome": G}[kind]
    robe_l = {"sage": k, "guard": p, "shop": y, "mech": k, "gnome": y}[kind]
    top = 8 if kind != "gnome" else 11
    # body
    for j in range(23 - top - 6):
        w = 8 + j // 2
        hline(img, 12 - w // 2, 12 + (w - 1) // 2, top + 6 + j, robe)
        put(img, 12 - w // 2, top + 6 + j, x)
        put(img, 12 + (w - 1) // 2, top + 6 + j, x)
        put(img, 12 - w // 2 + 1, top + 6 + j, robe_l)
    hline(img, 5, 18, 23, x)
    blob(img, 8, top, 8, 8, p, W, a)
    P(img, [(10, top + 3), (13, top + 3)], x)
    if kind == "sage":
        for j in range(9):
            hline(img, 10 - j // 3, 13 + j // 3, top + 5 + j, W)
        put(img, 12, top + 5, x)
        for j in range(8):
            hline(img, 12 - j // 2 - 1, 12 + j // 2, top - 1 - (7 - j), m)
        put(img, 13, top - 5, y)
        hline(img, 6, 17, top, m)
        vline(img, 20, 6, 23, o)
        put(img, 20, 5, y)
    elif kind == "guard":
        blob(img, 7, top - 3, 10, 7, g, W, d)
        hline(img, 8, 15, top + 1, x)
        hline(img, 11, 12, top + 5, r)
        vline(img, 2, 2, 23, o)
        P(img, [(2, 0), (1, 1), (2, 1), (3, 1)], s)
        hline(img, 9, 14, top + 10, y)
    elif kind == "shop":
        R(img, 8, top - 1, 8, 3, o)
        hline(img, 10, 13, top + 5, o)
        R(img, 9, top + 9, 6, 8, W)
        P(img, [(11, top + 11), (11, top + 14)], x)
    elif kind == "mech":
        blob(img, 7, top - 3, 10, 6, y, W, a)
        hline(img, 6, 17, top + 1, x)
        hline(img, 11, 12, top + 5, x)
        L(img, 18, 14, 21, 20, s)
        E(img, 19, 12, 4, 4, s)
        put(img, 20, 13, T)
    elif kind == "gnome":
        for j in range(10):
            hline(img, 12 - j // 2 - 1, 12 + j // 2, top - 10 + j, r)
        hline(img, 7, 16, top, r)
        for j in range(6):
            hline(img, 10 - j // 2, 13 + j // 2, top + 5 + j, W)
        put(img, 11, top + 4, p)
    if talk:
        # the second frame of the idle: the mouth opens in the beard and the eyes look down
        # towards Wobbert; the staff or hat tip nods with the words
        P(img, [(10, top + 3), (13, top + 3)], a)
        P(img, [(10, top + 4), (13, top + 4)], x)
        mouth = top + 6 if kind in ("sage", "gnome") else top + 5
        R(img, 11, mouth, 2, 2, x)
        put(img, 11, mouth + 1, r)
        if kind == "gnome":
            put(img, 11, top - 10, T)
            put(img, 13, top - 10, r)
        elif kind == "sage":
            put(img, 20, 5, T)
            put(img, 20, 4, y)
            put(img, 20, 5, o)
    return img


def cloud_spirit():
    img = canvas(24, 24)
    for bx_, by_, bw, bh in ((2, 8, 10, 10), (8, 4, 10, 12), (13, 9, 10, 10), (5, 13, 14, 9)):
        blob(img, bx_, by_, bw, bh, W, W, s, ol=4)
    P(img, [(10, 11), (14, 11), (10, 12), (14, 12)], b)
    hline(img, 11, 13, 15, b)
    E(img, 0, 10, 4, 6, k)
    E(img, 20, 10, 4, 6, k)
    return img


def dog(face, phase):
    """Biscuit in the lower 16 rows of a 24 x 24 box: the engine walks him after the bone at the
    player's own y, so his feet stand where Wobbert's do (8 pixels below the box of 16)."""
    box = canvas(24, 24)
    box[8:, :] = _dog_body(face, phase)
    return box


def _dog_body(face, phase):
    img = canvas(24, 16)
    blob(img, 5, 5, 14, 7, o, a, x)
    hx = 15 if face > 0 else 1
    blob(img, hx, 1, 8, 7, o, a, x)
    E(img, hx + (6 if face > 0 else -1), 4, 3, 3, x)
    put(img, hx + (5 if face > 0 else 2), 3, x)
    E(img, hx + (0 if face > 0 else 5), 1, 3, 5, x)
    tx = 5 if face > 0 else 18
    L(img, tx, 6, tx - 3 * face, 2 + phase, o)
    for lx in (7, 10, 14, 17):
        dx = (1 if (lx // 5 + phase) % 2 else -1)
        vline(img, lx + dx, 11, 15, x)
        put(img, lx + dx + face, 15, x)
    return img


def ball(phase):
    """A round millstone ball of the quarry's grey rock; its chips and veins turn with it by a
    quarter of a turn per frame, so it reads as stone rolling, not as a toy."""
    img = canvas(16, 16)
    blob(img, 0, 0, 16, 16, g, s, d)
    marks = [(4, 5, d), (5, 5, x), (10, 4, d), (11, 9, x), (10, 10, d), (6, 11, d), (7, 11, x), (3, 9, d)]
    for mx, my, c in marks:
        # a quarter turn per frame round the middle (7.5, 7.5)
        for _ in range(phase % 4):
            mx, my = 15 - my, mx
        if pix.ellipse_mask(16, 16, 2, 2, 12, 12)[my, mx]:
            put(img, mx, my, c)
    vx = [(5, 7), (6, 8), (7, 8), (8, 9)]
    for px_, py_ in vx:
        for _ in range(phase % 4):
            px_, py_ = 15 - py_, px_
        put(img, px_, py_, d)
    P(img, [(4, 3), (5, 3), (3, 4)], W)
    return img


def apple():
    img = canvas(8, 8)
    blob(img, 0, 1, 8, 7, r, p, m)
    P(img, [(4, 0), (5, 0)], G)
    put(img, 3, 1, o)
    return img


def misc_set():
    """29 frames: one rat frame each way, the bat's two, one spider, one bird and one spark frame,
    the thrown apple (15), the dog (16 to 19), the balls (20 to 23); the rest are the characters."""
    pics = {0: rat(-1, 0), 2: rat(1, 0), 4: bat(0), 5: bat(1), 6: spider(0), 8: bird(0), 12: spark(0),
            15: apple(), 16: dog(-1, 0), 17: dog(-1, 1), 18: dog(1, 0), 19: dog(1, 1),
            20: ball(0), 21: ball(1), 22: ball(2), 23: ball(3)}
    for slot, kind in people_art.MISC_SLOTS.items():
        pics[slot] = people_art.figure(kind)
    return [(pics[i], 0, 0) for i in range(29)]


def frank_set():
    """Frank the porter walking right in two frames: the stride (legs apart, the arms swinging
    against them) and the passing pose (legs together, the body a pixel higher), so that the
    two alternate as a walk rather than a wobble."""
    out = []
    for ph in range(2):
        img = canvas(32, 24)
        up = -1 if ph else 0
        # legs and boots
        if ph == 0:
            for dx in (0, 1):
                L(img, 17 + dx, 18, 21 + dx, 21, d)
                L(img, 14 + dx, 18, 11 + dx, 21, x)
            R(img, 20, 22, 5, 2, x)
            R(img, 9, 22, 5, 2, x)
            put(img, 24, 22, s)
        else:
            R(img, 15, 17, 3, 5, x)
            R(img, 17, 17, 2, 4, d)
            R(img, 14, 22, 5, 2, x)
            R(img, 18, 21, 4, 2, x)
        # the porter's blue jacket with brass buttons and a belt
        box(img, 12, 10 + up, 9, 8, b, k, x)
        hline(img, 13, 19, 16 + up, o)
        P(img, [(17, 12 + up), (17, 14 + up)], y)
        # arms swing against the legs
        if ph == 0:
            L(img, 19, 11 + up, 23, 15 + up, b)
            L(img, 20, 11 + up, 24, 15 + up, k)
            R(img, 23, 16 + up, 2, 2, p)
            L(img, 13, 11 + up, 10, 15 + up, k)
            R(img, 9, 16 + up, 2, 2, a)
        else:
            vline(img, 19, 11 + up, 16 + up, k)
            vline(img, 20, 11 + up, 16 + up, b)
            R(img, 19, 17 + up, 2, 2, p)
        # head and the red porter's cap with its peak
        blob(img, 13, 2 + up, 8, 8, p, p, a)
        P(img, [(18, 5 + up)], x)
        put(img, 21, 6 + up, p)
        hline(img, 17, 19, 8 + up, m)
        R(img, 12, 0 + up + 1, 9, 3, r)
        hline(img, 12, 20, 3 + up, y)
        hline(img, 19, 23, 3 + up, x)
        put(img, 12, 4 + up, x)
        out.append((img, 0, 0))
    return out


def balloon_picture(size, mirror):
    img = canvas(24, 32)
    if size == 0:
        # the empty envelope lies folded on the ground
        E(img, 3, 24, 18, 8, x)
        E(img, 4, 25, 16, 6, r)
        L(img, 6, 28, 17, 27, y)
        P(img, [(6, 26), (7, 26)], p)
    else:
        sz = {1: 8, 2: 12, 3: 16, 4: 22}[size]
        ey = 28 - sz - (2 if size < 4 else 6) if size < 4 else 0
        ex = 12 - sz // 2
        blob(img, ex, ey, sz, sz, r, p, m)
        # gold seams
        mk = pix.ellipse_mask(24, 32, ex, ey, sz, sz)
        for xx in range(ex + sz // 4, ex + sz, max(2, sz // 3)):
            for yy in range(ey, ey + sz):
                if mk[yy, xx] and 0 < yy - ey < sz - 1:
                    put(img, xx, yy, y)
        put(img, ex + sz // 4 - 1, ey + sz // 4, W)
        bot = ey + sz
        L(img, ex + 2, bot - 2, 9, 30, o)
        L(img, ex + sz - 3, bot - 2, 14, 30, o)
        hline(img, 8, 15, 30, x)
        hline(img, 8, 15, 31, o)
    if mirror:
        img = pix.mirror(img)
    return img


def balloon_set():
    pics = [balloon_picture(i, False) for i in range(5)] + [balloon_picture(i, True) for i in (3, 2, 1, 0)]
    return [(pc, 0, 0) for pc in pics]


def chandel_set():
    img = canvas(64, 32)
    vline(img, 31, 0, 7, x)
    vline(img, 32, 0, 7, g)
    blob(img, 27, 7, 10, 8, y, W, o)
    for arm_x in (6, 18, 45, 57):
        L(img, 32, 12, arm_x, 20, x)
        L(img, 32, 11, arm_x, 19, y)
        R(img, arm_x - 2, 18, 5, 3, y)
        hline(img, arm_x - 2, arm_x + 2, 20, o)
        R(img, arm_x - 1, 13, 3, 5, W)
        flame(img, arm_x, 12, 5)
    E(img, 29, 16, 6, 8, y)
    put(img, 31, 24, y)
    for dx in (-10, 10):
        put(img, 32 + dx, 24, k)
        put(img, 32 + dx, 25, W)
    return [(img[:, :32].copy(), 0, 0), (img[:, 32:].copy(), 0, 0)]


# ------------------------------------------------------------------------------------ lifts
def lifts_picture():
    """Lift bodies are copied opaque, so nothing in them may be left empty: the cage is a closed
    car with a panelled back wall behind its bars, the platforms carry a railing over a solid deck
    and a plated under-frame in the slate of the works' walls (rooms 29 and 30)."""
    img = canvas(210, 70, 0)
    # type 0: a cage hung from the rope; its floor is rows 66 to 69 (stand-on top 42)
    c = img[:, 0:48]
    R(c, 0, 0, 48, 70, 6)
    for xx in range(0, 48, 6):
        vline(c, xx, 6, 65, 15)           # the planks of the car's back wall
        vline(c, xx + 1, 6, 65, 11)
    for yy in (20, 50):
        hline(c, 0, 47, yy, 15)
    box(c, 0, 0, 48, 6, g, s, d)
    R(c, 21, 0, 6, 3, y)
    P(c, [(23, 7), (24, 7), (23, 8), (24, 8)], y)  # the car's lamp
    for xx in range(2, 47, 5):
        vline(c, xx, 6, 65, x)
        vline(c, xx + 1, 6, 65, g)
    hline(c, 0, 47, 36, x)
    hline(c, 0, 47, 37, d)
    box(c, 0, 64, 48, 6, o, a, x)
    # types 1 and 2: platforms whose deck is rows 4 to 9 (stand-on top -20)
    for i, (face, light, dark) in enumerate(((o, a, x), (g, s, d))):
        q = img[:, 49 + 81 * i:129 + 81 * i]
        R(q, 0, 0, 80, 28, 8)
        hline(q, 0, 79, 0, light)          # the railing over the deck
        hline(q, 0, 79, 1, x)
        for px_ in range(2, 80, 9):
            vline(q, px_, 0, 3, light)
            vline(q, px_ + 1, 0, 3, x)
        for px_ in (2, 38, 74):
            R(q, px_, 0, 4, 4, x)
            R(q, px_ + 1, 0, 2, 4, light)
        box(q, 0, 4, 80, 6, face, light, dark)
        if i == 0:
            for xx in range(8, 80, 8):
                vline(q, xx, 5, 8, x)
        else:
            for xx in range(4, 80, 8):
                P(q, [(xx, 6)], W)
        # the under-frame: plates between ribs, braced corner to corner
        for xx in range(2, 78, 12):
            vline(q, xx, 10, 25, x)
            vline(q, xx + 1, 10, 25, s if i else o)
        for xx in range(4, 76, 12):
            L(q, xx, 11, xx + 9, 24, g if i else o)
            L(q, xx + 9, 11, xx, 24, g if i else o)
        for xx in range(8, 80, 12):
            P(q, [(xx, 12), (xx, 23)], light)
        hline(q, 0, 79, 10, x)
        hline(q, 2, 77, 26, x)
        hline(q, 2, 77, 27, dark)
        vline(q, 0, 10, 27, x)
        vline(q, 79, 10, 27, x)
    return img


LIFT_TYPES = [{"x": 0, "y": 0, "w": 48, "h": 70}, {"x": 49, "y": 0, "w": 80, "h": 28},
              {"x": 130, "y": 0, "w": 80, "h": 28}]


def draw_tables(glueon_map, shades_entries):
    return {
        "format": "wobbert-draw-tables",
        "version": 1,
        "glueon_overlay": {
            "note": "player frames 26 to 45 reach past the 32-pixel box; the glueon frame draws that part at x + 32",
            "first_player_frame": 26,
            "frames": glueon_map,
        },
        "shades_overlay": {
            "note": "per player frame 0 to 34: [dx, dy, shades frame] from the player position",
            "entries": shades_entries,
        },
        "lift_rope": {
            "note": "per plane: [a0, a1, b0, b1], the rope's two byte columns on odd and even rows",
            # a twisted two-strand rope on the cage's middle: pixels 23 and 24 of the lift alternate
            # brown (6: planes 1, 2) and tan (11: planes 0, 1, 3) from row to row
            "planes": [[0x00, 0x80, 0x01, 0x00], [0x01, 0x80, 0x01, 0x80], [0x01, 0x00, 0x00, 0x80],
                       [0x00, 0x80, 0x01, 0x00]],
        },
        "energy_bar": {
            "note": "plane mask per 8-pixel column (over the panel's colour 0: 5 red, 7 gold, 9 green)",
            "columns": [5, 5, 7, 7, 9, 9],
            "partial": [128, 192, 224, 240, 248, 252, 254, 255],
        },
    }


def generate(out):
    gdir = os.path.join(out, "assets", "graphics")
    sdir = os.path.join(gdir, "sprites")
    files = []
    main, glueon, gmap, shades, sentries = wobbert_sets()
    sets = [("wobbert", main, 11), ("misc", misc_set(), 8), ("frank", frank_set(), 2), ("shades", shades, 11),
            ("glueon", glueon, 9), ("balloon", balloon_set(), 9), ("chandel", chandel_set(), 2)]
    for name, boxes, cols in sets:
        sheet, doc = pack(name, boxes, cols)
        pix.save_indexed(os.path.join(sdir, name + ".png"), sheet, palette.DAC6)
        pix.save_json(os.path.join(sdir, name + ".json"), doc)
        files += ["assets/graphics/sprites/%s.png" % name, "assets/graphics/sprites/%s.json" % name]
    pix.save_indexed(os.path.join(gdir, "lifts.png"), lifts_picture(), palette.DAC6)
    pix.save_json(os.path.join(gdir, "lifts.json"), {
        "format": "wobbert-lifts", "version": 1,
        "note": "type 0 cage (floor rows 66-69: stand-on top 42); types 1 and 2 platforms (deck row 4: top -20)",
        "file_order": ["cage", "wooden platform", "metal platform"],
        "types": LIFT_TYPES,
    })
    pix.save_json(os.path.join(gdir, "draw_tables.json"), draw_tables(gmap, sentries))
    files += ["assets/graphics/lifts.png", "assets/graphics/lifts.json", "assets/graphics/draw_tables.json"]
    return files
