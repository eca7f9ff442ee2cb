"""Talk areas: the fire boxes of characters and usable things reach where a player stops in front
of them.

Used by make_world.py. A fire press outside every box is no talk: it moves the inventory along
and drops the oldest thing, without a word. So a box must hold every spot where Wobbert, walking
up to the thing on its floor, stands close to it: his figure beside it (on either side) or over it.
"""

# How close, at most, a player who walks up to a thing stops before it (pixels between the two
# figures).
GAP = 24
# The columns of Wobbert's 32-pixel box that his standing figure covers.
FIGURE_LEFT, FIGURE_RIGHT = 10, 30
FEET = (10, 18, 26, 29)
TALKER_WIDTH = 24  # a character's sprite box


def attr(cat, tiles, px, py, collision_tiles):
    """Collision attribute at a point of the screen (py from the top of the screen)."""
    if px < 0 or px >= 320 or py < 40 or py >= 200:
        return 0
    t = tiles[(py - 40) // 16][px // 16]
    if t >= collision_tiles:
        return 0
    return int(cat["attrs"].get(t, "0000")[(px // 8) % 2 + 2 * (((py - 40) // 8) % 2)])


def standable(cat, tiles, x, y, collision_tiles):
    """Wobbert can stand at (x, y): clear body, and the first of his feet that touches ground
    touches a floor or a step."""
    for dx in FEET:
        for dy in (0, 8, 16, 23):
            if attr(cat, tiles, x + dx, y + dy, collision_tiles) == 1:
                return False
    for dx in FEET:
        a = attr(cat, tiles, x + dx, y + 24, collision_tiles)
        if a:
            return a in (1, 2)
    return False


def extent(e, gfx_sizes, actors, objects):
    """The pixel columns the thing covers on screen: its own "extent", its graphic list, the
    character standing at the entity's place, or the character drawn as scenery of its name."""
    if e.get("extent"):
        return e["extent"]
    if e.get("gfx"):
        return e["x"], e["x"] + 16 * gfx_sizes[e["gfx"]]
    for a in actors:
        if a["room"] == e["room"] and a["x"] == e["x"]:
            return a["x"], a["x"] + TALKER_WIDTH
    drawn = [o["x"] for o in objects if o.get("scenery") and o["room"] == e["room"]
             and o["name"] in (e["name"], e["name"] + "_top")]
    if drawn:
        return min(drawn), max(drawn) + 16
    return None


def natural_spots(cat, tiles, box, thing, collision_tiles):
    """The player x range a player standing close to the thing covers, on the floor of the box:
    (y, low x, high x), or None when the box holds no place to stand."""
    x0, x1, y0, y1 = box
    t0, t1 = thing
    for y in range(min(y1, 176), max(y0, 40) - 1, -1):
        xs = [x for x in range(max(0, x0), min(280, x1) + 1) if standable(cat, tiles, x, y,
                                                                         collision_tiles)]
        if not xs:
            continue
        # the run of standing places around the thing, on this floor
        mid = min(xs, key=lambda x: abs(x + 20 - (t0 + t1) // 2))
        lo = hi = mid
        while lo > 0 and standable(cat, tiles, lo - 1, y, collision_tiles):
            lo -= 1
        while hi < 280 and standable(cat, tiles, hi + 1, y, collision_tiles):
            hi += 1
        return y, max(lo, t0 - GAP - FIGURE_RIGHT), min(hi, t1 + GAP - FIGURE_LEFT)
    return None


def check_talk_areas(entities, fire_boxes, gfx_sizes, actors, objects, rooms, cat, collision_tiles,
                     fail):
    """fire_boxes: entity name -> the player box (x0, x1, y0, y1) of its touch box, for every box
    that waits for fire. Where two things stand side by side, a spot between them may belong to
    either box: a press there talks to one of them, which is no surprise."""
    by_room = {}
    for e in entities:
        if e["name"] in fire_boxes:
            by_room.setdefault(e["room"], []).append(fire_boxes[e["name"]])
    for e in entities:
        box = fire_boxes.get(e["name"])
        if box is None:
            continue
        thing = extent(e, gfx_sizes, actors, objects)
        if thing is None:
            fail("%s in room %d: say what it covers on screen (\"extent\")" % (e["name"], e["room"]))
            continue
        if e.get("natural"):  # where Wobbert stands by it is not room ground (a lift's deck)
            y, lo, hi = box[2], e["natural"][0], e["natural"][1]
        else:
            spots = natural_spots(cat, rooms[e["room"]]["tiles"], box, thing, collision_tiles)
            if spots is None:
                fail("%s in room %d: its fire box holds no place to stand" % (e["name"], e["room"]))
                continue
            y, lo, hi = spots
        missed = [x for x in range(lo, hi + 1)
                  if not any(b[0] <= x <= b[1] and b[2] <= y <= b[3] for b in by_room[e["room"]])]
        if missed:
            fail("%s in room %d: a player who stops close to it stands anywhere from x %d to %d "
                 "(y %d), but no fire box holds x %s" % (e["name"], e["room"], lo, hi, y,
                                                           spans(missed)))


def spans(xs):
    """'3 to 7, 12' for [3, 4, 5, 6, 7, 12]."""
    out, start = [], xs[0]
    for a, b in zip(xs, xs[1:] + [None]):
        if b != a + 1:
            out.append("%d" % start if start == a else "%d to %d" % (start, a))
            start = b
    return ", ".join(out)
