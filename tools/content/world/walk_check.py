#!/usr/bin/python3
"""Walks the world with the player's movement rules to find what cannot be reached.

A design aid beside make_world.py (not part of the document): from the start position it tries,
at every spot where Wobbert can stand, short walks and the three jumps, follows the movement
rules (walking, climbing steps, jumping, falling, sinking, side, top and bottom exits and doors)
until he stands again, and collects every standing spot. Script teleports, lifts, the chandelier
and the balloon rides are edges given in things.WALK_LINKS. It then reports the played rooms,
objects and touch boxes that no standing spot reaches.

  walk_check.py            report
  walk_check.py --rooms    also list the standing spots per room
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_world as mw  # noqa: E402

FEET = (10, 18, 26, 29)
UP, DOWN, LEFT, RIGHT = 1, 2, 4, 8


class Player:
    def __init__(self, world, room, x, y):
        self.w = world
        self.room, self.x, self.y = room, x, y
        self.vy = 0
        self.pstate = 1
        self.pcount = 100
        self.frame = 0
        self.step_room = room
        self.on_ground = False

    # --- collision -----------------------------------------------------------------------
    def attr(self, dx, dy):
        px = (self.x + dx) & 0xFFFF
        if px >= 320:
            return 0
        q = ((self.y + dy) - 40) & 0xFFFF
        if q > 159:
            return 0
        tile = self.w["rooms"][self.room]["tiles"][q // 16][px // 16]
        if tile >= mw.COLLISION_TILES:
            return 0
        a = self.w["attrs"].get(tile, "0000")
        return int(a[(px // 8) % 2 + 2 * ((q // 8) % 2)])

    def exit_value(self, side):
        ex = self.w["rooms"][self.room]["exits"][side]
        if ex is None:
            return 255
        if isinstance(ex, dict):
            return 0x80 + ex["door"]
        return ex

    def head_room(self):
        return all(self.attr(dx, -1) != 1 for dx in FEET)

    # --- movement rules ------------------------------------------------------------------
    def fall(self):
        if self.vy != 16:
            self.vy += 1
        d = (self.vy + 2) >> 2
        self.y += d
        if d < 0:
            if self.y < 40:
                up = self.exit_value("up")
                if up != 255:
                    self.y = 176
                    self.room = up
                    return 0
                self.y = 40
            for dx in FEET:
                if self.attr(dx, 0) == 1:
                    self.y = (self.y & ~7) + 8
                    break
            return 0
        if self.y < 176:
            a = 0
            for dx in FEET:
                a = self.attr(dx, 24)
                if a:
                    break
            if not a:
                return 0
        else:
            down = self.exit_value("down")
            if down != 255:
                self.y = 40
                self.room = down
                return 0
            self.y = 176
            a = 255
        self.vy = 0
        if a == 3:
            if self.frame & 1:
                self.y += 1
        else:
            self.y &= ~7
        return 2 if a == 255 else 1

    def walk_step(self, left):
        if left:
            self.x -= 2
            if self.x < 0:
                self.x = 0
                ex = self.exit_value("left")
                if ex != 255:
                    self.x = 280
                    self.room = ex
                return True
            probe, tests, snap = 9, (3, 7, 15), 6
        else:
            self.x += 2
            if self.x > 280:
                self.x = 280
                ex = self.exit_value("right")
                if ex != 255:
                    self.x = 0
                    self.room = ex
                return True
            probe, tests, snap = 30, (3, 8, 15), 2
        for t in tests:
            if self.attr(probe, t) == 1:
                self.x = (self.x & ~7) | snap
                return True
        a = self.attr(probe, 23)
        if a not in (1, 2):
            return True
        if self.y > 40 and self.vy == 0:
            self.y -= 1
            self.x += 1 if left else -1
            return False
        self.x = (self.x & ~7) | snap
        return True

    def states(self, keys):
        self.on_ground = False
        again = True
        while again:
            again = False
            s = self.pstate
            if s == 0:
                self.pstate, self.pcount = 1, 100
            elif s == 1:
                if self.fall() == 0:
                    return
                self.on_ground = True
                if keys & LEFT:
                    self.pstate, self.pcount = 2, 0
                elif keys & RIGHT:
                    self.pstate, self.pcount = 3, 0
                elif keys & UP and self.head_room():
                    self.pstate, self.vy = 6, -21
            elif s in (2, 3):
                left = s == 2
                w = self.walk_step(left)
                if not w and self.y % 8:
                    return
                if self.room != self.step_room or self.fall() == 0:
                    return
                self.on_ground = True
                if not keys & (LEFT if left else RIGHT):
                    self.pcount, self.pstate = 12, (4 if left else 5)
                elif keys & UP and self.head_room():
                    self.vy, self.pstate = -21, (7 if left else 8)
                    again = True
            elif s in (4, 5):
                self.pcount -= 1
                if self.pcount <= 0:
                    self.pstate = 0
            elif s == 6:
                if self.fall():
                    self.pstate = 0
            elif s in (7, 8):
                left = s == 7
                self.walk_step(left)
                if self.room == self.step_room and self.fall():
                    self.pstate = 2 if left else 3

    def enter_room(self):
        if self.room & 0x80:
            door = self.w["doors"][self.room & 0x7F]
            self.room = door["room"]
            if door["raw_x"] >= 0:
                self.x = door["raw_x"]
            if door["raw_y"] >= 0:
                self.y = door["raw_y"]
        if self.room >= len(self.w["rooms"]):
            raise RuntimeError("room %d" % self.room)

    def step(self, keys):
        self.step_room = self.room
        self.frame += 1
        self.states(keys)
        if self.room != self.step_room:
            self.enter_room()
            self.step_room = self.room
            self.states(keys)
            if self.room != self.step_room:  # the next step begins with this room entry
                self.enter_room()


def ride(world, room, x, y, right):
    """The balloon ride of the natives "ride_right" and "ride_left" from a pad: returns where it
    ends (room, x, y) and the height Wobbert rides at."""
    p = Player(world, room, x, y)
    p.y -= 8
    p.pstate, p.pcount = (12, 0) if right else (13, 0)
    cx, cy, frame, ride_y = 0, 0, 0, None
    for _ in range(20000):
        p.frame += 1
        odd = p.frame & 1
        s = p.pstate
        if s in (12, 13):
            p.pcount += 1
            k = p.pcount // 8
            cx, cy = p.x + (36 if s == 12 else -19), p.y
            frame = k if s == 12 else 9 - k
            if frame == 4:
                p.pstate, p.pcount = s + 2, 0
        elif s in (14, 15):
            if odd:
                cy -= 1
            if p.y - 46 == cy:
                p.pstate, p.vy = s + 2, -15
        elif s in (16, 17):
            if odd:
                cy -= 1
            p.x += 2 if s == 16 else -2
            p.fall()
            if s == 16 and p.x >= cx - 19:
                p.pstate, p.pcount, p.x = 18, 0, cx - 19
            elif s == 17 and p.x <= cx + 1:
                p.pstate, p.pcount, p.x = 19, 0, cx + 1
        elif s in (18, 19):
            ride_y = p.y if ride_y is None else ride_y
            if s == 18 and cx == 288:
                p.room, p.x, cx = p.exit_value("right"), 0, 19
                continue
            if s == 19 and cx == 0:
                p.room, p.x, cx = p.exit_value("left"), 280, 279
                continue
            if p.room >= len(world["rooms"]):
                raise RuntimeError("the ride leaves the rooms: %d" % p.room)
            r = 1 if s == 18 else -1
            p.x += r
            cx += r
            if p.room == (53 if s == 18 else 45):
                cy += 1
                if odd:
                    p.y += 1
                if p.y == 104:
                    return p.room, p.x, 112, ride_y
        else:
            break
    raise RuntimeError("the ride never lands (it rides at y %s)" % ride_y)


def in_box(entity, box, x, y):
    return (-18 < x - entity["x"] - box["dx"] + 11 < 8 * box["w"]
            and -19 < y - entity["y"] - box["dy"] + 4 < 8 * box["h"])


def bounce(world, room, x, y, keys, pad, pad_box, right, thorns=None, thorns_box=None):
    """Walks with the keys held until the springy pad's box throws Wobbert (jump_left or
    jump_right), then follows the jump: returns where he stands after it and whether he touched
    the thorns on the way."""
    p = Player(world, room, x, y)
    thrown, stung = False, False
    for _ in range(400):
        p.step(0 if thrown else keys)
        if not thrown and in_box(pad, pad_box, p.x, p.y):
            p.vy, p.pstate, thrown = -21, (8 if right else 7), True
            continue
        if thorns and in_box(thorns, thorns_box, p.x, p.y):
            stung = True
        if thrown and p.pstate == 1 and p.on_ground:
            return (p.room, p.x, p.y), stung
    return None, stung


def follow(world, room, x, y, drops):
    """The follower's way: from (room, x, y) the dog runs after the bone dropped at each spot of
    drops ({room: (player x, player y)}) until it reaches its basket in room 66."""
    rooms = world["rooms"]
    fx, fy, direction, ra, rb = x, y, 1, x - 32, x + 32
    memory = (0, 0)

    def solid(px, py):
        tile = rooms[room]["tiles"][(py - 40) // 16][int(px / 16)]
        if tile >= mw.COLLISION_TILES:
            return False
        a = world["attrs"].get(tile, "0000")
        return a[(px // 8) % 2 + 2 * (((py - 40) // 8) % 2)] == "1"

    def towards(tx, ty):
        nonlocal fx, fy, direction
        there = (fx, fy) == (tx, ty)
        if fx != tx:
            direction = 1 if tx > fx else 0
            fx += 1 if tx > fx else -1
        if fy != ty:
            fy += 1 if ty > fy else -1
        return there

    path = [room]
    for _ in range(5000):
        if room == 66:
            if towards(152, 136):
                return path, (fx, fy)
            continue
        drop = drops.get(room)
        spot = ((drop[0] + 16) >> 3, drop[1] + 8) if drop else None
        if spot and spot != memory:
            t = 8 * spot[0] - 8
            ra, rb = t - 32, t + 32
            if towards(t, spot[1] - 8):
                memory = spot
        elif direction == 1:
            if not solid(fx + 24, fy):
                fx += 1
            if solid(fx + 24, fy) or fx >= rb:
                direction = 0
        else:
            if solid(fx - 1, fy) or fx - 1 <= ra:
                direction = 1
            else:
                fx -= 1
        if room == 49 and fx == 92:
            if 0 <= fy - 72 <= 24:
                room, fx, fy, ra, rb = 66, 84, 160, 52, 116
                path.append(room)
        elif room == 67 and 0 <= fx - 176 <= 8 and fy >= 136:
            room, fx, fy, ra, rb = 50, 224, 76, 192, 256
            path.append(room)
        elif room == 50 and fx < 0:
            room, fx, ra, rb = 49, 288, 256, 320
            path.append(room)
        elif room in (49, 67) and (fx < 0 or fx > 288):
            fx, direction = (0, 1) if fx < 0 else (288, 0)
        elif room == 50 and fx > 288:
            fx, direction = 288, 0
    return path, None


ACTIONS = {
    "left": [LEFT] * 4, "right": [RIGHT] * 4, "up": [UP],
    "jump_left": [LEFT, LEFT, LEFT | UP], "jump_right": [RIGHT, RIGHT, RIGHT | UP],
    "run_left": [LEFT] * 14, "run_right": [RIGHT] * 14,
}


def settle(world, room, x, y, keys_list, limit=500):
    p = Player(world, room, x, y)
    for k in keys_list:
        p.step(k)
    for _ in range(limit):
        p.step(0)
        if p.pstate == 1 and p.on_ground and p.vy == 0:
            return p.room, p.x, p.y
    return None


def explore(world, starts):
    """Every standing spot reachable from the starts, and the moves between them."""
    seen = set()
    moves = {}
    todo = list(starts)
    while todo:
        st = todo.pop()
        if st in seen:
            continue
        seen.add(st)
        room, x, y = st
        nexts = moves.setdefault(st, set())
        for link in world["links"].get(room, ()):
            on_lift = len(link) > 3  # stands on a lift, which the walk does not model
            nexts.add(link[:3] if on_lift else settle(world, *link, []) or link)
        for keys in ACTIONS.values():
            try:
                got = settle(world, room, x, y, keys)
            except (RuntimeError, IndexError):
                got = None
            if got:
                nexts.add(got)
        todo.extend(n for n in nexts if n not in seen)
    return seen, moves


def traps(spots, moves, home):
    """Spots from which no sequence of moves leads back to the home spot."""
    back = {}
    for a, nexts in moves.items():
        for b in nexts:
            back.setdefault(b, set()).add(a)
    ok, todo = {home}, [home]
    while todo:
        for a in back.get(todo.pop(), ()):
            if a not in ok:
                ok.add(a)
                todo.append(a)
    return [s for s in spots if s not in ok]


def main(argv):
    cat = mw.read_catalogue(mw.CATALOGUE)
    things = mw.load_things()
    rooms, doors = mw.read_rooms(os.path.join(mw.HERE, "rooms.txt"), cat)
    links = {}
    for link in things.WALK_LINKS:
        links.setdefault(link[0], []).append(link[1:])
    world = {"rooms": rooms, "doors": doors, "attrs": cat["attrs"], "links": links}
    start = things.RULES["new_game"]
    # the first standing spot of the new game
    first = settle(world, start["room"], start["x"], start["y"], [])
    spots, moves = explore(world, [first])
    stuck = traps(spots, moves, first)
    for room in sorted({r for r, _, _ in stuck}):
        where = sorted((x, y) for r, x, y in stuck if r == room)
        print("room %d: no way back to the start from %d spots, for example %s" % (room, len(where), where[:3]))
    by_room = {}
    for room, x, y in spots:
        by_room.setdefault(room, []).append((x, y))
    missing = [r for r in range(75) if r not in by_room]
    print("rooms reached: %d of 75" % len(set(by_room) & set(range(75))))
    if missing:
        print("rooms never stood in: %s" % missing)
    for i, o in enumerate(things.OBJECTS):
        if o["room"] is None or o.get("scenery"):
            continue
        ok = any(-11 <= o["x"] - x <= 35 and -11 <= o["y"] - y <= 23
                 for x, y in by_room.get(o["room"], ()))
        # standing still or at the top of a jump (a jump rises 50 pixels)
        ok = ok or any(-11 <= o["x"] - x <= 35 and -11 <= o["y"] - (y - d) <= 23
                       for x, y in by_room.get(o["room"], ()) for d in range(0, 51, 5))
        if not ok:
            print("object %d %s in room %d (%d, %d) is out of reach" % (i, o["name"], o["room"], o["x"], o["y"]))
    scripts = mw.Scripts(things, cat)
    scripts.read(os.path.join(mw.HERE, "scripts.txt"))
    boxes = {b["label"]: b for b in scripts.blocks if b["kind"] == "touch"}
    for e in things.ENTITIES:
        box = boxes.get(e.get("touch"))
        if not box:
            continue
        ex, ey = e["x"], e["y"]
        inside = any(-18 < x - ex - box["dx"] + 11 < 8 * box["w"] and -19 < y - ey - box["dy"] + 4 < 8 * box["h"]
                     for x, y in by_room.get(e["room"], ()))
        if not inside:
            print("touch box %s of %s (room %d) is never stood in" % (e["touch"], e["name"], e["room"]))
    for room, x, y, right in things.BALLOON_PADS:
        print("balloon from room %d lands in %s (riding at y %d)" % ((room,) + (ride(world, room, x, y, right)[:3],) + (ride(world, room, x, y, right)[3],)))
    ents = {e["name"]: e for e in things.ENTITIES}
    for name, pad, thorns, start, keys, right in (
            ("the glade mushroom", "glade_mushroom", "thorns", (14, 240, 144), LEFT, False),
            ("the big cap", "big_cap", None, (15, 20, 112), RIGHT, True)):
        got, stung = bounce(world, *start, keys, ents[pad], boxes[ents[pad]["touch"]], right,
                            ents.get(thorns), boxes.get(ents[thorns]["touch"]) if thorns else None)
        print("%s throws Wobbert to %s%s" % (name, got, ", through the thorns" if stung else ""))
    dog = next(a for a in things.ACTORS if a["state"] == 5)
    path, home = follow(world, dog["room"], dog["x"], dog["y"], things.FOLLOWER_DROPS)
    print("the dog follows the bone through rooms %s%s" % (path, ", home at %s" % (home,) if home else ", and gets no further"))
    if "--rooms" in argv:
        for r in sorted(by_room):
            print(r, sorted(by_room[r]))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
