"""Wobbert, the player: a round yellow fellow in a red woolly cap, drawn from pose parameters.

The player box is 32 x 24 with the feet on its bottom row; walking probes sit at x 9 to 30, so
the figure stands centred on x 20. Every pose is described by a few numbers (where the feet,
hands and eyes are) and drawn by the same routine, which keeps the 66 frames consistent.
"""
import pix
from pix import canvas, put, line, hline, vline

BODY, BODY_LIGHT, BODY_SHADE = 7, 1, 11
CAP, CAP_SHADE, CAP_LIGHT = 5, 13, 12
SHOE, SHOE_LIGHT = 6, 11
OUT = 15
GLOVE = 1


def pose(**kw):
    p = dict(face=0, cx=20, by=5, bw=14, bh=14, feet=None, hands=None, eyes="open", look=0,
             mouth="smile", cap=True, bat=None, tilt=0, lying=False, extra=None)
    p.update(kw)
    if p["feet"] is None:
        p["feet"] = [(p["cx"] - 4, 23), (p["cx"] + 4, 23)]
    if p["hands"] is None:
        p["hands"] = [(p["cx"] - 8, p["by"] + 10), (p["cx"] + 8, p["by"] + 10)]
    return p


def _shoe(img, fx, fy, face):
    # shoe centred on fx, sole on fy; the toe points where Wobbert looks
    x0 = fx - 3 + (1 if face > 0 else (-1 if face < 0 else 0))
    w = 6 if face != 0 else 5
    w += 1
    x0 -= 1 if face >= 0 else 0
    pix.shaded_blob(img, x0, fy - 4, w, 5, SHOE, SHOE_LIGHT, SHOE, outline=OUT)
    hline(img, x0 + 1, x0 + w - 2, fy, OUT)


def _hand(img, hx, hy):
    for dx, dy in ((0, 0), (1, 0), (0, 1), (1, 1)):
        put(img, hx + dx, hy + dy, GLOVE)
    for dx, dy in ((-1, 0), (-1, 1), (2, 0), (2, 1), (0, -1), (1, -1), (0, 2), (1, 2)):
        x, y = hx + dx, hy + dy
        if 0 <= y < img.shape[0] and 0 <= x < img.shape[1] and img[y, x] == pix.T:
            img[y, x] = OUT


def _limb(img, x0, y0, x1, y1):
    line(img, x0, y0, x1, y1, OUT)
    line(img, x0 + 1, y0, x1 + 1, y1, OUT)


def _bat(img, x0, y0, x1, y1):
    pix.thick_line(img, x0, y0, x1, y1, OUT, 3)
    line(img, x0 + 1, y0 + 1, x1 + 1, y1 + 1, 6)
    line(img, x0 + 1, y0, x1 + 1, y1, 11)


def draw(p, w=32, h=24):
    img = canvas(w, h)
    cx, by, bw, bh, face = p["cx"], p["by"], p["bw"], p["bh"], p["face"]
    bx = cx - bw // 2
    hip_y = by + bh - 3
    sh_y = by + bh // 2 + 1
    # legs and feet behind the body
    for i, (fx, fy) in enumerate(p["feet"]):
        hx = cx - 3 + 6 * i
        _limb(img, hx, hip_y, fx, fy - 2)
    for fx, fy in p["feet"]:
        _shoe(img, fx, fy, face)
    # the far arm is drawn before the body when he is seen from the side
    hands = p["hands"]
    shoulders = [(bx + 1, sh_y), (bx + bw - 2, sh_y)]
    far = None
    if face > 0:
        far = 0
    elif face < 0:
        far = 1
    if far is not None:
        _limb(img, shoulders[far][0], shoulders[far][1], hands[far][0], hands[far][1])
        _hand(img, hands[far][0], hands[far][1])
    if p["bat"]:
        _bat(img, *p["bat"])
    pix.shaded_blob(img, bx, by, bw, bh, BODY, BODY, BODY_SHADE, outline=OUT)
    # a brighter spot up-left on the body sells the round shape
    put(img, bx + 3, by + 3, BODY_LIGHT)
    put(img, bx + 4, by + 3, BODY_LIGHT)
    put(img, bx + 3, by + 4, BODY_LIGHT)
    for i in range(2):
        if i == far:
            continue
        _limb(img, shoulders[i][0], shoulders[i][1], hands[i][0], hands[i][1])
        _hand(img, hands[i][0], hands[i][1])
    _face(img, p, bx, by, bw, bh)
    if p["cap"]:
        _cap(img, p, bx, by, bw)
    if p["bat"]:
        # the gloves hold the bat's handle
        _hand(img, p["bat"][0], p["bat"][1])
    return img


