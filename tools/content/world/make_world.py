#!/usr/bin/python3
"""Writes data/world/world.json from the readable world description beside this file.

Sources: rooms.txt (room maps, names, exits), scripts.txt (script blocks), things.py (objects,
actors, lifts, entities, rules, screens, texts) and the tile catalogue of the art
(tools/content/tile_catalogue.md), which gives every tile, object graphic and misc frame its
number. The output depends only on these files, so regenerating gives the same bytes.

  make_world.py            write data/world/world.json
  make_world.py --check    regenerate in memory and compare with data/world/world.json
"""

import importlib.util
import json
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gates  # noqa: E402
import talk_areas  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
CATALOGUE = os.path.join(ROOT, "tools", "content", "tile_catalogue.md")
OUTPUT = os.path.join(ROOT, "data", "world", "world.json")

ROOM_COUNT = 77
COLS, ROWS = 20, 10
COLLISION_TILES = 912
SCHEMA = 8


class WorldError(Exception):
    pass


def fail(msg):
    raise WorldError(msg)


# ---------------------------------------------------------------------------------------------
# Tile catalogue

def read_catalogue(path):
    """Tile, object graphic and misc frame numbers by name, and tile attributes by number."""
    tiles, attrs, graphics, frames = {}, {}, {}, {}
    section = ""
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith("## "):
                section = line[3:]
                continue
            m = re.match(r"^\| (\d+) \| ([A-Za-z0-9_.]+) \|(.*)$", line)
            if not m or section.startswith("Layout"):
                continue
            num, name, rest = int(m.group(1)), m.group(2), m.group(3)
            if section.startswith("Objects sheet"):
                graphics[name] = num
            elif section.startswith("misc sprite"):
                frames[name] = num
            else:
                tiles[name] = num
                cells = [c.strip() for c in rest.split("|")]
                if cells and re.fullmatch(r"[0-3]{4}", cells[0]):
                    attrs[num] = cells[0]
    if not tiles:
        fail("%s: no tiles found" % path)
    return {"tiles": tiles, "attrs": attrs, "graphics": graphics, "frames": frames}


# ---------------------------------------------------------------------------------------------
# Rooms

STRUCTURE = {
    ".": "back", ",": "back2", "[": "floor_l", "=": "floor_m", "]": "floor_r", "o": "floor_single",
    "+": "floor_m2", "#": "fill", "%": "fill2", "^": "ceiling", "<": "plat_l", "-": "plat_m",
    ">": "plat_r", "!": "plat_single", "W": "wall", "V": "wall2", "T": "wall_top",
    "{": "wall_edge_l", "}": "wall_edge_r", "i": "pillar_top", "I": "pillar", "j": "pillar_base",
    "/": "stair_r", "\\": "stair_l", "Z": "stair_fill", "s": "step_low", "B": "step_block",
    "q": "sink_l", "m": "sink_m", "p": "sink_r", "M": "sink_fill",
}
SHARED = {
    "x": "shared.crate", "b": "shared.barrel", "K": "shared.stone_block", "X": "shared.metal_block",
    "*": "shared.spikes", "w": "shared.water_top", "u": "shared.water", "L": "shared.lava_top",
    "l": "shared.lava", "r": "shared.rope", "c": "shared.chain_v", "g": "shared.grass_tuft",
    "H": "shared.bridge", "k": "shared.black", "@": "shared.balloon_pad", " ": "empty",
    "e": "solid_invisible", "E": "step_invisible",
}


def parse_exit(text, doors, where):
    """'-' none, a room number, or door(room,x,y); a trailing '!' marks a one-way exit."""
    oneway = text.endswith("!")
    text = text.rstrip("!")
    if text == "-":
        return None, oneway
    m = re.fullmatch(r"door\((\d+),(-?\d+),(-?\d+)\)", text)
    if m:
        door = {"room": int(m.group(1)), "raw_x": int(m.group(2)), "raw_y": int(m.group(3))}
        doors.append(door)
        return {"door": len(doors) - 1}, oneway
    if re.fullmatch(r"\d+", text):
        return int(text), oneway
    fail("%s: bad exit '%s'" % (where, text))


def read_rooms(path, cat):
    legends = {}
    rooms = {}
    doors = []
    cur = None
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    for n, raw in enumerate(lines, 1):
        where = "%s:%d" % (os.path.basename(path), n)
        line = raw.rstrip()
        if not line or line.lstrip().startswith(";"):
            continue
        if line.startswith("|"):
            if cur is None:
                fail("%s: map row outside a room" % where)
            if not line.endswith("|") or len(line) != COLS + 2:
                fail("%s: a map row is 20 characters between two bars" % where)
            cur["rows"].append(line[1:-1])
            continue
        word, _, rest = line.partition(" ")
        if word == "legend":
            area, _, defs = rest.partition(" ")
            table = legends.setdefault(area, {})
            for d in defs.split():
                ch, _, name = d.partition("=")
                if len(ch) != 1:
                    fail("%s: legend key '%s' is not one character" % (where, ch))
                table[ch] = name
        elif word == "room":
            m = re.fullmatch(r"(\d+) (\w+) \"([A-Z0-9 !(),.:;>?@]*)\"", rest)
            if not m:
                fail("%s: room line is: room <n> <area> \"NAME\"" % where)
            num = int(m.group(1))
            if num in rooms:
                fail("%s: room %d drawn twice" % (where, num))
            cur = {"id": num, "area": m.group(2), "name": m.group(3), "rows": [], "exits": {},
                   "oneway": set(), "local": {}, "where": where}
            rooms[num] = cur
        elif word == "exits":
            for item in rest.split():
                key, _, val = item.partition("=")
                full = {"U": "up", "D": "down", "L": "left", "R": "right"}.get(key)
                if not full:
                    fail("%s: exit key '%s'" % (where, key))
                value, oneway = parse_exit(val, doors, where)
                cur["exits"][full] = value
                if oneway:
                    cur["oneway"].add(full)
        elif word == "use":
            for d in rest.split():
                ch, _, name = d.partition("=")
                cur["local"][ch] = name
        else:
            fail("%s: unknown line '%s'" % (where, word))
    if sorted(rooms) != list(range(ROOM_COUNT)):
        missing = sorted(set(range(ROOM_COUNT)) - set(rooms))
        fail("rooms.txt: rooms missing: %s" % missing)
    for r in rooms.values():
        if len(r["rows"]) != ROWS:
            fail("%s: room %d has %d rows" % (r["where"], r["id"], len(r["rows"])))
        for k in ("up", "down", "left", "right"):
            r["exits"].setdefault(k, None)
        r["tiles"] = resolve_room(r, legends, cat)
    return rooms, doors


