"""Reads the tune notation (one text file per tune; see README.md beside this file).

The result is a `Tune`: its header values and, per voice, a list of timed items on each of the
voice's OPL channels. Times are music ticks, 48 to a quarter note.
"""
import re

import patches

PPQ = 48
NOTE_NAMES = {"c": 0, "d": 2, "e": 4, "f": 5, "g": 7, "a": 9, "b": 11}


class NotationError(Exception):
    def __init__(self, path, line, col, msg):
        super().__init__("%s:%d:%d: %s" % (path, line, col, msg))


class Item:
    """One timed thing on one channel: kind is "note", "inst", "vol", "tempo" or "loop"."""
    __slots__ = ("t", "kind", "dur", "key", "vel", "marks", "value", "src")

    def __init__(self, t, kind, dur=0, key=0, vel=0, marks="", value=None, src=None):
        self.t, self.kind, self.dur, self.key, self.vel = t, kind, dur, key, vel
        self.marks, self.value, self.src = marks, value, src


class Voice:
    def __init__(self, name, inst, channels, vol, drum, voicing, low, src):
        self.name, self.inst, self.channels, self.vol, self.drum = name, inst, channels, vol, drum
        self.voicing, self.low, self.src = voicing, low, src
        self.items = [[] for _ in channels]  # per channel
        self.t = 0
        self.octave = 4
        self.dur = PPQ
        self.vel = 100
        self.loop_t = None
        self.stack = []  # open repeats: (start item counts, start t)


class Tune:
    def __init__(self, path):
        self.path = path
        self.number = None
        self.title = ""
        self.where = ""
        self.tempo = 120
        self.bar = 4 * PPQ
        self.time_sig = "4/4"
        self.key = ""
        self.loop = True
        self.beeper = None  # (number, [(voice, beeper instrument)])
        self.voices = {}
        self.order = []
        self.patterns = {}
        self.harmony = []  # (t, dur, root pc, intervals, bass pc)
        self.harmony_t = 0
        self.arp_step = 6

    def length(self):
        return max((v.t for v in self.voices.values()), default=0)

    def loop_t(self):
        lts = {v.loop_t for v in self.voices.values()}
        return next(iter(lts)) if lts else None


DUR_RE = r"(?::(\d+)(\.?)(t?))?"
NOTE_RE = re.compile(r"^([a-g])(#|-)?(\d)?" + DUR_RE + r"([~_'>*^]*)$")
REST_RE = re.compile(r"^r" + DUR_RE + r"$")
DRUM_RE = re.compile(r"^([kshtc])" + DUR_RE + r"([>']*)$")
DEGREE_RE = re.compile(r"^(b|1[0-4]|[1-9])([+-]*)" + DUR_RE + r"([~_'>*^]*)$")
CHORD_RE = re.compile(r"^([A-G])(#|b)?(maj7|m7|m6|madd9|m|7|6|dim|aug|sus4|sus2|add9)?(?:/([A-G])(#|b)?)?" + DUR_RE + r"$")
CHORD_END_RE = re.compile(r"^\]" + DUR_RE + r"([~_'>*^]*)$")

QUALITIES = {None: [0, 4, 7], "m": [0, 3, 7], "7": [0, 4, 7, 10], "m7": [0, 3, 7, 10],
             "maj7": [0, 4, 7, 11], "6": [0, 4, 7, 9], "m6": [0, 3, 7, 9], "dim": [0, 3, 6],
             "aug": [0, 4, 8], "sus4": [0, 5, 7], "sus2": [0, 2, 7], "add9": [0, 4, 7, 14],
             "madd9": [0, 3, 7, 14]}


def tokenize(text):
    """Yields (token, column) with column 1-based; brackets are split off as their own tokens."""
    for m in re.finditer(r"\S+", text):
        tok, col = m.group(0), m.start() + 1
        while tok.startswith("[") and len(tok) > 1:
            yield "[", col
            tok, col = tok[1:], col + 1
        idx = tok.find("]")
        if idx > 0:
            yield tok[:idx], col
            yield tok[idx:], col + idx
        else:
            yield tok, col