def eye_centre(p):
    """Centre between the eyes (for the shades overlay) and the facing used."""
    cx, by, face = p["cx"], p["by"], p["face"]
    ex = cx + 2 * face
    ey = by + 5 + p["look"]
    return ex, ey


def _face(img, p, bx, by, bw, bh):
    ex, ey = eye_centre(p)
    face = p["face"]
    lefts = [ex - 3, ex + 1] if face == 0 else [ex - 2, ex + 1]
    kind = p["eyes"]
    for lx in lefts:
        if kind == "closed":
            hline(img, lx, lx + 1, ey + 1, OUT)
        elif kind == "x":
            put(img, lx, ey, OUT)
            put(img, lx + 1, ey + 1, OUT)
            put(img, lx + 1, ey, OUT)
            put(img, lx, ey + 1, OUT)
        elif kind == "half":
            hline(img, lx, lx + 1, ey, OUT)
            put(img, lx, ey + 1, 1)
            put(img, lx + 1, ey + 1, OUT)
        else:
            pix.rect(img, lx, ey - 1, 2, 3, 1)
            # pupils follow the facing, or the look asked for
            if face > 0 or kind == "right":
                pxl = lx + 1
            elif face < 0 or kind == "left":
                pxl = lx
            else:
                pxl = lx + (1 if lx > ex else 0)
            if kind == "up":
                put(img, pxl, ey - 1, OUT)
                put(img, pxl, ey, OUT)
            elif kind == "down":
                put(img, pxl, ey, OUT)
                put(img, pxl, ey + 1, OUT)
            elif kind == "wide":
                put(img, pxl, ey, OUT)
            else:
                put(img, pxl, ey, OUT)
                put(img, pxl, ey + 1, OUT)
    mx = ex + (2 * face if face else 0)
    my = ey + 5
    m = p["mouth"]
    if m == "smile":
        if face == 0:
            put(img, mx - 2, my, OUT)
            hline(img, mx - 1, mx + 1, my + 1, OUT)
            put(img, mx + 2, my, OUT)
        else:
            hline(img, mx - 1, mx + 1, my + 1, OUT)
            put(img, mx + 2 * face, my, OUT)
    elif m == "o":
        pix.rect(img, mx - 1, my, 2, 2, OUT)
    elif m == "yawn":
        pix.rect(img, mx - 2, my - 1, 4, 4, OUT)
        put(img, mx - 1, my + 1, 5)
        put(img, mx, my + 1, 5)
    elif m == "flat":
        hline(img, mx - 1, mx + 1, my + 1, OUT)
    elif m == "frown":
        hline(img, mx - 1, mx + 1, my, OUT)
        put(img, mx - 2, my + 1, OUT)
        put(img, mx + 2, my + 1, OUT)
    elif m == "whistle":
        put(img, mx + 1 * (face or 1), my, OUT)
        put(img, mx + 1 * (face or 1), my + 1, OUT)


