"""Reference player: the two drivers' timer ticks, written from their description, working on the
image bytes. It lists what each channel plays and renders a rough preview (simple 2-operator FM
for the AdLib side, the square-wave speaker for the beeper) so the tunes can be checked before the
game's own driver models exist.
"""
import struct

import numpy as np

import chip
import image

TICK_HZ = 70.086
RATE = 48000


def _w(m, a):
    return m[a & 0xFFFF] | (m[(a + 1) & 0xFFFF] << 8)


class Channel:
    def __init__(self, rec, adlib):
        if adlib:
            (self.pos, self.wait, self.loop, self.opl, self.note, self.active, self.b0, self.op1,
             self.op2, self.inst_addr, self.inst, self.vol, _, self.drum, self.brange,
             self.bend) = struct.unpack("<HiHBBBBBBHBBBBBB", rec)
        else:
            (self.pos, self.wait, self.loop, _, self.note, self.active, self.sounding,
             self.inst_addr, _, self.divisor, self.countdown) = struct.unpack("<HiHBBBBHBHB", rec)


class Driver:
    def __init__(self, img, adlib):
        probs = image.check_image(img, adlib)
        if probs:
            raise ValueError("; ".join(probs))
        self.adlib = adlib
        L = image.A if adlib else image.B
        self.L = L
        self.mem = bytearray(img) + bytearray(65536 - len(img))
        m = self.mem
        self.divisor = _w(m, L["divisor"])
        self.requested = m[L["requested"]]
        self.current = m[L["current"]]
        self.stop = bool(m[L["stop"]])
        self.t1, self.t2 = m[L["t1"]], m[L["t2"]]
        self.inc = struct.unpack_from("<I", m, L["inc"])[0]
        self.acc = struct.unpack_from("<I", m, L["acc"])[0]
        self.count = _w(m, image.A["count"]) if adlib else 4
        self.ch = [Channel(bytes(m[L["records"] + i * L["record_size"]:][:L["record_size"]]), adlib)
                   for i in range(L["channels"])]
        self.T = _w(m, L["tunes"])
        self.I = _w(m, L["instruments"])
        self.tick_no = 0
        self.writes = []  # (tick, register or port, value)
        self.port61 = 0
        self.pit = 0
        self.pit_low = True
        self.last_div = _w(m, image.B["last_divisor"]) if not adlib else 0
        self.rr = m[image.B["round_robin"]] if not adlib else 0
        self.set_divisor(16976)

    # ---- common
    def set_divisor(self, d):
        self.divisor = d
        self.recompute()

    def recompute(self):
        from sequence import increment
        self.inc = increment(self.divisor, self.t1, self.t2, self.adlib)

    def delay(self, pos):
        return image.decode_delay(self.mem, pos)

    def tick(self):
        self.tick_no += 1
        if self.adlib:
            self.adlib_tick()
        else:
            self.beeper_tick()

    def start(self):
        r = self.requested
        if r == 0:
            return
        self.requested = 0
        m, T = self.mem, self.T
        N = m[T]
        if N == 0 or r > N:
            return
        if self.adlib:
            if self.current:
                for c in self.ch:
                    if c.active:
                        self.key_off(c)
                        c.active = 0
        else:
            for c in self.ch:
                c.active = c.sounding = 0
        self.current = r
        P = _w(m, T + 1)
        if P == 0:
            return
        H = (T + _w(m, T + P + 2 * (r - 1))) & 0xFFFF
        self.t1, self.t2 = m[H], m[(H + 1) & 0xFFFF]
        count = m[(H + 2) & 0xFFFF]
        if self.adlib:
            self.count = count
        for j in range(count if self.adlib else min(count, 4)):
            c = self.ch[j % 16]
            S = (T + _w(m, H + 3 + 2 * j)) & 0xFFFF
            c.loop = S
            w, c.pos = self.delay(S)
            c.wait = w - (1 << 32) if w & 0x80000000 else w
            c.active = 1
            if self.adlib:
                c.vol, c.drum, c.brange, c.bend, c.inst = 0x7F, 0, 2, 0x40, 0xFF
        self.recompute()

    def update(self, c):
        if not c.active:
            return
        if not self.adlib and c.countdown:
            c.countdown -= 1
            if c.countdown == 0:
                c.sounding = 0
        d = self.acc >> 16
        old = c.wait & 0xFFFFFFFF
        w = (old - d) & 0xFFFFFFFF
        c.wait = w - (1 << 32) if w & 0x80000000 else w
        if old >= d:
            return
        m = self.mem
        cur = c.pos
        while True:
            b = m[cur]
            cur = (cur + 1) & 0xFFFF
            if b < 0x80:
                if self.adlib:
                    c.note = b
                    self.key_off(c)
                    self.play(c, b)
                    v = m[cur]
                    cur = (cur + 1) & 0xFFFF
                    self.volume(c, v)
                else:
                    c.note = b
                    self.beep(c, (b + m[(c.inst_addr + 8) & 0xFFFF]) & 0xFF)
                    cur = (cur + 1) & 0xFFFF
                    c.countdown = m[(c.inst_addr + 9) & 0xFFFF]
            elif b == 0xFF:
                pass
            elif 0x80 <= b <= 0x8F:
                if self.adlib:
                    c.opl = b & 0x0F
                    c.op1 = m[0x0EBB + 2 * c.opl]
                    c.op2 = m[0x0EBC + 2 * c.opl]
            elif 0x90 <= b <= (0x9C if self.adlib else 0x9D):
                cur = self.command(c, b, cur)
                if not c.active:
                    return
            else:
                if self.adlib:
                    c.active = 0
                    self.key_off(c)
                    return
                cur = self.command(c, 0x91, cur)
                return
            dl, cur = self.delay(cur)
            w = (c.wait + dl) & 0xFFFFFFFF
            c.wait = w - (1 << 32) if w & 0x80000000 else w
            if c.wait >= 0:
                c.pos = cur
                return

    # ---- AdLib
    def adlib_tick(self):
        if self.stop and 1 <= self.count <= 16:
            for c in self.ch[:self.count]:
                self.key_off(c)
                c.active = 0
            self.current = 0
            self.stop = False
        self.start()
        self.acc = (self.acc + self.inc) & 0xFFFFFFFF
        for i in range(min(self.count, 16)):
            self.update(self.ch[i])
        self.acc &= 0xFFFF

    def reg(self, r, v):
        r &= 0xFF
        v &= 0xFF
        sh = 0x0FD0 + r
        if self.mem[sh] == v:
            return
        self.mem[sh] = v
        self.writes.append((self.tick_no, r, v))

    def key_off(self, c):
        if c.b0 & 0x20:
            c.b0 &= ~0x20 & 0xFF
            self.reg(0xB0 + c.opl, c.b0)

    def freq(self, c, k):
        u = (k * 64) & 0xFFFF
        if c.bend >= 0x40:
            u = (u + (c.bend - 0x40) * c.brange) & 0xFFFF
        else:
            u = (u - (0x40 - c.bend) * c.brange) & 0xFFFF
        i = u % 768
        s = (u >> 6) & 0xFF
        self.mem[0x10EC] = s
        w = _w(self.mem, 0x08BB + 2 * i)
        blk = self.mem[0x0856 + s]
        if w & 0x8000:
            w &= 0x1FFF
            blk = (blk + 4) & 0xFF
        if s < 7:
            w >>= 1
        return (blk * 256 + (w & 0x1FFF)) & 0xFFFF

    def play(self, c, n):
        m = self.mem
        if c.drum:
            k = m[(self.I + n) & 0xFFFF]
            if k != c.inst:
                c.inst = k
                c.inst_addr = (self.I + 0x80 + 16 * (k & 0x7F)) & 0xFFFF
                self.load_inst(c)
            key = m[(c.inst_addr + 8) & 0xFFFF]
            c.note = key
        else:
            key = (n + m[(c.inst_addr + 8) & 0xFFFF] - 24) & 0xFF
        f = self.freq(c, key)
        self.reg(0xA0 + c.opl, f & 0xFF)
        c.b0 = ((f >> 8) | 0x20) & 0xFF
        self.reg(0xB0 + c.opl, c.b0)

    def level(self, a, v, c):
        x = ((a + 1) % 256) * ((v + 1) % 256)
        y = (((x >> 1) % 16384) * ((c.vol + 1) % 256) >> 5) & 0xFFFF
        M = _w(self.mem, 0x10D9)
        return ((y * ((M + 1) % 65536)) >> 16) & 0xFF

    def volume(self, c, v):
        m = self.mem
        ia = c.inst_addr
        b9, b10, b11, b12 = (m[(ia + k) & 0xFFFF] for k in (9, 10, 11, 12))
        self.reg(0x40 + c.op2, ((b12 & 0x03) * 64) | m[0x0F4F + self.level(b11, v, c)])
        a1 = self.level(b10, v, c) if b9 & 1 else b10
        self.reg(0x40 + c.op1, ((b12 & 0x30) * 4) | m[0x0F4F + a1])

    def load_inst(self, c):
        m = self.mem
        ia = c.inst_addr
        b = [m[(ia + k) & 0xFFFF] for k in range(16)]
        for r, v in ((0x60 + c.op1, b[0]), (0x60 + c.op2, b[1]), (0x80 + c.op1, b[2]),
                     (0x80 + c.op2, b[3]), (0xE0 + c.op1, b[6]), (0xE0 + c.op2, b[7]),
                     (0xC0 + c.opl, b[9]), (0x20 + c.op1, b[4]), (0x20 + c.op2, b[5])):
            self.reg(r, v)

    def command(self, c, b, cur):
        m = self.mem

        def arg():
            nonlocal cur
            a = m[cur]
            cur = (cur + 1) & 0xFFFF
            return a
        if self.adlib:
            if b == 0x90:
                if arg() == c.note:
                    self.key_off(c)
            elif b == 0x91:
                c.active = 0
                self.key_off(c)
            elif b == 0x92:
                i = arg()
                c.vol, c.bend, c.inst = 0x7F, 0x40, i
                c.inst_addr = (self.I + 0x80 + 16 * i) & 0xFFFF
                self.load_inst(c)
            elif b == 0x93:
                self.t2 = arg()
                self.recompute()
            elif b == 0x95:
                c.bend = arg()
                if c.b0 & 0x20:
                    f = self.freq(c, (c.note + m[(c.inst_addr + 8) & 0xFFFF] - 24) & 0xFF)
                    self.reg(0xA0 + c.opl, f & 0xFF)
                    c.b0 = ((f >> 8) | 0x20) & 0xFF
                    self.reg(0xB0 + c.opl, c.b0)
            elif b == 0x96:
                c.vol = arg()
            elif b == 0x97:
                c.drum = arg()
            elif b == 0x98:
                cur = c.loop
            elif b == 0x99:
                self.key_off(c)
            elif b == 0x9A:
                cur = image.A["idle"]
            elif b == 0x9B:
                arg()
            elif b == 0x9C:
                c.loop = cur
            return cur
        # beeper
        if b == 0x90:
            if arg() == c.note:
                c.note = c.sounding = c.countdown = 0
        elif b == 0x91:
            was = c.active
            c.active = 0
            if was == 1 and not any(o.active for o in self.ch):
                self.current = 0
            c.note = c.sounding = c.countdown = 0
        elif b == 0x92:
            c.inst_addr = (self.I + 16 * arg()) & 0xFFFF
        elif b == 0x93:
            self.t2 = arg()
            self.recompute()
        elif b in (0x97, 0x9B):
            arg()
        elif b == 0x98:
            cur = c.loop
        elif b == 0x99:
            c.note = c.sounding = c.countdown = 0
        elif b == 0x9A:
            cur = image.B["idle"]
        elif b == 0x9C:
            c.loop = cur
        elif b == 0x9D:
            arg()
            arg()
        return cur

    # ---- beeper
    def beep(self, c, k):
        kk = (k - 24) & 0xFF
        if kk > 95:
            return
        c.sounding = 0
        c.divisor = _w(self.mem, 0x05AB + 2 * kk)
        if self.mem[(c.inst_addr + 9) & 0xFFFF]:
            c.countdown = self.mem[(c.inst_addr + 9) & 0xFFFF]
            c.sounding = 1

    def port(self, p, v):
        if p == 0x61:
            self.port61 = v
        else:
            if self.pit_low:
                self.pit = (self.pit & 0xFF00) | v
            else:
                self.pit = (self.pit & 0x00FF) | (v << 8)
            self.pit_low = not self.pit_low
        self.writes.append((self.tick_no, p, v))

    def beeper_tick(self):
        if self.stop:
            for c in self.ch:
                c.active = c.sounding = 0
            self.current = 0
            self.stop = False
            self.port(0x61, self.port61 & 0xFC)
        self.start()
        self.acc = (self.acc + self.inc) & 0xFFFFFFFF
        for c in self.ch:
            self.update(c)
        self.acc &= 0xFFFF
        if not any(c.sounding for c in self.ch):
            self.port(0x61, self.port61 & 0xFE)
            return
        while True:
            self.rr = (self.rr + 1) & 0xFF
            if self.ch[self.rr % 4].sounding:
                break
        c = self.ch[self.rr % 4]
        if c.divisor != self.last_div:
            self.last_div = c.divisor
            self.port(0x42, c.divisor & 0xFF)
            self.port(0x42, (c.divisor >> 8) & 0x1F)
        self.port(0x61, self.port61 | 0x03)


