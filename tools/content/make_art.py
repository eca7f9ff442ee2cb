#!/usr/bin/python3
"""Regenerates every picture and picture document of the content pack into data/.

  make_art.py                      write into data/ (and the tile catalogue beside this file)
  make_art.py --check              regenerate into a temporary folder and compare with data/
                                   (decoded pixels and parsed JSON); non-zero exit on a difference
  make_art.py --contact-sheet OUT  lay out all the art, scaled 2x, into one PNG
"""
import argparse
import json
import os
import shutil
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import pix  # noqa: E402
import palette  # noqa: E402
import tile_layout  # noqa: E402
import names  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))


def catalogue_text():
    return tile_layout.catalogue_markdown() + "\n" + names.catalogue_markdown()


def catalogue_json_text():
    doc = tile_layout.catalogue_json()
    doc["objects"] = {n: i for i, n in enumerate(names.OBJECTS)}
    doc["misc"] = {n: i for i, (n, _) in enumerate(names.MISC)}
    return json.dumps(doc, indent=1) + "\n"


def generate(out):
    """Write every file under out (a data root)."""
    files = []

    def j(rel, doc):
        pix.save_json(os.path.join(out, rel), doc)
        files.append(rel)

    j("assets/palettes/vga.json", palette.vga_document())
    j("assets/palettes/ega.json", palette.ega_document())
    for mod in _art_modules():
        files += mod.generate(out)
    return files


def validate(out):
    """The numbers the engine fixes: counts, sizes, picture kinds. Returns a list of problems."""
    from PIL import Image
    problems = []

    def load(rel):
        with open(os.path.join(out, rel), encoding="utf-8") as f:
            return json.load(f)

    def png(rel, mode, size=None):
        im = Image.open(os.path.join(out, rel))
        if im.mode != mode:
            problems.append("%s: mode %s, expected %s" % (rel, im.mode, mode))
        if mode == "P":
            with open(os.path.join(out, rel), "rb") as f:
                head = f.read(26)
            if head[24] != 8 or head[25] != 3:
                problems.append("%s: not an 8-bit palette PNG" % rel)
        if size and im.size != size:
            problems.append("%s: %dx%d, expected %dx%d" % ((rel,) + im.size + size))
        return np.asarray(im)

    import numpy as np
    pal = load("assets/palettes/vga.json")["dac6"]
    if len(pal) != 16 or any(len(c) != 3 or not all(0 <= v <= 63 for v in c) for c in pal):
        problems.append("vga.json: dac6 must be 16 entries of 0-63")
    t = load("assets/graphics/tiles.json")
    if (t["columns"], t["count"], t["collision_tiles"]) != (32, 1392, 912) or len(t["attributes"]) != 912:
        problems.append("tiles.json: columns/count/collision_tiles/attributes")
    if any(len(a) != 4 or any(ch not in "0123" for ch in a) for a in t["attributes"]):
        problems.append("tiles.json: attributes must be four digits 0-3")
    if t["attributes"][908] != "1111":
        problems.append("tiles.json: the balloon-ride tile 908 must be solid")
    tp = png("assets/graphics/tiles.png", "P", (512, 704))
    if tp.max() > 15:
        problems.append("tiles.png: tiles are copied opaque, colours 0-15 only")
    if png("assets/graphics/panel.png", "P", (320, 40)).max() > 15:
        problems.append("panel.png: the panel is copied opaque, colours 0-15 only")
    # the objects sheet may grow past its first 53 pictures; the font and the logo may not
    for name, iw, ih, cols, count in (("objects", 16, 16, 16, 53), ("font", 8, 8, 16, 59), ("logo", 96, 48, 1, 1)):
        d = load("assets/graphics/%s.json" % name)
        if (d["item_w"], d["item_h"], d["columns"]) != (iw, ih, cols) or \
                (d["count"] < count if name == "objects" else d["count"] != count):
            problems.append("%s.json: geometry" % name)
        p = png("assets/graphics/%s.png" % name, "P")
        rows = (d["count"] + cols - 1) // cols
        if p.shape[1] < cols * iw or p.shape[0] < rows * ih:
            problems.append("%s.png: too small for its items" % name)
    counts = {"wobbert": 66, "misc": 29, "frank": 2, "shades": 11, "glueon": 17, "balloon": 9, "chandel": 2}
    for name, want in counts.items():
        d = load("assets/graphics/sprites/%s.json" % name)
        p = png("assets/graphics/sprites/%s.png" % name, "P")
        if d.get("format") != "wobbert-sprites" or d.get("version") != 2 or len(d["frames"]) != want:
            problems.append("%s.json: %d frames, expected %d" % (name, len(d["frames"]), want))
        for i, f in enumerate(d["frames"]):
            keys = all(isinstance(f.get(k), int) for k in ("x", "y", "w", "h", "ox", "oy"))
            src = isinstance(f.get("source"), dict) and all(isinstance(f["source"].get(k), int)
                                                            for k in ("xoff", "yoff"))
            if not keys or not src or f["x"] + f["w"] > p.shape[1] or f["y"] + f["h"] > p.shape[0]:
                problems.append("%s.json: frame %d" % (name, i))
        if name == "wobbert":
            for i, f in enumerate(d["frames"]):
                if f["ox"] + f["w"] > 32 or f["oy"] + f["h"] > 24:
                    problems.append("wobbert frame %d leaves the 32 x 24 player box" % i)
    dt = load("assets/graphics/draw_tables.json")
    if len(dt["glueon_overlay"]["frames"]) != 20 or len(dt["shades_overlay"]["entries"]) != 35:
        problems.append("draw_tables.json: 20 glueon and 35 shades entries")
    if max(dt["glueon_overlay"]["frames"]) >= 17 or max(e[2] for e in dt["shades_overlay"]["entries"]) >= 11:
        problems.append("draw_tables.json: an overlay frame past its set")
    if len(dt["energy_bar"]["partial"]) != 8 or len(dt["lift_rope"]["planes"]) != 4:
        problems.append("draw_tables.json: energy_bar.partial or lift_rope.planes")
    lifts = load("assets/graphics/lifts.json")["types"]
    lp = png("assets/graphics/lifts.png", "P")
    if lp.max() > 15:
        problems.append("lifts.png: lift bodies are copied opaque, colours 0-15 only")
    want = [(0, 0, 48, 70), (49, 0, 80, 28), (130, 0, 80, 28)]
    if [(l["x"], l["y"], l["w"], l["h"]) for l in lifts] != want or lp.shape[1] < 210 or lp.shape[0] < 70:
        problems.append("lifts: the three types")
    png("assets/UI/frame_transparent.png", "RGBA", (348, 240))
    png("assets/UI/title_frame.png", "RGBA", (348, 240))
    menu = load("assets/UI/menu/menu.json")
    if menu.get("format") != "wobbert-menu-art" or any(c not in menu["palette"] for c in
                                                       ("white", "cyan", "navy", "grey", "row_edge")):
        problems.append("menu.json: format or colours")
    for f, size in (("font.png", (128, 56)), ("small_font.png", (64, 24)), ("slider.png", (39, 27)),
                    ("empty_thumb.png", (24, 12)), ("panel.png", None), ("stripe.png", None), ("highlight.png", None),
                    ("slot.png", None), ("latest.png", None)):
        png("assets/UI/menu/" + f, "RGBA", size)
    png("assets/icon/icon_64.png", "RGBA", (64, 64))
    return problems


