"""Decorative 32-bit pictures: the film strip, the title frame, the menu art and the icon."""
import os

import numpy as np

import pix
import palette
import wobbert
from pix import T

RGB = palette.rgb8()


def rgba(c, alpha=255):
    if isinstance(c, int):
        c = RGB[c]
    return np.array(list(c) + [alpha], dtype=np.uint8)


def new(w, h, c=(0, 0, 0), alpha=255):
    img = np.zeros((h, w, 4), np.uint8)
    img[:, :] = rgba(c, alpha)
    return img


def fill(img, x, y, w, h, c, alpha=255):
    H, W = img.shape[:2]
    x0, y0, x1, y1 = max(0, x), max(0, y), min(W, x + w), min(H, y + h)
    if x1 > x0 and y1 > y0:
        img[y0:y1, x0:x1] = rgba(c, alpha)


def frame_rect(img, x, y, w, h, light, dark):
    fill(img, x, y, w, 1, dark)
    fill(img, x, y, 1, h, dark)
    fill(img, x, y + h - 1, w, 1, light)
    fill(img, x + w - 1, y, 1, h, light)


def indexed_onto(img, pic, x, y, scale=1):
    """Game picture (palette colours, 16 transparent) onto an RGBA picture."""
    h, w = pic.shape
    for yy in range(h):
        for xx in range(w):
            v = pic[yy, xx]
            if v == T:
                continue
            v = v - 16 if v > 16 else v
            fill(img, x + xx * scale, y + yy * scale, scale, scale, int(v))


def text(img, s, x, y, c, letters=None, shadow=None):
    letters = letters or pix.load_template_file("font_glyphs.txt")
    for i, ch in enumerate(s):
        if ch == " ":
            continue
        gl = letters["O" if ch == "0" else ch]
        for yy in range(gl.shape[0]):
            for xx in range(gl.shape[1]):
                if gl[yy, xx] == 15:
                    if shadow is not None:
                        fill(img, x + i * 8 + xx + 1, y + yy + 1, 1, 1, shadow)
                    fill(img, x + i * 8 + xx, y + yy, 1, 1, c)


FILM = (22, 20, 26)
FILM_EDGE = (44, 40, 50)
HOLE = (206, 200, 186)
WELL = (8, 8, 12)
SLOT_WELL = (54, 62, 70)


def sprocket(img, x, y, w=6, h=8):
    fill(img, x, y, w, h, HOLE)
    for cx, cy in ((x, y), (x + w - 1, y), (x, y + h - 1), (x + w - 1, y + h - 1)):
        fill(img, cx, cy, 1, 1, FILM)
    fill(img, x, y + h - 1, w, 1, (150, 144, 132))
    fill(img, x + 1, y + h - 1, w - 2, 1, (150, 144, 132))


def film_edges(img, top):
    for yy in range(top, 240 - 8, 16):
        sprocket(img, 4, yy + 2)
        sprocket(img, 338, yy + 2)


