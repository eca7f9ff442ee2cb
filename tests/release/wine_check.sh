#!/usr/bin/env bash
# Checks the Windows build under Wine against the Linux build: the archive unpacked into a fresh
# Wine prefix (set up once for the run, its wineserver ended at the end), then the program's
# console output, pictures, play-through, scripted play, both presenters, the per-user folder and
# non-ASCII paths. Runs on the display in DISPLAY (the caller gives it an Xvfb of its own, as the
# checks send keys to the game's window).
#
#   tests/release/wine_check.sh klatterby-VERSION-win64.zip LINUX_BUILD_PROGRAM
set -uo pipefail
zip=$(realpath "$1")
linux=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
source "$here/checks.sh"

wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
work=$(mktemp -d "${TMPDIR:-/tmp}/klatterby-wine.XXXXXX")
export WINEPREFIX="$work/prefix" WINEARCH=win64 WINEDEBUG=-all
# No prompts to install Mono or Gecko, which nothing here needs.
export WINEDLLOVERRIDES="mscoree,mshtml="
# Wine turns Unix arguments and file names into Windows text through the locale: UTF-8.
export LC_ALL=C.UTF-8
export SDL_AUDIODRIVER=dummy
cleanup() {
    "$wineserver" -k 2>/dev/null
    "$wineserver" -w 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

started=$(date +%s)
"$wine" wineboot --init >"$work/wineboot.log" 2>&1
"$wineserver" -w
echo "  (Wine prefix ready in $(($(date +%s) - started)) s)"

cd "$work" || exit 1
cmake -E tar xf "$zip"
folder=$(basename "$zip" .zip)
exe="$work/$folder/klatterby.exe"
[ -f "$exe" ]
result $? "the archive holds $folder/klatterby.exe"
# Every DLL the program or its DLLs import is either Windows' own or in the archive.
objdump_imports() { x86_64-w64-mingw32-objdump -p "$1" | sed -n 's/^\tDLL Name: //p'; }
missing=()
for module in "$work/$folder"/*.exe "$work/$folder"/*.dll; do
    for dll in $(objdump_imports "$module"); do
        [ -f "$work/$folder/$dll" ] || [ -f "$WINEPREFIX/drive_c/windows/system32/${dll,,}" ] ||
            missing+=("$(basename "$module"):$dll")
    done
done
[ ${#missing[@]} -eq 0 ]
result $? "every DLL it loads is in the archive or Windows' own (missing: ${missing[*]:-none})"
x86_64-w64-mingw32-objdump -p "$exe" | grep "^Subsystem.*(Windows GUI)" >/dev/null
result $? "klatterby.exe is a windowed program"

# --version and --help, redirected to a pipe, stay redirected. From a console the windowed
# program has no standard handles (started through `start`, which hands it none), attaches to
# the console that started it and prints there. Wine's console draws the text with cursor
# movements, so the words are compared without the escapes and the spaces.
"$wine" "$exe" --version 2>/dev/null | tr -d '\r' >"$work/version.txt"
"$wine" "$exe" --help 2>/dev/null | tr -d '\r' >"$work/help.txt"
cmp -s "$work/version.txt" <("$linux" --version) && cmp -s "$work/help.txt" <("$linux" --help)
result $? "--version and --help print what the Linux build prints ($(cat "$work/version.txt"))"
in_console() {  # arguments...: what the program writes to a console, escapes and spaces removed
    (cd "$work/$folder" &&
        timeout 120 script -qec "$wine cmd /c start '' /wait klatterby.exe $*" /dev/null </dev/null) |
        sed -E 's/\x1b\[[0-9;?]*[a-zA-Z]//g' | tr -d ' \r\n'
}
words() { tr -d ' \r\n'; }
[ "$(in_console --version)" = "$(words <"$work/version.txt")" ] &&
    [[ "$(in_console --help)" == "$(head -n 1 "$work/help.txt" | words)"* ]] &&
    [ "$(in_console --no-such-option)" = "$("$linux" --no-such-option 2>&1 | words)" ]
result $? "--version, --help and the log appear in the console that started the program"

# The same pictures: one room from the built-in pack, and every room and screen of the data folder
# given through a path with non-ASCII characters, written to another such path.
pixels_equal() {  # folder or file A, B: every PNG in A has the same pixels as the one in B
    /usr/bin/python3 - "$1" "$2" <<'EOF'
import pathlib, sys
from PIL import Image
a, b = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
pairs = [(p, b / p.relative_to(a)) for p in sorted(a.rglob("*.png"))] if a.is_dir() else [(a, b)]
if not pairs:
    sys.exit("no pictures")
for x, y in pairs:
    if not y.exists():
        sys.exit(f"missing {y}")
    i, j = Image.open(x).convert("RGBA"), Image.open(y).convert("RGBA")
    if i.size != j.size or i.tobytes() != j.tobytes():
        sys.exit(f"{x.name} differs")
print(f"{len(pairs)} pictures")
EOF
}
"$wine" "$exe" --render-room 0 --out room_windows.png >/dev/null 2>"$work/room.err" &&
    "$linux" --render-room 0 --out room_linux.png 2>/dev/null &&
    pixels_equal room_windows.png room_linux.png >/dev/null
result $? "--render-room from the built-in pack is pixel for pixel the Linux picture"

data="$work/Spieldaten Größe ÅÄÖ 日本"
cp -r "$root/data" "$data"
"$wine" "$exe" --data "$data" --render-goldens "bilder-é/windows" >/dev/null 2>"$work/goldens.err" &&
    "$linux" --data "$root/data" --render-goldens "bilder-é/linux" >/dev/null 2>&1 &&
    pixels_equal "bilder-é/linux" "bilder-é/windows" >"$work/goldens.txt"
result $? "every room and screen from a non-ASCII --data folder is the Linux picture ($(cat "$work/goldens.txt" 2>/dev/null || tail -n 1 "$work/goldens.err"))"

# The play-through's step file, byte for byte. Both run at once from the source folder, so the
# route's name in the file's first line is the same relative path.
cd "$root" || exit 1
route=tools/content/world/playthrough.route
"$wine" "$exe" --data data --autopilot "$route" --out "$work/playthrough_windows.steps" \
    >"$work/autopilot_windows.txt" 2>&1 &
wine_job=$!
"$linux" --data data --autopilot "$route" --out "$work/playthrough_linux.steps" >/dev/null 2>&1
linux_status=$?
wait $wine_job && [ $linux_status -eq 0 ] &&
    cmp "$work/playthrough_windows.steps" "$work/playthrough_linux.steps"
result $? "the autopilot's play-through step file is byte for byte the Linux one ($(tail -n 1 "$work/autopilot_windows.txt" | tr -d '\r'))"
cd "$work" || exit 1

# A scripted play with a quick save, a quick load and the menu; the quick save checked. The
# sound and music logs and the captured pictures are those of the Linux build.
for system in windows linux; do
    if [ $system = windows ]; then program=("$wine" "$exe"); else program=("$linux"); fi
    "${program[@]}" --data "$data" --play-script "$here/quick_save_play.txt" \
        --capture-at 150,355,600 --check-quicksave --out "play_$system" >"play_$system.log" 2>&1
    echo $? >"play_$system.status"
done
[ "$(cat play_windows.status)" = 0 ] && [ "$(cat play_linux.status)" = 0 ] &&
    grep -q "quick save check: .*state equal, frame equal, screen equal" play_windows.log &&
    cmp -s play_windows/sounds.txt play_linux/sounds.txt &&
    cmp -s play_windows/music.txt play_linux/music.txt && pixels_equal play_linux play_windows >/dev/null
result $? "a scripted play with a quick save holds, as on Linux ($(grep -o 'quick save check: [^,]*' play_windows.log | head -n 1))"

# The play mode presents 100 frames through OpenGL (Wine over Mesa), and through SDL's 2-D
# renderer when OpenGL offers no 3.2 context (Mesa held to 2.1).
"$wine" "$exe" --windowed --quit-after-frames 100 >/dev/null 2>"$work/gl.log"
gl_status=$?
tr -d '\r' <"$work/gl.log" | grep -x "\[info\] presented 100 frames" >/dev/null && [ $gl_status -eq 0 ] &&
    ! grep -q "no OpenGL\|OpenGL shaders unavailable" "$work/gl.log"
result $? "the play mode presents 100 frames with OpenGL"
MESA_GL_VERSION_OVERRIDE=2.1 "$wine" "$exe" --windowed --quit-after-frames 100 \
    >/dev/null 2>"$work/2d.log"
twod_status=$?
tr -d '\r' <"$work/2d.log" | grep -x "\[info\] presented 100 frames" >/dev/null && [ $twod_status -eq 0 ] &&
    grep -q "no OpenGL 3.2" "$work/2d.log"
result $? "the play mode presents 100 frames with the 2-D renderer"

# Settings and saves go to %APPDATA%\Wobbert\Klatterby. The game is played by keys: a new game,
# the music volume one step down in the settings, then a quick save, which waits until the
# opening speech bubbles are closed (each refused try closes one).
keys() {  # keys pressed and let go one at a time, each held for a few frames
    for key in "$@"; do
        xdotool keydown "$key" sleep 0.2 keyup "$key" sleep 0.3
    done
}
wait_for() {  # seconds, condition...
    local limit=$(($(date +%s) + $1))
    shift
    until "$@"; do
        [ "$(date +%s)" -ge $limit ] && return 1
        sleep 0.2
    done
}
quick_save() {  # the save file: F5, and while no save comes, a bubble closed and F5 again
    for _ in 1 2 3 4 5 6 7 8; do
        keys F5
        wait_for 2 test -f "$1" && return 0
        keys space
        sleep 1
    done
    return 1
}
appdata=$("$wine" cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')
user_folder="$("$wine" winepath -u "$appdata" 2>/dev/null | tr -d '\r')/Wobbert/Klatterby"
"$wine" "$exe" --windowed --quit-after-frames 100000 >"$work/keys.log" 2>&1 &
game=$!
wait_for 60 xdotool search --name '^Klatterby$' >/dev/null 2>&1 &&
    sleep 1 && xdotool search --name '^Klatterby$' windowfocus 2>/dev/null && sleep 0.5 &&
    keys space && sleep 3 && keys Escape Down Down Down Return Down Down Left &&
    wait_for 20 grep -q '"music_volume": 9' "$user_folder/settings.json" &&
    keys Escape Escape && quick_save "$user_folder/quicksave.json"
result $? "settings and a quick save land in %APPDATA%\\Wobbert\\Klatterby ($appdata)"
kill $game 2>/dev/null
wait $game 2>/dev/null

# A per-user folder whose path has non-ASCII characters: a screenshot lands in it.
"$wine" reg add 'HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\User Shell Folders' \
    /v AppData /t REG_EXPAND_SZ /d 'C:\Spieler Jörg Ørsted 日本\AppData' /f >/dev/null 2>&1
"$wine" "$exe" --windowed --press-f1-at 20 --quit-after-frames 40 >"$work/f1.log" 2>&1
ls "$WINEPREFIX/drive_c/Spieler Jörg Ørsted 日本/AppData/Wobbert/Klatterby/screenshots/"*.png \
    >/dev/null 2>&1
result $? "a screenshot lands in a non-ASCII per-user folder ($(grep -o 'screenshot: .*' "$work/f1.log" | tr -d '\r'))"

finish wine