def _art_modules():
    mods = []
    for name in ("tiles_art", "sprites_art", "sheets_art", "ui_art"):
        try:
            mods.append(__import__(name))
        except ImportError as e:
            if e.name != name:
                raise
    return mods


def compare(a_root, b_root, rel):
    a, b = os.path.join(a_root, rel), os.path.join(b_root, rel)
    if not os.path.exists(b):
        return "missing in data: " + rel
    if rel.endswith(".json"):
        with open(a, encoding="utf-8") as fa, open(b, encoding="utf-8") as fb:
            if json.load(fa) != json.load(fb):
                return "differs: " + rel
        return None
    if rel.endswith(".png"):
        from PIL import Image
        import numpy as np
        ia, ib = Image.open(a), Image.open(b)
        if ia.mode != ib.mode or ia.size != ib.size:
            return "differs (mode or size): " + rel
        if not np.array_equal(np.asarray(ia), np.asarray(ib)):
            return "differs (pixels): " + rel
        return None
    with open(a, "rb") as fa, open(b, "rb") as fb:
        return None if fa.read() == fb.read() else "differs: " + rel


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--check", action="store_true")
    ap.add_argument("--contact-sheet", metavar="OUT")
    ap.add_argument("--out", default=os.path.join(ROOT, "data"))
    args = ap.parse_args()

    if args.contact_sheet:
        import contact_sheet
        tmp = tempfile.mkdtemp(prefix="klatterby-art-")
        try:
            generate(tmp)
            contact_sheet.make(tmp, args.contact_sheet)
        finally:
            shutil.rmtree(tmp)
        return 0

    if args.check:
        tmp = tempfile.mkdtemp(prefix="klatterby-art-")
        try:
            files = generate(tmp)
            problems = validate(tmp)
            problems += [p for p in (compare(tmp, args.out, f) for f in files) if p]
            for fname, text in (("tile_catalogue.md", catalogue_text()), ("tile_catalogue.json", catalogue_json_text())):
                cat = os.path.join(HERE, fname)
                if not os.path.exists(cat) or open(cat, encoding="utf-8").read() != text:
                    problems.append("differs: tools/content/" + fname)
        finally:
            shutil.rmtree(tmp)
        for p in problems:
            print(p)
        print("%d files checked, %d differ" % (len(files), len(problems)))
        return 1 if problems else 0

    files = generate(args.out)
    problems = validate(args.out)
    for p in problems:
        print(p)
    with open(os.path.join(HERE, "tile_catalogue.md"), "w", encoding="utf-8", newline="\n") as f:
        f.write(catalogue_text())
    with open(os.path.join(HERE, "tile_catalogue.json"), "w", encoding="utf-8", newline="\n") as f:
        f.write(catalogue_json_text())
    print("wrote %d files into %s" % (len(files), args.out))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