def parse_duration(groups, default):
    num, dot, trip = groups
    if num is None:
        return default
    n = int(num)
    if n not in (1, 2, 4, 8, 16, 32):
        raise ValueError("duration :%s is not 1, 2, 4, 8, 16 or 32" % num)
    d = 4 * PPQ // n
    if dot:
        d = d * 3 // 2
    if trip:
        if d * 2 % 3:
            raise ValueError("triplet of :%s does not fit the tick grid" % num)
        d = d * 2 // 3
    return d


class Reader:
    def __init__(self, path, text):
        self.path = path
        self.tune = Tune(path)
        self.lines = text.splitlines()

    def err(self, line, col, msg):
        return NotationError(self.path, line, col, msg)

    def read(self):
        t = self.tune
        for ln, raw in enumerate(self.lines, 1):
            text = re.sub(r"(^|\s)#.*$", "", raw).rstrip()  # a sharp follows a letter, a comment a blank
            if not text.strip():
                continue
            m = re.match(r"^(\w+)\s*:(.*)$", text)
            if m and m.group(1) in t.voices:
                self.voice_line(t.voices[m.group(1)], m.group(2), ln, m.start(2) + 1)
            elif m and m.group(1) == "harmony":
                self.harmony_line(m.group(2), ln, m.start(2) + 1)
            else:
                self.header(text, ln)
        self.finish()
        return t

    # ---- header lines
    def header(self, text, ln):
        t = self.tune
        words = text.split()
        kw = words[0]
        q = re.match(r'^\w+\s+"([^"]*)"\s*$', text)
        try:
            if kw in ("title", "where"):
                if not q:
                    raise ValueError("%s wants a quoted text" % kw)
                setattr(t, kw, q.group(1))
            elif kw == "number":
                t.number = int(words[1])
                if not 1 <= t.number <= 255:
                    raise ValueError("tune number %d is not 1..255" % t.number)
            elif kw == "tempo":
                t.tempo = int(words[1])
                if not 30 <= t.tempo <= 255:
                    raise ValueError("tempo %d is not 30..255" % t.tempo)
            elif kw == "time":
                a, b = words[1].split("/")
                t.bar = int(a) * 4 * PPQ // int(b)
                t.time_sig = words[1]
            elif kw == "key":
                t.key = " ".join(words[1:])
            elif kw == "loop":
                t.loop = True
            elif kw == "once":
                t.loop = False
            elif kw == "arp":
                t.arp_step = parse_duration(re.match(r"^" + DUR_RE + "$", words[1]).groups(), 0)
            elif kw == "beeper":
                num = int(words[1])
                chans = []
                for w in words[2:]:
                    v, _, inst = w.partition(":")
                    if inst not in patches.BEEPER_INDEX:
                        raise ValueError("no beeper instrument %r" % inst)
                    chans.append((v, inst))
                if not 1 <= len(chans) <= 4:
                    raise ValueError("a beeper tune has 1 to 4 channels")
                t.beeper = (num, chans)
            elif kw == "voice":
                self.voice_decl(words, ln)
            elif kw == "pattern":
                m = re.match(r"^pattern\s+(\w+)\s*:(.*)$", text)
                if not m:
                    raise ValueError("pattern NAME: tokens")
                t.patterns[m.group(1)] = (m.group(2), ln, m.start(2) + 1)
            else:
                raise ValueError("unknown line %r" % kw)
        except (ValueError, IndexError) as e:
            raise self.err(ln, 1, str(e))

    def voice_decl(self, words, ln):
        name = words[1]
        opts = {"inst": None, "ch": None, "vol": "127", "voicing": "root", "range": "c3"}
        drum = False
        for w in words[2:]:
            if w == "drum":
                drum = True
                continue
            k, _, v = w.partition("=")
            if k not in opts:
                raise ValueError("unknown voice option %r" % k)
            opts[k] = v
        if opts["ch"] is None:
            raise ValueError("voice %s needs ch=" % name)
        chans = [int(c) for c in opts["ch"].split(",")]
        if any(not 0 <= c <= 8 for c in chans):
            raise ValueError("OPL channels are 0..8")
        used = {c for v in self.tune.voices.values() for c in v.channels}
        if used & set(chans):
            raise ValueError("channel used twice")
        inst = opts["inst"] or ("kick" if drum else None)
        if inst not in patches.ADLIB_INDEX:
            raise ValueError("no AdLib instrument %r" % inst)
        vol = int(opts["vol"])
        if not 0 <= vol <= 127:
            raise ValueError("vol is 0..127")
        low = self.pitch_of(opts["range"])
        v = Voice(name, inst, chans, vol, drum, opts["voicing"], low, ln)
        self.tune.voices[name] = v
        self.tune.order.append(name)

    @staticmethod
    def pitch_of(text):
        m = re.match(r"^([a-g])(#|-)?(\d)$", text)
        if not m:
            raise ValueError("bad pitch %r" % text)
        return 12 * (int(m.group(3)) + 1) + NOTE_NAMES[m.group(1)] + {"#": 1, "-": -1, None: 0}[m.group(2)]

    # ---- harmony
    def harmony_line(self, text, ln, col0):
        t = self.tune
        dur = getattr(self, "_hdur", 4 * PPQ)
        for tok, col in tokenize(text):
            col += col0 - 1
            if tok == "|":
                if t.harmony_t % t.bar:
                    raise self.err(ln, col, "harmony bar ends at tick %d, not on a bar line" % t.harmony_t)
                continue
            m = CHORD_RE.match(tok)
            if not m:
                raise self.err(ln, col, "not a chord symbol: %r" % tok)
            try:
                dur = parse_duration(m.groups()[5:8], dur)
            except ValueError as e:
                raise self.err(ln, col, str(e))
            root = (NOTE_NAMES[m.group(1).lower()] + {"#": 1, "b": -1, None: 0}[m.group(2)]) % 12
            bass = root
            if m.group(4):
                bass = (NOTE_NAMES[m.group(4).lower()] + {"#": 1, "b": -1, None: 0}[m.group(5)]) % 12
            t.harmony.append((t.harmony_t, dur, root, QUALITIES[m.group(3)], bass))
            t.harmony_t += dur
        self._hdur = dur

    def chord_at(self, time, ln, col):
        for (t0, d, root, iv, bass) in self.tune.harmony:
            if t0 <= time < t0 + d:
                return root, iv, bass
        raise self.err(ln, col, "no harmony at tick %d" % time)

    # ---- voices
    def voice_line(self, v, text, ln, col0):
        toks = [(tok, col + col0 - 1) for tok, col in tokenize(text)]
        self.run_tokens(v, toks, ln, None)

    def run_tokens(self, v, toks, ln, pattern):
        i = 0
        while i < len(toks):
            tok, col = toks[i]
            try:
                i = self.one_token(v, toks, i, ln, pattern)
            except ValueError as e:
                raise self.err(ln, col, str(e))

    def one_token(self, v, toks, i, ln, pattern):
        tok, col = toks[i]
        t = self.tune
        if tok == "|":
            if v.t % t.bar:
                raise ValueError("bar line at tick %d of voice %s is not on a bar boundary (bar = %d ticks, %d over)"
                                 % (v.t, v.name, t.bar, v.t % t.bar))
            return i + 1
        if tok == "{":
            v.stack.append(([len(x) for x in v.items], v.t))
            return i + 1
        m = re.match(r"^\}\*(\d+)$", tok)
        if m:
            if not v.stack:
                raise ValueError("} without {")
            counts, t0 = v.stack.pop()
            n = int(m.group(1))
            span = v.t - t0
            for ch, items in enumerate(v.items):
                body = items[counts[ch]:]
                for r in range(1, n):
                    for it in body:
                        if it.kind == "loop":
                            raise ValueError("the loop point cannot be inside a repeat")
                        items.append(Item(it.t + r * span, it.kind, it.dur, it.key, it.vel, it.marks, it.value, it.src))
            v.t = t0 + span * n
            return i + 1
        if tok == "%":
            if v.loop_t is not None:
                raise ValueError("second loop point")
            v.loop_t = v.t
            v.items[0].append(Item(v.t, "loop"))
            return i + 1
        if tok.startswith("@"):
            name = tok[1:]
            if name not in patches.ADLIB_INDEX:
                raise ValueError("no AdLib instrument %r" % name)
            for items in v.items:
                items.append(Item(v.t, "inst", value=name))
            return i + 1
        m = re.match(r"^!([vVt])=(\d+)$", tok)
        if m:
            val = int(m.group(2))
            if m.group(1) == "v":
                if not 1 <= val <= 127:
                    raise ValueError("velocity is 1..127")
                v.vel = val
            elif m.group(1) == "V":
                if not 0 <= val <= 127:
                    raise ValueError("channel volume is 0..127")
                for items in v.items:
                    items.append(Item(v.t, "vol", value=val))
            else:
                if not 30 <= val <= 255:
                    raise ValueError("tempo is 30..255")
                if v.name != t.order[0]:
                    raise ValueError("tempo changes belong to the first voice")
                v.items[0].append(Item(v.t, "tempo", value=val))
            return i + 1
        m = re.match(r"^=(\w+)(?:\*(\d+))?$", tok)
        if m:
            if m.group(1) not in t.patterns:
                raise ValueError("no pattern %r" % m.group(1))
            if pattern is not None:
                raise ValueError("patterns do not nest")
            ptext, pln, pcol = t.patterns[m.group(1)]
            ptoks = [(pt, pc + pcol - 1) for pt, pc in tokenize(ptext)]
            for _ in range(int(m.group(2) or 1)):
                self.run_tokens(v, ptoks, pln, m.group(1))
            return i + 1
        if tok == "[":
            j = i + 1
            notes = []
            while j < len(toks) and not toks[j][0].startswith("]"):
                notes.append(toks[j])
                j += 1
            if j == len(toks):
                raise ValueError("[ without ]")
            mm = CHORD_END_RE.match(toks[j][0])
            if not mm:
                raise ValueError("bad chord end %r" % toks[j][0])
            dur = parse_duration(mm.groups()[:3], v.dur)
            marks = mm.group(4)
            keys = []
            for nt, ncol in notes:
                try:
                    keys.append(self.note_key(v, nt, ln, ncol, pattern))
                except ValueError as e:
                    raise self.err(ln, ncol, str(e))
            if len(keys) > len(v.channels):
                raise ValueError("chord of %d notes on %d channels" % (len(keys), len(v.channels)))
            self.add_note(v, keys, dur, marks, (ln, col))
            return j + 1
        m = REST_RE.match(tok)
        if m:
            v.dur = parse_duration(m.groups(), v.dur)
            v.t += v.dur
            return i + 1
        # a single note, drum or degree
        if v.drum:
            m = DRUM_RE.match(tok)
            if not m:
                raise ValueError("not a drum (k s h t c) or rest: %r" % tok)
            dur = parse_duration(m.groups()[1:4], v.dur)
            self.add_note(v, [patches.DRUMS[m.group(1)][0]], dur, m.group(5), (ln, col))
            return i + 1
        if pattern is not None:
            m = DEGREE_RE.match(tok)
            if not m:
                raise ValueError("not a chord degree (1..14, b) or rest: %r" % tok)
            dur = parse_duration(m.groups()[2:5], v.dur)
            key = self.degree_key(v, m.group(1), m.group(2), ln, col)
            self.add_note(v, [key], dur, m.group(6), (ln, col))
            return i + 1
        m = NOTE_RE.match(tok)
        if not m:
            raise ValueError("not a note or rest: %r" % tok)
        dur = parse_duration(m.groups()[3:6], v.dur)
        key = self.note_key(v, tok, ln, col, None)
        self.add_note(v, [key], dur, m.group(7), (ln, col))
        return i + 1

    def note_key(self, v, tok, ln, col, pattern):
        if pattern is not None:
            m = re.match(r"^(b|1[0-4]|[1-9])([+-]*)$", tok)
            if not m:
                raise ValueError("not a chord degree: %r" % tok)
            return self.degree_key(v, m.group(1), m.group(2), ln, col)
        m = re.match(r"^([a-g])(#|-)?(\d)?", tok)
        if not m:
            raise ValueError("not a note: %r" % tok)
        if m.group(3) is not None:
            v.octave = int(m.group(3))
        return 12 * (v.octave + 1) + NOTE_NAMES[m.group(1)] + {"#": 1, "-": -1, None: 0}[m.group(2)]

    def degree_key(self, v, deg, shift, ln, col):
        root, iv, bass = self.chord_at(v.t, ln, col)
        if deg == "b":
            pc, off = bass, 0
        else:
            d = int(deg)
            octs, d0 = divmod(d - 1, 7)
            table = {0: iv[0], 2: iv[1], 4: iv[2], 6: iv[3] if len(iv) > 3 and iv[3] < 12 else 12,
                     1: 2, 3: 5, 5: 9}
            if d0 == 1 and len(iv) > 3 and iv[3] == 14:
                table[1] = 2
            pc, off = root, table[d0] + 12 * octs
        if v.voicing == "close":
            base = v.low + ((pc + off) % 12 - v.low) % 12
            key = base + 12 * ((off // 12) if off >= 12 else 0)
        else:
            rootkey = v.low + (pc - v.low) % 12
            key = rootkey + off
        key += 12 * shift.count("+") - 12 * shift.count("-")
        return key

    def add_note(self, v, keys, dur, marks, src):
        v.dur = dur
        vel = min(127, v.vel + (20 if ">" in marks else 0))
        for ch, key in enumerate(keys):
            v.items[ch].append(Item(v.t, "note", dur, key, vel, marks, src=src))
        v.t += dur

    def finish(self):
        t = self.tune
        if t.number is None:
            raise self.err(1, 1, "no tune number")
        if not t.voices:
            raise self.err(1, 1, "no voices")
        ends = {v.t for v in t.voices.values()}
        for v in t.voices.values():
            if v.stack:
                raise self.err(v.src, 1, "voice %s: { without }" % v.name)
            for items in v.items:
                merge_ties(self, items)
        if t.loop:
            if len(ends) != 1:
                raise self.err(1, 1, "looping tune whose voices end at different ticks: %s" %
                               ", ".join("%s %d" % (v.name, v.t) for v in t.voices.values()))
            lts = {v.loop_t or 0 for v in t.voices.values()}
            if len(lts) != 1:
                raise self.err(1, 1, "voices set the loop point at different ticks: %s" %
                               ", ".join("%s %s" % (v.name, v.loop_t) for v in t.voices.values()))
            for v in t.voices.values():
                v.loop_t = v.loop_t or 0
        if t.beeper:
            for name, _ in t.beeper[1]:
                if name not in t.voices:
                    raise self.err(1, 1, "beeper voice %r is not a voice" % name)


def merge_ties(reader, items):
    """A note marked ~ joins the next note on the channel if that note starts where it ends."""
    out = []
    for it in items:
        if out and it.kind == "note":
            prev = next((p for p in reversed(out) if p.kind == "note"), None)
            if prev is not None and "~" in prev.marks and prev.t + prev.dur == it.t:
                if prev.key != it.key:
                    ln, col = it.src
                    raise reader.err(ln, col, "tie between different pitches")
                prev.dur += it.dur
                prev.marks = prev.marks.replace("~", "") + it.marks.replace(">", "")
                continue
        out.append(it)
    items[:] = out


def read_tune(path):
    with open(path, encoding="utf-8") as f:
        return Reader(path, f.read()).read()
