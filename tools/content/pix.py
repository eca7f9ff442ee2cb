"""Small drawing kit shared by the art generators.

Pictures are numpy arrays of colour numbers: 0-15 a game colour, 16 transparent. Everything is
integer arithmetic so that a run on any machine gives the same pixels.
"""
import json
import os

import numpy as np
from PIL import Image

T = 16  # transparent
BACK = 250  # template marker: "the area's background shows here"

HERE = os.path.dirname(os.path.abspath(__file__))
TEMPLATE_DIR = os.path.join(HERE, "templates")


def canvas(w, h, fill=T):
    return np.full((h, w), fill, dtype=np.uint8)


def put(img, x, y, c):
    h, w = img.shape
    if 0 <= x < w and 0 <= y < h and c is not None:
        img[y, x] = c


def rect(img, x, y, w, h, c):
    H, W = img.shape
    x0, y0, x1, y1 = max(x, 0), max(y, 0), min(x + w, W), min(y + h, H)
    if x1 > x0 and y1 > y0:
        img[y0:y1, x0:x1] = c


def hline(img, x0, x1, y, c):
    for x in range(min(x0, x1), max(x0, x1) + 1):
        put(img, x, y, c)


def vline(img, x, y0, y1, c):
    for y in range(min(y0, y1), max(y0, y1) + 1):
        put(img, x, y, c)


def line(img, x0, y0, x1, y1, c):
    """Bresenham line, endpoints included."""
    dx, dy = abs(x1 - x0), -abs(y1 - y0)
    sx = 1 if x0 < x1 else -1
    sy = 1 if y0 < y1 else -1
    err = dx + dy
    while True:
        put(img, x0, y0, c)
        if x0 == x1 and y0 == y1:
            return
        e2 = 2 * err
        if e2 >= dy:
            err += dy
            x0 += sx
        if e2 <= dx:
            err += dx
            y0 += sy


def thick_line(img, x0, y0, x1, y1, c, width=2):
    for ox in range(width):
        for oy in range(width):
            line(img, x0 + ox, y0 + oy, x1 + ox, y1 + oy, c)


def in_ellipse(x, y, cx2, cy2, rx2, ry2):
    """Inside test in doubled coordinates so half-pixel centres stay integral."""
    dx = 2 * x + 1 - cx2
    dy = 2 * y + 1 - cy2
    return dx * dx * ry2 * ry2 + dy * dy * rx2 * rx2 <= rx2 * rx2 * ry2 * ry2


def ellipse_mask(w, h, x, y, ew, eh):
    """Boolean mask of an ellipse filling the box (x, y, ew, eh) inside a w x h picture."""
    m = np.zeros((h, w), dtype=bool)
    cx2, cy2 = 2 * x + ew, 2 * y + eh
    for yy in range(max(0, y), min(h, y + eh)):
        for xx in range(max(0, x), min(w, x + ew)):
            if in_ellipse(xx, yy, cx2, cy2, ew, eh):
                m[yy, xx] = True
    return m


def shaded_blob(img, x, y, ew, eh, base, light, shadow, outline=15, hi=None):
    """An ellipse lit from the top-left: a light crescent up-left, a shadow crescent down-right,
    and an outline around it."""
    h, w = img.shape
    m = ellipse_mask(w, h, x, y, ew, eh)
    inner = m.copy()
    inner[1:, :] &= m[:-1, :]
    inner[:-1, :] &= m[1:, :]
    inner[:, 1:] &= m[:, :-1]
    inner[:, :-1] &= m[:, 1:]
    edge = m & ~inner
    # Light and shadow: compare with the mask shifted towards the light.
    sh_up = np.zeros_like(m)
    sh_up[2:, 2:] = inner[:-2, :-2]
    sh_dn = np.zeros_like(m)
    sh_dn[:-2, :-2] = inner[2:, 2:]
    img[inner] = base
    img[inner & ~sh_up] = light
    img[inner & ~sh_dn] = shadow
    if hi is not None:
        hx, hy = x + ew // 4, y + eh // 4
        put(img, hx, hy, hi)
        put(img, hx + 1, hy, hi)
        put(img, hx, hy + 1, hi)
    if outline is not None:
        img[edge] = outline
    return m


def outline_mask(img, mask, c=15):
    """Draw a one-pixel outline just outside mask (4-neighbourhood)."""
    o = np.zeros_like(mask)
    o[1:, :] |= mask[:-1, :]
    o[:-1, :] |= mask[1:, :]
    o[:, 1:] |= mask[:, :-1]
    o[:, :-1] |= mask[:, 1:]
    img[o & ~mask] = c