def run(img, adlib, tune, ticks):
    """Plays a tune for a number of driver ticks; returns the driver (with its writes)."""
    d = Driver(img, adlib)
    d.requested = tune
    states = []
    for _ in range(ticks):
        d.tick()
        if not adlib:
            states.append((d.port61, d.pit))
        if d.tick_no > 2 and not any(c.active for c in d.ch):
            if adlib or not any(c.sounding for c in d.ch):
                break
    d.speaker = states
    return d


# ------------------------------------------------------------------------------------- notes

def adlib_notes(writes, ticks):
    """From the register stream: per OPL channel, spans (start tick, end tick, Hz)."""
    a0 = [0] * 9
    b0 = [0] * 9
    on = [None] * 9
    spans = []
    for (t, r, v) in writes:
        if 0xA0 <= r <= 0xA8:
            a0[r - 0xA0] = v
        elif 0xB0 <= r <= 0xB8:
            c = r - 0xB0
            was = b0[c] & 0x20
            b0[c] = v
            hz = chip.opl_hz(((v & 0x1F) << 8) | a0[c])
            if was and on[c] is not None and (not v & 0x20 or on[c][2] != hz):
                spans.append((on[c][0], t, on[c][2], c, on[c][3]))
                on[c] = None
            if v & 0x20 and on[c] is None:
                on[c] = (t, None, hz, not was)
    for c in range(9):
        if on[c] is not None:
            spans.append((on[c][0], ticks, on[c][2], c, on[c][3]))
    return spans


