#!/usr/bin/env bash
# Toggles fullscreen with F11 on a display without a window manager and checks that the window
# really covers the screen, then really goes back. The display is an Xvfb of its own, so the key
# cannot reach another test's window. Skipped (77) without Xvfb, xdotool or xwininfo.
set -u
program="$1"
for tool in Xvfb xdotool xwininfo; do
    if ! command -v "$tool" >/dev/null; then
        echo "skipped: needs Xvfb, xdotool and xwininfo"
        exit 77
    fi
done
geometry() {  # window id or "root" -> "X Y WIDTH HEIGHT"
    if [ "$1" = root ]; then set -- -root; else set -- -id "$1"; fi
    xwininfo "$@" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
                             /^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF} END {print x, y, w, h}'
}
# One xdotool process presses and lets go: a slow start of a second one would stretch the hold
# until the server's auto-repeat toggles the window a second time.
press_f11() {
    xdotool windowfocus --sync "$1"
    xdotool keydown F11 sleep 0.1 keyup F11
}
wait_for() {  # window, "X Y W H" pattern (a * matches anything): polls for up to 20 s
    local got
    for _ in $(seq 400); do
        got=$(geometry "$1")
        # shellcheck disable=SC2053
        [[ "$got" == $2 ]] && break
        sleep 0.05
    done
    echo "$got"
}

user_home=$(mktemp -d)
pid=""
xvfb=""
trap '[ -n "$pid" ] && kill $pid 2>/dev/null; wait $pid 2>/dev/null; kill $xvfb 2>/dev/null; wait 2>/dev/null; rm -rf "$user_home"' EXIT
mkfifo "$user_home/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$user_home/display" >/dev/null 2>&1 &
xvfb=$!
number=""
read -r -t 10 number <"$user_home/display"
if [ -z "$number" ]; then
    echo "FAIL: Xvfb did not start"
    exit 1
fi
export DISPLAY=":$number"
log="$user_home/log.txt"
XDG_DATA_HOME="$user_home" SDL_AUDIODRIVER=dummy "$program" --windowed --quit-after-frames 100000 \
    2>"$log" &
pid=$!
# The title's prompt in the log: the window is up and the game reads its events.
for _ in $(seq 600); do
    grep -qx '\[info\] title: waiting for fire' "$log" && break
    sleep 0.05
done
window=$(xdotool search --pid "$pid" --name Klatterby 2>/dev/null | head -1)
if [ -z "$window" ]; then
    echo "FAIL: no game window appeared"
    cat "$log"
    exit 1
fi
read -r _ _ root_w root_h < <(geometry root)
read -r _ _ win_w win_h < <(geometry "$window")
echo "screen ${root_w}x${root_h}, window ${win_w}x${win_h}"

press_f11 "$window"
read -r x y w h < <(wait_for "$window" "0 0 $root_w $root_h")
echo "after F11: ${w}x${h} at ${x},${y}"
if [ "$x $y $w $h" != "0 0 $root_w $root_h" ]; then
    echo "FAIL: fullscreen does not cover the screen"
    exit 1
fi

press_f11 "$window"
read -r x y w h < <(wait_for "$window" "* * $win_w $win_h")
echo "after F11 again: ${w}x${h}"
if [ "$w $h" != "$win_w $win_h" ]; then
    echo "FAIL: the window did not get its size back"
    exit 1
fi
echo "ok"
