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
            problems = [p for p in (compare(tmp, args.out, f) for f in files) if p]
            cat = os.path.join(HERE, "tile_catalogue.md")
            if not os.path.exists(cat) or open(cat, encoding="utf-8").read() != catalogue_text():
                problems.append("differs: tools/content/tile_catalogue.md")
        finally:
            shutil.rmtree(tmp)
        for p in problems:
            print(p)
        print("%d files checked, %d differ" % (len(files), len(problems)))
        return 1 if problems else 0

    files = generate(args.out)
    with open(os.path.join(HERE, "tile_catalogue.md"), "w", encoding="utf-8", newline="\n") as f:
        f.write(catalogue_text())
    print("wrote %d files into %s" % (len(files), args.out))
    return 0


if __name__ == "__main__":
    sys.exit(main())