def frame_transparent():
    img = new(348, 240, FILM)
    film_edges(img, 64)
    # the panel card
    fill(img, 2, 2, 344, 60, (30, 46, 44))
    frame_rect(img, 2, 2, 344, 60, (12, 18, 18), (84, 132, 126))
    fill(img, 3, 3, 342, 1, (84, 132, 126))
    # inventory well: objects land at x 7-56, y 17-32
    fill(img, 5, 15, 54, 20, SLOT_WELL)
    frame_rect(img, 5, 15, 54, 20, (84, 132, 126), (0, 0, 0))
    for sx in (23, 39):
        fill(img, sx, 17, 1, 16, (26, 30, 34))
    text(img, "ITEMS", 8, 5, 7, shadow=(0, 0, 0))
    # score: three 8 x 8 digits at x 117, y 22
    fill(img, 114, 19, 30, 14, WELL)
    frame_rect(img, 114, 19, 30, 14, (84, 132, 126), (0, 0, 0))
    text(img, "SCORE", 109, 7, 7, shadow=(0, 0, 0))
    # energy gauge x 182-227, y 14-20: red to gold to green
    fill(img, 179, 11, 52, 12, WELL)
    frame_rect(img, 179, 11, 52, 12, (84, 132, 126), (0, 0, 0))
    for j in range(46):
        if j < 16:
            c = RGB[5]
        elif j < 31:
            c = RGB[7]
        else:
            c = RGB[9]
        fill(img, 182 + j, 14, 1, 7, c)
        fill(img, 182 + j, 14, 1, 1, tuple(min(255, v + 70) for v in c))
        fill(img, 182 + j, 20, 1, 1, tuple(v * 2 // 3 for v in c))
    text(img, "LIVES", 236, 27, 7, shadow=(0, 0, 0))
    text(img, "ENERGY", 236, 13, 7, shadow=(0, 0, 0))
    # room name: white letters at y 41 (their strokes on rows 42 to 48), from x 6, on a black
    # bar with two clear rows above and below them, so no edge touches a letter
    fill(img, 3, 39, 228, 13, (0, 0, 0))
    frame_rect(img, 3, 39, 228, 13, (84, 132, 126), (0, 0, 0))
    # the corner: Wobbert looks on
    pic = wobbert.draw(wobbert.stand(eyes="left"), 32, 24)
    indexed_onto(img, pic, 300, 32)
    # play window (the game draws over it)
    fill(img, 14, 66, 320, 160, (0, 0, 0), 0)
    frame_rect(img, 13, 65, 322, 162, (60, 56, 66), (8, 8, 10))
    return img


def title_frame():
    img = new(348, 240, FILM)
    for yy in range(6, 230, 16):
        sprocket(img, 4, yy)
        sprocket(img, 338, yy)
    for xx in range(22, 330, 16):
        sprocket(img, xx, 226, 8, 6)
    # the picture area shows through down to the title screen's text box (its last row is frame
    # row 191); the caption line is drawn below it, on the film, at y 207
    bottom = 14 + 192 - 1
    fill(img, 14, 14, 320, bottom - 13, (0, 0, 0), 0)
    # rounded corners of the film frame, softened by half-covered pixels
    for cx, cy, dx, dy in ((14, 14, 1, 1), (333, 14, -1, 1), (14, bottom, 1, -1), (333, bottom, -1, -1)):
        for i in range(3):
            fill(img, cx + dx * i, cy, 1, 1, FILM)
            fill(img, cx, cy + dy * i, 1, 1, FILM)
        fill(img, cx + dx, cy + dy, 1, 1, FILM, 128)
    # thin light edge around the picture
    for x in range(17, 331):
        img[13, x] = rgba((60, 56, 66))
        img[bottom + 1, x] = rgba((60, 56, 66))
    for y_ in range(17, bottom - 2):
        img[y_, 13] = rgba((60, 56, 66))
        img[y_, 334] = rgba((60, 56, 66))
    return img


# ------------------------------------------------------------------------------------- menu
MENU_COLOURS = {"white": "#FFFFFF", "cyan": "#5FD7FF", "navy": "#102048", "grey": "#7C8494", "row_edge": "#3A6EA5"}


def hexc(h, alpha=255):
    v = int(h[1:], 16)
    return np.array([(v >> 16) & 255, (v >> 8) & 255, v & 255, alpha], np.uint8)


def menu_font():
    letters = pix.load_template_file("font_glyphs.txt")
    extra = pix.load_template_file("menu_glyphs.txt")
    img = np.zeros((56, 128, 4), np.uint8)
    for code in range(32, 144):
        ch = chr(code)
        if 97 <= code <= 122:
            ch = ch.upper()
        gl = None
        if ch in letters:
            gl = letters[ch] == 15
        elif ch in extra:
            gl = extra[ch] == 1
        elif code in (128, 129, 130, 131):
            gl = extra[["left", "right", "up", "down"][code - 128]] == 1
        if gl is None:
            continue
        gi = code - 32
        cx, cy = (gi % 16) * 8, (gi // 16) * 8
        for yy in range(7):
            for xx in range(6):
                if gl[yy, xx]:
                    img[cy + yy, cx + xx] = [255, 255, 255, 255]
    return img


def small_font():
    glyphs = pix.load_template_file("small_font.txt")
    img = np.zeros((24, 64, 4), np.uint8)
    for code in range(32, 96):
        ch = chr(code)
        if ch not in glyphs:
            continue
        gl = glyphs[ch]
        gi = code - 32
        cx, cy = (gi % 16) * 4, (gi // 16) * 6
        for yy in range(5):
            for xx in range(3):
                if gl[yy, xx] == 1:
                    img[cy + yy, cx + xx] = [255, 255, 255, 255]
    return img


def nine(w, h, corner, edge, light, face, face_alpha, round_=True):
    img = np.zeros((h, w, 4), np.uint8)
    img[:, :] = hexc(face, face_alpha)
    img[0, :] = hexc(edge)
    img[-1, :] = hexc(edge)
    img[:, 0] = hexc(edge)
    img[:, -1] = hexc(edge)
    img[1, 1:-1] = hexc(light)
    img[1:-1, 1] = hexc(light)
    if round_:
        for cx, cy in ((0, 0), (w - 1, 0), (0, h - 1), (w - 1, h - 1)):
            img[cy, cx] = [0, 0, 0, 0]
        for cx, cy in ((1, 1), (w - 2, 1), (1, h - 2), (w - 2, h - 2)):
            img[cy, cx] = hexc(edge)
    return img


def menu_panel():
    img = nine(16, 16, 5, "#05070F", "#3A6EA5", "#102048", 232)
    img[2, 2:-2] = hexc("#203E6E")
    return img


def stripe():
    img = np.zeros((7, 8, 4), np.uint8)
    for yy in range(7):
        for xx in range(8):
            img[yy, xx] = hexc("#FFD24A") if ((xx + yy) // 2) % 2 == 0 else hexc("#2A1E08")
    return img


def highlight():
    img = nine(8, 11, 2, "#3A6EA5", "#FFFFFF", "#5FD7FF", 255)
    img[-2, 2:-2] = hexc("#3FB0D8")
    return img


def slot():
    img = nine(8, 8, 2, "#3A6EA5", "#5FD7FF", "#000000", 0)
    img[1, 1:-1] = hexc("#5FD7FF")
    return img


def slider():
    img = np.zeros((27, 39, 4), np.uint8)
    fills = [("#2A3350", "#3A4A70"), ("#5BD25B", "#B5F0A0"), ("#FFB84A", "#FFE8A8")]
    for row, (c, top) in enumerate(fills):
        for i in range(10):
            bh = 3 + (i * 6) // 9
            x0 = i * 4
            for yy in range(9 - bh, 9):
                for xx in range(3):
                    img[row * 9 + yy, x0 + xx] = hexc(top if yy == 9 - bh else c)
    return img


def latest():
    img = np.zeros((7, 7, 4), np.uint8)
    rows = ["...#...", "...#...", ".#####.", "#######", ".#####.", ".##.##.", "#.....#"]
    for yy, r in enumerate(rows):
        for xx, ch in enumerate(r):
            if ch == "#":
                img[yy, xx] = hexc("#FFD24A")
    return img


def empty_thumb():
    img = np.zeros((12, 24, 4), np.uint8)
    img[:, :] = hexc("#141A2A")
    img[0, :] = hexc("#3A6EA5")
    img[-1, :] = hexc("#3A6EA5")
    img[:, 0] = hexc("#3A6EA5")
    img[:, -1] = hexc("#3A6EA5")
    for i in range(2, 10):
        img[i, 12 - 5 + (i - 2) * 10 // 8] = hexc("#7C8494")
    return img


def menu_document():
    return {
        "format": "wobbert-menu-art",
        "version": 1,
        "palette": MENU_COLOURS,
        "font": {"file": "font.png", "cell": [8, 8], "columns": 16, "first": 32, "last": 143,
                 "arrows": [128, 129, 130, 131], "zero_as": "O", "glyph": [7, 7]},
        "small_font": {"file": "small_font.png", "cell": [4, 6], "columns": 16, "first": 32, "last": 95,
                       "glyph": [3, 5]},
        "panel": {"file": "panel.png", "corner": 5},
        "stripe": {"file": "stripe.png"},
        "highlight": {"file": "highlight.png", "corner": 2},
        "slot": {"file": "slot.png", "corner": 2},
        "slider": {"file": "slider.png", "bars": 10, "bar_w": 3, "gap": 1, "rows": 3},
        "latest": {"file": "latest.png"},
        "thumbnail": {"file": "empty_thumb.png", "w": 24, "h": 12},
    }


def icon():
    img = np.zeros((64, 64, 4), np.uint8)
    pic = wobbert.draw(wobbert.stand(), 32, 24)
    ox, oy, w, h = pix.crop_box(pic)
    part = pic[oy:oy + h, ox:ox + w]
    indexed_onto(img, part, (64 - 2 * w) // 2, (64 - 2 * h) // 2, 2)
    return img


def generate(out):
    ui = os.path.join(out, "assets", "UI")
    menu = os.path.join(ui, "menu")
    files = []

    def save(rel, arr):
        pix.save_rgba(os.path.join(out, rel), arr)
        files.append(rel)

    save("assets/UI/frame_transparent.png", frame_transparent())
    save("assets/UI/title_frame.png", title_frame())
    save("assets/UI/menu/font.png", menu_font())
    save("assets/UI/menu/small_font.png", small_font())
    save("assets/UI/menu/panel.png", menu_panel())
    save("assets/UI/menu/stripe.png", stripe())
    save("assets/UI/menu/highlight.png", highlight())
    save("assets/UI/menu/slot.png", slot())
    save("assets/UI/menu/slider.png", slider())
    save("assets/UI/menu/latest.png", latest())
    save("assets/UI/menu/empty_thumb.png", empty_thumb())
    pix.save_json(os.path.join(menu, "menu.json"), menu_document())
    files.append("assets/UI/menu/menu.json")
    save("assets/icon/icon_64.png", icon())
    return files