def resolve_name(name, area, cat):
    full = name if "." in name or name in cat["tiles"] else area + "." + name
    if full not in cat["tiles"]:
        fail("tile '%s' is not in the tile catalogue" % full)
    return cat["tiles"][full]


def resolve_room(r, legends, cat):
    area = r["area"]
    table = {}
    for ch, name in STRUCTURE.items():
        table[ch] = area + "." + name
    table.update(SHARED)
    table.update(legends.get(area, {}))
    table.update(legends.get("all", {}))
    table.update(r["local"])
    out = []
    for i, row in enumerate(r["rows"]):
        nums = []
        for j, ch in enumerate(row):
            if ch not in table:
                fail("%s: room %d row %d column %d: no tile for '%s'" % (r["where"], r["id"], i, j, ch))
            nums.append(resolve_name(table[ch], area, cat))
        out.append(nums)
    return out


def attr_at(cat, tiles, px, py):
    """Collision attribute of a pixel of the play area (y 0 = top of the play area)."""
    if px < 0 or px >= 320 or py < 0 or py >= 160:
        return 0
    t = tiles[py // 16][px // 16]
    if t >= COLLISION_TILES:
        return 0
    a = cat["attrs"].get(t, "0000")
    return int(a[(px // 8) % 2 + 2 * ((py // 8) % 2)])


def edge_levels(cat, tiles, col):
    """Standing heights (player y) at an edge column: a floor with 24 free pixels above it."""
    levels = set()
    px = col * 16 + 8
    for row in range(1, ROWS + 1):
        top = row * 16
        below = attr_at(cat, tiles, px, top + 4) if row < ROWS else 1
        if below not in (1, 2):
            continue
        if all(attr_at(cat, tiles, px, top - d) != 1 for d in range(1, 25)):
            levels.add(top + 40 - 24)
    return levels


def room_links(rooms, doors, extra_links):
    """Which rooms each room leads to: its exits, its doors and the script teleports."""
    links = {}
    for r in rooms.values():
        for ex in r["exits"].values():
            if isinstance(ex, int):
                links.setdefault(r["id"], set()).add(ex)
            elif isinstance(ex, dict):
                links.setdefault(r["id"], set()).add(doors[ex["door"]]["room"])
    for a, b in extra_links:
        links.setdefault(a, set()).add(b)
    return links


def check_map(rooms, doors, extra_links, cat):
    opposite = {"left": "right", "right": "left", "up": "down", "down": "up"}
    for r in rooms.values():
        for side, ex in r["exits"].items():
            if not isinstance(ex, int):
                continue
            if ex >= ROOM_COUNT:
                fail("room %d: exit %s to room %d" % (r["id"], side, ex))
            if side in r["oneway"]:
                continue
            back = rooms[ex]["exits"][opposite[side]]
            back_room = back if isinstance(back, int) else (
                doors[back["door"]]["room"] if isinstance(back, dict) else None)
            if back_room != r["id"]:
                fail("room %d: exit %s to %d is not answered (its %s leads to %s)"
                     % (r["id"], side, ex, opposite[side], back_room))
            if side in ("left", "right"):
                here = edge_levels(cat, r["tiles"], 0 if side == "left" else COLS - 1)
                there = edge_levels(cat, rooms[ex]["tiles"], COLS - 1 if side == "left" else 0)
                if not here & there:
                    fail("room %d: the %s exit to %d has no floor height in common (%s, %s)"
                         % (r["id"], side, ex, sorted(here), sorted(there)))
    # every played room is reachable from the start room
    links = room_links(rooms, doors, extra_links)
    seen, todo = {2}, [2]
    while todo:
        for b in links.get(todo.pop(), ()):
            if b not in seen:
                seen.add(b)
                todo.append(b)
    unreachable = sorted(set(range(75)) - seen)
    if unreachable:
        fail("rooms not reachable from room 2: %s" % unreachable)


SKY_TILES = ["town.sky", "town.sky_stars", "forest.night_sky", "forest.stars", "sky.back",
             "sky.back2", "sky.stars", "sky.back_low"]
TILE_SHEET = os.path.join(ROOT, "data", "assets", "graphics", "tiles.png")


def check_sky_edges(rooms, cat):
    """A tile drawn beside a sky must not carry a patch of another sky: along the edge it shares
    with a sky tile, none of its pixels may have the colour of a different sky (a night-blue box
    around a roof on the morning sky)."""
    from PIL import Image  # only this check needs the picture of the tile set
    sheet = Image.open(TILE_SHEET)
    cols = sheet.width // 16
    px = sheet.load()

    def tile_pixels(n):
        x0, y0 = (n % cols) * 16, (n // cols) * 16
        return [[px[x0 + x, y0 + y] for x in range(16)] for y in range(16)]

    colour = {}
    for name in SKY_TILES:
        n = cat["tiles"][name]
        flat = [v for row in tile_pixels(n) for v in row]
        colour[n] = max(set(flat), key=flat.count)
    sky_colours = set(colour.values()) - {0, 15}  # black is every tile's outline, not a sky
    # the walls of an area: its backgrounds and the wall materials drawn whole (house plaster,
    # timbering), which may meet the sky as the front of a building does
    backs = {area: [cat["tiles"][area + "." + name]
                    for name in ("back", "back2", "plaster", "timber_x", "timber_v", "leaves")
                    if area + "." + name in cat["tiles"]]
             for area in ("town", "forest", "caves", "works", "sky", "castle")}
    cache = {}
    for r in rooms.values():
        t = r["tiles"]
        for row in range(ROWS):
            for col in range(COLS):
                n = t[row][col]
                if n in colour or n >= COLLISION_TILES:
                    continue
                for dr, dc in ((0, -1), (0, 1), (-1, 0), (1, 0)):
                    rr, cc = row + dr, col + dc
                    if not (0 <= rr < ROWS and 0 <= cc < COLS) or t[rr][cc] not in colour:
                        continue
                    sky = colour[t[rr][cc]]
                    pix = cache.setdefault(n, tile_pixels(n))
                    edge = ([pix[y][0] for y in range(16)] if dc < 0 else
                            [pix[y][15] for y in range(16)] if dc > 0 else
                            pix[0] if dr < 0 else pix[15])
                    # a patch, not a line crossing the edge (a kite's string may be dark blue)
                    wrong = sorted(set(v for v in edge if v in sky_colours and v != sky
                                       and edge.count(v) >= 4))
                    if wrong:
                        fail("room %d, row %d, column %d: tile %d shows another sky's colour %s "
                             "beside the sky (colour %d)" % (r["id"], row, col, n, wrong, sky))
                    # nor a patch of its area's wall: a ledge or roof drawn over the wall
                    # background shows a strip of brick against the sky
                    band = [(y, x) for y in range(16) for x in range(16)
                            if (dc < 0 and x < 4) or (dc > 0 and x > 11) or (dr < 0 and y < 4)
                            or (dr > 0 and y > 11)]
                    for back in backs[r["area"]][:1]:  # what structure tiles are drawn over
                        bpix = cache.setdefault(back, tile_pixels(back))
                        same = [pix[y][x] for y, x in band
                                if pix[y][x] == bpix[y][x] and pix[y][x] != sky]
                        # a wall band cut by the sky (the tree line, a house front, a low wall)
                        # carries on into a wall tile on the far side or along the sky line; a
                        # ledge or a roof out in the open does not
                        beside = [t[row + a][col + b] for a, b in ((-dr, -dc), (dc, dr), (-dc, -dr))
                                  if 0 <= row + a < ROWS and 0 <= col + b < COLS]
                        if (n not in backs[r["area"]] and not set(beside) & set(backs[r["area"]])
                                and len(same) >= len(band) * 3 // 8
                                and set(same) - {0, 15}):
                            fail("room %d, row %d, column %d: tile %d shows the wall behind it "
                                 "beside the sky (colour %d)" % (r["id"], row, col, n, sky))


def check_ball_shaft(rooms, cat):
    """A ball of "spawn_ball" (x 128, y 64 of the shaft, moving left) must bounce down the shaft
    and leave it through the floor of room 25, whichever way the speed rule is read."""
    stack = {27: 0, 26: 160, 25: 320}

    def wall(x, y, dx, dy):
        b = (y + dy) & 0xFFFF
        if b >= 480:
            return False
        room = 27 if b < 160 else 26 if b < 320 else 25
        col = (x + dx) // 16
        if not 0 <= col < COLS:
            fail("a shaft ball leaves room %d over its side (x %d)" % (room, x))
        tile = rooms[room]["tiles"][(b - stack[room]) // 16][col]
        return tile < COLLISION_TILES and cat["attrs"].get(tile, "0000")[0] != "0"

    for new_speed_moves in (True, False):
        for old_speed_bounces in (True, False):
            x, y, state, v = 128, 64, 1, 20
            for _ in range(6000):
                before = v
                if v == 20:
                    bounce = -17
                else:
                    v += 1
                    bounce = 2 - before
                y += ((v if new_speed_moves else before) + 4) >> 3
                if (y & 0xFFFF) >= 480:
                    break
                if wall(x, y, 0, 15) or wall(x, y, 15, 15):
                    y = (y - 1) & 0xFFF0
                    v = bounce if (before if old_speed_bounces else v) >= 3 else 0
                dx = 16 if state == 2 else -1
                if wall(x, y, dx, 0) or wall(x, y, dx, 15):
                    state = 3 - state
                elif state == 2:
                    x += 1
                elif x > 0:
                    x -= 1
            else:
                fail("a shaft ball never leaves the shaft (it stays at x %d, y %d)" % (x, y))


# ---------------------------------------------------------------------------------------------
# Texts and bubbles

TEXT_CHARS = set(" !(),.:;>?@0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ")


def check_text(text, where):
    bad = sorted(set(text.replace("\n", "")) - TEXT_CHARS)
    if bad:
        fail("%s: characters the font keeps for bubbles or lacks: %s in '%s'" % (where, bad, text))


def bubble_text(source, where):
    """'|' separates lines; lines are padded to one width so the bubble is a clean box."""
    lines = [ln.strip() for ln in source.split("|")]
    width = max(len(ln) for ln in lines)
    text = "\n".join(ln.ljust(width) for ln in lines)
    check_text(text, where)
    if width > 34 or len(lines) > 5:
        fail("%s: bubble too big (%d lines of %d)" % (where, len(lines), width))
    return text


def check_bubble_box(x, y, tail, text, where):
    lines = text.split("\n")
    width = max(len(ln) for ln in lines)
    if x < 0 or x + width + 2 > 40:
        fail("%s: bubble columns %d to %d leave the screen" % (where, x, x + width + 1))
    if y < 5 or y + len(lines) + 3 > 25:
        fail("%s: bubble rows %d to %d leave the play area (rows 5 to 24)"
             % (where, y, y + len(lines) + 2))
    if not (x + 1 <= tail <= x + width):
        fail("%s: tail column %d is not under the bubble (%d to %d)" % (where, tail, x + 1, x + width))


def speaker_bubble(speaker, text, where):
    """say_at operands that put a bubble above a speaker's head, its tail pointing down at it."""
    col = speaker["x"] // 8 + speaker.get("mouth", 1)
    lines = text.split("\n")
    width = len(lines[0])
    y = speaker["y"] // 8 - 2 - len(lines)
    x = min(max(col - width // 2 - 1, 0), 38 - width)
    tail = col - x
    check_bubble_box(x, y, x + tail, text, where)
    return x, y, tail


# ---------------------------------------------------------------------------------------------
# Scripts

SIGNATURES = {
    "setw": "w", "wait": "b", "rnd": "bb", "jge": "br", "loop": "b", "endloop": "", "jmp": "r",
    "goto": "w", "score": "", "setvar": "b", "incvar": "", "jeqvar": "br", "setflag": "b",
    "clrflag": "b", "jflag": "br", "jcarried": "br", "destroy": "b", "place": "bb",
    "setscript": "w", "say_at": "bbbt", "say": "bt", "template": "wb", "teleport": "bwwb",
    "native": "w", "native_end": "w", "yield": "", "end": "", "ask_fire": "", "stop": "",
}
NATIVES = ["redraw", "take_energy", "take_energy_even_steps", "throw_start", "throw_fall",
           "on_tile_38C", "ride_right", "ride_left", "jump_left", "jump_right", "state_minus_9",
           "hurt", "spawn_ball", "lift29_type2", "lift29_down", "lift29_up", "set_x_243",
           "objects_at_spot", "shared_thread_next", "no_lives", "flash", "flash_to_room_61",
           "no_energy"]
RETURNS = {"wait", "teleport", "native_end", "end", "ask_fire"}  # return p: the turn ends
FINAL = {"jmp", "goto", "stop", "yield", "template"}  # never falls through


def tokenize(text, where):
    out = []
    for m in re.finditer(r'"([^"]*)"|(\S+)', text):
        if m.group(1) is not None:
            out.append(("text", m.group(1)))
        else:
            out.append(("word", m.group(2)))
    return out


class Scripts:
    def __init__(self, things, cat):
        self.things = things
        self.cat = cat
        self.consts = dict(things.CONSTANTS)
        self.objects = {o["name"]: i for i, o in enumerate(things.OBJECTS)}
        self.entities = {e["name"]: e for e in things.ENTITIES}
        self.template_uses = []
        self.blocks = []
        self.labels = {}
        self.gfx_labels = set()
        self.touch_labels = set()

    def number(self, tok, where):
        kind, val = tok
        if kind == "text":
            fail("%s: a number is needed, not a text" % where)
        if "+" in val:
            return sum(self.number(("word", part), where) for part in val.split("+"))
        if re.fullmatch(r"-?\d+", val):
            return int(val)
        if re.fullmatch(r"0x[0-9A-Fa-f]+", val):
            return int(val, 16)
        if val in self.consts:
            return self.consts[val]
        if val.startswith("obj:") and val[4:] in self.objects:
            return self.objects[val[4:]]
        fail("%s: unknown name '%s'" % (where, val))

    def read(self, path):
        cur = None
        with open(path, encoding="utf-8") as f:
            lines = f.read().split("\n")
        for n, raw in enumerate(lines, 1):
            where = "%s:%d" % (os.path.basename(path), n)
            line = raw.split(";", 1)[0].rstrip() if '"' not in raw else self.strip_comment(raw)
            if not line.strip():
                continue
            toks = tokenize(line, where)
            head = toks[0][1]
            if head.endswith(":") and len(toks) == 1:
                if cur is None:
                    fail("%s: a label outside a code block" % where)
                self.define(head[:-1], where)
                cur["ops"].append(["label", head[:-1]])
                continue
            if not line[0].isspace():
                cur = None
                if head == "const":
                    self.consts[toks[1][1]] = self.number(toks[2], where)
                elif head == "gfx":
                    self.gfx(toks, where)
                elif head == "touch":
                    label = toks[1][1]
                    dx, dy, w, h = self.touch_box(toks, where)
                    self.blocks.append({"kind": "touch", "label": label, "dx": dx, "dy": dy,
                                        "w": w, "h": h})
                    self.touch_labels.add(label)
                elif head == "code":
                    label = toks[1][1]
                    cur = {"kind": "code", "label": label, "ops": [], "where": where}
                    self.blocks.append(cur)
                    self.define(label, where)
                elif head == "raw":
                    self.blocks.append({"kind": "raw", "label": toks[1][1], "hex": toks[2][1]})
                else:
                    fail("%s: unknown block '%s'" % (where, head))
                continue
            if cur is None:
                fail("%s: an instruction outside a code block" % where)
            self.op(cur, toks, where)

    @staticmethod
    def strip_comment(raw):
        inside = False
        for i, ch in enumerate(raw):
            if ch == '"':
                inside = not inside
            elif ch == ";" and not inside:
                return raw[:i].rstrip()
        return raw.rstrip()

    def touch_box(self, toks, where):
        """dx, dy, w, h of a box that holds every player position (x0..x1, y0..y1): the engine
        runs the box while -18 < x - ex - dx + 11 < 8 w and -19 < y - ey - dy + 4 < 8 h."""
        words = [t[1] for t in toks]
        if len(words) == 6:
            return tuple(self.number(t, where) for t in toks[2:6])
        if len(words) != 10 or words[2] != "at" or words[4] != "x" or words[7] != "y":
            fail("%s: touch <label> at <entity> x <x0> <x1> y <y0> <y1>" % where)
        ent = self.entities.get(words[3])
        if ent is None:
            fail("%s: unknown entity '%s'" % (where, words[3]))
        x0, x1, y0, y1 = (int(w) for w in (words[5], words[6], words[8], words[9]))
        ex, ey = ent.get("x", 0), ent.get("y", 0)
        dx = x0 + 28 - ex
        dy = y0 + 22 - ey
        w = max(1, -(-(x1 - x0 - 16) // 8))
        h = max(1, -(-(y1 - y0 - 17) // 8))
        return dx, dy, w, h

    def define(self, label, where):
        if label in self.labels:
            fail("%s: label %s defined twice" % (where, label))
        self.labels[label] = where

    def gfx(self, toks, where):
        label = toks[1][1]
        m = re.fullmatch(r"(\d+)x(\d+)", toks[2][1])
        if not m:
            fail("%s: graphic size is <cols>x<rows>" % where)
        cols, rows = int(m.group(1)), int(m.group(2))
        names = [t[1] for t in toks[3:]]
        if len(names) == 1 and names[0].endswith("*"):
            stem = names[0][:-1]
            names = [stem + s for s in ("_tl", "_tr", "_bl", "_br")]
        tiles = []
        for nm in names:
            if nm.isdigit():
                tiles.append(int(nm))
            else:
                full = nm if nm in self.cat["tiles"] else "script." + nm
                if full not in self.cat["tiles"]:
                    fail("%s: tile '%s' is not in the tile catalogue" % (where, full))
                tiles.append(self.cat["tiles"][full])
        if len(tiles) != cols * rows:
            fail("%s: graphic list %s has %d tiles for %dx%d" % (where, label, len(tiles), cols, rows))
        self.blocks.append({"kind": "gfx", "label": label, "cols": cols, "rows": rows, "tiles": tiles})
        self.gfx_labels.add(label)

    def op(self, cur, toks, where):
        name = toks[0][1]
        args = toks[1:]
        if name == "talk":  # talk <speaker> "text": say_at over a speaker's head
            sp = self.things.SPEAKERS.get(args[0][1])
            if sp is None:
                fail("%s: unknown speaker '%s'" % (where, args[0][1]))
            text = bubble_text(args[1][1], where)
            x, y, t = speaker_bubble(sp, text, where)
            cur["ops"].append(["say_at", x, y, t, text])
            return
        if name == "heads":  # heads <speaker>: the template of the Whispering Heads
            sp = self.things.SPEAKERS[args[0][1]]
            x, y, t = self.things.template_for(sp)
            self.template_uses.append((x, y, t, where))
            cur["ops"].append(["template", x + 256 * y, t])
            return
        if name not in SIGNATURES:
            fail("%s: unknown opcode '%s'" % (where, name))
        sig = SIGNATURES[name]
        if len(args) != len(sig):
            fail("%s: %s takes %d operands" % (where, name, len(sig)))
        out = [name]
        for s, tok in zip(sig, args):
            if s == "b" or (s == "w" and name in ("template", "teleport")):
                value = self.number(tok, where)
                low, high = (0, 255) if s == "b" else (-32768, 65535)
                if not low <= value <= high:
                    fail("%s: operand %d of %s does not fit its %s" % (where, value, name,
                                                                    "byte" if s == "b" else "word"))
                out.append(value)
            elif s == "t":
                if tok[0] != "text":
                    fail("%s: %s needs a text" % (where, name))
                out.append(bubble_text(tok[1], where) if name in ("say", "say_at") else tok[1])
            else:
                out.append(tok[1])
        if name == "say_at":
            check_bubble_box(out[1], out[2], out[1] + out[3], out[4], where)
        if name == "native" or name == "native_end":
            if out[1] not in NATIVES:
                fail("%s: unknown native '%s'" % (where, out[1]))
        cur["ops"].append(out)

    def check(self, entity_starts):
        """Every label exists, touch blocks are followed by code, and no thread can run past the end
        of its code (a touch script may end its turn anywhere; an entity thread must loop)."""
        code = []  # flattened instructions: (op, block label)
        pos = {}
        for i, b in enumerate(self.blocks):
            if b["kind"] == "touch":
                if i + 1 >= len(self.blocks) or self.blocks[i + 1]["kind"] != "code":
                    fail("touch box %s is not followed by its code" % b["label"])
            if b["kind"] != "code":
                continue
            pos[b["label"]] = len(code)
            for op in b["ops"]:
                if op[0] == "label":
                    pos[op[1]] = len(code)
                    continue
                code.append(op)
            if i + 1 >= len(self.blocks) or self.blocks[i + 1]["kind"] != "code":
                code.append(["<end>"])
        for op in code:
            for s, arg in zip(SIGNATURES.get(op[0], ""), op[1:]):
                if s == "r" or (s == "w" and op[0] in ("goto", "setscript")):
                    if arg not in pos:
                        fail("jump to an unknown code label %s" % arg)
                if s == "w" and op[0] == "setw" and arg not in self.gfx_labels:
                    fail("unknown graphic list %s" % arg)
        says = []
        if "L_756D" in pos:
            says = [op for op in code[pos["L_756D"]:] if op[0] == "say_at"][:4]
        for x, y, t, where in self.template_uses:
            for k, op in enumerate(says):
                bx, by, bt = (x, y, t) if k == 0 else (x - 2, y - 2, t + 2)
                check_bubble_box(bx, by, bx + bt, op[4], where + " (conversation bubble %d)" % (k + 1))
        touch_code = {}
        for i, b in enumerate(self.blocks):
            if b["kind"] == "touch":
                touch_code[b["label"]] = pos[self.blocks[i + 1]["label"]]
        template = pos.get("L_756D")

        def walk(start, is_thread):
            todo, seen = [start], set()
            while todo:
                p = todo.pop()
                if p in seen:
                    continue
                seen.add(p)
                op = code[p]
                name = op[0]
                if name == "<end>":
                    return "a thread can run past the end of a code block (position %d)" % p
                nxt = []
                if name in ("jmp", "goto"):
                    nxt = [pos[op[1]]]
                elif name in ("jge", "jeqvar", "jflag", "jcarried"):
                    nxt = [pos[op[2]], p + 1]
                elif name == "template":
                    nxt = [template]
                elif name in ("stop", "yield"):
                    nxt = []
                elif name in RETURNS:
                    nxt = [p + 1] if is_thread else []
                    if name == "ask_fire":
                        nxt = [p + 1]
                else:
                    nxt = [p + 1]
                if name == "setscript":
                    problem = walk(pos[op[1]], True)
                    if problem:
                        return problem
                todo.extend(nxt)
            return None

        for label in entity_starts:
            if label not in pos:
                fail("entity: unknown step label %s" % label)
            problem = walk(pos[label], True)
            if problem:
                fail("thread %s: %s" % (label, problem))
        for label, p in touch_code.items():
            problem = walk(p, False)
            if problem:
                fail("touch %s: %s" % (label, problem))
        return pos, code

    def json_blocks(self):
        out = []
        for b in self.blocks:
            if b["kind"] == "code":
                out.append({"kind": "code", "label": b["label"], "ops": b["ops"]})
            elif b["kind"] == "gfx":
                out.append({"kind": "gfx", "label": b["label"], "cols": b["cols"],
                            "rows": b["rows"], "tiles": b["tiles"]})
            elif b["kind"] == "touch":
                out.append({"kind": "touch", "label": b["label"], "dx": b["dx"], "dy": b["dy"],
                            "w": b["w"], "h": b["h"]})
            else:
                out.append({"kind": "raw", "label": b["label"], "hex": b["hex"]})
        return out


# ---------------------------------------------------------------------------------------------
# Assembly

def load_things():
    found = importlib.util.spec_from_file_location("things", os.path.join(HERE, "things.py"))
    mod = importlib.util.module_from_spec(found)
    found.loader.exec_module(mod)
    return mod


def build(cat):
    things = load_things()
    rooms, doors = read_rooms(os.path.join(HERE, "rooms.txt"), cat)
    scripts = Scripts(things, cat)
    scripts.read(os.path.join(HERE, "scripts.txt"))

    # entities: pinned numbers first, the others fill the gaps in order
    ents = things.ENTITIES
    size = max(len(ents), max((e["index"] for e in ents if "index" in e), default=0) + 1)
    table = [None] * size
    for e in ents:
        if "index" in e:
            if table[e["index"]] is not None:
                fail("entity %d pinned twice" % e["index"])
            table[e["index"]] = e
    free = iter(e for e in ents if "index" not in e)
    for i in range(size):
        if table[i] is None:
            table[i] = next(free, None) or {"name": "spare %d" % i, "room": 76, "x": 0, "y": 0}
    if next(free, None) is not None:
        fail("more entities than places")
    entity_index = {e["name"]: i for i, e in enumerate(table)}
    scripts.consts.update({"ent:" + k: v for k, v in entity_index.items()})
    starts = [e["step"] for e in table if e.get("step")]
    starts += [l for l in ("L_76D8", "L_7704", "L_7480") if l in scripts.labels]
    pos, code = scripts.check(starts)
    for e in table:
        for key, known in (("touch", scripts.touch_labels), ("gfx", scripts.gfx_labels)):
            if e.get(key) and e[key] not in known:
                fail("entity %s: unknown %s label %s" % (e["name"], key, e[key]))
        if e.get("x", 0) % 8 or e.get("y", 0) % 8:
            fail("entity %s: position not on the 8-pixel grid" % e["name"])

    spots = object_spots(scripts, pos, code, table, things.OBJECTS)
    check_fire_boxes(scripts, table, things.OBJECTS, spots)
    gfx_sizes = {b["label"]: b["cols"] for b in scripts.blocks if b["kind"] == "gfx"}
    talk_areas.check_talk_areas(table, fire_boxes(scripts, table), gfx_sizes, things.ACTORS,
                                things.OBJECTS, rooms, cat, COLLISION_TILES, fail)
    for o, room in spots:
        tiles = rooms[room]["tiles"]
        if not o.get("scenery"):
            for px in (o["x"], o["x"] + 15):
                for py in (o["y"] - 40, o["y"] - 25):
                    if attr_at(cat, tiles, px, py) == 1:
                        fail("object %s lies inside a wall of room %d" % (o["name"], room))
        check_resting(o, room, tiles, cat, scripts, table)
    check_say_bubbles(scripts, pos, code, table, spots)
    check_neighbours(spots)
    links = [(a, b) for a, b in things.TELEPORT_LINKS]
    check_map(rooms, doors, links, cat)
    touch_code = {label: pos[touch_code_label(scripts, label)] for label in scripts.touch_labels}
    gates.check_item_gates(code, pos, touch_code, table, things.OBJECTS,
                           room_links(rooms, doors, links), things.RULES["new_game"]["room"],
                           range(75), fail)
    check_sky_edges(rooms, cat)
    check_ball_shaft(rooms, cat)

    objects, names = [], []
    for i, o in enumerate(things.OBJECTS):
        gid = o.get("id", i)
        if gid >= 78 and not o.get("scenery"):
            fail("object %s: id %d makes it scenery" % (o["name"], gid))
        graphic = cat["graphics"].get(o["graphic"])
        if graphic is None:
            fail("object %s: graphic '%s' is not in the objects sheet" % (o["name"], o["graphic"]))
        name_index = None
        if o.get("label"):
            check_text(o["label"], "object %s" % o["name"])
            name_index = len(names)
            names.append(o["label"])
        if o["x"] % 8:
            fail("object %s: x is not a multiple of 8" % o["name"])
        objects.append({"id": gid, "room": o["room"], "x": o["x"], "y": o["y"],
                        "graphic": graphic, "name": name_index})

    frames = cat["frames"]
    types, offsets = [], {}
    offset = 0
    for t in things.ACTOR_TYPES:
        left = [frames[f] for f in t["left"]]
        right = [frames[f] for f in t["right"]]
        if len(left) != len(right):
            fail("actor type %s: the directions have different frame counts" % t["name"])
        offsets[t["name"]] = offset
        types.append({"offset": offset, "box": list(t["box"]), "anim_divisor": t["divisor"],
                      "frames_per_dir": len(left), "frames_left": left, "frames_right": right})
        offset += 6 + 2 * len(left)
    actors = []
    last_room = None
    seen_rooms = set()
    for a in things.ACTORS:
        if a["room"] != last_room:
            if a["room"] in seen_rooms:
                fail("the actors of room %d are not together" % a["room"])
            seen_rooms.add(a["room"])
            last_room = a["room"]
        ty = things.ACTOR_TYPES[[t["name"] for t in things.ACTOR_TYPES].index(a["type"])]
        actors.append({"room": a["room"], "x": a["x"], "y": a["y"], "state": a["state"],
                       "frame": frames[ty["left"][0]], "b6": 0, "range_a": a.get("range_a", a["x"]),
                       "range_b": a.get("range_b", a["x"]), "graphic": offsets[a["type"]],
                       "dir": a.get("dir", 0)})
    for r in (49, 50, 66, 67):
        if sum(1 for a in things.ACTORS if a["room"] == r and a["state"] != 5):
            fail("room %d belongs to the follower and holds another actor" % r)

    texts = {"screens": {}, "bubbles": {}}
    for name, items in things.SCREEN_TEXTS.items():
        for it in items:
            if it[0] == "text":
                check_text(it[1], "screen text %s" % name)
        texts["screens"][name] = [list(it) for it in items]
    for name, src in things.BUBBLES.items():
        texts["bubbles"][name] = bubble_text(src, "bubble %s" % name)

    screens = {}
    for name, s in things.SCREENS.items():
        header = [" ".join(str(resolve_name(t, "town", cat)) for t in row) for row in s["header"]]
        screens[name] = {"room": s["room"], "header": header, "note": s["note"]}

    doc = {
        "format": "wobbert-world",
        "schema": SCHEMA,
        "note": "Written by tools/content/world/make_world.py; edit the sources there.",
        "rooms": [{"id": i, "name": rooms[i]["name"],
                   "tiles": [" ".join(str(t) for t in row) for row in rooms[i]["tiles"]],
                   "exits": rooms[i]["exits"]} for i in range(ROOM_COUNT)],
        "screens": screens,
        "doors": doors,
        "scripts": {"blocks": scripts.json_blocks()},
        "entities": [entity_json(e) for e in table],
        "objects": objects,
        "object_names": names,
        "texts": texts,
        "actors": actors,
        "actor_types": types,
        "lifts": things.LIFTS,
        "lift_stops": things.LIFT_STOPS,
        "rules": things.RULES,
    }
    return doc


def object_spots(scripts, pos, code, entities, objects):
    """(object, room) for every object that lies in a room: where it starts, and where a script
    of an entity puts it ("place ... HERE" puts it into the entity's room)."""
    out = [(o, o["room"]) for o in objects if o["room"] is not None]
    index = {}
    for e in entities:
        for label in filter(None, (e.get("step"), e.get("touch") and touch_code_label(scripts, e["touch"]))):
            for op in reachable_ops(pos, code, label):
                if op[0] != "place":
                    continue
                room = e["room"] if op[2] & 128 else op[2]
                if room >= 254:
                    continue
                key = (op[1], room)
                if key not in index:
                    index[key] = True
                    out.append((objects[op[1]], room))
    return out


def touch_code_label(scripts, touch_label):
    for i, b in enumerate(scripts.blocks[:-1]):
        if b["kind"] == "touch" and b["label"] == touch_label:
            return scripts.blocks[i + 1]["label"]
    return None


def reachable_ops(pos, code, label):
    """The instructions a thread or touch script starting at a label can run (jumps followed,
    "setscript" targets included, the shared conversation left out)."""
    todo, seen, out = [pos[label]], set(), []
    while todo:
        p = todo.pop()
        if p in seen or p >= len(code):
            continue
        seen.add(p)
        op = code[p]
        out.append(op)
        name = op[0]
        if name in ("jmp", "goto"):
            todo.append(pos[op[1]])
        elif name in ("jge", "jeqvar", "jflag", "jcarried"):
            todo += [pos[op[2]], p + 1]
        elif name in ("stop", "yield", "template", "<end>", "end", "teleport", "native_end"):
            pass
        else:
            if name == "setscript":
                todo.append(pos[op[1]])
            todo.append(p + 1)
    return out


def player_box(scripts, e):
    """The player positions (x0, x1, y0, y1) in which an entity's touch box runs."""
    box = next(b for b in scripts.blocks if b["kind"] == "touch" and b["label"] == e["touch"])
    x0, x1 = e["x"] + box["dx"] - 28, e["x"] + box["dx"] + 8 * box["w"] - 12
    y0, y1 = e["y"] + box["dy"] - 22, e["y"] + box["dy"] + 8 * box["h"] - 5
    return x0, x1, y0, y1


def fire_boxes(scripts, entities):
    """The player boxes of the touch boxes that wait for fire, by entity name."""
    out = {}
    for e in entities:
        if not e.get("touch"):
            continue
        code = next(b for b in scripts.blocks
                    if b["kind"] == "code" and b["label"] == touch_code_label(scripts, e["touch"]))
        if code["ops"] and code["ops"][0][0] == "ask_fire":
            out[e["name"]] = player_box(scripts, e)
    return out


def check_fire_boxes(scripts, entities, objects, spots):
    """A touch script that waits for fire ("ask_fire") gets no press while an object can be picked
    up, so no object may lie within reach of a spot of such a box: neither where it starts nor
    where a script puts it."""
    following = {}
    for i, b in enumerate(scripts.blocks[:-1]):
        if b["kind"] == "touch":
            following[b["label"]] = (b, scripts.blocks[i + 1])
    for e in entities:
        if not e.get("touch"):
            continue
        box, code = following[e["touch"]]
        if not code["ops"] or code["ops"][0][0] != "ask_fire":
            continue
        x0, x1, y0, y1 = player_box(scripts, e)
        for o, room in spots:
            if room != e["room"] or o.get("scenery") or o.get("first_fire"):
                continue  # first_fire: on purpose, the first press takes the object
            if o.get("near_box") == e["name"]:
                continue  # on purpose: pressing fire there takes what the puzzle gave
            if x0 <= o["x"] + 11 and o["x"] - 35 <= x1 and y0 <= o["y"] + 11 and o["y"] - 23 <= y1:
                fail("the %s lies within reach of the fire box of %s in room %d"
                     % (o["name"], e["name"], room))


def check_resting(o, room, tiles, cat, scripts, entities):
    """An object rests on something: a floor, step or shelf (platform) tile under its bottom edge,
    or a script graphic (a bench, a table) of an entity of the room; pinned things say so."""
    if o.get("pinned"):
        return
    bottom = o["y"] + 16 - 40  # play-area y of the first pixel row under the object
    if bottom % 8:
        fail("object %s in room %d: its bottom (y %d) is off the 8-pixel grid"
             % (o["name"], room, o["y"]))
    if bottom >= 160:
        return
    for px in range(o["x"] + 2, o["x"] + 14, 4):
        if attr_at(cat, tiles, px, bottom) in (1, 2):
            return
    for e in entities:
        if e.get("room") == room and e.get("gfx") and e["x"] <= o["x"] + 8 < e["x"] + 48 \
                and e["y"] - 40 == bottom:
            return
    fail("object %s floats in room %d (x %d, y %d): nothing under it"
         % (o["name"], room, o["x"], o["y"]))


def check_neighbours(spots):
    """No two objects to pick up lie so close that one spot reaches both: fire there takes the
    later one, and with a full inventory puts the oldest object down on the spot, where the next
    press takes it up again; the player loses track of what he carries."""
    items = [(o, r) for o, r in spots if not o.get("scenery")]
    for i, (a, ra) in enumerate(items):
        for b, rb in items[i + 1:]:
            if ra == rb and a is not b and abs(a["x"] - b["x"]) <= 46 and abs(a["y"] - b["y"]) <= 34:
                fail("the %s and the %s lie within one reach in room %d" % (a["name"], b["name"], ra))


# the lowest char row a bubble may reach: the play area is rows 5 to 24 of the screen
PLAY_TOP_ROW, PLAY_BOTTOM_ROW = 5, 24


def say_top(py, lines):
    return max(0, py // 8 - (lines - 1) - 3)


def check_say_bubbles(scripts, pos, code, entities, spots):
    """Bubbles over Wobbert ("say", the name of a first pick-up) stay inside the play area: the
    name of an object over Wobbert standing by it, and what a touch script says over Wobbert
    anywhere in its box."""
    for o, room in spots:
        if o.get("label") and not o.get("scenery"):
            if say_top(o["y"] - 8, 1) < PLAY_TOP_ROW:
                fail("the name bubble of the %s in room %d would reach over the panel (y %d)"
                     % (o["name"], room, o["y"]))
    for e in entities:
        if not e.get("touch"):
            continue
        x0, x1, y0, y1 = player_box(scripts, e)
        for op in reachable_ops(pos, code, touch_code_label(scripts, e["touch"])):
            if op[0] == "say":
                lines = op[2].count("\n") + 1
                if say_top(max(y0, 40), lines) < PLAY_TOP_ROW:
                    fail("%s says '%s' over the panel (Wobbert at y %d)"
                         % (e["name"], op[2].split("\n")[0].strip(), y0))


def entity_json(e):
    out = {"room": e["room"], "x": e.get("x", 0), "y": e.get("y", 0),
           "step": e.get("step"), "touch": e.get("touch"), "gfx": e.get("gfx")}
    if e.get("state"):
        out["state"] = list(e["state"])
    return out


def dumps(value, depth=0):
    """JSON with one element per line down to the records, each record on one line."""
    pad = " " * depth
    if depth < 2 and isinstance(value, dict) and value:
        items = [pad + " " + json.dumps(k) + ": " + dumps(v, depth + 1).lstrip() for k, v in value.items()]
        return pad + "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if depth < 3 and isinstance(value, list) and value and isinstance(value[0], (dict, list)):
        items = [dumps(v, depth + 1) for v in value]
        return pad + "[\n" + ",\n".join(items) + "\n" + pad + "]"
    if depth < 3 and isinstance(value, dict) and value and any(
            isinstance(v, list) and v and isinstance(v[0], (dict, list)) for v in value.values()):
        items = [pad + " " + json.dumps(k) + ": " + dumps(v, depth + 1).lstrip() for k, v in value.items()]
        return pad + "{\n" + ",\n".join(items) + "\n" + pad + "}"
    return pad + json.dumps(value, separators=(", ", ": "))


def main(argv):
    check = "--check" in argv[1:]
    try:
        cat = read_catalogue(CATALOGUE)
        text = dumps(build(cat)) + "\n"
    except WorldError as e:
        print("make_world: %s" % e, file=sys.stderr)
        return 1
    if check:
        try:
            with open(OUTPUT, encoding="utf-8") as f:
                old = f.read()
        except OSError:
            print("make_world: %s is missing" % os.path.relpath(OUTPUT, ROOT), file=sys.stderr)
            return 1
        if old != text:
            print("make_world: data/world/world.json differs from its sources; run make_world.py",
                  file=sys.stderr)
            return 1
        print("make_world: data/world/world.json is up to date")
        return 0
    os.makedirs(os.path.dirname(OUTPUT), exist_ok=True)
    with open(OUTPUT, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)
    print("make_world: wrote %s" % os.path.relpath(OUTPUT, ROOT))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
