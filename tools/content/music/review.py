"""Looking at the tunes without the game: note lists, previews, the README table, piano rolls."""
import math
import os

import numpy as np

import patches
import player
import sequence


def seconds_of(tune, music_ticks, beeper=False):
    """Time of a music tick, following the tempo changes of the first voice."""
    t1 = sequence.BEEPER_T1 if beeper else sequence.ADLIB_T1
    changes = sorted((it.t, it.value) for it in tune.voices[tune.order[0]].items[0] if it.kind == "tempo")
    bpm, t, secs = tune.tempo, 0, 0.0
    for (at, value) in changes + [(music_ticks, None)]:
        at = min(at, music_ticks)
        inc = sequence.increment(sequence.TIMER_DIVISOR, t1, bpm, not beeper) / 65536.0
        secs += (at - t) / inc / player.TICK_HZ
        t = at
        if value is not None:
            bpm = value
    return secs


def _driver_ticks(tune, seconds):
    return int(seconds * player.TICK_HZ) + 2


def _beeper_number(tunes, n):
    for t in tunes:
        if t.beeper and t.beeper[0] == n:
            return t
    return None


def _key_name(hz):
    k = 69 + 12 * math.log2(hz / 440.0)
    kr = int(round(k))
    return "%s%d%+d" % (["C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"][kr % 12],
                        kr // 12 - 1, int(round((k - kr) * 100)))


def play(adlib_img, beeper_img, tune, beeper, seconds=None):
    length = tune.length()
    secs = seconds if seconds is not None else seconds_of(tune, length, beeper) + (4 if tune.loop else 3)
    ticks = _driver_ticks(tune, secs)
    if beeper:
        d = player.run(beeper_img, False, tune.beeper[0], ticks)
        return d, player.beeper_notes(d.speaker), ticks
    d = player.run(adlib_img, True, tune.number, ticks)
    return d, player.adlib_notes(d.writes, d.tick_no), ticks


def list_tune(adlib_img, beeper_img, tunes, n, beeper):
    tune = _beeper_number(tunes, n) if beeper else tunes[n - 1]
    d, spans, _ = play(adlib_img, beeper_img, tune, beeper)
    print("tune %d %s (%s), %d driver ticks" % (n, tune.title, "beeper" if beeper else "AdLib", d.tick_no))
    for (s, e, hz, c, struck) in sorted(spans):
        print("tick %5d  %6.2fs  ch %d  %-8s %4d ticks%s" % (s, s / player.TICK_HZ, c, _key_name(hz), e - s,
                                                             "" if struck else "  (legato/bend)"))
    return 0


def preview(adlib_img, beeper_img, tunes, n, out, seconds, beeper):
    tune = _beeper_number(tunes, n) if beeper else tunes[n - 1]
    d, spans, ticks = play(adlib_img, beeper_img, tune, beeper, seconds)
    if beeper:
        sig = player.render_beeper(d.speaker)
    else:
        sig = player.render_adlib(d.writes, d.tick_no)
    player.write_wav(out, sig)
    print("wrote %s: %.1f s, peak %d" % (out, len(sig) / player.RATE, int(np.max(np.abs(sig)))))
    return 0


def instruments_of(tune):
    used = []
    for name in tune.order:
        v = tune.voices[name]
        for inst in [v.inst] + [it.value for items in v.items for it in items if it.kind == "inst"]:
            if v.drum:
                for dn in sorted({it.key for items in v.items for it in items if it.kind == "note"}):
                    inst = next(i for (nn, i) in patches.DRUMS.values() if nn == dn)
                    if inst not in used:
                        used.append(inst)
                continue
            if inst not in used:
                used.append(inst)
    return used


def facts(tune):
    n_ch = sum(len(v.channels) for v in tune.voices.values())
    length = seconds_of(tune, tune.length())
    loop_t = tune.loop_t() if tune.loop else None
    intro = seconds_of(tune, loop_t) if loop_t else 0.0
    return n_ch, length, intro


def loop_check(adlib_img, beeper_img, tune, beeper):
    """Looping tunes: the notes of the second pass through the loop are those of the first, one
    loop period later (give or take the driver tick that the tempo's fraction moves them by).
    Tunes played once: every channel has ended by the written length."""
    total = seconds_of(tune, tune.length(), beeper)
    if not tune.loop:
        d, spans, _ = play(adlib_img, beeper_img, tune, beeper, total + 3)
        ended = d.tick_no / player.TICK_HZ
        if any(c.active for c in d.ch) or ended > total + 0.5:
            return "does not end (%.1f s written, still playing at %.1f s)" % (total, ended)
        return "ok: ends after %.1f s" % ended
    intro = seconds_of(tune, tune.loop_t(), beeper) if tune.loop_t() else 0.0
    period = total - intro
    d, spans, _ = play(adlib_img, beeper_img, tune, beeper, total + period + 1)
    L, P = intro * player.TICK_HZ, period * player.TICK_HZ

    def notes(a, b, shift):
        per = {}
        for (s, e, hz, c, st) in sorted(spans):
            if a <= s < b:
                per.setdefault(c, []).append((s - shift, round(hz, 1)))
        return per
    # The speaker's round robin gives each sounding channel a tick in turn, so in the first ticks
    # of a pass its order can depend on what sounded before the seam; skip one round more there.
    m = 6 if beeper else 2
    first = notes(L + m, L + P - m, 0)
    second = notes(L + P + m, L + 2 * P - m, P)
    if sorted(first) != sorted(second):
        return "loop differs: channels %s against %s" % (sorted(first), sorted(second))
    worst = 0
    count = 0
    for c in first:
        if [h for _, h in first[c]] != [h for _, h in second[c]]:
            return "loop differs on channel %d" % c
        worst = max([worst] + [abs(a[0] - b[0]) for a, b in zip(first[c], second[c])])
        count += len(first[c])
    if worst > 2:
        return "loop drifts by %d ticks" % worst
    return "ok: %d notes repeat after %.1f s" % (count, period)


def report(adlib_img, beeper_img, tunes):
    print("| tune | name | where it plays | length | AdLib channels and instruments | beeper |")
    print("|---|---|---|---|---|---|")
    bad = 0
    for t in tunes:
        n_ch, length, intro = facts(t)
        if t.loop:
            ln = "%.0f s loop" % (length - intro) + (" after a %.1f s intro" % intro if intro else "")
        else:
            ln = "%.1f s, once" % length
        b = "%d (%d ch)" % (t.beeper[0], len(t.beeper[1])) if t.beeper else "-"
        print("| %d | %s | %s | %s | %d: %s | %s |" % (t.number, t.title, t.where, ln, n_ch,
                                                       ", ".join(instruments_of(t)), b))
        if t.loop and length - intro < 30:
            print("  ** loop shorter than 30 s")
            bad += 1
    for t in tunes:
        for beeper in (False, True):
            if beeper and not t.beeper:
                continue
            msg = loop_check(adlib_img, beeper_img, t, beeper)
            print("tune %d %s: %s" % (t.number, "beeper" if beeper else "adlib ", msg))
            if not msg.startswith("ok"):
                bad += 1
    # levels: run each tune and check the preview is neither silent nor clipping
    for t in tunes:
        for beeper in (False, True):
            if beeper and not t.beeper:
                continue
            d, spans, _ = play(adlib_img, beeper_img, t, beeper)
            sig = player.render_beeper(d.speaker) if beeper else player.render_adlib(d.writes, d.tick_no)
            peak = float(np.max(np.abs(sig)))
            rms = float(np.sqrt(np.mean(sig ** 2)))
            print("tune %d %s: %d notes, peak %.0f, rms %.0f, %d driver ticks" % (
                t.number if not beeper else t.beeper[0], "beeper" if beeper else "adlib ", len(spans),
                peak, rms, d.tick_no))
    return 1 if bad else 0


LANE = 56
DRUM_KEYS = {n: patches.ADLIB[patches.ADLIB_INDEX[n]][1][8] for n in ("kick", "tom", "snare", "cymbal", "hat")}
COLOURS = [(230, 80, 70), (250, 170, 40), (90, 170, 250), (120, 210, 110), (200, 120, 230),
           (240, 220, 90), (100, 220, 210), (250, 130, 180), (170, 170, 170)]


def roll_png(tune, spans, ticks, path, title, loop_tick=None, voice_of=None):
    from PIL import Image, ImageDraw
    px_s = 16
    secs = ticks / player.TICK_HZ
    lo, hi = 28, 100
    keyh = 3
    w = max(420, int(secs * px_s) + 60)
    h = (hi - lo) * keyh + 40 + (LANE if voice_of and "drum" in voice_of.values() else 0)
    img = Image.new("RGB", (w, h), (24, 26, 38))
    dr = ImageDraw.Draw(img)
    base = h - (LANE if voice_of and "drum" in voice_of.values() else 0)
    if base != h:
        for i, name in enumerate(DRUM_KEYS):
            dr.text((4, h - 12 - 10 * (5 - i)), name, fill=(150, 150, 170))
    for k in range(lo, hi):
        y = base - 10 - (k - lo + 1) * keyh
        if k % 12 == 0:
            dr.line([(50, y + keyh), (w, y + keyh)], fill=(60, 62, 80))
            dr.text((4, y - 4), "C%d" % (k // 12 - 1), fill=(150, 150, 170))
    for s in range(0, int(secs) + 1, 5):
        x = 50 + s * px_s
        dr.line([(x, 26), (x, h - 10)], fill=(44, 46, 62))
        dr.text((x + 2, h - 10), "", fill=(120, 120, 140))
    if loop_tick is not None:
        x = 50 + loop_tick / player.TICK_HZ * px_s
        dr.line([(x, 26), (x, h - 10)], fill=(255, 255, 255))
        dr.text((x + 3, 14), "loop", fill=(255, 255, 255))
    drum_rows = {}
    for (s, e, hz, c, struck) in spans:
        k = 69 + 12 * math.log2(hz / 440.0)
        if voice_of and voice_of.get(c) == "drum":
            # drums in their own lane at the bottom, one row per drum, struck for a short time
            name = min(DRUM_KEYS, key=lambda n: abs(DRUM_KEYS[n] - k))
            row = list(DRUM_KEYS).index(name)
            y = h - 8 - 10 * (5 - row)
            x0 = 50 + s / player.TICK_HZ * px_s
            dr.rectangle([x0, y, x0 + 2, y + 4], fill=COLOURS[c % len(COLOURS)])
            continue
        if not lo <= k < hi:
            k = max(lo, min(hi - 1, k))
        y = base - 10 - (k - lo + 1) * keyh
        x0 = 50 + s / player.TICK_HZ * px_s
        x1 = max(x0 + 1, 50 + e / player.TICK_HZ * px_s - 1)
        col = COLOURS[c % len(COLOURS)]
        dr.rectangle([x0, y, x1, y + keyh - 1], fill=col)
    dr.text((50, 4), title, fill=(240, 240, 240))
    img.save(path)


def rolls(adlib_img, beeper_img, tunes, out_dir):
    os.makedirs(out_dir, exist_ok=True)
    for t in tunes:
        d, spans, _ = play(adlib_img, beeper_img, t, False)
        lt = None
        if t.loop and t.loop_t():
            lt = seconds_of(t, t.loop_t()) * player.TICK_HZ
        end = d.tick_no
        if t.loop:
            end = int(seconds_of(t, t.length()) * player.TICK_HZ) + 4
            spans = [(s, min(e, end), hz, c, st) for (s, e, hz, c, st) in spans if s < end]
        title = "tune %d: %s (AdLib, %s)" % (t.number, t.title, "loops" if t.loop else "once")
        kinds = {}
        for name in t.order:
            v = t.voices[name]
            for c in v.channels:
                kinds[c] = "drum" if v.drum else "melodic"
        roll_png(t, spans, end, os.path.join(out_dir, "tune_%02d.png" % t.number), title, lt, kinds)
    print("wrote %d piano rolls into %s" % (len(tunes), out_dir))
    return 0
