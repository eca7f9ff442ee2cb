"""Contact sheet: every picture of the pack laid out on one page, scaled 2x, for review."""
import json
import os

import numpy as np
from PIL import Image

import palette
import pix
import sample_rooms

BG = (40, 40, 48, 255)
CELL_BG = (72, 72, 84, 255)


def _rgba_indexed(path):
    im = Image.open(path)
    idx = np.asarray(im)
    return pix.to_rgba(idx, palette.DAC6, 0)


def _paste(page, img, x, y):
    h, w = img.shape[:2]
    region = page[y:y + h, x:x + w]
    a = img[:, :, 3:4].astype(np.int32)
    region[:] = ((img[:, :, :4].astype(np.int32) * a + region.astype(np.int32) * (255 - a)) // 255).astype(np.uint8)
    region[:, :, 3] = 255


class Page:
    def __init__(self, width):
        self.width = width
        self.items = []
        self.y = 4
        self.x = 4
        self.row_h = 0

    def newline(self, gap=6):
        self.y += self.row_h + gap
        self.x = 4
        self.row_h = 0

    def add(self, img, gap=4):
        h, w = img.shape[:2]
        if self.x + w > self.width - 4 and self.x > 4:
            self.newline(gap)
        self.items.append((img, self.x, self.y))
        self.x += w + gap
        self.row_h = max(self.row_h, h)

    def render(self):
        self.newline()
        page = np.zeros((self.y + 4, self.width, 4), dtype=np.uint8)
        page[:, :] = BG
        for img, x, y in self.items:
            _paste(page, img, x, y)
        return page


def _label(font, text):
    """Draws text with the pack's own font (plain style over a dark strip)."""
    if font is None:
        return np.zeros((1, 1, 4), np.uint8)
    out = np.zeros((8, 8 * len(text), 4), np.uint8)
    for i, ch in enumerate(text.upper()):
        code = ord(ch)
        if code == 48:
            g = 47
        else:
            g = code - 32
        if not 0 <= g < 59:
            continue
        gx, gy = (g % 16) * 8, (g // 16) * 8
        glyph = font[gy:gy + 8, gx:gx + 8]
        ink = glyph[:, :, 0] < 128
        cell = out[:, i * 8:i * 8 + 8]
        cell[ink] = (255, 255, 255, 255)
    return out


def _sprite_cells(root, name, cell_w, cell_h):
    d = os.path.join(root, "assets", "graphics", "sprites")
    doc = json.load(open(os.path.join(d, name + ".json")))
    pic = _rgba_indexed(os.path.join(d, name + ".png"))
    cells = []
    for f in doc["frames"]:
        cell = np.zeros((cell_h, cell_w, 4), np.uint8)
        cell[:, :] = CELL_BG
        fx = f["ox"] + (f["source"]["xoff"] & 255)
        fy = f["oy"] + (f["source"]["yoff"] & 255)
        part = pic[f["y"]:f["y"] + f["h"], f["x"]:f["x"] + f["w"]]
        ph, pw = part.shape[:2]
        ph, pw = min(ph, cell_h - fy), min(pw, cell_w - fx)
        if ph > 0 and pw > 0:
            _paste(cell, part[:ph, :pw], fx, fy)
        cells.append(cell)
    return cells


def make(root, out_path):
    g = os.path.join(root, "assets", "graphics")
    font = None
    if os.path.exists(os.path.join(g, "font.png")):
        font = _rgba_indexed(os.path.join(g, "font.png"))
    page = Page(528)

    def section(title):
        page.newline(10)
        page.add(_label(font, title))
        page.newline(2)

    section("TILES")
    page.add(_rgba_indexed(os.path.join(g, "tiles.png")))
    section("SAMPLE ROOMS")
    tiles_idx = np.asarray(Image.open(os.path.join(g, "tiles.png")))
    for area in sample_rooms.TL.AREAS:
        room = sample_rooms.render(tiles_idx, sample_rooms.room(area))
        page.add(pix.to_rgba(room, palette.DAC6, 255))
    for name, cw, ch in (("wobbert", 48, 24), ("misc", 24, 24), ("frank", 32, 24), ("balloon", 24, 32),
                         ("chandel", 32, 32), ("shades", 12, 4), ("glueon", 16, 24)):
        if not os.path.exists(os.path.join(g, "sprites", name + ".json")):
            continue
        section("SPRITES " + name)
        cells = _sprite_cells(root, name, cw if name != "wobbert" else 32, ch)
        if name == "wobbert":
            # each player frame with its glueon and shades overlays, as the renderer lays them
            tables = json.load(open(os.path.join(g, "draw_tables.json")))
            glue = _sprite_cells(root, "glueon", 16, 24)
            shades_doc = json.load(open(os.path.join(g, "sprites", "shades.json")))
            shades_pic = _rgba_indexed(os.path.join(g, "sprites", "shades.png"))
            first = tables["glueon_overlay"]["first_player_frame"]
            gmap = tables["glueon_overlay"]["frames"]
            for i, c in enumerate(cells):
                wide = np.zeros((24, 48, 4), np.uint8)
                wide[:, :] = CELL_BG
                wide[:, :32] = c
                if 0 <= i - first < len(gmap):
                    wide[:, 32:] = glue[gmap[i - first]]
                page.add(wide, 2)
            section("WOBBERT WITH SHADES")
            for i, c in enumerate(cells[:35]):
                cc = c.copy()
                dx, dy, fr = tables["shades_overlay"]["entries"][i]
                f = shades_doc["frames"][fr]
                part = shades_pic[f["y"]:f["y"] + f["h"], f["x"]:f["x"] + f["w"]]
                _paste(cc, part, dx + f["ox"], dy + f["oy"])
                page.add(cc, 2)
        else:
            for c in cells:
                page.add(c, 2)
    for name in ("objects", "font", "logo"):
        if os.path.exists(os.path.join(g, name + ".png")):
            section(name)
            page.add(_rgba_indexed(os.path.join(g, name + ".png")))
    for name in ("panel", "lifts"):
        if os.path.exists(os.path.join(g, name + ".png")):
            section(name)
            page.add(_rgba_indexed(os.path.join(g, name + ".png")))
    ui = os.path.join(root, "assets", "UI")
    if os.path.exists(os.path.join(ui, "frame_transparent.png")):
        section("FILM STRIP AND TITLE FRAME")
        for f in ("frame_transparent.png", "title_frame.png"):
            page.add(np.asarray(Image.open(os.path.join(ui, f)).convert("RGBA")))
        section("FILM STRIP IN PLAY (MOCK-UP)")
        page.add(play_mockup(root))
        section("SPEECH BUBBLES AND TITLE SCREEN (MOCK-UPS)")
        page.add(bubble_mockup(root))
        page.add(title_mockup(root))
        section("PAUSE MENU (MOCK-UP)")
        page.add(menu_mockup(root))
    menu = os.path.join(ui, "menu")
    if os.path.exists(menu):
        section("MENU ART")
        for f in ("font.png", "small_font.png", "panel.png", "stripe.png", "highlight.png", "slot.png", "slider.png",
                  "latest.png", "empty_thumb.png"):
            p = os.path.join(menu, f)
            if os.path.exists(p):
                page.add(np.asarray(Image.open(p).convert("RGBA")), 8)
    icon = os.path.join(root, "assets", "icon", "icon_64.png")
    if os.path.exists(icon):
        section("ICON")
        page.add(np.asarray(Image.open(icon).convert("RGBA")))
    img = page.render()
    im = Image.fromarray(img, "RGBA").convert("RGB")
    im = im.resize((im.width * 2, im.height * 2), Image.NEAREST)
    im = im.quantize(colors=256, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)
    im.save(out_path, optimize=True)


def play_mockup(root):
    """The play composition as the film strip lays it out: a sample room, the panel items."""
    g = os.path.join(root, "assets", "graphics")
    pal = pix.rgb8(palette.DAC6)
    strip = np.asarray(Image.open(os.path.join(root, "assets", "UI", "frame_transparent.png")).convert("RGBA")).copy()
    tiles = np.asarray(Image.open(os.path.join(g, "tiles.png")))
    frame = np.zeros((200, 320), np.uint8)
    frame[40:200] = sample_rooms.render(tiles, sample_rooms.room("castle"))
    wob = json.load(open(os.path.join(g, "sprites", "wobbert.json")))
    wpic = np.asarray(Image.open(os.path.join(g, "sprites", "wobbert.png")))
    f = wob["frames"][26]
    part = wpic[f["y"]:f["y"] + f["h"], f["x"]:f["x"] + f["w"]]
    px, py = 120 + f["ox"], 152 + f["oy"]
    region = frame[py:py + f["h"], px:px + f["w"]]
    region[part != 16] = part[part != 16]
    rgba = pix.to_rgba(frame, palette.DAC6, 255)
    strip[66:226, 14:334] = rgba[40:200]
    objects = np.asarray(Image.open(os.path.join(g, "objects.png")))
    for i, gr in enumerate((4, 1, 0)):
        item = objects[(gr // 16) * 16:(gr // 16) * 16 + 16, (gr % 16) * 16:(gr % 16) * 16 + 16]
        for r in range(16):
            for j in range(16):
                v = int(item[r, j])
                if v != 16:
                    strip[17 + r, 8 + 16 * i + j] = pal[v & 15] + [255]
    font = np.asarray(Image.open(os.path.join(g, "font.png")))

    def glyph(code):
        gi = 47 if code == 48 else code - 32
        return font[(gi // 16) * 8:(gi // 16) * 8 + 8, (gi % 16) * 8:(gi % 16) * 8 + 8]
    for i, dgt in enumerate("120"):
        gl = glyph(ord(dgt))
        for r in range(8):
            for j in range(8):
                v = int(gl[r, j])
                v = 0 if v == 16 else v
                strip[22 + r, 117 + 8 * i + j] = pal[1 if v & 12 else 15] + [255]
    for j in range(30, 46):
        strip[14:21, 182 + j] = (0, 0, 0, 255)
    for k in range(3):
        n = 1382 if k < 2 else 1383
        sx, sy = (n % 32) * 16, (n // 32) * 16
        icon = tiles[sy:sy + 16, sx:sx + 16]
        for r in range(16):
            for j in range(16):
                v = int(icon[r, j])
                if v != 10:
                    strip[23 + r, 181 + 17 * k + j] = pal[v & 15] + [255]
    name = "THE GREAT HALL"
    x = (223 - 8 * len(name)) // 2 + 6
    for ch in name:
        if ch != " ":
            gl = glyph(ord(ch))
            for r in range(8):
                for j in range(8):
                    v = int(gl[r, j])
                    if v == 16:
                        continue
                    c = pal[v & 15]
                    strip[41 + r, x + j] = [255 - c[0], 255 - c[1], 255 - c[2], 255]
        x += 8
    return strip


def draw_text_plain(frame, font, col, y, text):
    for i, ch in enumerate(text):
        code = ord(ch)
        gi = 47 if code == 48 else code - 32
        if code < 32 or gi >= 59:
            continue
        gl = font[(gi // 16) * 8:(gi // 16) * 8 + 8, (gi % 16) * 8:(gi % 16) * 8 + 8]
        for r in range(8):
            for j in range(8):
                tx, ty = (col + i) * 8 + j, y + r
                if not (0 <= tx < frame.shape[1] and 0 <= ty < frame.shape[0]):
                    continue
                v = int(gl[r, j])
                v = 0 if v == 16 else (v - 16 if v > 16 else v)
                frame[ty, tx] = v if (v & 7) else (v | frame[ty, tx])


def bubble_mockup(root, room_area="town"):
    """A conversation as the renderer draws it: the bubble pieces around two lines, with a tail."""
    g = os.path.join(root, "assets", "graphics")
    font = np.asarray(Image.open(os.path.join(g, "font.png")))
    tiles = np.asarray(Image.open(os.path.join(g, "tiles.png")))
    frame = np.zeros((160, 320), np.uint8)
    frame[:] = sample_rooms.render(tiles, sample_rooms.room(room_area))
    lines = ["HELLO WOBBERT! THE WELL", "IS DRY. FIND A BUCKET?"]
    x, yrow, tail = 3, 2, 0x85
    draw_text_plain(frame, font, x, yrow * 8, '"' + "*" * len(lines[0]) + "#")
    for kk, ln in enumerate(lines):
        draw_text_plain(frame, font, x, (yrow + 1 + kk) * 8, "-" + ln + "/")
    draw_text_plain(frame, font, x, (yrow + 1 + len(lines)) * 8, "$" + "+" * len(lines[-1]) + "%")
    draw_text_plain(frame, font, tail & 127, (yrow + 1 + len(lines)) * 8 + 7, "&'" if tail & 128 else "=<")
    lines2 = ["THANK YOU."]
    x, yrow, tail = 22, 9, 30
    draw_text_plain(frame, font, x, yrow * 8, '"' + "*" * len(lines2[0]) + "#")
    draw_text_plain(frame, font, x, (yrow + 1) * 8, "-" + lines2[0] + "/")
    draw_text_plain(frame, font, x, (yrow + 2) * 8, "$" + "+" * len(lines2[0]) + "%")
    draw_text_plain(frame, font, tail & 127, (yrow + 2) * 8 + 7, "&'" if tail & 128 else "=<")
    return pix.to_rgba(frame, palette.DAC6, 255)


def title_mockup(root):
    g = os.path.join(root, "assets", "graphics")
    tiles = np.asarray(Image.open(os.path.join(g, "tiles.png")))
    logo = np.asarray(Image.open(os.path.join(g, "logo.png")))
    frame = np.full((200, 320), 15, np.uint8)

    def tile(n, x, y):
        sx, sy = (n % 32) * 16, (n // 32) * 16
        frame[y:y + 16, x:x + 16] = tiles[sy:sy + 16, sx:sx + 16]
    header = [[1048] + [1049] * 18 + [1050], [1051] + [1052] * 18 + [1053]]
    for r in range(2):
        for c in range(20):
            tile(header[r][c], c * 16, r * 16)
    frame[32:192] = sample_rooms.render(tiles, sample_rooms.room("sky"))
    for yy in range(48):
        for xx in range(96):
            v = int(logo[yy, xx])
            if v != 16:
                frame[4 + yy, 112 + xx] = v
    font = np.asarray(Image.open(os.path.join(g, "font.png")))
    for i, ch in enumerate("PRESS FIRE TO START"):
        code = ord(ch)
        gi = 47 if code == 48 else code - 32
        gl = font[(gi // 16) * 8:(gi // 16) * 8 + 8, (gi % 16) * 8:(gi % 16) * 8 + 8]
        for r in range(8):
            for j in range(8):
                v = int(gl[r, j])
                v = 0 if v == 16 else v
                if v & 12:
                    frame[176 + r, (10 + i) * 8 + j] = 1
    return pix.to_rgba(frame, palette.DAC6, 255)


def menu_mockup(root):
    """The pause menu drawn with the menu art: page frame, rows, a slider, over a dimmed game."""
    menu = os.path.join(root, "assets", "UI", "menu")
    doc = json.load(open(os.path.join(menu, "menu.json")))
    col = {k: np.array([int(v[1:3], 16), int(v[3:5], 16), int(v[5:7], 16), 255], np.uint8)
           for k, v in doc["palette"].items()}
    pics = {f: np.asarray(Image.open(os.path.join(menu, f + ".png")).convert("RGBA"))
            for f in ("font", "small_font", "panel", "stripe", "highlight", "slot", "slider", "latest", "empty_thumb")}
    canvas = play_mockup(root).copy()
    sub = canvas[66:226, 14:334]
    sub[:, :, :3] = (sub[:, :, :3] >> 1) & 0x7F

    def blit(p, sx, sy, w, h, dx, dy):
        for yy in range(h):
            for xx in range(w):
                tx, ty = dx + xx, dy + yy
                if not (0 <= tx < 348 and 0 <= ty < 240):
                    continue
                s = p[sy + yy, sx + xx].astype(np.int32)
                a = s[3]
                if a == 0:
                    continue
                d = canvas[ty, tx].astype(np.int32)
                canvas[ty, tx, :3] = ((d[:3] * (255 - a) + s[:3] * a) // 255).astype(np.uint8)
                canvas[ty, tx, 3] = 255

    def nine(p, k, x, y, w, h):
        ph, pw = p.shape[:2]
        for (sx, sw, dx, dw) in ((0, k, x, k), (k, pw - 2 * k, x + k, w - 2 * k), (pw - k, k, x + w - k, k)):
            for (sy, sh, dy, dh) in ((0, k, y, k), (k, ph - 2 * k, y + k, h - 2 * k), (ph - k, k, y + h - k, k)):
                if dw <= 0 or dh <= 0:
                    continue
                for oy in range(0, dh, sh):
                    for ox in range(0, dw, sw):
                        blit(p, sx, sy, min(sw, dw - ox), min(sh, dh - oy), dx + ox, dy + oy)

    def text(font, x, y, s, c):
        big = font == "font"
        cw, ch, adv, gw, gh = (8, 8, 8, 7, 7) if big else (4, 6, 4, 3, 5)
        p = pics[font]
        for i, chr_ in enumerate(s.upper()):
            code = ord("O") if (big and chr_ == "0") else ord(chr_)
            if code <= 32:
                continue
            gi = code - 32
            gx, gy = (gi % 16) * cw, (gi // 16) * ch
            for yy in range(gh):
                for xx in range(gw):
                    if p[gy + yy, gx + xx, 3]:
                        canvas[y + yy, x + i * adv + xx] = c

    def width(font, s):
        return len(s) * (8 if font == "font" else 4) - 1

    a, b = 200, 110
    x = (348 - a) // 2
    y = min((110 - b) // 2 + 66, 188 - b)
    nine(pics["panel"], doc["panel"]["corner"], x, y, a, b + 50)
    st = pics["stripe"]
    for ox in range(0, a - 8, st.shape[1]):
        blit(st, 0, 0, min(st.shape[1], a - 8 - ox), min(7, st.shape[0]), x + 4 + ox, y + 4)
    text("font", x + (a - width("font", "PAUSED")) // 2, y + 15, "PAUSED", col["white"])
    canvas[y + 25, x + 7:x + a - 7] = col["cyan"]
    canvas[y + b + 34, x + 7:x + a - 7] = col["cyan"]
    hint = "UP DOWN: CHOOSE  FIRE: OK"
    text("small_font", x + (a - width("small_font", hint)) // 2, y + b + 38, hint, col["cyan"])
    cx, cy, cw = x + 8, y + 30, a - 16
    rows = [("RESUME", True, True), ("SOUND  < 7 >", False, True), ("MUSIC", False, True), ("SAVE GAME", False, True),
            ("LOAD GAME", False, False), ("QUIT", False, True)]
    for i, (label, sel, en) in enumerate(rows):
        ry = cy + i * 13
        if sel:
            nine(pics["highlight"], doc["highlight"]["corner"], cx, ry, cw, 11)
        c = col["navy"] if sel else (col["white"] if en else col["grey"])
        text("font", cx + 4, ry + 2, label, c)
    sl = pics["slider"]
    rh = sl.shape[0] // 3
    blit(sl, 0, 0, sl.shape[1], rh, cx + cw - 44, cy + 13 * 2 + 1)
    blit(sl, 0, rh * 2, 6 * 40 // 10, rh, cx + cw - 44, cy + 13 * 2 + 1)
    blit(pics["latest"], 0, 0, 7, 7, cx + cw - 12, cy + 13 * 3 + 2)
    blit(pics["empty_thumb"], 0, 0, 24, 12, cx + cw - 40, cy + 13 * 3)
    return canvas
