"""Turns the timed items of a tune into the drivers' event sequences (bytes).

A sequence is: a delay, then events each followed by a delay, ending in 0x98 (loop) or 0x91
(the channel ends). Both drivers add a delay to the channel's wait after every event and fire an
event on the first driver tick at which the elapsed music ticks pass the sum of the delays before
it. A key off and the next key on must land on different driver ticks, or the chip never sees the
key go up and does not strike the note again: every note therefore lets go of the key a little
before its time is up (the gap, at least one driver tick's worth of music ticks).
"""
import math

import chip
import patches
from notation import NotationError

TIMER_DIVISOR = 16976  # what the game sets
ADLIB_T1 = 12   # music ticks per minute = 4 * t1 * t2 = 48 * beats per minute
BEEPER_T1 = 48  # the beeper has no factor 4


def increment(divisor, t1, t2, adlib):
    """The drivers' tempo increment (16.16 music ticks per driver tick)."""
    if divisor <= 1092:
        return 1
    q = 71590800 // divisor
    b = t1 * t2 * (4 if adlib else 1)
    hi, r = divmod(b, q)
    lo = ((r * 65536 + hi) // q) & 0xFFFF
    return (hi * 65536 + lo) & 0xFFFFFFFF


def encode_delay(v):
    if not 0 <= v < (1 << 21):
        raise ValueError("delay %d out of range" % v)
    if v < 0x80:
        return bytes([v])
    if v < 0x4000:
        return bytes([0x80 | (v >> 7), v & 0x7F])
    return bytes([0x80 | (v >> 14), 0x80 | ((v >> 7) & 0x7F), v & 0x7F])


def gap_ticks(tune):
    tempos = [tune.tempo] + [it.value for v in tune.voices.values() for items in v.items
                             for it in items if it.kind == "tempo"]
    r = increment(TIMER_DIVISOR, ADLIB_T1, max(tempos), True) / 65536.0
    return int(math.ceil(r))


def _assemble(events, loop):
    """events: (t, prio, bytes). Returns the sequence bytes."""
    events.sort(key=lambda e: (e[0], e[1]))
    out = bytearray(encode_delay(events[0][0]))
    for i, (t, _, b) in enumerate(events):
        out += b
        if i + 1 < len(events):
            out += encode_delay(events[i + 1][0] - t)
    return bytes(out)


def _tempo_at(tune, t):
    bpm = tune.tempo
    conductor = tune.voices[tune.order[0]].items[0]
    for it in conductor:
        if it.kind == "tempo" and it.t <= t:
            bpm = it.value
    return bpm


def inst_at(items, t, first):
    inst = first
    for it in items:
        if it.kind == "inst" and it.t <= t:
            inst = it.value
    return inst


def _check_loop_crossing(tune, v, items):
    lt = tune.loop_t() if tune.loop else None
    for it in items:
        if it.kind == "note" and lt and it.t < lt < it.t + it.dur:
            raise NotationError(tune.path, it.src[0], it.src[1], "note crosses the loop point")


def adlib_channel(tune, v, ch_index):
    items = v.items[ch_index]
    opl = v.channels[ch_index]
    gap = gap_ticks(tune)
    _check_loop_crossing(tune, v, items)
    ev = []
    inst, vol = v.inst, v.vol
    # A channel takes its OPL channel and instrument only when it first plays, so that a channel
    # that is silent at the start of a tune leaves whatever still rings there alone (the title
    # jingle rings on into the title tune this way).
    first = min((it.t for it in items), default=0)
    if tune.loop and tune.loop_t():
        first = min(first, tune.loop_t())
    ev.append((first, 2.5, bytes([0x80 | opl])))
    ev.append((first, 3, bytes([0x92, patches.ADLIB_INDEX[inst]])))
    if vol != 127:
        ev.append((first, 4, bytes([0x96, vol])))
    if v.drum:
        ev.append((first, 5, bytes([0x97, 1])))
    has_tempo = any(it.kind == "tempo" for it in items)
    notes = [it for it in items if it.kind == "note"]
    state_at = []  # (t, inst, vol) after each change, for the loop point
    for idx, it in enumerate(items):
        if it.kind == "inst":
            inst = it.value
            ev.append((it.t, 3, bytes([0x92, patches.ADLIB_INDEX[inst]])))
            if vol != 127:
                ev.append((it.t, 4, bytes([0x96, vol])))
        elif it.kind == "vol":
            vol = it.value
            ev.append((it.t, 4, bytes([0x96, vol])))
        elif it.kind == "tempo":
            ev.append((it.t, 2, bytes([0x93, it.value])))
        elif it.kind == "loop":
            pass
        state_at.append((it.t, inst, vol))
    if tune.loop and tune.loop_t():
        lt = tune.loop_t()
        li, lv = v.inst, v.vol
        for (t, i_, v_) in state_at:
            if t <= lt:
                li, lv = i_, v_
        ev.append((lt, 1, bytes([0x9C])))
        ev.append((lt, 2.5, bytes([0x80 | opl])))
        ev.append((lt, 3, bytes([0x92, patches.ADLIB_INDEX[li]])))
        if lv != 127:
            ev.append((lt, 4, bytes([0x96, lv])))
        if has_tempo:
            ev.append((lt, 2, bytes([0x93, _tempo_at(tune, lt)])))
    for n, it in enumerate(notes):
        nxt = notes[n + 1] if n + 1 < len(notes) else None
        legato = "_" in it.marks and nxt is not None and nxt.t == it.t + it.dur
        if legato and tune.loop and tune.loop_t() and it.t + it.dur == tune.loop_t():
            legato = False
        length = it.dur if legato else (max(gap, it.dur // 2) if "'" in it.marks else it.dur - gap)
        if length <= 0:
            raise NotationError(tune.path, it.src[0], it.src[1], "note too short for the tempo")
        if "^" in it.marks and not v.drum:
            ev.append((it.t, 6, bytes([0x95, 0x20])))
            for k, b in enumerate((0x2B, 0x36, 0x40)):
                if 2 * (k + 1) < length:
                    ev.append((it.t + 2 * (k + 1), 8, bytes([0x95, b])))
        if not v.drum:
            played = it.key + patches.ADLIB[patches.ADLIB_INDEX[inst_at(items, it.t, v.inst)]][1][8] - 24
            if not 12 <= played <= chip.MAX_ADLIB_KEY - 2 or not 0 <= it.key <= 127:
                raise NotationError(tune.path, it.src[0], it.src[1], "key %d out of the AdLib range 12..%d"
                                    % (played, chip.MAX_ADLIB_KEY - 2))
        ev.append((it.t, 7, bytes([it.key & 0x7F, it.vel])))
        if "*" in it.marks and not v.drum and length >= 36:
            start = max(12, length // 3)
            period = max(6, int(round(0.19 * 48 * tune.tempo / 60.0)))
            tt = start
            while tt < length - 2:
                val = 0x40 + int(round(5 * math.sin(2 * math.pi * (tt - start) / period)))
                ev.append((it.t + tt, 8, bytes([0x95, val])))
                tt += 3
        if not legato:
            ev.append((it.t + length, 0, bytes([0x99]) if v.drum else bytes([0x90, it.key & 0x7F])))
        if "*" in it.marks or "^" in it.marks:
            ev.append((it.t + length, 0.5, bytes([0x95, 0x40])))
    ev.append((v.t, 10, bytes([0x98 if tune.loop else 0x91])))
    return _assemble(ev, tune.loop)


def beeper_channel(tune, voice_name, binst, first):
    """One beeper channel from a voice: chord voices become arpeggios."""
    v = tune.voices[voice_name]
    transpose = patches.BEEPER[patches.BEEPER_INDEX[binst]][1][8]
    gap = gap_ticks(tune)
    notes = []  # (t, dur, key, keyoff)
    if len(v.channels) > 1:
        chords = {}
        for items in v.items:
            for it in items:
                if it.kind == "note":
                    chords.setdefault((it.t, it.dur), []).append(it.key)
        step = tune.arp_step
        for (t, d), keys in sorted(chords.items()):
            keys.sort()
            k = 0
            for tt in range(t, t + d - step + 1, step):
                notes.append((tt, step, keys[k % len(keys)], False, None))
                k += 1
    else:
        for it in v.items[0]:
            if it.kind == "note":
                notes.append((it.t, it.dur, it.key, binst.startswith("lead"), it))
    ev = [(0, 3, bytes([0x92, patches.BEEPER_INDEX[binst]]))]
    for n, (t, d, key, keyoff, it) in enumerate(notes):
        final = key + (transpose if transpose < 128 else transpose - 256)
        if not chip.MIN_BEEPER_KEY <= final <= chip.MAX_BEEPER_KEY:
            ln, col = it.src if it is not None else (v.src, 1)
            raise NotationError(tune.path, ln, col, "beeper key %d out of %d..%d" %
                                (final, chip.MIN_BEEPER_KEY, chip.MAX_BEEPER_KEY))
        ev.append((t, 7, bytes([key, 0])))
        if keyoff:
            nxt = notes[n + 1][0] if n + 1 < len(notes) else None
            legato = it is not None and "_" in it.marks and nxt == t + d
            if not legato:
                length = max(gap, d // 2) if "'" in it.marks else d - gap
                ev.append((t + length, 0, bytes([0x90, key])))
    if first:
        for vv in tune.voices.values():
            for items in vv.items:
                for it in items:
                    if it.kind == "tempo":
                        ev.append((it.t, 2, bytes([0x93, it.value])))
    if tune.loop and tune.loop_t():
        lt = tune.loop_t()
        ev.append((lt, 1, bytes([0x9C])))
        ev.append((lt, 3, bytes([0x92, patches.BEEPER_INDEX[binst]])))
        if first and any(e[2][0] == 0x93 for e in ev):
            ev.append((lt, 2, bytes([0x93, _tempo_at(tune, lt)])))
    ev.append((tune.length() if tune.loop else max(v.t, 1), 10, bytes([0x98 if tune.loop else 0x91])))
    return _assemble(ev, tune.loop)


def adlib_tune(tune):
    seqs = []
    for name in tune.order:
        v = tune.voices[name]
        for ch in range(len(v.channels)):
            seqs.append(adlib_channel(tune, v, ch))
    return (ADLIB_T1, tune.tempo, seqs)


def beeper_tune(tune):
    num, chans = tune.beeper
    seqs = [beeper_channel(tune, name, inst, i == 0) for i, (name, inst) in enumerate(chans)]
    return (BEEPER_T1, tune.tempo, seqs)
