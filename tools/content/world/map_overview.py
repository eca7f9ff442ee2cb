#!/usr/bin/python3
"""Draws the map overview of the world: every played room as a small picture, laid out by its exits.

    map_overview.py --klatterby build/klatterby [--data data] --out docs/map_overview.png

The rooms are rendered by the game itself ("--render-room"), shrunk, and placed on a grid: starting
from the workshop, a room's left, right, up and down exits put their rooms beside, above or below
it. Where the map bends (two exits pointing at the same cell), the room moves on to the next free
cell in that direction. Areas reached only by a script (the tower door, the cave door, the well,
the weathervane, the balloon rides, the flash pads) are hung near the room that leads to them and
joined by a dashed line. Rooms 75 and 76 are the title and ending backdrops and are left out.
"""

import argparse
import json
import os
import subprocess
import sys
import tempfile

from PIL import Image, ImageDraw

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import things  # noqa: E402  (the script links: TELEPORT_LINKS)

THUMB_W, THUMB_H = 64, 32      # a room of 320 x 160 shrunk five times
CELL_W, CELL_H = 80, 48        # grid pitch: the thumbnail and the gap for the joining lines
MARGIN = 16
BACKDROPS = (75, 76)
# Lifts that carry Wobbert up into the room above: the goods lift to the upper store, the cage
# to the bell loft. Their rooms go above the room the ride starts in, not below like a teleport.
LIFTED = {(29, 30), (70, 71)}
DIRS = {"left": (-1, 0), "right": (1, 0), "up": (0, -1), "down": (0, 1)}
AREA_COLOURS = {"town": (230, 170, 90), "forest": (110, 190, 90), "caves": (170, 140, 110),
                "works": (150, 160, 180), "sky": (140, 200, 240), "castle": (190, 150, 210)}


def room_areas():
    """Room number to area name, from the room headers of rooms.txt."""
    areas = {}
    with open(os.path.join(HERE, "rooms.txt")) as f:
        for line in f:
            words = line.split()
            if len(words) >= 3 and words[0] == "room" and words[1].isdigit():
                areas[int(words[1])] = words[2]
    return areas


def room_exits(world):
    """(room, direction, target) for every exit, door exits resolved to their room."""
    doors = world["doors"]
    out = []
    for room in world["rooms"]:
        for name, target in (room.get("exits") or {}).items():
            if isinstance(target, dict):
                door = target.get("door")
                if door is None or not 0 <= door < len(doors):
                    continue
                target = doors[door]["room"]
            if isinstance(target, int) and 0 <= target < len(world["rooms"]) and name in DIRS:
                out.append((room["id"], name, target))
    return out


def free_cell_from(grid, x, y, dx, dy):
    """The first free cell from (x, y) on in the direction (dx, dy); for a teleport (0, 0), the
    nearest free cell below, then around."""
    if (dx, dy) != (0, 0):
        while (x, y) in grid:
            x, y = x + dx, y + dy
        return x, y
    for r in range(1, 40):
        for cx, cy in [(x, y + r), (x + r, y), (x - r, y), (x, y - r)]:
            if (cx, cy) not in grid:
                return cx, cy
    raise RuntimeError("no free cell")


def lay_out(world):
    exits = room_exits(world)
    by_room = {}
    for room, name, target in exits:
        by_room.setdefault(room, []).append((DIRS[name], target))
    played = [r["id"] for r in world["rooms"] if r["id"] not in BACKDROPS]
    pos, grid = {}, {}

    def place(room, cell):
        pos[room] = cell
        grid[cell] = room

    place(2, (0, 0))
    queue = [2]
    links = list(things.TELEPORT_LINKS)
    while True:
        while queue:
            room = queue.pop(0)
            for (dx, dy), target in by_room.get(room, []):
                if target in pos or target in BACKDROPS:
                    continue
                x, y = pos[room]
                place(target, free_cell_from(grid, x + dx, y + dy, dx, dy))
                queue.append(target)
        # Hang the next area reached only by a script beside the room that leads to it.
        link = next(((a, b) for a, b in links if a in pos and b not in pos), None)
        if link is None:
            rest = [r for r in played if r not in pos]
            if not rest:
                break
            link = (2, rest[0])
        a, b = link
        if link in LIFTED:
            place(b, free_cell_from(grid, pos[a][0], pos[a][1] - 1, 0, -1))
        else:
            place(b, free_cell_from(grid, pos[a][0], pos[a][1] + 2, 0, 0))
        queue.append(b)
    return pos, exits


def render_rooms(klatterby, data, rooms, folder):
    pictures = {}
    for room in rooms:
        path = os.path.join(folder, "room_%d.png" % room)
        command = [klatterby, "--render-room", str(room), "--out", path]
        if data:
            command[1:1] = ["--data", data]
        subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        pictures[room] = Image.open(path).convert("RGB").resize((THUMB_W, THUMB_H), Image.BOX)
    return pictures


def draw_map(world, pos, exits, pictures):
    xs = [x for x, _ in pos.values()]
    ys = [y for _, y in pos.values()]
    x0, y0 = min(xs), min(ys)
    width = (max(xs) - x0 + 1) * CELL_W + 2 * MARGIN
    height = (max(ys) - y0 + 1) * CELL_H + 2 * MARGIN
    picture = Image.new("RGB", (width, height), (24, 22, 32))
    draw = ImageDraw.Draw(picture)

    def centre(room):
        x, y = pos[room]
        return (MARGIN + (x - x0) * CELL_W + THUMB_W // 2, MARGIN + (y - y0) * CELL_H + THUMB_H // 2)

    for room, _, target in exits:
        if room in pos and target in pos:
            draw.line([centre(room), centre(target)], fill=(200, 200, 200), width=2)
    for a, b in things.TELEPORT_LINKS:
        (ax, ay), (bx, by) = centre(a), centre(b)
        steps = max(abs(bx - ax), abs(by - ay)) // 4
        for i in range(0, steps, 2):
            p = (ax + (bx - ax) * i // steps, ay + (by - ay) * i // steps)
            q = (ax + (bx - ax) * (i + 1) // steps, ay + (by - ay) * (i + 1) // steps)
            draw.line([p, q], fill=(255, 220, 90), width=1)
    areas = room_areas()
    for room, (x, y) in pos.items():
        left, top = MARGIN + (x - x0) * CELL_W, MARGIN + (y - y0) * CELL_H
        colour = AREA_COLOURS.get(areas.get(room), (255, 255, 255))
        draw.rectangle([left - 2, top - 2, left + THUMB_W + 1, top + THUMB_H + 1], fill=colour)
        picture.paste(pictures[room], (left, top))
        draw.text((left + 2, top + 1), str(room), fill=(0, 0, 0))
        draw.text((left + 1, top), str(room), fill=(255, 255, 255))
    return picture


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--klatterby", required=True, help="the game program, for --render-room")
    parser.add_argument("--data", default="", help="the data folder (default: the game's own)")
    parser.add_argument("--out", required=True, help="the PNG file to write")
    args = parser.parse_args()
    with open(os.path.join(HERE, "..", "..", "..", "data", "world", "world.json")) as f:
        world = json.load(f)
    pos, exits = lay_out(world)
    with tempfile.TemporaryDirectory() as folder:
        pictures = render_rooms(args.klatterby, args.data, sorted(pos), folder)
    draw_map(world, pos, exits, pictures).save(args.out, optimize=True)
    print("map_overview: %d rooms -> %s" % (len(pos), args.out))


if __name__ == "__main__":
    main()