def _cap(img, p, bx, by, bw):
    top = by - 2
    x0, x1 = bx + 2, bx + bw - 3
    for y in range(top, top + 5):
        inset = max(0, 2 - (y - top))
        hline(img, x0 + inset, x1 - inset, y, CAP)
    hline(img, x0 + 2, x1 - 2, top, OUT)
    for y in range(top + 1, top + 5):
        inset = max(0, 2 - (y - top))
        put(img, x0 + inset - 1, y, OUT)
        put(img, x1 - inset + 1, y, OUT)
        put(img, x0 + inset, y, CAP_LIGHT if y < top + 3 else CAP)
        put(img, x1 - inset, y, CAP_SHADE)
    # a ribbed brim
    hline(img, x0 - 1, x1 + 1, top + 5, OUT)
    hline(img, x0, x1, top + 4, CAP_SHADE)
    for x in range(x0, x1 + 1, 2):
        put(img, x, top + 4, CAP)
    # the pompom trails behind the way he faces
    face = p["face"]
    px = (bx + bw // 2) - 3 * face + p.get("pom", 0)
    py = top - 2
    for dx, dy in ((0, 0), (1, 0), (0, 1), (1, 1)):
        put(img, px + dx, py + dy, 1)
    for dx, dy in ((-1, 0), (-1, 1), (2, 0), (2, 1), (0, -1), (1, -1)):
        x, y = px + dx, py + dy
        if 0 <= y < img.shape[0] and 0 <= x < img.shape[1] and img[y, x] == pix.T:
            img[y, x] = OUT


# ------------------------------------------------------------------------------------- poses
def walk(i, face):
    ad = [5, 3, 0, -3, -5, -3, 0, 3][i]
    alift = [0, 0, 0, 0, 0, 1, 2, 1][i]
    bd = [5, 3, 0, -3, -5, -3, 0, 3][(i + 4) % 8]
    blift = [0, 0, 0, 0, 0, 1, 2, 1][(i + 4) % 8]
    bob = [1, 0, 0, 0, 1, 0, 0, 0][i]
    cx = 20
    by = 5 + bob
    feet = [(cx + face * ad, 23 - alift), (cx + face * bd, 23 - blift)]
    feet.sort()
    swing = [1, 1, 0, -1, -1, -1, 0, 1][i]
    hands = [(cx - 9 - face * swing, by + 10), (cx + 8 + face * swing, by + 10)]
    return pose(face=face, cx=cx, by=by, feet=feet, hands=hands, pom=-face * (i % 2))


def stop(face, skid):
    cx = 20
    if skid:
        by = 6
        feet = [(cx - 2 * face, 23), (cx + 7 * face, 23)]
        feet.sort()
        hands = [(cx - 9, by + 6), (cx + 8, by + 6)]
        return pose(face=face, cx=cx - face, by=by, feet=feet, hands=hands, eyes="wide", mouth="o",
                    pom=-2 * face)
    return pose(face=face, cx=cx, by=5, feet=[(cx - 3, 23), (cx + 3, 23)], hands=[(cx - 8, 15), (cx + 7, 15)])


def jump(face, phase):
    cx = 20
    if phase == 0:  # rising fast
        by = 3
        feet = [(cx - 3 * face - 1, 21), (cx - 1 * face + 1, 22)]
        hands = [(cx - 9, by + 1), (cx + 8, by + 1)] if face < 0 else [(cx - 9, by + 1), (cx + 8, by + 1)]
        return pose(face=face, cx=cx, by=by, bh=15, feet=sorted(feet), hands=hands, mouth="o", eyes="up", pom=-face)
    if phase == 1:  # top of the jump
        by = 4
        feet = [(cx - 6, 22), (cx + 6, 21)]
        hands = [(cx - 11, by + 6), (cx + 9, by + 6)]
        return pose(face=face, cx=cx, by=by, feet=feet, hands=hands, mouth="smile", pom=-2 * face)
    by = 5  # coming down
    feet = [(cx - 5, 23), (cx + 5, 23)]
    hands = [(cx - 10, by + 1), (cx + 9, by + 1)]
    return pose(face=face, cx=cx, by=by, feet=feet, hands=hands, mouth="o", eyes="down", pom=-face)


def stand(**kw):
    cx = 20
    base = dict(face=0, cx=cx, by=5, feet=[(cx - 4, 23), (cx + 4, 23)], hands=[(cx - 9, 15), (cx + 8, 15)])
    base.update(kw)
    return pose(**base)


def ride_hang(face, swing):
    if face > 0:
        cx = 21
        up = (28, 0)
        low = (cx - 9, 15)
        hands = [low, up]
    else:
        cx = 19
        up = (12, 0)
        low = (cx + 8, 15)
        hands = [up, low]
    by = 6
    d = [0, 2][swing] * face
    feet = sorted([(cx - 3 + d, 23), (cx + 3 + d, 22)])
    return pose(face=face, cx=cx, by=by, feet=feet, hands=hands, eyes="up", mouth="smile")


def swing_pose(face, k):
    """Bat swing, face -1 = to the left. k 0 wind-up, 1 hit, 2 follow-through. The figure stands
    back from the swing side so the bat stays inside the 32-pixel box."""
    cx, by = (21 if face < 0 else 18), 5
    feet = [(cx - 5, 23), (cx + 5, 23)]
    if k == 0:
        hx, hy = cx - 5 * face, by + 9
        bat = (hx, hy, hx - 2 * face, 0)
    elif k == 1:
        hx, hy = cx + 6 * face, by + 10
        bat = (hx, hy, hx + (5 if face > 0 else 8) * face, hy - 1)
    else:
        hx, hy = cx + 5 * face, by + 7
        bat = (hx, hy, hx + 3 * face, 0)
    hands = [(hx, hy), (hx, hy)]
    return pose(face=face, cx=cx, by=by, feet=feet, hands=hands, bat=bat, mouth="o" if k == 1 else "smile",
                eyes="open")


# ------------------------------------------------------------------------------- special frames
def draw_lying(img, eyes="x"):
    # on his back, cap to the left, shoes up in the air to the right (past the 32-pixel box)
    pix.shaded_blob(img, 7, 12, 22, 11, BODY, BODY_LIGHT, BODY_SHADE, outline=OUT)
    for y in range(13, 22):
        put(img, 4 + abs(y - 17) // 2, y, CAP)
    pix.shaded_blob(img, 1, 13, 8, 9, CAP, CAP, CAP_SHADE, outline=OUT)
    pix.rect(img, 0, 16, 2, 2, 1)
    _limb(img, 27, 17, 33, 12)
    _limb(img, 26, 19, 36, 16)
    pix.shaded_blob(img, 32, 8, 4, 6, SHOE, SHOE_LIGHT, OUT, outline=OUT)
    pix.shaded_blob(img, 36, 12, 4, 6, SHOE, SHOE_LIGHT, OUT, outline=OUT)
    _hand(img, 12, 22)
    _hand(img, 22, 22)
    for lx in (11, 15):
        if eyes == "x":
            put(img, lx, 15, OUT)
            put(img, lx + 1, 16, OUT)
            put(img, lx + 1, 15, OUT)
            put(img, lx, 16, OUT)
        else:
            hline(img, lx, lx + 1, 16, OUT)
    hline(img, 12, 15, 19, OUT)


def ghost(img, gx, gy):
    pix.shaded_blob(img, gx, gy, 9, 9, 1, 1, 2, outline=4)
    for k in range(4):
        put(img, gx + 1 + 2 * k, gy + 9, 1)
        put(img, gx + 1 + 2 * k, gy + 10, 4)
    pix.rect(img, gx + 2, gy + 3, 1, 2, OUT)
    pix.rect(img, gx + 5, gy + 3, 1, 2, OUT)
    # a little halo
    hline(img, gx + 2, gx + 6, gy - 2, 7)


def star(img, sx, sy, c=7):
    for dx, dy in ((0, 0), (1, 0), (-1, 0), (0, 1), (0, -1)):
        put(img, sx + dx, sy + dy, c)
    put(img, sx, sy, 1)


def zed(img, zx, zy, size):
    hline(img, zx, zx + size, zy, OUT)
    line(img, zx + size, zy, zx, zy + size, OUT)
    hline(img, zx, zx + size, zy + size, OUT)


def note(img, nx, ny):
    vline(img, nx + 3, ny, ny + 5, OUT)
    hline(img, nx + 3, nx + 5, ny, OUT)
    put(img, nx + 5, ny + 1, OUT)
    pix.rect(img, nx, ny + 5, 3, 2, OUT)
    put(img, nx + 1, ny + 4, OUT)


def frame_pictures():
    """66 frames, each a 48 x 24 picture (columns 32 and on become the glueon overlay), and the
    pose of frames 0 to 34 for the shades."""
    frames = [None] * 66
    poses = [None] * 66

    def add(n, p, extra=None):
        img = canvas(48, 24)
        if p is not None:
            pimg = draw(p, 48, 24)
            pix.blit(img, pimg, 0, 0)
        if extra:
            extra(img)
        frames[n] = img
        poses[n] = p

    for i in range(8):
        add(i, walk(i, -1))
        add(8 + i, walk(i, 1))
    for ph in range(3):
        add(16 + ph, jump(-1, ph))
        add(21 + ph, jump(1, ph))
    add(19, stop(-1, True))
    add(20, stop(-1, False))
    add(24, stop(1, True))
    add(25, stop(1, False))
    add(26, stand())
    add(27, stand(by=4, feet=[(17, 22), (23, 22)], hands=[(10, 3), (27, 3)], mouth="o", eyes="up"))
    add(28, stand(eyes="closed"))
    add(29, stand(eyes="left"))
    add(30, stand(eyes="right"))
    add(31, stand(eyes="half", mouth="o", hands=[(11, 12), (27, 12)]), lambda i: zed(i, 33, 8, 2))
    add(32, stand(eyes="closed", mouth="yawn", hands=[(10, 2), (27, 2)]), lambda i: (zed(i, 33, 8, 2), zed(i, 37, 3, 3)))
    add(33, stand(eyes="half", mouth="flat", hands=[(13, 13), (25, 13)]),
        lambda i: (zed(i, 33, 10, 2), zed(i, 37, 5, 3), zed(i, 42, 0, 4)))
    add(34, stand(eyes="closed", mouth="whistle", face=0, hands=[(11, 16), (27, 16)]),
        lambda i: (note(i, 33, 4), note(i, 40, 0)))
    # dying
    add(35, stand(by=4, eyes="wide", mouth="o", hands=[(9, 1), (28, 1)]),
        lambda i: (vline(i, 35, 2, 7, 5), put(i, 35, 9, 5), vline(i, 36, 2, 7, 5), put(i, 36, 9, 5)))
    add(36, stand(face=-1, eyes="wide", mouth="o", hands=[(9, 6), (27, 6)]), lambda i: star(i, 34, 4))
    add(37, stand(face=1, eyes="wide", mouth="o", hands=[(9, 6), (27, 6)]), lambda i: (star(i, 34, 8), star(i, 39, 3)))
    add(38, stand(by=8, bh=12, bw=16, eyes="x", mouth="frown", hands=[(7, 12), (30, 12)]),
        lambda i: (star(i, 34, 5), star(i, 40, 9), star(i, 37, 1)))
    add(39, stand(cx=22, by=7, bh=13, eyes="x", mouth="frown", feet=[(16, 23), (26, 23)], hands=[(12, 18), (30, 10)]),
        lambda i: (star(i, 36, 3), star(i, 42, 6)))
    add(40, stand(cx=18, by=9, eyes="x", mouth="o", feet=[(26, 19), (30, 21)], hands=[(8, 5), (14, 4)]),
        lambda i: (star(i, 35, 6),))
    add(41, None, lambda i: draw_lying(i, "x"))
    add(42, None, lambda i: (draw_lying(i, "closed"), star(i, 8, 8), star(i, 16, 6), star(i, 24, 8)))
    add(43, None, lambda i: (draw_lying(i, "x"), ghost(i, 14, 4)))
    add(44, None, lambda i: (draw_lying(i, "x"), ghost(i, 22, 1)))
    add(45, None, lambda i: draw_lying(i, "x"))
    add(46, stand(hands=[(11, 15), (28, 1)], mouth="smile"))
    add(47, stand(eyes="wide", mouth="o", hands=[(8, 8), (29, 8)]))
    # the balloon ride
    add(48, stand(face=1, hands=[(26, 18), (29, 17)], feet=[(15, 23), (23, 23)]))
    add(49, stand(face=1, hands=[(26, 12), (29, 11)], feet=[(15, 23), (23, 23)], mouth="o"))
    add(50, stand(face=1, eyes="up", hands=[(11, 13), (28, 13)]))
    add(51, stand(face=1, by=3, eyes="up", mouth="o", hands=[(12, 8), (28, 0)], feet=[(16, 21), (22, 22)]))
    add(52, ride_hang(1, 0))
    add(53, ride_hang(1, 1))
    add(54, ride_hang(-1, 1))
    add(55, ride_hang(-1, 0))
    add(56, stand(face=-1, by=3, eyes="up", mouth="o", hands=[(11, 0), (28, 8)], feet=[(17, 22), (23, 21)]))
    add(57, stand(face=-1, eyes="up", hands=[(11, 13), (28, 13)]))
    add(58, stand(face=-1, hands=[(9, 12), (12, 11)], feet=[(17, 23), (25, 23)], mouth="o"))
    add(59, stand(face=-1, hands=[(9, 18), (12, 17)], feet=[(17, 23), (25, 23)]))
    for k in range(3):
        add(60 + k, swing_pose(-1, k))
        add(65 - k, swing_pose(1, k))
    return frames, poses
