"""Pictures of the named places, third pass: the text box of the full screens, and what makes a
room look like its name. Registered with decor's tables, so rooms name them like any other tile."""
import pix
from pix import canvas, put, hline, vline
from decor import BIG, D, E, R, L, P, S, box, blob, deco, flame, part, star4

n, W, s, b, g, r, o, y, d, G, t_, a, p, m, k, x = range(16)


# ---------------------------------------------------------------- full screens
# The header band's sides (gold at columns 2 and 13, brown at 4 and 11) closed by a lower edge
# near the tile's foot, so a text row above it keeps clear of the border.
@deco("script.box_bl")
def _(i):
    R(i, 0, 0, 16, 16, x)
    vline(i, 2, 0, 13, y)
    vline(i, 4, 0, 11, o)
    hline(i, 4, 15, 11, o)
    hline(i, 2, 15, 13, y)


@deco("script.box_b")
def _(i):
    R(i, 0, 0, 16, 16, x)
    hline(i, 0, 15, 11, o)
    hline(i, 0, 15, 13, y)


@deco("script.box_br")
def _(i):
    R(i, 0, 0, 16, 16, x)
    vline(i, 13, 0, 13, y)
    vline(i, 11, 0, 11, o)
    hline(i, 0, 11, 11, o)
    hline(i, 0, 13, 13, y)
