"""The game's 16 colours, as 6-bit VGA DAC values.

Some numbers have fixed jobs in the engine, which decides where they sit:
  1 white and 15 black: the font's paper and ink, the score digits, the panel text;
  2 and 4: the font's soft shades;
  5, 7, 9: the energy bar's three column pairs (plane masks ORed over colour 0 of the panel);
  10: the key colour of the life icons in the film strip, so it is also the panel's face.
Light falls from the top-left in every picture: 1/2 highlights, 4/8 and 15 on the shadow side.
"""

NAMES = [
    "night",      # 0  deep background, empty energy bar
    "white",      # 1
    "silver",     # 2
    "blue",       # 3
    "grey",       # 4
    "red",        # 5
    "brown",      # 6
    "gold",       # 7
    "slate",      # 8  dark grey
    "green",      # 9
    "teal",       # 10 dark green-teal, panel face
    "tan",        # 11
    "peach",      # 12
    "plum",       # 13
    "sky",        # 14
    "black",      # 15
]

DAC6 = [
    [2, 3, 10],
    [63, 63, 63],
    [44, 46, 50],
    [10, 18, 42],
    [28, 30, 36],
    [54, 12, 8],
    [32, 18, 8],
    [62, 48, 10],
    [15, 15, 21],
    [16, 42, 12],
    [6, 22, 20],
    [46, 31, 16],
    [60, 42, 31],
    [38, 14, 34],
    [26, 46, 60],
    [0, 0, 0],
]

C = {n: i for i, n in enumerate(NAMES)}


def rgb8():
    return [[(v * 255 + 31) // 63 for v in c] for c in DAC6]


def ega_attr(c):
    """Nearest colour of the EGA's 64 (rgbRGB bits: primary 2/3 intensity, secondary 1/3)."""
    best, best_d = 0, None
    r8 = [(v * 255 + 31) // 63 for v in c]
    for a in range(64):
        lev = []
        for hi, lo in ((2, 5), (1, 4), (0, 3)):
            lev.append(((a >> hi) & 1) * 0xAA + ((a >> lo) & 1) * 0x55)
        d = sum((p - q) * (p - q) for p, q in zip(lev, r8))
        if best_d is None or d < best_d:
            best, best_d = a, d
    lev = []
    for hi, lo in ((2, 5), (1, 4), (0, 3)):
        lev.append(((best >> hi) & 1) * 0xAA + ((best >> lo) & 1) * 0x55)
    return best, lev


def vga_document():
    return {
        "format": "wobbert-palette",
        "version": 1,
        "source": "Klatterby content pack: tools/content/palette.py",
        "names": NAMES,
        "dac6": DAC6,
        "rgb8": rgb8(),
    }


def ega_document():
    attrs = [ega_attr(c) for c in DAC6]
    return {
        "format": "wobbert-palette",
        "version": 1,
        "source": "Klatterby content pack: nearest EGA colours of the VGA palette",
        "attr": [a for a, _ in attrs],
        "rgb8": [lev for _, lev in attrs],
    }