def beeper_notes(states):
    spans = []
    cur = None
    for t, (p61, div) in enumerate(states, 1):
        hz = 1193182.0 / (div or 65536) if (p61 & 3) == 3 else None
        if cur and cur[2] != hz:
            spans.append((cur[0], t, cur[2], 0, True))
            cur = None
        if hz and cur is None:
            cur = [t, None, hz]
    if cur:
        spans.append((cur[0], len(states) + 1, cur[2], 0, True))
    return spans


# ------------------------------------------------------------------------------------- preview

MULT = [0.5, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10, 12, 12, 15, 15]


def _env_times(rate, attack):
    if rate == 0:
        return 1e9
    return (2.826 if attack else 39.28) / (2 ** (rate - 1))


def render_adlib(writes, ticks, rate=RATE):
    """A rough FM preview: per channel and tick, two sine operators with simple envelopes."""
    n = int(ticks * rate / TICK_HZ) + rate
    out = np.zeros(n)
    regs = [0] * 256
    by_tick = {}
    for (t, r, v) in writes:
        by_tick.setdefault(t, []).append((r, v))
    spt = rate / TICK_HZ
    phase = np.zeros((9, 2))
    env = np.full((9, 2), 96.0)  # attenuation in dB
    stage = [[3, 3] for _ in range(9)]  # 0 attack 1 decay 2 sustain 3 release
    keyed = [False] * 9
    for t in range(1, ticks + 1):
        for (r, v) in by_tick.get(t, ()):
            if 0xB0 <= r <= 0xB8:
                c = r - 0xB0
                k = bool(v & 0x20)
                if k and not keyed[c]:
                    stage[c] = [0, 0]
                elif not k and keyed[c]:
                    stage[c] = [3, 3]
                keyed[c] = k
            regs[r] = v
        s0, s1 = int((t - 1) * spt), int(t * spt)
        m = s1 - s0
        if m <= 0:
            continue
        tt = np.arange(m) / rate
        for c in range(9):
            if not keyed[c] and env[c][0] > 90 and env[c][1] > 90:
                continue
            o1, o2 = chip.OPERATOR_OFFSETS[c]
            f = ((regs[0xB0 + c] & 0x1F) << 8) | regs[0xA0 + c]
            hz = chip.opl_hz(f)
            amps = []
            for k, op in enumerate((o1, o2)):
                ar, dr = regs[0x60 + op] >> 4, regs[0x60 + op] & 15
                sl, rr = regs[0x80 + op] >> 4, regs[0x80 + op] & 15
                egt = regs[0x20 + op] & 0x20
                tl = (regs[0x40 + op] & 63) * 0.75
                e = env[c][k]
                st = stage[c][k]
                dt = m / rate
                if st == 0:
                    e -= 96.0 * dt / _env_times(ar, True) * 4
                    if e <= 0:
                        e, st = 0.0, 1
                elif st == 1:
                    e += 96.0 * dt / _env_times(dr, False)
                    if e >= sl * 3.0:
                        e = sl * 3.0
                        st = 2 if egt else 4
                elif st == 4:
                    e += 96.0 * dt / _env_times(rr, False)
                elif st == 3:
                    e += 96.0 * dt / _env_times(rr, False)
                e = min(e, 96.0)
                env[c][k] = e
                stage[c][k] = st
                amps.append(10 ** (-(e + tl) / 20.0))
            mul1 = MULT[regs[0x20 + o1] & 15]
            mul2 = MULT[regs[0x20 + o2] & 15]
            fb = (regs[0xC0 + c] >> 1) & 7
            p1 = phase[c][0] + 2 * np.pi * hz * mul1 * tt
            p2 = phase[c][1] + 2 * np.pi * hz * mul2 * tt
            beta = 0 if fb == 0 else np.pi / (2 ** (7 - fb))
            mod = np.sin(p1 + beta * np.sin(p1))
            if regs[0xC0 + c] & 1:
                sig = amps[0] * mod + amps[1] * np.sin(p2)
            else:
                sig = amps[1] * np.sin(p2 + 4 * np.pi * amps[0] * mod)
            out[s0:s1] += sig * 4095
            phase[c][0] = (p1[-1] + 2 * np.pi * hz * mul1 / rate) % (2 * np.pi)
            phase[c][1] = (p2[-1] + 2 * np.pi * hz * mul2 / rate) % (2 * np.pi)
    return out


def render_beeper(states, rate=RATE):
    """The speaker model: a box-filtered square wave at 1193182 / divisor, then a one-pole filter."""
    spt = rate / TICK_HZ
    n = int(len(states) * spt) + 1
    target = np.zeros(n)
    phase = 0.0
    step = 1193182.0 / rate * 0.0625
    for t, (p61, div) in enumerate(states):
        s0, s1 = int(t * spt), int((t + 1) * spt)
        if (p61 & 3) != 3:
            continue
        D = float(div or 65536)
        k = np.arange(1, 16 * (s1 - s0) + 1)
        ph = (phase + step * k) % D
        phase = ph[-1]
        sq = np.where(ph < D * 0.5, 1.0, -1.0).reshape(-1, 16).sum(axis=1)
        target[s0:s1] = sq * 0.0625 * 4000
    kern = 0.6 * 0.4 ** np.arange(24)
    return np.convolve(target, kern)[:n]


def write_wav(path, samples, rate=RATE):
    import wave
    s = np.clip(np.round(samples), -32768, 32767).astype("<i2")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(s.tobytes())
