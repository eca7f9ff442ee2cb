"""Item gates: touch boxes that push Wobbert back unless he carries a certain thing (the glare of a
bright cave without sunglasses, a guard who sees him without a cloak).

Used by make_world.py. A gate in front of rooms that nothing else leads into must stay open once
Wobbert has been past it with its thing: otherwise he can leave the thing behind in there (drop
it, or lose it to the three-slot queue) and never get back in for it.
"""

# Natives and ops that move Wobbert away from where he stands: a gate's refusal.
PUSHES = {"set_x_243", "jump_left", "jump_right"}
CONDITIONAL = {"jge", "jeqvar", "jflag", "jcarried"}


def outcomes(code, pos, start, flags, carried, var=0, limit=200):
    """Runs a touch script from `start` as the engine would, with the flags set in `flags` and the
    objects in `carried` held. Conditions the world state cannot decide (the accumulator) take
    both ways. Returns (whether some way pushes Wobbert, the flags some way sets)."""
    pushes, set_flags = False, set()
    todo, seen = [(start, frozenset(flags), var)], set()
    while todo:
        p, fl, v = todo.pop()
        for _ in range(limit):
            if (p, fl, v) in seen or p >= len(code):
                break
            seen.add((p, fl, v))
            op = code[p]
            name = op[0]
            if name in ("end", "stop", "yield", "<end>", "template", "ask_fire", "wait"):
                break  # the turn ends (ask_fire: a gate does not wait for fire)
            if name == "teleport" or (name in ("native", "native_end") and op[1] in PUSHES):
                pushes = True
                break
            if name == "setflag":
                fl = fl | {op[1]}
                set_flags.add(op[1])
            elif name == "clrflag":
                fl = fl - {op[1]}
            elif name == "setvar":
                v = op[1]
            elif name == "incvar":
                v = (v + 1) & 0xFF
            elif name in ("jmp", "goto"):
                p = pos[op[1]]
                continue
            elif name == "jflag" and (op[1] in fl):
                p = pos[op[2]]
                continue
            elif name == "jcarried" and op[1] in carried:
                p = pos[op[2]]
                continue
            elif name == "jeqvar" and op[1] == v:
                p = pos[op[2]]
                continue
            elif name == "jge":
                todo.append((pos[op[2]], fl, v))
            p += 1
    return pushes, set_flags


def thread_flags(code, pos, start):
    """The flags an entity thread sets as soon as it runs, before any condition or wait."""
    out, p = set(), start
    for _ in range(50):
        op = code[p]
        if op[0] == "setflag":
            out.add(op[1])
        elif op[0] in ("jmp", "goto"):
            p = pos[op[1]]
            continue
        elif op[0] in CONDITIONAL or op[0] in ("wait", "yield", "stop", "end", "<end>"):
            break
        p += 1
    return out


def dominated(links, start, gate_room, rooms):
    """The rooms that every way from the start passes through gate_room to reach."""
    seen, todo = {start}, [start]
    while todo:
        for b in links.get(todo.pop(), ()):
            if b != gate_room and b not in seen:
                seen.add(b)
                todo.append(b)
    return sorted(r for r in rooms if r != gate_room and r not in seen)


def check_item_gates(code, pos, touch_code, entities, objects, links, start, played_rooms, fail):
    """Every item gate in front of rooms that only it leads into lets Wobbert by for good once he
    has been past it with its thing."""
    names = {i: o["label"] or o["name"] for i, o in enumerate(objects)}
    for e in entities:
        label = e.get("touch")
        if not label or label not in touch_code:
            continue
        start_p = touch_code[label]
        keys = {op[1] for op in code if op[0] == "jcarried"}
        for key in sorted(keys):
            refused, _ = outcomes(code, pos, start_p, set(), set())
            passed, _ = outcomes(code, pos, start_p, set(), {key})
            if not refused or passed:
                continue  # no gate, or not this thing's gate
            behind = dominated(links, start, e["room"], played_rooms)
            if not behind:
                continue  # another way leads round it
            _, opened = outcomes(code, pos, start_p, set(), {key})
            for other in entities:
                if other.get("room") in behind and other.get("step"):
                    opened |= thread_flags(code, pos, pos[other["step"]])
            again, _ = outcomes(code, pos, start_p, opened, set())
            if again:
                fail("%s in room %d lets Wobbert by only with the %s, and nothing else leads into "
                     "rooms %s: once he has been in there it must let him by without it, or a %s "
                     "left in there would be lost for good" % (e["name"], e["room"], names[key], behind,
                                                         names[key]))