def outline_opaque(img, c=15):
    """Outline everything not transparent with colour c, outside the shape."""
    outline_mask(img, img != T, c)


def blit(dst, src, x, y):
    """Copy src onto dst at (x, y), skipping transparent pixels."""
    sh, sw = src.shape
    H, W = dst.shape
    for yy in range(sh):
        ty = y + yy
        if not 0 <= ty < H:
            continue
        for xx in range(sw):
            tx = x + xx
            v = src[yy, xx]
            if v != T and 0 <= tx < W:
                dst[ty, tx] = v


def paste(dst, src, x, y):
    """Opaque copy."""
    sh, sw = src.shape
    dst[y:y + sh, x:x + sw] = src


def mirror(img):
    return img[:, ::-1].copy()


# ---------------------------------------------------------------------------------------------
# Text templates: a block of rows, one character per pixel, with a legend mapping characters to
# colour numbers. '.' is transparent unless the legend says otherwise.

def parse_template(text, legend, name="?"):
    rows = [r.rstrip() for r in text.strip("\n").split("\n")]
    w = max(len(r) for r in rows)
    for i, r in enumerate(rows):
        if len(r) != w:
            raise ValueError("template %s: row %d is %d wide, not %d" % (name, i, len(r), w))
    img = canvas(w, len(rows))
    for y, r in enumerate(rows):
        for x, ch in enumerate(r):
            if ch == " ":
                continue
            if ch not in legend:
                raise ValueError("template character %r not in legend" % ch)
            img[y, x] = legend[ch]
    return img


def load_template_file(name):
    """A template file: 'legend' lines 'X = n' then blocks started by '== name'."""
    path = os.path.join(TEMPLATE_DIR, name)
    legend = {".": T}
    blocks = {}
    current = None
    with open(path, encoding="utf-8") as f:
        for raw in f:
            line_ = raw.rstrip("\n")
            is_legend = len(line_) >= 5 and line_[1:4] == " = " and line_[4:].strip().isdigit()
            if current is None and line_.startswith("#") and not is_legend:
                continue
            if line_.startswith("== "):
                current = line_[3:].strip()
                blocks[current] = []
                continue
            if current is None:
                s = line_.strip()
                if not s:
                    continue
                k, v = s.split("=")
                legend[k.strip()] = int(v)
            else:
                if line_.strip() == "":
                    continue
                blocks[current].append(line_)
    return {k: parse_template("\n".join(v), legend, k) for k, v in blocks.items()}


# ---------------------------------------------------------------------------------------------
# Output

def png_palette(dac):
    """256-entry palette: 16 game colours, entry 16 transparent (viewing only), rest black."""
    pal = []
    for r, g, b in dac:
        pal += [(r * 255 + 31) // 63, (g * 255 + 31) // 63, (b * 255 + 31) // 63]
    pal += [255, 0, 255]
    pal += [0, 0, 0] * (256 - 17)
    return pal


def save_indexed(path, img, dac):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    im = Image.fromarray(np.ascontiguousarray(img, dtype=np.uint8), mode="P")
    im.putpalette(png_palette(dac))
    trans = bytes([255] * 16 + [0] + [255] * 239)
    im.save(path, format="PNG", transparency=trans, optimize=False, bits=8)


def save_rgba(path, arr):
    """arr: h x w x 4 uint8."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    Image.fromarray(np.ascontiguousarray(arr, dtype=np.uint8), mode="RGBA").save(
        path, format="PNG", optimize=False)


def save_json(path, doc):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        json.dump(doc, f, indent=1, sort_keys=False)
        f.write("\n")


def rgb8(dac):
    return [[(v * 255 + 31) // 63 for v in c] for c in dac]


def to_rgba(img, dac, alpha_for_transparent=0):
    """Indexed picture to RGBA (for the decorative pictures and the contact sheet)."""
    lut = np.zeros((256, 4), dtype=np.uint8)
    for i, c in enumerate(rgb8(dac)):
        lut[i] = c + [255]
    lut[16] = [0, 0, 0, alpha_for_transparent]
    for i in range(17, 32):
        lut[i] = lut[i - 16]
    return lut[img]


def crop_box(img):
    """Bounding box (x, y, w, h) of the non-transparent pixels; a 1 x 1 box for an empty picture."""
    ys, xs = np.nonzero(img != T)
    if len(xs) == 0:
        return 0, 0, 1, 1
    return int(xs.min()), int(ys.min()), int(xs.max() - xs.min() + 1), int(ys.max() - ys.min() + 1)
